/*
 * C string helpers: allocation that raises XNoMemory instead of returning null, and copying,
 * comparing, trimming and line stepping. Many of them treat a null text as empty.
 */
#include "mabo/com/strcom.h"

#include <cstdlib>
#include <cstring>

#include "mabo/com/xerror.h"

namespace mabo {

char* challoc(int n) {
  // A size of zero asks for one byte, so an empty request never yields null. A negative n skips
  // malloc and raises.
  char* p = n >= 0 ? static_cast<char*>(std::malloc(size_t(n) ? size_t(n) : 1)) : nullptr;
  if (!p) raiseerror<XNoMemory>("strcom", "challoc", 139);
  return p;
}

char* chrealloc(char* buf, int n) {
  char* p = n >= 0 ? static_cast<char*>(std::realloc(buf, size_t(n) ? size_t(n) : 1)) : nullptr;
  // When realloc fails, the old block is left allocated and the error is raised.
  if (!p) raiseerror<XNoMemory>("strcom", "chrealloc", 146);
  return p;
}

// buf must hold the range plus its terminator. A null last copies to the end of first, and a last
// before first gives an empty string.
int strcopyrange(char* buf, const char* first, const char* last) {
  if (!first) {
    buf[0] = 0;
    return 0;
  }
  if (!last) {
    safestrcpy(buf, first);
    return int(std::strlen(buf));
  }
  int n = last > first ? int(last - first) : 0;
  std::memcpy(buf, first, size_t(n));
  buf[n] = 0;
  return n;
}

char* safestrcpy(char* buf, const char* text) { return std::strcpy(buf, text ? text : ""); }

int safestrlen(const char* text) { return text ? int(std::strlen(text)) : 0; }

const char* strend(const char* text) { return text + std::strlen(text); }
char* strend(char* text) { return text + std::strlen(text); }

bool strequal(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") == 0; }

bool strbegins(const char* prefix, const char* text) {
  if (!prefix) return true;
  if (!text) text = "";
  // The text is walked in step with the prefix, so a shorter text fails at its terminator.
  while (*prefix)
    if (*prefix++ != *text++) return false;
  return true;
}

bool strends(const char* suffix, const char* text) {
  int ls = safestrlen(suffix), lt = safestrlen(text);
  if (lt < ls) return false;
  // Only the tail of text is compared. For example "txt" against "a.txt" gives lt 5 and ls 3, so
  // "txt" is compared with "txt".
  return strequal(text + (lt - ls), suffix ? suffix : "");
}

void strinsert(char* dst, const char* text) {
  size_t n = std::strlen(text);
  // Moves the old text and its terminator n bytes right, so dst needs room for both texts.
  std::memmove(dst + n, dst, std::strlen(dst) + 1);
  std::memcpy(dst, text, n);
}

void strtrimright(char* buf) {
  char* e = strend(buf);
  while (e > buf && (unsigned char)e[-1] >= 1 && (unsigned char)e[-1] <= 32) --e;
  *e = 0;
}

char* strnew(const char* text) {
  int n = safestrlen(text);
  char* p = challoc(n + 1);
  safestrcpy(p, text);
  return p;
}

void skipspaces(const char** p) {
  while ((unsigned char)**p >= 1 && (unsigned char)**p <= 32) ++*p;
}

bool equalsnocase(const char* a, const char* b) {
  if (!a) a = "";
  if (!b) b = "";
  for (; *a && *b; ++a, ++b)
    if (asciiupper(*a) != asciiupper(*b)) return false;
  // The texts are equal only when both end at the same point.
  return *a == *b;
}

bool beginswithnocase(const char* prefix, const char* text) {
  if (!prefix) return true;
  if (!text) text = "";
  for (; *prefix; ++prefix, ++text)
    if (!*text || asciiupper(*prefix) != asciiupper(*text)) return false;
  return true;
}

const char* strnextline(const char* text) {
  const char* nl = std::strchr(text, '\n');
  // With no newline, the result points at the terminator.
  return nl ? nl + 1 : strend(text);
}

}  // namespace mabo
