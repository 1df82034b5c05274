// Windows bitmap files as the toolkit reads them, through the headless
// picture: the depths, palettes, bit fields, header sizes, both row orders
// and the row padding, and every way a file can be refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mabo/aws/headless/hgraphics.h"
#include "mabo/com/utils.h"
#include "support/bmpfiles.h"
#include "support/testsupport.h"

using awh::HPicture;
using mabo::string;

namespace {

using mabotest::put16;
using mabotest::put32;

// A bitmap file from unpadded rows given top row first; palette entries are
// 0xRRGGBB. Rows are padded to 4 bytes and stored bottom-up unless topdown.
// infosize 12 writes the old OS/2 header.
std::string makebmp(int w, int h, int bpp, const std::vector<uint32_t>& palette, const std::vector<std::string>& rows,
                    bool topdown = false, int infosize = 40, int colorsused = 0) {
  mabotest::BmpFile f;
  f.width = w;
  f.height = h;
  f.bpp = bpp;
  f.palette = palette;
  f.rows = rows;
  f.topdown = topdown;
  f.infosize = infosize;
  f.colorsused = uint32_t(colorsused);
  return f.bytes();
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
    Loaded r{p->getwi(), p->gethi(), p->getbpp(), {}};
    for (int i = 0; i < p->pixels.count(); ++i) r.pixels.push_back(p->pixels[i]);
    return r;
  }
  mabo::sFile dir;
  int n = 0;
};

std::vector<Color> colors(std::initializer_list<uint32_t> rgb) {
  std::vector<Color> r;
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
    Loaded c = load(makebmp(5, 2, 8, pal, {std::string("\x07\xc8\x07\xc8\x00", 5), std::string("\x00\x00\x00\x00\x07", 5)},
                            topdown));
    EXPECT_EQ(c.pixels, colors({RED, GREEN, RED, GREEN, W, W, W, W, W, RED}));
    // 24 bits stored blue, green, red; 2 pixels make 6 bytes and 2 of padding.
    Loaded d = load(makebmp(2, 2, 24, {}, {std::string("\xff\x00\x00\x00\x00\xff", 6), std::string("\x00\xff\x00\x10\x20\x30", 6)},
                            topdown));
    EXPECT_EQ(d.pixels, colors({BLUE, RED, GREEN, 0x302010}));
    EXPECT_EQ(d.bpp, 24);
    // The old OS/2 header with 3-byte palette entries.
    Loaded e = load(makebmp(2, 1, 1, {RED, GREEN}, {"\x40"}, topdown, 12));
    EXPECT_EQ(e.pixels, colors({RED, GREEN}));
  }
}

TEST_F(BitmapFiles, RefusedFilesLeaveThePictureAsItWas) {
  std::string good = makebmp(3, 2, 1, {0, 0xffffff}, {"\x40", "\xc0"});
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
      {"2 bits", patched(28, 2, false)},
      {"bit fields at 1 bit", patched(30, 3, true)},
      {"16 bits without their rows", patched(28, 16, false)},
      {"32 bits without their rows", patched(28, 32, false)},
      {"two planes", patched(26, 2, false)},
      {"no width", patched(18, 0, true)},
      {"no height", patched(22, 0, true)},
      {"negative width", patched(18, uint32_t(-3), true)},
      {"too large", patched(18, 100000, true)},
      {"pixels before the palette's end", patched(10, 20, true)},
      {"pixels beyond the end", patched(10, 0x7fffffff, true)},
      {"more colours than the depth", patched(46, 3, true)},
      {"unknown header size", patched(14, 20, true)},
      {"the OS/2 2.x header", patched(14, 64, true)},
      {"an index beyond the palette", makebmp(2, 1, 1, {0}, {"\x40"}, false, 40, 1)},
  };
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

