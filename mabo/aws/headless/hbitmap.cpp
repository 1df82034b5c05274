#include "mabo/aws/headless/hbitmap.h"

#include <cstdint>
#include <cstring>

namespace awh {

namespace {

const int64_t MAXSIDE = 16384;
const int64_t MAXPIXELS = int64_t(1) << 24;

// Little-endian reads; the caller has checked that the bytes are there.
uint32_t le16(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const unsigned char* p) { return le16(p) | le16(p + 2) << 16; }

}  // namespace

bool isbitmapfile(const char* data, int size) { return data && size >= 2 && data[0] == 'B' && data[1] == 'M'; }

bool readbitmapfile(const char* data, int size, BitmapData& out) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(data);
  if (!isbitmapfile(data, size) || size < 14 + 12) return false;
  int64_t offbits = le32(b + 10);
  int64_t infosize = le32(b + 14);
  int64_t w, h;
  int bpp, palettestep;
  int64_t colors = 0;
  if (infosize == 12) {  // the old OS/2 header: 16-bit sizes, 3-byte palette entries
    w = le16(b + 18);
    h = int16_t(le16(b + 20));
    if (le16(b + 22) != 1) return false;
    bpp = int(le16(b + 24));
    palettestep = 3;
  } else {
    if (infosize < 40 || 14 + infosize > size) return false;
    w = int32_t(le32(b + 18));
    h = int32_t(le32(b + 22));
    if (le16(b + 26) != 1) return false;
    bpp = int(le16(b + 28));
    if (le32(b + 30) != 0) return false;  // compressed or bit fields
    colors = le32(b + 46);
    palettestep = 4;
  }
  bool topdown = h < 0;
  if (topdown) h = -h;
  if (w <= 0 || h <= 0 || w > MAXSIDE || h > MAXSIDE || w * h > MAXPIXELS) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) return false;

  // The palette follows the header: as many entries as it names, else all
  // that the depth can address.
  Color palette[256];
  if (bpp < 24) {
    if (colors > int64_t(1) << bpp) return false;
    if (colors == 0) colors = int64_t(1) << bpp;
  } else {
    colors = 0;  // a colour table of a 24-bit file only advises the display
  }
  int64_t palstart = 14 + infosize;
  if (palstart + colors * palettestep > size) return false;
  for (int64_t i = 0; i < colors; ++i) {
    const unsigned char* e = b + palstart + i * palettestep;
    palette[i] = makergb(e[2], e[1], e[0]);
  }

  // Rows are padded to whole 32-bit words.
  int64_t stride = (w * bpp + 31) / 32 * 4;
  if (offbits < palstart || offbits + stride * h > size) return false;
  mabo::TCntVec<Color> px;
  px.setcapa(int(w * h));
  for (int64_t y = 0; y < h; ++y) {
    const unsigned char* row = b + offbits + (topdown ? y : h - 1 - y) * stride;
    for (int64_t x = 0; x < w; ++x) {
      if (bpp == 24) {
        const unsigned char* p = row + x * 3;
        px.add(makergb(p[2], p[1], p[0]));
        continue;
      }
      int64_t bit = x * bpp;
      int index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1);
      if (index >= colors) return false;
      px.add(palette[index]);
    }
  }
  out.width = int(w);
  out.height = int(h);
  out.bpp = bpp;
  out.pixels.swap(px);
  return true;
}

}  // namespace awh
