/*
 * Implements the TextCursor operations, each moving the single pointer cur through a caller-owned
 * NUL-terminated text. Readers that fill a buffer keep at most size-1 characters plus the
 * terminator and return false when they had to cut; the get variants return a string of any length
 * instead. Quoted reads share unquote, which resolves escapes and hands each character to a sink
 * supplied by the caller. Failures throw AnalError, which carries the position where scanning
 * stopped.
 */
#include "mabo/com/gram.h"

#include <cstdlib>
#include <cstring>

#include "mabo/com/utils.h"

using mabo::string;
using mabo::TBufStringWriter;

namespace gram {

void raiseexpected(char c, const char* pos) { throw AnalError(mabo::fmtstr("%c expected", c), pos); }

namespace {

// Copies [from, to) into a buffer of size bytes, NUL-terminated; false when
// it had to cut.
bool copybounded(char* buf, int size, const char* from, const char* to) {
  // With no room even for the terminator, nothing is written; the copy counts as whole only when
  // the range is empty.
  if (size <= 0) return to == from;
  int n = int(to - from);
  // Example: size 8 holds 7 characters plus NUL, so a 10-character range is cut to 7 and false is
  // returned.
  bool whole = n <= size - 1;
  if (!whole) n = size - 1;
  std::memcpy(buf, from, size_t(n));
  buf[n] = 0;
  return whole;
}

const char* endofblanks(const char* p) {
  while (blanks(*p)) ++p;
  return p;
}

// Behind a quoted text: the closing quote or the terminator.
const char* quotedend(const char* p, char quote) {
  // A backslash carries the next character along, so an escaped quote does not end the text; one
  // just before the terminator is not skipped, so p never passes NUL.
  while (*p && *p != quote) {
    if (*p == '\\' && p[1]) ++p;
    ++p;
  }
  return p;
}

// Passes the characters of a quoted text with its escapes resolved to out;
// returns the position behind the closing quote (or at the terminator).
template <class Out>
const char* unquote(const char* p, char quote, Out out) {
  while (*p && *p != quote) {
    char c = *p++;
    if (c == '\\') {
      // A backslash at the very end is dropped rather than read past the terminator.
      if (!*p) break;
      c = *p++;
      if (c == 'n') c = '\n';
    }
    out(c);
  }
  // The closing quote is consumed when there is one; at the terminator the cursor stays on it.
  return *p ? p + 1 : p;
}

// The end of [from, to) without trailing blanks.
const char* trimmedend(const char* from, const char* to) {
  while (to > from && blanks(to[-1])) --to;
  return to;
}

}  // namespace

char TextCursor::skipblanks() {
  cur = endofblanks(cur);
  return *cur;
}

char TextCursor::skipchar(char c) {
  if (c)
    while (*cur == c) ++cur;
  return *cur;
}

bool TextCursor::nextis(char c) const {
  const char* p = cur;
  while (*p && *p != c && blanks(*p)) ++p;
  return *p == c;
}

void TextCursor::skipcomments() {
  // Loops so that blanks and several comments in a row are all passed; a line comment takes its
  // line feed along, and an unterminated one moves the cursor to the end of the text.
  for (;;) {
    skipblanks();
    if (cur[0] == '/' && cur[1] == '*') {
      const char* e = std::strstr(cur + 2, "*/");
      cur = e ? e + 2 : mabo::strend(cur);
    } else if (cur[0] == '/' && cur[1] == '/') {
      const char* e = std::strchr(cur + 2, '\n');
      cur = e ? e + 1 : mabo::strend(cur);
    } else {
      return;
    }
  }
}

bool TextCursor::readident(char* buf, int size) {
  // Size 0 leaves buf untouched, since there is no room even for the terminator.
  if (size == 0) return false;
  if (!identstart(*cur)) {
    buf[0] = 0;
    return false;
  }
  int n = 0;
  while (identchars(*cur) && (size < 0 || n < size - 1)) buf[n++] = *cur++;
  buf[n] = 0;
  return true;
}

string TextCursor::getident() {
  if (!identstart(*cur)) error("Identifier expected");
  const char* start = cur;
  while (identchars(*cur)) ++cur;
  return string(start, int(cur - start));
}

double TextCursor::readfloat() {
  char* end = nullptr;
  double v = std::strtod(cur, &end);
  // When nothing converts, strtod sets end to cur; 0 is returned and the cursor stays.
  if (!end || end == cur) return 0;
  cur = end;
  return v;
}

double TextCursor::readfloat(char* buf, int size) {
  const char* start = cur;
  double v = readfloat();
  // Copies exactly what strtod consumed: "3.5e2x" copies "3.5e2", returns 350 and leaves the
  // cursor on 'x'.
  copybounded(buf, size, start, cur);
  return v;
}

double TextCursor::readfloat(string& text) {
  const char* start = cur;
  double v = readfloat();
  text = string(start, int(cur - start));
  return v;
}

int TextCursor::readuint() {
  unsigned int v = 0;
  while (*cur >= '0' && *cur <= '9') v = v * 10u + unsigned(*cur++ - '0');
  return int(v);
}

bool TextCursor::readto(char* buf, int size, char stop) {
  const char* start = cur;
  while (*cur && *cur != stop) ++cur;
  // Only trailing blanks are cut from the copy: "ab  ;c" with stop ';' copies "ab" and leaves the
  // cursor on 'c'.
  const char* end = trimmedend(start, cur);
  if (*cur) ++cur;
  return copybounded(buf, size, start, end);
}

string TextCursor::getto(char stop) {
  const char* start = cur;
  while (*cur && *cur != stop) ++cur;
  string r(start, int(trimmedend(start, cur) - start));
  if (*cur) ++cur;
  return r;
}

bool TextCursor::readquoted(char* buf, int size, char quote) {
  int n = 0;
  bool whole = true;
  // An overlong text is still consumed up to its closing quote, so the cursor ends where getquoted
  // would leave it.
  cur = unquote(cur, quote, [&](char c) {
    if (n < size - 1)
      buf[n++] = c;
    else
      whole = false;
  });
  if (size > 0) buf[n] = 0;
  // With size 0 or less nothing could be written, not even the terminator, so the result is false.
  return whole && size > 0;
}

string TextCursor::getquoted(char quote) {
  TBufStringWriter<128> w;
  cur = unquote(cur, quote, [&](char c) { w << c; });
  return w.getstring();
}

void TextCursor::skipquoted(char quote) {
  cur = quotedend(cur, quote);
  if (*cur) ++cur;
}

int TextCursor::readuntil(char* buf, int size, const char* stops, bool consume) {
  // Returns -2 without writing when even the terminator cannot be stored.
  if (size <= 0) return -2;
  int n = 0;
  int result;
  for (;;) {
    char c = *cur;
    if (!c) {
      result = -1;
      break;
    }
    const char* s = std::strchr(stops, c);
    if (s) {
      result = int(s - stops);
      if (consume) ++cur;
      break;
    }
    // The stop test comes first, so with size 4 "abc;" copies "abc" and returns 0, while "abcd"
    // returns -2 with the cursor left on 'd'.
    if (n >= size - 1) {
      result = -2;
      break;
    }
    buf[n++] = c;
    ++cur;
  }
  buf[n] = 0;
  return result;
}

string TextCursor::getuntil(const char* stops, bool consume) {
  const char* start = cur;
  while (*cur && !std::strchr(stops, *cur)) ++cur;
  string r(start, int(cur - start));
  // At the end of the text there is nothing to consume.
  if (*cur && consume) ++cur;
  return r;
}

bool TextCursor::skippast(const char* text) {
  // A null text is searched for as an empty one, which strstr finds at cur.
  const char* f = std::strstr(cur, text ? text : "");
  if (!f) {
    // Not found: the cursor is moved to the terminator.
    cur = mabo::strend(cur);
    return false;
  }
  cur = f + mabo::safestrlen(text);
  return true;
}

void TextCursor::error(const string& message) const { throw AnalError(message, cur); }

}  // namespace gram
