/*
 * Decodes a Windows bitmap held in memory into a top-down array of colours, and reads a whole
 * picture file into a string. readbitmapfile reads the file header and one of six info headers
 * into width, height, depth, compression and masks. It then checks every offset and length against
 * the buffer size before reading, builds the palette for depths up to 8 bits and decodes each row
 * into the pixels. Bit-field and 16/32-bit pixels go through Channel, which scales each masked
 * field to 0..255. The result is swapped into out only after every check has passed.
 */
#include "mabo/aws/awsbitmap.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "mabo/com/bms.h"

namespace aws {

namespace {

// Bounds on the image: each side at most 16384 and w*h at most 2^24, so w*h fits the int given to
// setcapa and stride*h stays far inside int64.
const int64_t MAXSIDE = 16384;
const int64_t MAXPIXELS = int64_t(1) << 24;

// Compression codes from the info header; only these two are decoded.
enum { BI_RGB_ = 0, BI_BITFIELDS_ = 3 };

// Little-endian reads; the caller has checked that the bytes are there.
uint32_t le16(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const unsigned char* p) { return le16(p) | le16(p + 2) << 16; }

// The only info-header sizes accepted.
bool knowninfosize(int64_t size) {
  return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// One channel of a bit-field pixel, scaled to 0..255; an empty mask gives 0.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;

  // The shift counts the mask's trailing zero bits and max is the mask moved down; for 0x7c00 that
  // gives shift 10 and max 31.
  explicit Channel(uint32_t m) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    max = m >> shift;
  }
  int get(uint32_t v) const {
    if (!mask) return 0;
    uint64_t c = (v & mask) >> shift;
    // Rounded scaling: with max 31, c = 31 gives (7905+15)/31 = 255 and c = 16 gives 4095/31 =
    // 132.
    return int((c * 255 + max / 2) / max);
  }
};

}  // namespace

bool isbitmapfile(const char* data, int size) { return data && size >= 2 && data[0] == 'B' && data[1] == 'M'; }

bool readbitmapfile(const char* data, int size, BitmapData& out) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(data);
  if (!isbitmapfile(data, size) || size < 14 + 12) return false;
  // Byte offset of the pixel rows, from the file header.
  int64_t offbits = le32(b + 10);
  int64_t infosize = le32(b + 14);
  // Reads below stay inside 14 + infosize; the 40-byte header's last field used ends at byte 50,
  // before 54.
  if (!knowninfosize(infosize) || 14 + infosize > size) return false;
  int64_t w, h;
  int bpp, palettestep;
  uint32_t compression = BI_RGB_;
  int64_t colors = 0;
  int64_t palstart = 14 + infosize;
  uint32_t masks[3] = {0, 0, 0};
  if (infosize == 12) {  // the old OS/2 header: 16-bit sizes, 3-byte palette entries
    w = le16(b + 18);
    // OS/2 width is unsigned 16-bit; the height is signed so a negative value means top-down.
    h = int16_t(le16(b + 20));
    if (le16(b + 22) != 1) return false;
    bpp = int(le16(b + 24));
    palettestep = 3;
  } else {
    w = int32_t(le32(b + 18));
    h = int32_t(le32(b + 22));
    if (le16(b + 26) != 1) return false;
    bpp = int(le16(b + 28));
    compression = le32(b + 30);
    colors = le32(b + 46);
    palettestep = 4;
    if (compression == BI_BITFIELDS_) {
      // The masks follow a 40-byte header; the longer headers hold them.
      int64_t at = 14 + 40;
      // With the 40-byte header the three masks sit after it, so the palette starts 12 bytes
      // later.
      if (infosize == 40) {
        if (at + 12 > size) return false;
        palstart += 12;
      }
      for (int i = 0; i < 3; ++i) masks[i] = le32(b + at + 4 * i);
    }
  }
  bool topdown = h < 0;
  if (topdown) h = -h;
  if (w <= 0 || h <= 0 || w > MAXSIDE || h > MAXSIDE || w * h > MAXPIXELS) return false;
  if (compression == BI_RGB_) {
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    if (bpp == 16) {
      masks[0] = 0x7c00, masks[1] = 0x03e0, masks[2] = 0x001f;
    } else if (bpp == 32) {
      masks[0] = 0xff0000, masks[1] = 0x00ff00, masks[2] = 0x0000ff;
    }
  } else if (compression != BI_BITFIELDS_ || (bpp != 16 && bpp != 32)) {
    return false;
  }

  // The palette follows the header: as many entries as it names, else all
  // that the depth can address.
  mabo::TCntVec<Color> palette;
  if (bpp <= 8) {
    // A header naming more colours than the depth can address is refused.
    if (colors > int64_t(1) << bpp) return false;
    if (colors == 0) colors = int64_t(1) << bpp;
  } else {
    colors = 0;  // a colour table of a deeper file only advises the display
  }
  if (palstart + colors * palettestep > size) return false;
  for (int64_t i = 0; i < colors; ++i) {
    const unsigned char* e = b + palstart + i * palettestep;
    palette.add(makergb(e[2], e[1], e[0]));
  }

  // Rows are padded to whole 32-bit words.
  int64_t stride = (w * bpp + 31) / 32 * 4;
  // The pixels may not overlap the palette, and all h rows must lie inside the buffer.
  if (offbits < palstart + colors * palettestep || offbits + stride * h > size) return false;
  Channel red(masks[0]), green(masks[1]), blue(masks[2]);
  mabo::TCntVec<Color> px;
  px.setcapa(int(w * h));
  for (int64_t y = 0; y < h; ++y) {
    // Bottom-up files store the last row first; output is always top row first.
    const unsigned char* row = b + offbits + (topdown ? y : h - 1 - y) * stride;
    for (int64_t x = 0; x < w; ++x) {
      if (bpp == 24) {
        const unsigned char* p = row + x * 3;
        px.add(makergb(p[2], p[1], p[0]));
      } else if (bpp >= 16) {
        uint32_t v = bpp == 16 ? le16(row + x * 2) : le32(row + x * 4);
        px.add(makergb(red.get(v), green.get(v), blue.get(v)));
      } else {
        int64_t bit = x * bpp;
        // Pixels are packed from the high bit: at 4 bits, x = 0 shifts by 4 (high nibble) and x =
        // 1 by 0.
        int index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1);
        // A palette shorter than the depth allows can be indexed past its end; such a file is
        // refused.
        if (index >= colors) return false;
        px.add(palette[index]);
      }
    }
  }
  // out is written only here, so a refused file leaves it as it was.
  out.width = int(w);
  out.height = int(h);
  out.bpp = bpp;
  out.palette.swap(palette);
  out.pixels.swap(px);
  return true;
}

mabo::string readpicturefile(const mabo::string& filename) {
  mabo::BINRFILE f(filename.cstr(), "rb");
  int size = 0;
  // The buffer from readall is released with std::free when the function returns, after the string
  // is built from it.
  std::unique_ptr<char, void (*)(void*)> bytes(f.readall(&size), std::free);
  return mabo::string(bytes.get(), size);
}

}  // namespace aws
