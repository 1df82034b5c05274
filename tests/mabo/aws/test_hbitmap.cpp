// Windows bitmap files read by the headless picture: the depths, palettes,
// both row orders and the row padding, and every way a file can be refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mabo/aws/headless/hgraphics.h"
#include "mabo/com/utils.h"
#include "support/testsupport.h"

using awh::HPicture;
using mabo::string;

namespace {

// Writes the low 16 bits little-endian at the given offset; s must already be long enough.
void put16(std::string& s, int at, uint32_t v) {
  s[at] = char(v & 0xff);
  s[at + 1] = char((v >> 8) & 0xff);
}
void put32(std::string& s, int at, uint32_t v) {
  put16(s, at, v & 0xffff);
  put16(s, at + 2, v >> 16);
}

// A bitmap file from unpadded rows given top row first; palette entries are
// 0xRRGGBB. Rows are padded to 4 bytes and stored bottom-up unless topdown.
// infosize 12 writes the old OS/2 header.
std::string makebmp(int w, int h, int bpp, const std::vector<uint32_t>& palette, const std::vector<std::string>& rows,
                    bool topdown = false, int infosize = 40, int colorsused = 0) {
  // The OS/2 header stores 3-byte palette entries; the 40-byte header stores 4-byte ones.
  int entry = infosize == 12 ? 3 : 4;
  // The pixels start after the 14-byte file header, the info header and the palette; e.g. 40 and
  // two 4-byte entries give 14+40+8 = 62.
  int offbits = 14 + infosize + int(palette.size()) * entry;
  std::string s(size_t(offbits), '\0');
  s[0] = 'B';
  s[1] = 'M';
  put32(s, 10, uint32_t(offbits));
  put32(s, 14, uint32_t(infosize));
  if (infosize == 12) {
    put16(s, 18, uint32_t(w));
    // A negative height marks top-down rows; the OS/2 header holds it in 16 bits.
    put16(s, 20, uint32_t(topdown ? -h : h));
    put16(s, 22, 1);
    put16(s, 24, uint32_t(bpp));
  } else {
    put32(s, 18, uint32_t(w));
    put32(s, 22, uint32_t(topdown ? -h : h));
    put16(s, 26, 1);
    put16(s, 28, uint32_t(bpp));
    // colorsused sits at offset 46; 0 leaves the palette length to the depth.
    put32(s, 46, uint32_t(colorsused));
  }
  for (size_t i = 0; i < palette.size(); ++i) {
    int at = 14 + infosize + int(i) * entry;
    s[at] = char(palette[i] & 0xff);             // blue
    s[at + 1] = char((palette[i] >> 8) & 0xff);  // green
    s[at + 2] = char(palette[i] >> 16);          // red
  }
  // Rows are rounded up to whole 32-bit words; e.g. 2 pixels of 24 bits give (48+31)/32*4 = 8
  // bytes.
  int stride = (w * bpp + 31) / 32 * 4;
  for (int y = 0; y < h; ++y) {
    // Bottom-up files store the last row given first.
    std::string row = rows[size_t(topdown ? y : h - 1 - y)];
    row.resize(size_t(stride), '\0');
    s += row;
  }
  // The file size is only known after the rows are appended.
  put32(s, 2, uint32_t(s.size()));
  return s;
}

const uint32_t RED = 0xff0000, GREEN = 0x00ff00, BLUE = 0x0000ff;

struct Loaded {
  int w, h, bpp;
  std::vector<Color> pixels;  // top row first
};

class BitmapFiles : public testing::Test {
 protected:
  void SetUp() override { dir = mabotest::freshfolder("bitmaps"); }
  string put(const std::string& bytes) {
    mabo::sFile f = dir.join(mabo::fmtstr("f%d.bmp", ++n));
    mabotest::putfile(f, bytes);
    return f.getpath();
  }
  Loaded load(const std::string& bytes) {
    mabo::RefTo<HPicture> p(new HPicture);
    p->load(put(bytes));
    // Copies the size and the pixels out, so the checks do not depend on the picture still being
    // alive.
    Loaded r{p->getwi(), p->gethi(), p->getbpp(), {}};
    for (int i = 0; i < p->pixels.count(); ++i) r.pixels.push_back(p->pixels[i]);
    return r;
  }
  mabo::sFile dir;
  int n = 0;
};

std::vector<Color> colors(std::initializer_list<uint32_t> rgb) {
  std::vector<Color> r;
  // Splits 0xRRGGBB into the red, green and blue arguments of makergb.
  for (uint32_t v : rgb) r.push_back(makergb(int(v >> 16), int((v >> 8) & 0xff), int(v & 0xff)));
  return r;
}

}  // namespace

