/*
 * STROUT's out-of-line writers: characters and numbers go through buf, and longer texts go
 * straight to the target after a flush. MEMSTROUT::getstring sizes a string to the stream's total
 * and copies the blocks into it through a BUFWRITER, which asserts that every write fits its area.
 */
#include "mabo/com/strms.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace mabo {

STROUT& STROUT::putstr(const char* text) {
  flush();
  int n = safestrlen(text);
  if (n) target->writedata(text, n);
  return *this;
}

STROUT& STROUT::putstring(const string& s) {
  flush();
  if (s.length()) target->writedata(s.cstr(), s.length());
  return *this;
}

STROUT& STROUT::putint(int v) {
  // 32 free bytes always hold the longest int text, "-2147483648" (11 characters), so to_chars
  // cannot run out of room.
  if (freeroom() < 32) flush();
  act = std::to_chars(act, buf + sizeof buf, v).ptr;
  return *this;
}

STROUT& STROUT::puttext(const char* text, int n) {
  if (n <= 0) return *this;
  // A text wider than the free room skips the buffer: with 100 bytes buffered, a 200-byte text
  // flushes those 100 and is then written in one call.
  if (n > freeroom()) {
    flush();
    target->writedata(text, n);
    return *this;
  }
  std::memcpy(act, text, size_t(n));
  act += n;
  return *this;
}

STROUT& STROUT::puttext(const char* text) { return puttext(text, safestrlen(text)); }

STROUT& STROUT::putquoted(const char* text, char quote) {
  putchar(quote);
  for (const char* p = text ? text : ""; *p; ++p) {
    char c = *p;
    if (c == '\n') {
      putchar('\\');
      putchar('n');
      continue;
    }
    if (c == '"' || c == '\'' || c == '\\') putchar('\\');
    putchar(c);
  }
  putchar(quote);
  return *this;
}

string MEMSTROUT::getstring() {
  flush();
  int total = stream.gettotal();
  string r;
  BUFWRITER w(r.reservebuffer(total), total);
  stream.writeto(w);
  r.setlen(total);
  return r;
}

int BUFWRITER::writedata(const void* data, int asize) {
  if (!(asize <= (size - (act - buf))))
    raiseassert("strms", "BUFWRITER::writedata", 184, "asize<=(size-(act-buf))", &typeid(*this));
  if (asize > 0) {
    std::memcpy(act, data, size_t(asize));
    act += asize;
  }
  return asize;
}

}  // namespace mabo
