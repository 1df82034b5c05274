// Formatting, whole-file reading and writing, and small helpers.
#pragma once

#include <cstdint>
#include <cstdio>

#include "mabo/com/mstring.h"

namespace mabo {

// printf-style formatting; a result of 4096 or more characters raises
// XMemoryOverwrited.
string fmtstr(const char* format, ...)
#ifdef __GNUC__
    __attribute__((format(printf, 1, 2)))
#endif
    ;
string floattostr(double v);
// floor(v + 0.5) as a 32-bit int: halves round upwards (2.5 gives 3, -2.5
// gives -2); a result outside 32 bits keeps its low 32 bits (2^32 + 5.2
// gives 5); NaN and the infinities give 0. Numbers of scripts and templates
// become ints through it.
int roundint(double v);
// a % b with truncating division, so the sign follows a (-7 % 3 is -1);
// INT_MIN % -1, which traps on the machine, gives 0. b must not be 0.
int intremainder(int a, int b);
string stripcr(const char* text);
// v held to the int range: sums and products of ints are taken in 64 bits
// and brought back through it, so large values stop at the ends instead of
// wrapping.
inline int clampint(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int(v); }

// Paths are backslash-separated everywhere; on a non-Windows host the file
// opening maps them to the native separator so both builds see one tree.
string nativepath(const char* path);
FILE* mfopen(const char* path, const char* mode);
// Whether anything (a file, a folder) is at the path, whether or not it can
// be opened.
bool pathexists(const char* path);
// True when mode reads or writes text (no 'b'): the read helpers then drop CR
// on hosts whose C library keeps it, so both builds see the same text.
bool istextmode(const char* mode);

long filesize(FILE* f);
// Reads the rest of an open regular file into a challoc'd, NUL-terminated
// buffer and closes the file; null (count 0) for no file or a failed read.
char* readopenfile(FILE* f, int* count = nullptr, bool textmode = false);
char* readfilebuffer(const char* path, int* count = nullptr, const char* mode = "rb");
string readfile(const char* path, const char* mode = "rb");
// Writes the text through a temporary file beside the target, then renames
// it over the target: on failure the old file is left as it was.
bool writefile(const char* path, const char* text, const char* mode = "wb");

// A file written beside its target and moved over it on commit. Every write
// is checked; an uncommitted file is removed when the object goes.
class SafeFile {
 public:
  SafeFile() = default;
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;
  ~SafeFile() { discard(); }

  bool open(const char* path, const char* mode = "wb");
  bool isopen() const { return f != nullptr; }
  bool write(const void* data, size_t size);
  bool puts(const char* text);
  FILE* handle() const { return f; }
  // Closes and renames over the target; false (target untouched) on any error.
  bool commit();
  void discard();
  bool failed() const { return bad; }

 private:
  FILE* f = nullptr;
  string target;
  string temp;
  bool bad = false;
};

unsigned int xorhash(const void* data, int size);

// The most memory the process could ever hold: the machine's memory where
// the host tells it (else at most 64 GiB), the process's address-space and
// data limits (ulimit -v, ulimit -d), and never more than half the address
// space (a 32-bit program's own part of it). A request for more than this
// can only fail, however long it runs first.
uint64_t memorylimit();
// A ceiling below what memorylimit reads, for the rest of the process (0:
// none). Tests stand it in for an address-space limit, which a sanitized
// program cannot take: its shadow memory alone passes any.
void capmemorylimit(uint64_t bytes);

}  // namespace mabo
