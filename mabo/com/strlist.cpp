/*
 * STRLIST's owning append and the separated-text walk: textline, linecount and findline each build
 * a lineiter, which has already read its first item, and call next until valid goes false.
 */
#include "mabo/com/strlist.h"

namespace mabo {

int STRLIST::addcopy(const char* text) {
  char* p = strnew(text);
  // Until add succeeds the list does not own the copy, so a failed add frees it here before
  // rethrowing.
  try {
    add(p);
  } catch (...) {
    std::free(p);
    throw;
  }
  return count() - 1;
}

lineiter::lineiter(const string& t, char sep) : text(t), cursor(t.getbuf()), separator(sep), valid(false) {
  item[0] = 0;
  next();
}

void lineiter::next() {
  // valid means an item was read: "a,,b" gives "a", "", "b", while "a," ends after "a" because the
  // cursor then sits on the NUL.
  valid = cursor != nullptr && *cursor != 0;
  if (!cursor) return;
  int n = 0;
  while (n < BUFSIZE - 1 && *cursor != 0 && *cursor != separator) item[n++] = *cursor++;
  // A NUL separator never splits: the end of the text is no separator to
  // step over.
  if (separator != 0 && *cursor == separator) ++cursor;
  item[n] = 0;
}

string textline(const string& text, int n, char separator) {
  if (n < 0) return string("");
  lineiter it(text, separator);
  for (int i = 0; i < n && it.valid; ++i) it.next();
  return string(it.valid ? it.item : "");
}

int linecount(const string& text, char separator) {
  int n = 0;
  for (lineiter it(text, separator); it.valid; it.next()) ++n;
  return n;
}

int findline(const string& text, const char* line, char separator) {
  int i = 0;
  for (lineiter it(text, separator); it.valid; it.next(), ++i)
    if (strequal(it.item, line)) return i;
  return -1;
}

}  // namespace mabo
