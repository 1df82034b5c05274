#include "mabo/com/cp1250.h"

#include <cstring>

#include "mabo/com/utils.h"

namespace mabo {

namespace {

// Bytes 0x80 to 0xFF. The five bytes the code page leaves free map to the
// control characters of the same value, as Windows maps them.
// clang-format off
const wchar_t HIGH[128] = {
    0x20ac, 0x0081, 0x201a, 0x0083, 0x201e, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015a, 0x0164, 0x017d, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203a, 0x015b, 0x0165, 0x017e, 0x017a,  // 98
    0x00a0, 0x02c7, 0x02d8, 0x0141, 0x00a4, 0x0104, 0x00a6, 0x00a7,  // A0
    0x00a8, 0x00a9, 0x015e, 0x00ab, 0x00ac, 0x00ad, 0x00ae, 0x017b,  // A8
    0x00b0, 0x00b1, 0x02db, 0x0142, 0x00b4, 0x00b5, 0x00b6, 0x00b7,  // B0
    0x00b8, 0x0105, 0x015f, 0x00bb, 0x013d, 0x02dd, 0x013e, 0x017c,  // B8
    0x0154, 0x00c1, 0x00c2, 0x0102, 0x00c4, 0x0139, 0x0106, 0x00c7,  // C0
    0x010c, 0x00c9, 0x0118, 0x00cb, 0x011a, 0x00cd, 0x00ce, 0x010e,  // C8
    0x0110, 0x0143, 0x0147, 0x00d3, 0x00d4, 0x0150, 0x00d6, 0x00d7,  // D0
    0x0158, 0x016e, 0x00da, 0x0170, 0x00dc, 0x00dd, 0x0162, 0x00df,  // D8
    0x0155, 0x00e1, 0x00e2, 0x0103, 0x00e4, 0x013a, 0x0107, 0x00e7,  // E0
    0x010d, 0x00e9, 0x0119, 0x00eb, 0x011b, 0x00ed, 0x00ee, 0x010f,  // E8
    0x0111, 0x0144, 0x0148, 0x00f3, 0x00f4, 0x0151, 0x00f6, 0x00f7,  // F0
    0x0159, 0x016f, 0x00fa, 0x0171, 0x00fc, 0x00fd, 0x0163, 0x02d9,  // F8
};
// clang-format on

char tobyte(wchar_t c) {
  if (c < 0x80) return char(c);
  for (int i = 0; i < 128; ++i)
    if (HIGH[i] == c) return char(0x80 + i);
  return '?';
}

bool ishighsurrogate(wchar_t c) { return c >= 0xd800 && c <= 0xdbff; }
bool islowsurrogate(wchar_t c) { return c >= 0xdc00 && c <= 0xdfff; }

}  // namespace

std::wstring cp1250towide(const char* text, int len) {
  if (!text) return std::wstring();
  if (len < 0) len = int(std::strlen(text));
  std::wstring r(size_t(len), L'\0');
  for (int i = 0; i < len; ++i) {
    unsigned char b = (unsigned char)text[i];
    r[size_t(i)] = b < 0x80 ? wchar_t(b) : HIGH[b - 0x80];
  }
  return r;
}

string widetocp1250(const wchar_t* text, int len) {
  if (!text) return string("");
  if (len < 0) len = int(std::wcslen(text));
  string r;
  char* d = r.reservebuffer(len);
  int n = 0;
  for (int i = 0; i < len; ++i) {
    wchar_t c = text[i];
    // A character outside the basic plane is one '?', not two.
    if (ishighsurrogate(c) && i + 1 < len && islowsurrogate(text[i + 1])) ++i;
    d[n++] = tobyte(c);
  }
  d[n] = 0;
  r.setlen(n);
  return r;
}

std::filesystem::path fspath(const char* path) {
#ifdef _WIN32
  return std::filesystem::path(cp1250towide(path));
#else
  return std::filesystem::path(nativepath(path).cstr());
#endif
}

string fsname(const std::filesystem::path& path) {
#ifdef _WIN32
  return widetocp1250(path.wstring());
#else
  return string(path.string().c_str());
#endif
}

}  // namespace mabo
