// Lists of texts: STRLIST (owned heap texts) and the walk over one text whose
// items are separated by a character (lineiter, textline, linecount,
// findline). The list of string values, Strings, is in arrays.h.
#pragma once

#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"

namespace mabo {

class STRLIST : public MemoryArray<char*, STRLISTBASE> {
 public:
  STRLIST() = default;
  STRLIST(const STRLIST&) = delete;
  STRLIST& operator=(const STRLIST&) = delete;
  // Index of the first item equal to text (strequal), -1 when none.
  int find(const char* text) const { return findfrom(const_cast<char*>(text), 0); }
  // Appends a heap copy of text (the list owns it); returns its index.
  int addcopy(const char* text);
};

// Walks a separated text: an item is everything up to the next separator (an
// empty item between two separators counts; a separator at the very end
// starts none). Items longer than 4095 characters come out in pieces.
class lineiter {
 public:
  static const int BUFSIZE = 4096;

  lineiter(const string& text, char separator);
  lineiter(const lineiter&) = delete;
  lineiter& operator=(const lineiter&) = delete;
  void next();
  const char* get() const { return item; }

  char item[BUFSIZE];
  string text;  // holds the text block for the walk
  const char* cursor;
  char separator;
  bool valid;
};

// Item n (from 0) of a separated text; "" when there are n items or fewer.
string textline(const string& text, int n, char separator);
int linecount(const string& text, char separator);
// Index of the first item equal to line, -1 when none.
int findline(const string& text, const char* line, char separator);

}  // namespace mabo
