#include "mabo/com/utils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "mabo/com/cp1250.h"
#include "mabo/com/xerror.h"

namespace mabo {

string fmtstr(const char* format, ...) {
  char b[4096];
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(b, sizeof b, format, ap);
  va_end(ap);
  if (n < 0 || n >= int(sizeof b)) raiseerror<XMemoryOverwrited>("utils", "fmtstr", 143);
  return string(b);
}

string floattostr(double v) {
  // Whole numbers (counters, sizes, indexes) are most of what templates and
  // scripts write: their digits directly, the text "%f" would give.
  if (v == std::floor(v) && std::fabs(v) < 1e15 && !(v == 0 && std::signbit(v))) {
    char d[24];
    char* p = d + sizeof d;
    *--p = 0;
    uint64_t n = uint64_t(std::fabs(v));
    do {
      *--p = char('0' + n % 10);
      n /= 10;
    } while (n);
    if (v < 0) *--p = '-';
    return string(p);
  }
  char b[512];
  std::snprintf(b, sizeof b, "%f", v);
  char* e = strend(b) - 1;
  while (e > b && *e == '0') *e-- = 0;
  if (e > b && *e == '.') *e = 0;
  return string(b);
}

int roundint(double v) {
  double r = std::floor(v + 0.5);
  if (std::isnan(r)) return 0;
  // Held at the 64-bit bounds, so no conversion is ever out of range; the
  // result is the low 32 bits of the 64-bit value.
  int64_t w;
  if (r >= 9223372036854775808.0)
    w = INT64_MAX;
  else if (r < -9223372036854775808.0)
    w = INT64_MIN;
  else
    w = int64_t(r);
  return int(uint32_t(uint64_t(w)));
}

int intremainder(int a, int b) { return b == -1 ? 0 : a % b; }

string stripcr(const char* text) {
  string r;
  char* d = r.reservebuffer(safestrlen(text));
  for (const char* s = text ? text : ""; *s; ++s)
    if (*s != '\r') *d++ = *s;
  *d = 0;
  r.updatelen();
  return r;
}

string nativepath(const char* path) {
  string r(path ? path : "");
#ifndef _WIN32
  if (r.find("\\") >= 0) {
    r.detach();
    for (char* p = r.getbuf(); *p; ++p)
      if (*p == '\\') *p = '/';
  }
#endif
  return r;
}

namespace {

// Names are Windows-1250 on Windows whatever the machine's ANSI code page
// is, so a Czech file name opens as itself.
FILE* openfile(const char* native, const char* mode) {
#ifdef _WIN32
  return _wfopen(cp1250towide(native).c_str(), cp1250towide(mode).c_str());
#else
  return std::fopen(native, mode);
#endif
}

void removefile(const char* native) {
#ifdef _WIN32
  _wremove(cp1250towide(native).c_str());
#else
  std::remove(native);
#endif
}

}  // namespace

FILE* mfopen(const char* path, const char* mode) {
  if (!path || !*path) return nullptr;
  return openfile(nativepath(path).cstr(), mode);
}

bool pathexists(const char* path) {
  if (!path || !*path) return false;
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::path(nativepath(path).cstr()), ec);
}

bool istextmode(const char* mode) { return mode && !std::strchr(mode, 'b'); }

long filesize(FILE* f) {
  if (!f) return 0;
  long pos = std::ftell(f);
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  std::fseek(f, pos, SEEK_SET);
  return size < 0 ? 0 : size;
}

namespace {

bool isregularfile(FILE* f) {
  struct stat st;
  return fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
}

#ifndef _WIN32
// Turns CR LF into LF in place, as the Windows runtime's text mode does (a
// lone CR stays); returns the new length. The runs between CR LF pairs move
// as one block, and a text without any is only scanned.
int dropcr(char* buf, int n) {
  char* end = buf + n;
  char* d = nullptr;
  char* s = buf;
  for (;;) {
    char* cr = static_cast<char*>(std::memchr(s, '\r', size_t(end - s)));
    while (cr && cr + 1 < end && cr[1] != '\n')
      cr = static_cast<char*>(std::memchr(cr + 1, '\r', size_t(end - cr - 1)));
    if (cr && cr + 1 >= end) cr = nullptr;
    char* stop = cr ? cr : end;
    if (d) {
      std::memmove(d, s, size_t(stop - s));
      d += stop - s;
    } else {
      d = stop;
    }
    if (!cr) break;
    s = cr + 1;  // the LF begins the next run
  }
  *d = 0;
  return int(d - buf);
}
#endif

// Reads the rest of an open regular file into the block alloc(size) returns
// (room for size bytes and a NUL) and closes the file. Returns the number of
// bytes kept, NUL-terminated; -1 for no file or a failed read.
template <class Alloc>
int readrest(FILE* f, bool textmode, Alloc alloc) {
  if (!f) return -1;
  if (!isregularfile(f)) {
    std::fclose(f);
    return -1;
  }
  long size = filesize(f);
  // Guard the size before adding room for the terminator.
  if (size < 0 || size > 0x7fffffffL - 16) {
    std::fclose(f);
    raiseerror<XNoMemory>("utils", "readopenfile", 60);
  }
  char* buf;
  try {
    buf = alloc(int(size));
  } catch (...) {
    std::fclose(f);
    throw;
  }
  size_t got = std::fread(buf, 1, size_t(size), f);
#ifndef _WIN32
  if (textmode) got = size_t(dropcr(buf, int(got)));
#else
  (void)textmode;
#endif
  bool err = std::ferror(f) != 0;
  std::fclose(f);
  if (err) return -1;
  buf[got] = 0;
  return int(got);
}

}  // namespace

