// Small Windows bitmap files made by the tests, in every form the readers
// meet: any header size, palettes of any length, bit fields, a gap before
// the pixels, either row order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mabotest {

inline void put16(std::string& s, size_t at, uint32_t v) {
  s[at] = char(v & 0xff);
  s[at + 1] = char((v >> 8) & 0xff);
}
inline void put32(std::string& s, size_t at, uint32_t v) {
  put16(s, at, v & 0xffff);
  put16(s, at + 2, v >> 16);
}

struct BmpFile {
  int width = 1;
  int height = 1;
  int bpp = 24;
  int infosize = 40;  // 12 writes the old OS/2 header
  uint32_t compression = 0;
  uint32_t colorsused = 0;
  std::vector<uint32_t> palette;  // 0xRRGGBB
  std::vector<uint32_t> masks;    // bit fields: behind a 40-byte header, else in it
  int gap = 0;                    // bytes between the colour table and the pixels
  bool topdown = false;
  std::vector<std::string> rows;  // unpadded, top row first

  std::string bytes() const {
    int entry = infosize == 12 ? 3 : 4;
    int maskbytes = infosize == 40 ? 4 * int(masks.size()) : 0;
    int offbits = 14 + infosize + maskbytes + int(palette.size()) * entry + gap;
    std::string s(size_t(offbits), '\0');
    s[0] = 'B';
    s[1] = 'M';
    put32(s, 10, uint32_t(offbits));
    put32(s, 14, uint32_t(infosize));
    if (infosize == 12) {
      put16(s, 18, uint32_t(width));
      put16(s, 20, uint32_t(topdown ? -height : height));
      put16(s, 22, 1);
      put16(s, 24, uint32_t(bpp));
    } else {
      put32(s, 18, uint32_t(width));
      put32(s, 22, uint32_t(topdown ? -height : height));
      put16(s, 26, 1);
      put16(s, 28, uint32_t(bpp));
      put32(s, 30, compression);
      put32(s, 46, colorsused);
      for (size_t i = 0; i < masks.size(); ++i) put32(s, 54 + 4 * i, masks[i]);
    }
    for (size_t i = 0; i < palette.size(); ++i) {
      size_t at = size_t(14 + infosize + maskbytes) + i * size_t(entry);
      s[at] = char(palette[i] & 0xff);             // blue
      s[at + 1] = char((palette[i] >> 8) & 0xff);  // green
      s[at + 2] = char(palette[i] >> 16);          // red
    }
    int stride = (width * bpp + 31) / 32 * 4;
    for (int y = 0; y < height; ++y) {
      std::string row = rows[size_t(topdown ? y : height - 1 - y)];
      row.resize(size_t(stride), '\0');
      s += row;
    }
    put32(s, 2, uint32_t(s.size()));
    return s;
  }
};

// A row of 16- or 32-bit little-endian pixel words.
inline std::string wordrow(const std::vector<uint32_t>& words, int bytesper) {
  std::string s;
  for (uint32_t w : words)
    for (int i = 0; i < bytesper; ++i) s += char((w >> (8 * i)) & 0xff);
  return s;
}

}  // namespace mabotest
