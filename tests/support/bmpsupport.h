// Test-only: a headless canvas with kept pixels as a 24-bit Windows bitmap,
// so a developer can look at what a test drew. Set MABO_TEST_BMP to a folder
// and every dumpbmp call writes <folder>/<name>.bmp; without it nothing is
// written. Pixels never drawn (NOCOLOR) come out white.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "mabo/aws/headless/hgraphics.h"
#include "support/testsupport.h"

namespace mabotest {

inline std::string bmpbytes(const awh::HCanvas& c) {
  auto put = [](std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xff);
  };
  uint32_t rowbytes = (uint32_t(c.width) * 3 + 3) / 4 * 4;
  uint32_t image = rowbytes * uint32_t(c.height);
  std::string s = "BM";
  put(s, 54 + image, 4);
  put(s, 0, 4);
  put(s, 54, 4);
  put(s, 40, 4);
  put(s, uint32_t(c.width), 4);
  put(s, uint32_t(c.height), 4);  // positive: rows bottom-up
  put(s, 1, 2);
  put(s, 24, 2);
  put(s, 0, 4);  // uncompressed
  put(s, image, 4);
  put(s, 2835, 4);  // 72 dpi
  put(s, 2835, 4);
  put(s, 0, 4);
  put(s, 0, 4);
  for (int y = c.height - 1; y >= 0; --y) {
    for (int x = 0; x < c.width; ++x) {
      Color p = c.pixels.count() ? c.pixels[y * c.width + x] : NOCOLOR;
      if (p == NOCOLOR) p = 0xffffff;
      // Blue, green, red: the reverse of the colour's byte order.
      s += char((p >> 16) & 0xff);
      s += char((p >> 8) & 0xff);
      s += char(p & 0xff);
    }
    s.append(rowbytes - uint32_t(c.width) * 3, '\0');
  }
  return s;
}

inline void dumpbmp(const awh::HCanvas& c, const char* name) {
  const char* dir = std::getenv("MABO_TEST_BMP");
  if (!dir || !*dir) return;
  putfile(mabo::sFile(dir).join(mabo::string(name) + ".bmp"), bmpbytes(c));
}

}  // namespace mabotest
