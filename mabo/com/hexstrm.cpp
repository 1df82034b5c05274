/*
 * HEXWRITE writes each byte as two digits from HEXDIGITS and a space, counting bytes on the
 * current line in online. HEXREAD reads digit pairs from a private copy of its text through cur,
 * setting fail when the text runs out.
 */
#include "mabo/com/hexstrm.h"

#include "mabo/com/gram.h"

namespace mabo {

namespace {

int digitvalue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Any other character counts as 0, so "G1" reads as 1.
  return 0;
}

const char* skipcontrols(const char* p) {
  while (gram::blanks(*p)) ++p;
  return p;
}

}  // namespace

int HEXWRITE::writedata(const void* data, int asize) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  for (int i = 0; i < asize; ++i) {
    // The break comes before a byte, so no line feed follows the last one.
    if (linewidth >= 0 && online >= linewidth) {
      out->putchar('\n');
      online = 0;
    }
    out->putchar(HEXDIGITS[p[i] >> 4]);
    out->putchar(HEXDIGITS[p[i] & 15]);
    out->putchar(' ');
    ++online;
  }
  return asize;
}

HEXREAD::HEXREAD(const string& atext) : text(atext) {
  // A private block: the caller may change its own copy meanwhile.
  text.detach();
  cur = text.cstr();
}

int HEXREAD::readdata(void* data, int asize) {
  uint8_t* d = static_cast<uint8_t*>(data);
  int got = 0;
  while (got < asize && !fail) {
    cur = skipcontrols(cur);
    if (!cur[0] || !cur[1]) {
      // Nothing or a lone digit left: stop at the terminator.
      while (*cur) ++cur;
      fail = 1;
      break;
    }
    d[got++] = uint8_t(digitvalue(cur[0]) * 16 + digitvalue(cur[1]));
    cur = skipcontrols(cur + 2);
    // Fail is set once only blanks remain: the byte just read is still returned, but later calls
    // read nothing.
    if (!*cur) fail = 1;
  }
  return got;
}

}  // namespace mabo
