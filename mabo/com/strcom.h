// Functions on plain NUL-terminated character texts, shared by every parser.
// Texts are 8-bit Windows-1250; case operations touch ASCII letters only.
#pragma once

#include <cstddef>

namespace mabo {

char* challoc(int n);
char* chrealloc(char* buf, int n);
int strcopyrange(char* buf, const char* first, const char* last);
char* safestrcpy(char* buf, const char* text);
int safestrlen(const char* text);
const char* strend(const char* text);
char* strend(char* text);
bool strequal(const char* a, const char* b);
bool strbegins(const char* prefix, const char* text);
bool strends(const char* suffix, const char* text);
void strinsert(char* dst, const char* text);
void strtrimright(char* buf);
char* strnew(const char* text);
void skipspaces(const char** p);
bool equalsnocase(const char* a, const char* b);
bool beginswithnocase(const char* prefix, const char* text);
// The character after the next line feed, or the terminating NUL.
const char* strnextline(const char* text);

// Upper-case hexadecimal digits, as every hex text of the system writes them.
inline constexpr char HEXDIGITS[] = "0123456789ABCDEF";

// ASCII-only case mapping; never depends on the C locale.
inline char asciiupper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
inline char asciilower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace mabo