TEST_F(BitmapFiles, EveryDepthInBothRowOrders) {
  const uint32_t K = 0x000000, W = 0xffffff;
  for (bool topdown : {false, true}) {
    SCOPED_TRACE(topdown ? "top-down" : "bottom-up");
    // 1 bit: 0 black, 1 white; 3 pixels use 3 bits of a 4-byte row.
    Loaded a = load(makebmp(3, 2, 1, {K, W}, {"\x40", "\xc0"}, topdown));
    EXPECT_EQ(a.w, 3);
    EXPECT_EQ(a.h, 2);
    EXPECT_EQ(a.bpp, 1);
    EXPECT_EQ(a.pixels, colors({K, W, K, W, W, K}));
    // 4 bits with a palette of three named colours.
    Loaded b = load(makebmp(3, 1, 4, {RED, GREEN, BLUE}, {std::string("\x20\x10", 2)}, topdown, 40, 3));
    EXPECT_EQ(b.pixels, colors({BLUE, RED, GREEN}));
    EXPECT_EQ(b.bpp, 4);
    // 8 bits, 5 pixels: one byte of padding.
    std::vector<uint32_t> pal(256, W);
    pal[7] = RED;
    pal[200] = GREEN;
    // Index 0x07 is red and 0xc8 is 200, which is green; 0x00 picks the white that fills the rest
    // of the palette.
    Loaded c = load(makebmp(5, 2, 8, pal, {std::string("\x07\xc8\x07\xc8\x00", 5), std::string("\x00\x00\x00\x00\x07", 5)},
                            topdown));
    EXPECT_EQ(c.pixels, colors({RED, GREEN, RED, GREEN, W, W, W, W, W, RED}));
    // 24 bits stored blue, green, red; 2 pixels make 6 bytes and 2 of padding.
    Loaded d = load(makebmp(2, 2, 24, {}, {std::string("\xff\x00\x00\x00\x00\xff", 6), std::string("\x00\xff\x00\x10\x20\x30", 6)},
                            topdown));
    // The bytes 10 20 30, stored blue first, read back as 0x302010.
    EXPECT_EQ(d.pixels, colors({BLUE, RED, GREEN, 0x302010}));
    EXPECT_EQ(d.bpp, 24);
    // The old OS/2 header with 3-byte palette entries.
    Loaded e = load(makebmp(2, 1, 1, {RED, GREEN}, {"\x40"}, topdown, 12));
    EXPECT_EQ(e.pixels, colors({RED, GREEN}));
  }
}

TEST_F(BitmapFiles, RefusedFilesLeaveThePictureAsItWas) {
  std::string good = makebmp(3, 2, 1, {0, 0xffffff}, {"\x40", "\xc0"});
  // Copies the good file and overwrites one header field, 32 or 16 bits wide.
  auto patched = [&](int at, uint32_t v, bool wide) {
    std::string s = good;
    wide ? put32(s, at, v) : put16(s, at, v);
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut in the pixels", good.substr(0, good.size() - 1)},
      {"cut in the palette", good.substr(0, 14 + 40 + 5)},
      {"cut in the header", good.substr(0, 20)},
      {"only the signature", "BM"},
      {"compressed", patched(30, 1, true)},
      {"16 bits", patched(28, 16, false)},
      {"32 bits", patched(28, 32, false)},
      {"two planes", patched(26, 2, false)},
      {"no width", patched(18, 0, true)},
      {"no height", patched(22, 0, true)},
      {"negative width", patched(18, uint32_t(-3), true)},
      {"too large", patched(18, 100000, true)},
      {"pixels before the palette's end", patched(10, 20, true)},
      {"pixels beyond the end", patched(10, 0x7fffffff, true)},
      {"more colours than the depth", patched(46, 3, true)},
      {"unknown header size", patched(14, 20, true)},
      {"an index beyond the palette", makebmp(2, 1, 1, {0}, {"\x40"}, false, 40, 1)},
  };
  // A marked 2 x 1 picture shows whether a refused load changed the size or the pixels.
  mabo::RefTo<HPicture> p(new HPicture(2, 1));
  p->setpixel(0, 0, 0x123456);
  for (const Case& c : cases) {
    EXPECT_THROW(p->load(put(c.bytes)), mabo::MError) << c.what;
    EXPECT_EQ(p->getwi(), 2) << c.what;
    EXPECT_EQ(p->gethi(), 1) << c.what;
    EXPECT_EQ(p->pixel(0, 0), Color(0x123456)) << c.what;
  }
  // The unpatched file loads.
  p->load(put(good));
  EXPECT_EQ(p->getwi(), 3);
}
