// The character-class scanner under every hand-written parser: classes of
// bytes built from range texts, a cursor over a NUL-terminated text, and
// the error that carries the position where scanning failed.
#pragma once

#include <cstdint>

#include "mabo/com/mstring.h"
#include "mabo/com/xerror.h"

namespace gram {

class AnalError : public mabo::MException {
 public:
  AnalError(const mabo::string& amessage, const char* aposition) : message(amessage), position(aposition) {}
  mabo::string getmessage() const override { return message; }

  mabo::string message;
  const char* position;
};

// Raises "%c expected" at pos.
[[noreturn]] void raiseexpected(char c, const char* pos);

// 256 flags indexed by the unsigned byte. A range text lists items: a
// character, "[n]" for the code n, a backslash escape (\n, \t, or the
// character itself), or two of these joined by '-' for an inclusive range.
// A leading '^' starts from every code but NUL and removes the items; a '^'
// later flips between adding and removing and is itself an item. A ']'
// ends the text.
class CharClass {
 public:
  constexpr CharClass() = default;
  constexpr explicit CharClass(const char* range) { set(range); }

  constexpr void set(const char* range) {
    const char* bad = build(range, flags);
    if (bad) raiseexpected(']', bad);
  }
  bool contains(char c) const { return flags[static_cast<unsigned char>(c)] != 0; }
  bool operator()(char c) const { return contains(c); }

  uint8_t flags[256] = {};

 private:
  // Returns null, or the position where a ']' was expected.
  static constexpr const char* build(const char* p, uint8_t* f) {
    for (int i = 0; i < 256; ++i) f[i] = 0;
    uint8_t mark = 1;
    if (*p == '^') {
      for (int i = 1; i < 256; ++i) f[i] = 1;
      ++p;
      mark = 0;
    }
    while (*p && *p != ']') {
      if (*p == '^') mark ^= 1;
      int lo = 0, hi = 0;
      p = readspec(p, lo);
      if (lo < 0) return p;
      hi = lo;
      if (*p == '-' && p[1] && p[1] != ']') {
        p = readspec(p + 1, hi);
        if (hi < 0) return p;
      }
      for (int i = lo; i <= hi; ++i) f[i] = mark;
    }
    return nullptr;
  }
  // The code of one item character; -1 (and the position) for "[n" without ']'.
  static constexpr const char* readspec(const char* p, int& code) {
    if (*p == '[') {
      int n = 0;
      for (++p; *p >= '0' && *p <= '9'; ++p) n = n < 100000 ? n * 10 + (*p - '0') : n;
      if (*p != ']') {
        code = -1;
        return p;
      }
      code = n & 0xff;
      return p + 1;
    }
    if (*p == '\\' && p[1]) {
      ++p;
      code = *p == 'n' ? '\n' : *p == 't' ? '\t' : static_cast<unsigned char>(*p);
      return p + 1;
    }
    code = static_cast<unsigned char>(*p);
    return p + 1;
  }
};

// Built at compile time: ready before any code runs. None holds a byte of
// 128 or more (the Windows-1250 letters are never letters here).
inline constexpr CharClass blanks{"[1]-[32]"};
inline constexpr CharClass letters{"a-zA-Z"};
inline constexpr CharClass digits{"0-9"};
inline constexpr CharClass alnums{"a-zA-Z0-9"};
inline constexpr CharClass identchars{"a-zA-Z0-9_"};
inline constexpr CharClass identstart{"a-zA-Z_"};
inline constexpr CharClass xmlspecial{"\"'<>&"};
inline constexpr CharClass xmlname{"-.:_a-zA-Z0-9"};
inline constexpr CharClass xmltextstop{"<>&[0]"};

// The classes are constant; kept for start-up code that asks for them.
inline void initcharclasses() {}

// A reading position in a NUL-terminated text owned by the caller. No
// operation reads past the terminator.
struct TextCursor {
  const char* cur;

  TextCursor(const char* text = "") : cur(text ? text : "") {}  // NOLINT: a position converts from a text
  char operator*() const { return *cur; }

  char skipblanks();
  char skipchar(char c);
  // Over blanks, without moving: is c met before the first non-blank?
  bool nextis(char c) const;
  void skipcomments();
  // Copies an identifier of at most size-1 characters (size < 0: any length);
  // false, with "" and no move, when none starts here.
  bool readident(char* buf, int size);
  mabo::string getident();
  // The longest prefix strtod accepts; 0 and no move when there is none.
  // The consumed characters are copied (at most size-1 of them) or returned.
  double readfloat();
  double readfloat(char* buf, int size);
  double readfloat(mabo::string& text);
  // Decimal digits, unsigned arithmetic (wraps; no sign).
  int readuint();
  // Up to NUL or stop, moving past stop; trailing blanks cut off the copy.
  // Returns false when the buffer cut the copy (the cursor still moves on).
  bool readto(char* buf, int size, char stop);
  mabo::string getto(char stop);
  // After an opening quote: up to the closing one (consumed); backslash n is
  // a line feed, a backslash before anything else that character. Returns
  // false when the buffer cut the copy (the cursor still moves on).
  bool readquoted(char* buf, int size, char quote);
  mabo::string getquoted(char quote);
  void skipquoted(char quote);
  // Copies until a character of stops: its index (moving past it when
  // consume), -1 at the end of the text, -2 when size-1 were copied.
  int readuntil(char* buf, int size, const char* stops, bool consume);
  mabo::string getuntil(const char* stops, bool consume);
  bool skippast(const char* text);
  [[noreturn]] void error(const mabo::string& message) const;
};

}  // namespace gram