TEST_F(BitmapFiles, DeepPixelsAndBitFields) {
  using mabotest::BmpFile;
  using mabotest::wordrow;
  struct Case {
    const char* what;
    BmpFile file;
    std::vector<Color> want;
  };
  auto make = [](int bpp, int infosize, uint32_t compression, std::vector<uint32_t> masks,
                 std::vector<std::string> rows) {
    BmpFile f;
    f.width = 2;
    f.height = int(rows.size());
    f.bpp = bpp;
    f.infosize = infosize;
    f.compression = compression;
    f.masks = masks;
    f.rows = rows;
    return f;
  };
  Case cases[] = {
      // 5-5-5: full channels are 255, the middle value 16 of 31 is 132.
      {"16 bits, plain", make(16, 40, 0, {}, {wordrow({0x7c00, 0x4210}, 2)}), colors({RED, 0x848484})},
      {"16 bits, 5-6-5 fields behind the header", make(16, 40, 3, {0xf800, 0x07e0, 0x001f}, {wordrow({0x07e0, 0x001f}, 2)}),
       colors({GREEN, BLUE})},
      {"32 bits, plain, the top byte ignored", make(32, 40, 0, {}, {wordrow({0xff102030, 0x00ffffff}, 4)}),
       colors({0x102030, 0xffffff})},
      {"32 bits, fields in a version 4 header", make(32, 108, 3, {0x000000ff, 0x0000ff00, 0x00ff0000},
                                                    {wordrow({0x0000ff, 0x302010}, 4)}),
       colors({RED, 0x102030})},
      {"32 bits, fields in a version 5 header, two rows",
       make(32, 124, 3, {0xff000000, 0x00ff0000, 0x0000ff00}, {wordrow({0xff000000, 0}, 4), wordrow({0x0000ff00, 0x00ff0000}, 4)}),
       colors({RED, 0, BLUE, GREEN})},
      {"24 bits in a version 5 header", make(24, 124, 0, {}, {std::string("\xff\x00\x00\x00\xff\x00", 6)}),
       colors({BLUE, GREEN})},
  };
  for (const Case& c : cases) {
    Loaded l = load(c.file.bytes());
    EXPECT_EQ(l.w, 2) << c.what;
    EXPECT_EQ(l.bpp, c.file.bpp) << c.what;
    EXPECT_EQ(l.pixels, c.want) << c.what;
  }
}

TEST_F(BitmapFiles, TheTableLengthAndThePixelOffsetComeFromTheHeaders) {
  mabotest::BmpFile f;
  f.width = 3;
  f.bpp = 8;
  f.rows = {std::string("\x00\x01\x01", 3)};
  // A table of two entries, as the header says: the pixels follow it.
  f.palette = {RED, GREEN};
  f.colorsused = 2;
  EXPECT_EQ(load(f.bytes()).pixels, colors({RED, GREEN, GREEN}));
  // Bytes between the table and the pixels are skipped.
  f.gap = 6;
  EXPECT_EQ(load(f.bytes()).pixels, colors({RED, GREEN, GREEN}));
  // A full table whatever the count says, when the offset points behind it.
  f.gap = 0;
  f.colorsused = 0;
  f.palette.assign(256, 0xffffff);
  f.palette[1] = BLUE;
  EXPECT_EQ(load(f.bytes()).pixels, colors({0xffffff, BLUE, BLUE}));
  // A version 4 header with a table.
  f.infosize = 108;
  f.palette = {RED, GREEN};
  f.colorsused = 2;
  EXPECT_EQ(load(f.bytes()).pixels, colors({RED, GREEN, GREEN}));
}

TEST_F(BitmapFiles, DeepFilesCutShortAreRefused) {
  mabotest::BmpFile f;
  f.width = 2;
  f.height = 2;
  f.bpp = 32;
  f.infosize = 40;
  f.compression = 3;
  f.masks = {0xff0000, 0xff00, 0xff};
  f.rows = {mabotest::wordrow({1, 2}, 4), mabotest::wordrow({3, 4}, 4)};
  std::string whole = f.bytes();
  mabo::RefTo<HPicture> p(new HPicture(1, 1));
  for (size_t cut : {size_t(14 + 40 + 6), size_t(14 + 40 + 12 + 15), whole.size() - 1}) {
    EXPECT_THROW(p->load(put(whole.substr(0, cut))), mabo::MError) << cut;
    EXPECT_EQ(p->getwi(), 1) << cut;
  }
  p->load(put(whole));
  EXPECT_EQ(p->getwi(), 2);
}
