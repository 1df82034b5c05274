// mabo::string: the reference-counted, copy-on-write 8-bit text of the whole
// system. One pointer to the characters, preceded by {len, capa, refcnt};
// a null pointer is the empty string. A block comes from the heap, or from
// an arena (a read document's short texts), where capa holds the room
// inverted (negative) and the block is counted until its last copy dies.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "mabo/com/pool.h"
#include "mabo/com/strcom.h"

namespace mabo {

class string {
 public:
  struct Rec {
    int32_t len;
    int32_t capa;
    int32_t refcnt;
  };

  string() : buf(nullptr) {}
  string(const char* text);  // NOLINT: implicit by design, texts convert freely
  string(const string& s) : buf(s.buf) {
    if (buf) ++getrec()->refcnt;
  }
  string(string&& s) noexcept : buf(s.buf) { s.buf = nullptr; }
  // The first n characters of text (n must not pass its end).
  string(const char* text, int n);
  // Substring of at most count characters from `from`; empty when out of range.
  string(const string& s, int from, int count);
  // Concatenation.
  string(const string& a, const string& b);
  // Inline: texts die by the million with the documents that hold them.
  ~string() {
    if (buf && --getrec()->refcnt == 0) freeblock(getrec());
  }
  // The same text in a block of the heap: this string, or a copy of it
  // where it lies in an arena (a text leaving a read document, which would
  // otherwise keep the document's whole arena).
  string outofarena() const { return buf && getrec()->capa < 0 ? string(buf, getrec()->len) : *this; }
  // The first n characters of text in a block of arena; on the heap when
  // there is no arena or the text is longer than ARENATEXT.
  static string inarena(BlockArena* arena, const char* text, int n);
  static constexpr int ARENATEXT = 1024;
  // Ends the string as its destructor does, except that a last reference
  // to a block of the arena owner stands for gives the block back to no
  // one: it returns 1 and the caller hands that count to the arena with
  // the rest of a document freed in one sweep.
  int releasein(uintptr_t owner) {
    if (!buf) return 0;
    Rec* r = getrec();
    if (--r->refcnt != 0) return 0;
    if (r->capa < 0 && BlockArena::ownerof(r) == owner) return 1;
    freeblock(r);
    return 0;
  }

  string& operator=(const string& s);
  string& operator=(string&& s) noexcept;
  string& operator=(const char* text) { return *this = string(text); }

  int length() const { return buf ? getrec()->len : 0; }
  bool isempty() const { return length() == 0; }
  Rec* getrec() const { return reinterpret_cast<Rec*>(buf) - 1; }
  // The characters the block has room for.
  int room() const { return buf ? roomof(getrec()) : 0; }
  const char* cstr() const { return buf ? buf : ""; }
  // Direct access to the block for code that fills it; null for the null string.
  char* getbuf() const { return buf; }
  char operator[](int i) const { return cstr()[i]; }

  void updatelen();
  char* reservebuffer(int n);
  Rec* reserve(int n);
  void setlen(int newlen);
  void detach();

  void insert(int pos, string s);
  void erase(int pos, int n);
  bool replace(const char* a, const char* b);
  // Replaces until no match is left, as if every search began at the start
  // (ab -> b makes "aab" "b"); a replacement holding the search text is not
  // searched again. Linear in the text; replacements that would never end
  // raise MError "replaceall: the replacements do not come to an end".
  int replaceall(const char* a, const char* b);
  void trimright();
  void makelower();
  void makeupper();
  // Inline while the block is private and has room: builders add
  // characters one by one.
  string& addchar(char c) {
    if (!buf || getrec()->refcnt != 1 || getrec()->len >= getrec()->capa) return growchar(c);
    int len = getrec()->len++;
    buf[len] = c;
    buf[len + 1] = 0;
    return *this;
  }
  string& append(const char* text);
  string& append(const string& s);
  string& operator<<(string s) { return append(s); }
  string& operator+=(const string& s) { return append(s); }

  string trim() const;
  string toupper() const;
  string tolower() const;
  bool beginswith(const char* p) const { return strbegins(p, cstr()); }
  bool beginswith(const string& p) const { return strbegins(p.cstr(), cstr()); }
  bool endswith(const char* p) const { return strends(p, cstr()); }
  bool endswith(const string& p) const { return strends(p.cstr(), cstr()); }
  // Index of the first occurrence of text at or after from; -1 when none.
  int find(const char* text, int from = 0) const;

  // n as a string length: a sum or product of lengths, made in 64 bits,
  // that passes the 32-bit header raises XNoMemory, as a block that cannot
  // be made does, before anything is allocated or copied.
  static int fitlength(int64_t n);
  // n as the length of a text about to be built: fitlength, and a large one
  // is also held against what the process can hold, so that a result that
  // could never be made is refused before it is built up.
  static int fitresult(int64_t n);
  // The capacity a block gets when made for n characters; -1 when that
  // capacity does not fit the 32-bit header.
  static int capafor(int n) {
    int64_t c = n + int64_t(16) > int64_t(n) * 3 / 2 ? n + int64_t(16) : int64_t(n) * 3 / 2;
    return n < 0 || c > INT32_MAX - 64 ? -1 : int(c);
  }

 private:
  static int roomof(const Rec* r) { return r->capa < 0 ? ~r->capa : r->capa; }
  static void freeblock(Rec* r) noexcept {
    if (r->capa < 0)
      droparenablock(r);
    else
      std::free(r);
  }
  // Out of line: every string destructor inlines freeblock.
  static void droparenablock(Rec* r) noexcept;
  void release();
  string& growchar(char c);
  static char* newblock(int n);
  char* buf;
};

bool operator==(const string& a, const char* b);
bool operator==(const string& a, const string& b);
inline bool operator!=(const string& a, const char* b) { return !(a == b); }
inline bool operator!=(const string& a, const string& b) { return !(a == b); }
inline string operator+(const string& a, const string& b) { return string(a, b); }

string inttostr(int v);
// The leading decimal number of a text as atol reads it (blanks, an optional
// sign, digits; 0 when none), held at the ends of the int range.
int strtoint(const char* text);

// Collects characters in a fixed buffer and flushes it into a string when full.
template <int N>
class TBufStringWriter {
 public:
  TBufStringWriter() = default;
  TBufStringWriter& operator<<(char c) {
    chars[fill++] = c;
    if (fill >= N) flush();
    return *this;
  }
  TBufStringWriter& operator<<(string s) {
    flush();
    result << s;
    return *this;
  }
  TBufStringWriter& operator<<(const char* s) {
    while (*s) *this << *s++;
    return *this;
  }
  string getstring() {
    flush();
    return result;
  }
  int buffered() const { return fill; }

 private:
  void flush() {
    chars[fill] = 0;
    if (fill) result.append(chars);
    fill = 0;
  }
  string result;
  char chars[N + 1];
  int32_t fill = 0;
};

}  // namespace mabo