char* readopenfile(FILE* f, int* count, bool textmode) {
  if (count) *count = 0;
  char* buf = nullptr;
  int got = readrest(f, textmode, [&buf](int size) { return buf = challoc(size + 16); });
  if (got < 0) {
    std::free(buf);
    return nullptr;
  }
  if (count) *count = got;
  return buf;
}

char* readfilebuffer(const char* path, int* count, const char* mode) {
  return readopenfile(mfopen(path, mode), count, istextmode(mode));
}

// Straight into the string's own block: a document is never held twice.
string readfile(const char* path, const char* mode) {
  string r;
  int got = readrest(mfopen(path, mode), istextmode(mode), [&r](int size) { return r.reservebuffer(size); });
  if (got < 0) return string("");
  r.setlen(got);
  return r;
}

bool writefile(const char* path, const char* text, const char* mode) {
  SafeFile f;
  if (!f.open(path, mode)) return false;
  f.puts(text);
  return f.commit();
}

bool SafeFile::open(const char* path, const char* mode) {
  discard();
  bad = false;
  if (!path || !*path) return false;
  target = nativepath(path);
  temp = target;
  temp << ".tmp~";
  f = openfile(temp.cstr(), mode);
  return f != nullptr;
}

bool SafeFile::write(const void* data, size_t size) {
  if (!f) return false;
  if (size && std::fwrite(data, 1, size, f) != size) bad = true;
  return !bad;
}

bool SafeFile::puts(const char* text) { return write(text ? text : "", safestrlen(text)); }

bool SafeFile::commit() {
  if (!f) return false;
  if (std::fflush(f) != 0 || std::ferror(f)) bad = true;
  if (std::fclose(f) != 0) bad = true;
  f = nullptr;
  if (!bad) {
    std::error_code ec;
    std::filesystem::rename(fspath(temp.cstr()), fspath(target.cstr()), ec);
    if (ec) bad = true;
  }
  if (bad) {
    removefile(temp.cstr());
    return false;
  }
  return true;
}

void SafeFile::discard() {
  if (f) {
    std::fclose(f);
    f = nullptr;
    removefile(temp.cstr());
  }
}

unsigned int xorhash(const void* data, int size) {
  unsigned int h = 0;
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (int i = 0; i + 4 <= size; i += 4) {
    unsigned int w;
    std::memcpy(&w, p + i, 4);
    h ^= w;
  }
  return h;
}

namespace {
uint64_t memorycap = 0;
}

void capmemorylimit(uint64_t bytes) { memorycap = bytes; }

uint64_t memorylimit() {
  uint64_t limit = uint64_t(SIZE_MAX / 2);
#if !defined(_WIN32) && defined(_SC_PHYS_PAGES) && defined(_SC_PAGESIZE)
  long pages = sysconf(_SC_PHYS_PAGES), pagesize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pagesize > 0 && uint64_t(pages) <= limit / uint64_t(pagesize))
    limit = uint64_t(pages) * uint64_t(pagesize);
  // ulimit -v and ulimit -d: past them an allocation fails however much
  // memory the machine has.
  for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    struct rlimit r;
    if (getrlimit(resource, &r) == 0 && r.rlim_cur != RLIM_INFINITY) limit = std::min<uint64_t>(limit, r.rlim_cur);
  }
#else
  // Without a reading of the machine's memory (the foundation does not ask
  // Windows), a 64-bit process assumes no more than 64 GiB: half its
  // address space would let a hopeless request run for minutes first.
  limit = std::min<uint64_t>(limit, uint64_t(1) << 36);
#endif
  return memorycap ? std::min(limit, memorycap) : limit;
}

}  // namespace mabo
