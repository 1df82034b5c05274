#include "mabo/com/mstring.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"

namespace mabo {

namespace {
const char* const UNIT = "mstring";
const int BIGBLOCK = 1 << 20;
}

char* string::newblock(int n) {
  int capa = capafor(n);
  // A large block is first held against what the process can hold: growing
  // texts fail at once there, not only where the heap gives out. Small ones
  // skip the question, which costs more than they do.
  bool fits = capa >= 0 && (capa < BIGBLOCK || uint64_t(capa) <= memorylimit());
  Rec* r = fits ? static_cast<Rec*>(std::malloc(sizeof(Rec) + size_t(capa) + 1)) : nullptr;
  if (!r) raiseerror<XNoMemory>(UNIT, "string::newblock", 40);
  r->len = 0;
  r->capa = capa;
  r->refcnt = 1;
  char* b = reinterpret_cast<char*>(r + 1);
  b[0] = 0;
  return b;
}

int string::fitlength(int64_t n) {
  if (n > INT32_MAX) raiseerror<XNoMemory>(UNIT, "string::newblock", 40);
  return int(n);
}

int string::fitresult(int64_t n) {
  int len = fitlength(n);
  if (len >= BIGBLOCK && uint64_t(len) > memorylimit()) raiseerror<XNoMemory>(UNIT, "string::newblock", 40);
  return len;
}

void string::release() {
  if (buf && --getrec()->refcnt == 0) freeblock(getrec());
  buf = nullptr;
}

void string::droparenablock(Rec* r) noexcept { BlockArena::dropobject(r); }

string string::inarena(BlockArena* arena, const char* text, int n) {
  if (n < 0) n = 0;
  if (!arena || n > ARENATEXT) return string(text, n);
  size_t bytes = (sizeof(Rec) + size_t(n) + 1 + BlockArena::ALIGN - 1) & ~(BlockArena::ALIGN - 1);
  Rec* r = static_cast<Rec*>(arena->alloc(bytes));
  r->len = n;
  r->capa = ~int32_t(bytes - sizeof(Rec) - 1);
  r->refcnt = 1;
  string s;
  s.buf = reinterpret_cast<char*>(r + 1);
  std::memcpy(s.buf, text, size_t(n));
  s.buf[n] = 0;
  return s;
}

string::string(const char* text) : buf(nullptr) {
  if (!text) return;
  int n = fitlength(int64_t(std::strlen(text)));
  buf = newblock(n);
  std::memcpy(buf, text, size_t(n) + 1);
  getrec()->len = n;
}

string::string(const char* text, int n) : buf(nullptr) {
  if (n < 0) n = 0;
  buf = newblock(n);
  std::memcpy(buf, text, size_t(n));
  buf[n] = 0;
  getrec()->len = n;
}

string::string(const string& s, int from, int count) : buf(nullptr) {
  int sl = s.length();
  if (sl == 0 || from >= sl || from < 0 || count < 0) return;
  if (count > sl - from) count = sl - from;
  buf = newblock(count);
  std::memcpy(buf, s.buf + from, size_t(count));
  buf[count] = 0;
  updatelen();
}

string::string(const string& a, const string& b) : buf(nullptr) {
  int la = a.length(), lb = b.length();
  int n = fitlength(int64_t(la) + lb);
  buf = newblock(n);
  std::memcpy(buf, a.cstr(), size_t(la));
  std::memcpy(buf + la, b.cstr(), size_t(lb) + 1);
  getrec()->len = n;
}

string& string::operator=(const string& s) {
  char* nb = s.buf;
  if (nb) ++reinterpret_cast<Rec*>(nb)[-1].refcnt;
  release();
  buf = nb;
  return *this;
}

string& string::operator=(string&& s) noexcept {
  if (this != &s) {
    release();
    buf = s.buf;
    s.buf = nullptr;
  }
  return *this;
}

void string::updatelen() {
  if (!buf) return;
  getrec()->len = int(std::strlen(buf));
  if (!(getrec()->len <= room())) raiseassert(UNIT, "string::updatelen", 69, "getrec()->len<=getrec()->capa");
}

char* string::reservebuffer(int n) {
  if (!(buf == nullptr)) raiseassert(UNIT, "string::reservebuffer", 108, "buf==0");
  buf = newblock(n);
  getrec()->len = n;
  return buf;
}

string::Rec* string::reserve(int n) {
  if (!buf) {
    buf = newblock(n);
    return getrec();
  }
  if (room() >= n) return getrec();
  char* nb = newblock(n);
  int len = getrec()->len;
  std::memcpy(nb, buf, size_t(len) + 1);
  reinterpret_cast<Rec*>(nb)[-1].len = len;
  release();
  buf = nb;
  return getrec();
}

void string::setlen(int newlen) {
  if (!buf) raiseassert(UNIT, "string::setlen", 179, "buf");
  Rec* r = getrec();
  if (!(r->refcnt == 1)) raiseassert(UNIT, "string::setlen", 181, "r->refcnt==1");
  if (!(newlen <= roomof(r))) raiseassert(UNIT, "string::setlen", 182, "newlen<=r->capa");
  buf[newlen] = 0;
  r->len = newlen;
}

void string::detach() {
  if (!buf || getrec()->refcnt <= 1) return;
  int n = int(std::strlen(buf));
  char* nb = newblock(n);
  std::memcpy(nb, buf, size_t(n) + 1);
  reinterpret_cast<Rec*>(nb)[-1].len = n;
  release();
  buf = nb;
}

void string::insert(int pos, string s) {
  if (!(pos >= 0 && pos <= length())) raiseassert(UNIT, "string::insert", 129, "pos<=length()");
  int ls = s.length();
  fitlength(int64_t(length()) + ls);
  detach();
  int old = length();
  reserve(old + ls);
  std::memmove(buf + pos + ls, buf + pos, size_t(old - pos) + 1);
  std::memcpy(buf + pos, s.cstr(), size_t(ls));
  setlen(old + ls);
}

void string::erase(int pos, int n) {
  // A negative position is outside the text and fails the bounds test.
  if (!(pos >= 0 && pos < length())) raiseassert(UNIT, "string::erase", 136, "pos<length()");
  if (n <= 0) return;
  detach();
  int len = length();
  if (n > len - pos) n = len - pos;
  std::memmove(buf + pos, buf + pos + n, size_t(len - pos - n) + 1);
  updatelen();
}

int string::find(const char* text, int from) const {
  if (from < 0) from = 0;
  if (from > length()) return -1;
  const char* p = std::strstr(cstr() + from, text ? text : "");
  return p ? int(p - cstr()) : -1;
}

bool string::replace(const char* a, const char* b) {
  int pos = find(a);
  if (pos < 0) return false;
  detach();
  int la = safestrlen(a);
  if (la > 0) erase(pos, la);
  insert(pos, string(b ? b : ""));
  return true;
}

namespace {

// There are at least as many replacements as matches of the text counted
// without overlaps: each replacement takes the first match, so it spoils at
// most one of them (the first left), and none may be left at the end. A
// replacement longer by grow characters thus makes the result at least this
// long; one that cannot be held is refused at once, not after the text has
// been built up to it.
void refuselonger(const char* text, const char* a, int la, int n, int grow) {
  // Where even a match at every la characters fits, the count is not needed:
  // the usual replacement reads its text once, not twice.
  int64_t most = n + int64_t(n / la) * grow;
  if (most <= INT32_MAX && uint64_t(most) <= memorylimit()) return;
  int64_t matches = 0;
  for (const char* p = std::strstr(text, a); p; p = std::strstr(p + la, a)) ++matches;
  string::fitresult(n + matches * grow);
}

}  // namespace

int string::replaceall(const char* a, const char* b) {
  // An empty search text would be found forever; it changes nothing.
  int la = safestrlen(a);
  if (la == 0 || find(a) < 0) return 0;
  if (!b) b = "";
  int lb = fitlength(int64_t(std::strlen(b)));
  // Where the replacement holds the search text, a search from the start would
  // find it again and again: resume behind the inserted text instead.
  // Otherwise a new match can start no earlier than la-1 characters before
  // the replacement, so resuming there gives what a search from the start
  // gives. The result is built in one pass: out holds the text before the
  // resume point and what follows it up to rest, which is still unread.
  bool loops = std::strstr(b, a) != nullptr;
  const string keep = *this;  // rest points into this block
  const char* rest = keep.cstr();
  int n = keep.length();
  if (lb > la) refuselonger(rest, a, la, n, lb - la);
  std::string out, window;
  out.reserve(size_t(n) + size_t(lb > la ? lb - la : 0) * 16 + 16);
  // Replacements that feed themselves grow the text on every step; past a
  // budget of work proportional to the text and what it legitimately grows
  // to, they are taken as never-ending.
  int64_t work = 0;
  const int64_t budget = 1000000 + 32 * (int64_t(n) + (int64_t(n) / la + 1) * lb);
  size_t from = 0;  // where in out the next match may start
  int count = 0;
  for (;;) {
    size_t pos = std::string::npos;
    if (from < out.size() && std::memchr(out.data() + from, a[0], out.size() - from)) {
      // A match starting in out may run on into the unread text.
      window.assign(out, from, std::string::npos);
      for (int i = 0; i < la - 1 && rest[i]; ++i) window += rest[i];
      work += int64_t(window.size());
      size_t w = window.find(a, 0, size_t(la));
      if (w != std::string::npos && w < out.size() - from) pos = from + w;
    }
    if (pos == std::string::npos) {
      const char* m = std::strstr(rest, a);
      if (!m) break;
      out.append(rest, size_t(m - rest));
      rest = m + la;
      pos = out.size();
      out.append(b, size_t(lb));
    } else if (pos + size_t(la) <= out.size()) {
      out.replace(pos, size_t(la), b, size_t(lb));
    } else {
      rest += pos + size_t(la) - out.size();
      out.resize(pos);
      out.append(b, size_t(lb));
    }
    ++count;
    work += la + lb;
    if (work > budget) throw MError("replaceall: the replacements do not come to an end");
    from = loops ? pos + size_t(lb) : (pos + 1 >= size_t(la) ? pos + 1 - size_t(la) : 0);
  }
  out.append(rest, size_t(keep.cstr() + n - rest));  // the tail whole, a NUL in it too
  if (out.size() > size_t(INT32_MAX)) raiseerror<XNoMemory>(UNIT, "string::newblock", 40);
  *this = string(out.data(), int(out.size()));
  return count;
}

void string::trimright() {
  if (!buf) return;
  detach();
  strtrimright(buf);
  updatelen();
}

void string::makelower() {
  if (!buf) return;
  detach();
  for (char* p = buf; *p; ++p) *p = asciilower(*p);
}

void string::makeupper() {
  if (!buf) return;
  detach();
  for (char* p = buf; *p; ++p) *p = asciiupper(*p);
}

string& string::growchar(char c) {
  detach();
  int len = length();
  reserve(len + 1);
  buf[len] = c;
  buf[len + 1] = 0;
  getrec()->len = len + 1;
  return *this;
}

string& string::append(const char* text) {
  if (!text) text = "";
  int n = fitlength(int64_t(std::strlen(text)));
  fitlength(int64_t(length()) + n);
  // The text may lie inside our own block, which reserve can free.
  string own;
  if (buf && text >= buf && text <= buf + room()) {
    own = string(text);
    text = own.cstr();
  }
  detach();
  int len = length();
  reserve(len + n);
  std::memmove(buf + len, text, size_t(n));
  buf[len + n] = 0;
  getrec()->len = len + n;  // n is the text's strlen: no need to measure the whole string again
  return *this;
}

string& string::append(const string& s) {
  if (!buf) {
    *this = s;
    return *this;
  }
  string keep = s;  // self-append: the argument shares our block
  int ls = keep.length();
  fitlength(int64_t(length()) + ls);
  detach();
  int len = length();
  reserve(len + ls);
  if (ls) std::memmove(buf + len, keep.cstr(), size_t(ls));
  buf[len + ls] = 0;
  getrec()->len = len + ls;
  return *this;
}

string string::trim() const {
  const char* p = cstr();
  while (*p && std::isspace((unsigned char)*p)) ++p;
  string r(p);
  r.trimright();
  return r;
}

string string::toupper() const {
  string r = *this;
  r.makeupper();
  return r;
}

string string::tolower() const {
  string r = *this;
  r.makelower();
  return r;
}

bool operator==(const string& a, const char* b) { return std::strcmp(a.cstr(), b ? b : "") == 0; }
bool operator==(const string& a, const string& b) {
  return a.getbuf() == b.getbuf() || std::strcmp(a.cstr(), b.cstr()) == 0;
}

string inttostr(int v) {
  char b[16];
  std::snprintf(b, sizeof b, "%d", v);
  return string(b);
}

int strtoint(const char* text) {
  // strtoll is 64 bits wide in every build, where atol is 32 bits on Windows
  // and 64 elsewhere: clamping its result agrees on both.
  long long v = std::strtoll(text ? text : "", nullptr, 10);
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int(v);
}

}  // namespace mabo
