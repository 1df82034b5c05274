// Win32 pictures: new and resized bitmaps, files read through the toolkit's
// reader and written as 24-bit bitmaps, the four transforms, drawing onto
// GDI canvases in the modes "copy" and "and", and canvas handles that go
// empty when the picture needs its bitmap back.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "mabo/aws/awsbitmap.h"
#include "mabo/aws/headless/hgraphics.h"
#include "mabo/aww/awwcanvas.h"
#include "mabo/aww/awwpicture.h"
#include "mabo/aww/w32init.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"
#include "support/bmpfiles.h"
#include "support/testsupport.h"
#include "tests/mabo/aww/gdisupport.h"

using aww::awwPicture;
using mabo::RefTo;
using mabo::string;
using mabotest::MemDC;

namespace {

// The colours are compared as whole values, so each one must equal exactly what getpixel returns.
// Black is 0, and WHITE has all three channels at 255.
const Color WHITE = 0xffffff, RED = makergb(255, 0, 0), GREEN = makergb(0, 255, 0), BLUE = makergb(0, 0, 255);

// The pixels of a picture, top row first, read through its canvas.
std::vector<Color> pixelsof(awwPicture& p) {
  // Pixels are collected row by row with x running fastest, so pixel (x, y) sits at index y *
  // width + x. For a 3 x 2 picture, (1, 1) lands at index 4.
  std::vector<Color> r;
  aws::Canvas c = p.getcanvas();
  for (int y = 0; y < p.gethi(); ++y)
    for (int x = 0; x < p.getwi(); ++x) r.push_back(c.getpixel(x, y));
  // The canvas is given back before returning, so the caller keeps only the colours and no handle
  // that later calls on the picture would empty.
  p.releasecanvas();
  return r;
}

// A picture of w x h whose pixels are given top row first.
RefTo<awwPicture> picture(int w, int h, const std::vector<Color>& px) {
  // Width is set before height and the picture starts black. Pixel i goes to (i % w, i / w), so
  // with w = 3 index 4 lands at (1, 1). px must hold at least w * h colours.
  RefTo<awwPicture> p(new awwPicture);
  p->setwi(w);
  p->sethi(h);
  aws::Canvas c = p->getcanvas();
  for (int i = 0; i < w * h; ++i) c.drawpixel(i % w, i / w, px[size_t(i)]);
  p->releasecanvas();
  return p;
}

// Six distinct colours, enough for the 3 x 2 transform case and cycled for bigger saves.
// makergb(1, 2, 3) and makergb(250, 128, 7) have unequal channels, so any change in their order
// would show.
std::vector<Color> sixcolors() { return {RED, GREEN, BLUE, makergb(1, 2, 3), makergb(250, 128, 7), WHITE}; }

class Pictures : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Win32 set-up runs once for the suite, and only when no earlier suite has already done it.
    if (!wlib::w32instance()) wlib::w32init(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOW);
  }
  // Each test gets a fresh folder, so files written by another test are never read back here.
  void SetUp() override { dir = mabotest::freshfolder("pictures"); }
  string path(const char* name) { return dir.join(name).getpath(); }
  // The bytes are written under the test's folder, and the full path is returned so that load and
  // put can be chained.
  string put(const char* name, const std::string& bytes) {
    mabotest::putfile(dir.join(name), bytes);
    return path(name);
  }
  mabo::sFile dir;
};

TEST_F(Pictures, ANewPictureIsEmptyAndGrowsBlack) {
  awwPicture p;
  EXPECT_EQ(p.getwi(), 0);
  EXPECT_EQ(p.gethi(), 0);
  EXPECT_EQ(p.getbpp(), -1);
  p.setwi(10);
  p.sethi(5);
  EXPECT_EQ(p.getwi(), 10);
  EXPECT_EQ(p.gethi(), 5);
  // Resizing a new picture leaves its depth at -1, and the bitmap made for it has the screen's
  // bits per pixel, as checked below.
  EXPECT_EQ(p.getbpp(), -1);
  // The area created by growing reads back as black.
  for (Color c : pixelsof(p)) ASSERT_EQ(c, 0u);
  BITMAP b = {};
  GetObjectW(p.bmp.bitmap, sizeof b, &b);
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(b.bmBitsPixel, GetDeviceCaps(screen, BITSPIXEL)) << "compatible with the screen";
  ReleaseDC(nullptr, screen);
}

TEST_F(Pictures, EveryDepthCanBeDrawnInto) {
  // A loaded 24-bit file keeps its depth; resized, it must still draw.
  mabotest::BmpFile f;
  f.rows = {std::string("\x00\x00\xff", 3)};
  // Each round loads a fresh one-pixel 24-bit file, then sets the depth before resizing. The
  // result must report that depth, start black and accept a white pixel; only the 1-bit case is
  // also checked on the GDI bitmap itself.
  for (int bpp : {24, 16, 8, 4, 32, 1, -1}) {
    SCOPED_TRACE(bpp);
    awwPicture p;
    p.load(put("one.bmp", f.bytes()));
    p.setbpp(bpp);
    p.setwi(3);
    p.sethi(2);
    EXPECT_EQ(p.getbpp(), bpp);
    aws::Canvas c = p.getcanvas();
    EXPECT_EQ(c.getpixel(1, 1), 0u) << "filled black";
    c.drawpixel(1, 1, WHITE);
    EXPECT_EQ(c.getpixel(1, 1), WHITE);
    BITMAP b = {};
    GetObjectW(p.bmp.bitmap, sizeof b, &b);
    if (bpp == 1) {
      EXPECT_EQ(b.bmBitsPixel, 1);
    }
  }
}

TEST_F(Pictures, ABitmapTheSystemCannotMakeIsAnErrorAndKeepsThePicture) {
  awwPicture p;
  p.setwi(70000);
  p.sethi(4);
  // The pixel is drawn before the failing resizes, so the final check shows the old contents
  // survive them.
  p.getcanvas().drawpixel(1, 1, WHITE);
  HBITMAP before = p.bmp.bitmap;
  // Far beyond what a 32-bit process can hold, or a side at the int limit.
  for (auto change : std::vector<std::function<void()>>{[&] { p.sethi(70000); }, [&] { p.sethi(INT_MAX); },
                                                        [&] { p.setwi(INT_MAX); }}) {
    // Each change must raise MError. Afterwards the size and the bitmap handle must still be the
    // 70000 x 4 ones.
    try {
      change();
      FAIL() << "no error";
    } catch (mabo::MError& e) {
      EXPECT_EQ(e.getmessage(), "Cannot create bitmap");
    }
    EXPECT_EQ(p.getwi(), 70000);
    EXPECT_EQ(p.gethi(), 4);
    EXPECT_EQ(p.bmp.bitmap, before);
  }
  EXPECT_EQ(p.getcanvas().getpixel(1, 1), WHITE) << "the pixels are kept";
}

TEST_F(Pictures, SavedFilesAre24BitBottomUpWithPaddedRows) {
  // Expected sizes are a 54-byte header plus rows of 3 bytes a pixel padded to 4. For 3 x 2 that
  // is 9 bytes padded to 12, times 2 rows, plus 54, giving 78. For 4 x 2 it is 12 bytes times 2
  // plus 54, giving 78. For 5 x 1 it is 15 bytes padded to 16 plus 54, giving 70.
  struct Case {
    int w, h;
    size_t size;
  } cases[] = {{3, 2, 78}, {4, 2, 78}, {5, 1, 70}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.w << "x" << k.h);
    std::vector<Color> px;
    for (int i = 0; i < k.w * k.h; ++i) px.push_back(sixcolors()[size_t(i) % 6]);
    RefTo<awwPicture> p = picture(k.w, k.h, px);
    string name = path("saved.bmp");
    p->save(name);
    std::string bytes = mabotest::getfile(mabo::sFile(name));
    ASSERT_EQ(bytes.size(), k.size);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // Only the two low bytes of the little-endian file-size field are read; these small sizes fit
    // in them.
    EXPECT_EQ(uint8_t(bytes[2]) | uint8_t(bytes[3]) << 8, int(k.size));
    // The pixel data starts right after the 14-byte file header and the 40-byte info header, and
    // bits per pixel (offset 28) is 24.
    EXPECT_EQ(uint8_t(bytes[10]), 54);
    EXPECT_EQ(uint8_t(bytes[14]), 40);
    EXPECT_EQ(uint8_t(bytes[28]), 24);
    aws::BitmapData read;
    // Reading the file back with the toolkit's reader must give the same colours top row first,
    // although the file stores its rows bottom up.
    ASSERT_TRUE(aws::readbitmapfile(bytes.data(), int(bytes.size()), read));
    EXPECT_EQ(read.width, k.w);
    EXPECT_EQ(read.height, k.h);
    EXPECT_EQ(std::vector<Color>(read.pixels.begin(), read.pixels.end()), px);
  }
}

TEST_F(Pictures, SavingWhereNoFileCanBeMadeRaisesTheWritersError) {
  RefTo<awwPicture> p = picture(1, 1, {RED});
  // The folder does not exist, so the open fails. The message is the writer's prefix followed by
  // the full path.
  string name = dir.join("no such folder").join("x.bmp").getpath();
  try {
    p->save(name);
    FAIL() << "no error";
  } catch (mabo::MError& e) {
    EXPECT_EQ(e.getmessage(), string("Cannot open file for write:") + name);
  }
}

TEST_F(Pictures, TransformsMoveThePixels) {
  // 3 x 2, top row first:  a b c
  //                        d e f
  std::vector<Color> six = sixcolors();
  Color a = six[0], b = six[1], c = six[2], d = six[3], e = six[4], f = six[5];
  // Each case names a member to call on a fresh 3 x 2 picture. For transp the size becomes 2 x 3,
  // and c, at the right end of the top row, ends at the top right. invert leaves want empty, and
  // it is filled below.
  struct Case {
    const char* what;
    void (awwPicture::*op)();
    int w, h;
    std::vector<Color> want;
  } cases[] = {
      {"hflip", &awwPicture::hflip, 3, 2, {c, b, a, f, e, d}},
      {"vflip", &awwPicture::vflip, 3, 2, {d, e, f, a, b, c}},
      // The distance from the left becomes the distance from the bottom.
      {"transp", &awwPicture::transp, 2, 3, {f, c, e, b, d, a}},
      {"invert", &awwPicture::invert, 3, 2, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RefTo<awwPicture> p = picture(3, 2, six);
    (p.get()->*k.op)();
    EXPECT_EQ(p->getwi(), k.w);
    EXPECT_EQ(p->gethi(), k.h);
    // None of the transforms changes the depth, which stays -1.
    EXPECT_EQ(p->getbpp(), -1);
    std::vector<Color> want = k.want;
    // The inverted colours are the 24-bit complements, so makergb(1, 2, 3) becomes channels 254,
    // 253 and 252.
    if (want.empty())
      for (Color x : six) want.push_back(~x & 0xffffff);
    EXPECT_EQ(pixelsof(*p), want);
    // Only hflip, vflip and invert are checked to restore the pixels when applied a second time.
    if (k.op != &awwPicture::transp) {
      (p.get()->*k.op)();
      EXPECT_EQ(pixelsof(*p), six) << "twice restores";
    }
  }
}

TEST_F(Pictures, DrawnOnGdiCanvasesInTheirTwoModes) {
  RefTo<awwPicture> p = picture(2, 2, {RED, GREEN, BLUE, WHITE});
  MemDC m;
  aww::awwCanvas target(m.dc);
  aws::Canvas c = target.canvas();
  // The counter is read just before the draw, so exactly one blit is charged to drawing the 2 x 2
  // picture at (3, 4), which puts its top-left pixel at (3, 4).
  long blits = aww::drawcounts.blits;
  c.drawpicture(3, 4, p.get());
  EXPECT_EQ(aww::drawcounts.blits, blits + 1);
  EXPECT_EQ(m.at(3, 4), RED);
  EXPECT_EQ(m.at(4, 4), GREEN);
  EXPECT_EQ(m.at(3, 5), BLUE);
  EXPECT_EQ(m.at(5, 5), WHITE);
  // "and": the target's black stays black, white lets the picture through.
  c.drawpixel(10, 10, 0).drawpixel(10, 11, 0);
  // Two black pixels were drawn at (10, 10) and (10, 11). An AND blit of the 2 x 2 source keeps
  // black where the target is black. Elsewhere the target is expected to be white, so the
  // picture's own colour comes through.
  c.drawpicture(10, 10, aws::Rect::corners(0, 0, 1, 1), p.get(), "and");
  EXPECT_EQ(m.at(10, 10), 0u);
  EXPECT_EQ(m.at(11, 10), GREEN);
  EXPECT_EQ(m.at(11, 11), WHITE);
  // Stretched: each pixel becomes 2 x 2.
  c.stretchpicture(aws::Rect::corners(20, 20, 23, 23), aws::Rect::corners(0, 0, 1, 1), p.get());
  // The 2 x 2 source is stretched to a 4 x 4 target. (21, 21) lies in the block of source (0, 0),
  // (22, 20) in that of (1, 0), and (23, 23) in that of (1, 1).
  EXPECT_EQ(m.at(21, 21), RED);
  EXPECT_EQ(m.at(22, 20), GREEN);
  EXPECT_EQ(m.at(23, 23), WHITE);

  aws::PictureDraw req;
  req.src = aws::Rect::corners(0, 0, 1, 1);
  req.pos = aws::Point(0, 0);
  // Mode names must match exactly. Upper case, a trailing space or an empty name each make drawon
  // return false, and the same "Copy" passed through a canvas raises MError.
  for (const char* mode : {"Copy", "AND", "copy ", ""}) {
    aws::setpicturemode(req.mode, mode);
    EXPECT_FALSE(p->drawon(req, &target)) << mode;
  }
  EXPECT_THROW(c.drawpicture(0, 0, aws::Rect::corners(0, 0, 1, 1), p.get(), "Copy"), mabo::MError);
  // Another kind of device is refused.
  awh::HCanvas other;
  aws::setpicturemode(req.mode, "copy");
  // A headless canvas is not the device this picture draws on, so both drawon and stretchon answer
  // false.
  EXPECT_FALSE(p->drawon(req, &other));
  aws::PictureStretch sreq;
  sreq.src = sreq.dst = req.src;
  aws::setpicturemode(sreq.mode, "copy");
  EXPECT_FALSE(p->stretchon(sreq, &other));
}

TEST_F(Pictures, APictureDrawnOnItsOwnCanvasIsRefusedNotEnded) {
  RefTo<awwPicture> p = picture(2, 2, {RED, GREEN, BLUE, WHITE});
  aws::Canvas c = p->getcanvas();
  // Drawing a picture on its own canvas throws, but the handle stays valid and still reads the
  // picture's pixels.
  EXPECT_THROW(c.drawpicture(0, 0, p.get()), mabo::MError);
  EXPECT_FALSE(c.isnull());
  EXPECT_EQ(c.getpixel(0, 0), RED);
}

TEST_F(Pictures, CanvasHandlesGoEmptyWhenThePictureTakesItsBitmapBack) {
  string file = put("small.bmp", [] {
    mabotest::BmpFile f;
    f.rows = {std::string("\x00\x00\xff", 3)};
    return f.bytes();
  }());
  MemDC m;
  aww::awwCanvas target(m.dc);
  // Every operation listed changes the bitmap, writes it or draws it elsewhere. Each must empty a
  // canvas handle taken earlier.
  struct Case {
    const char* what;
    std::function<void(awwPicture&)> op;
  } cases[] = {
      {"setwi", [](awwPicture& p) { p.setwi(3); }},
      {"sethi", [](awwPicture& p) { p.sethi(3); }},
      {"setbpp", [](awwPicture& p) { p.setbpp(-1); }},
      {"load", [&](awwPicture& p) { p.load(file); }},
      {"save", [&](awwPicture& p) { p.save(path("out.bmp")); }},
      {"hflip", [](awwPicture& p) { p.hflip(); }},
      {"vflip", [](awwPicture& p) { p.vflip(); }},
      {"transp", [](awwPicture& p) { p.transp(); }},
      {"invert", [](awwPicture& p) { p.invert(); }},
      {"drawto", [&](awwPicture& p) { p.drawto(target.canvas()); }},
      {"stretch", [&](awwPicture& p) {
         p.stretch(target.canvas(), aws::Rect::corners(0, 0, 3, 3), aws::Rect::corners(0, 0, 1, 1));
       }},
  };
  for (const Case& k : cases) {
    RefTo<awwPicture> p = picture(2, 2, {RED, GREEN, BLUE, WHITE});
    aws::Canvas c = p->getcanvas();
    // For a 2 x 2 picture of depth -1 the sum is 2 + 2 - 1 = 3. This also shows that the queries
    // themselves leave the handle in place.
    int w = p->getwi(), h = p->gethi(), bpp = p->getbpp();
    EXPECT_EQ(w + h + bpp, 3);
    EXPECT_FALSE(c.isnull()) << k.what << ": the queries keep it";
    k.op(*p);
    EXPECT_TRUE(c.isnull()) << k.what;
    // An emptied handle ignores drawing instead of raising.
    c.drawpixel(0, 0, RED);  // draws nothing, does not fail
  }
}

// ---- the kept blit DC ------------------------------------------------------------

TEST_F(Pictures, BlitsOfManyPicturesOpenNoDcEach) {
  // Glyphs take turns as a score's paint draws them; each lands its own
  // pixels, and an empty picture after them copies none of theirs.
  RefTo<awwPicture> red = picture(1, 1, {RED}), green = picture(1, 1, {GREEN}), blue = picture(1, 1, {BLUE});
  // Four glyph slots over three pictures, so green is blitted again right after blue. colours[]
  // runs in step with them.
  awwPicture* glyphs[] = {red.get(), green.get(), blue.get(), green.get()};
  const Color colours[] = {RED, GREEN, BLUE, GREEN};
  awwPicture empty;
  MemDC m(40, 30);
  aww::awwCanvas target(m.dc);
  aws::Canvas c = target.canvas();
  // This first blit may create the kept memory DC, so the count is read only after it.
  c.drawpicture(0, 0, red.get());  // the kept DC may be made now
  long dcs = aww::drawcounts.memorydcs;
  // The 1000 draws fill 25 full rows of the 40-pixel width (y from 0 to 24), all inside the
  // 30-pixel height.
  for (int i = 0; i < 1000; ++i) c.drawpicture(i % 40, i / 40, glyphs[i % 4]);
  EXPECT_EQ(aww::drawcounts.memorydcs, dcs);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(m.at(i % 40, i / 40), colours[i % 4]) << i;
  m.clear();
  c.drawpicture(0, 0, red.get());
  // The empty picture is drawn last, with a 1 x 1 source rectangle. Its blit must not show the red
  // left from the previous one.
  c.drawpicture(5, 5, aws::Rect::corners(0, 0, 0, 0), &empty);
  EXPECT_NE(m.at(5, 5), RED);
}

TEST_F(Pictures, ABlittedPictureGivesItsBitmapBackToWhatNeedsIt) {
  // The last picture blitted stays selected in the kept DC; a canvas on it,
  // its pixels, its replacement and its end must still have the bitmap.
  string file = put("red.bmp", [] {
    mabotest::BmpFile f;
    f.rows = {std::string("\x00\x00\xff", 3)};
    return f.bytes();
  }());
  struct Case {
    const char* what;
    std::function<void(RefTo<awwPicture>&)> op;
    // setwi(1) on the 2 x 1 red-green picture expects one black pixel, so shrinking does not keep
    // the old pixels. The "end" case has no pixels, because the picture is dropped.
    std::vector<Color> want;  // the pixels after, or none when the picture ends
  } cases[] = {
      {"canvas", [](RefTo<awwPicture>& p) { p->getcanvas().drawpixel(0, 0, BLUE); }, {BLUE, GREEN}},
      {"hflip", [](RefTo<awwPicture>& p) { p->hflip(); }, {GREEN, RED}},
      {"setwi", [](RefTo<awwPicture>& p) { p->setwi(1); }, {0}},
      {"load", [&](RefTo<awwPicture>& p) { p->load(file); }, {RED}},
      {"save", [&](RefTo<awwPicture>& p) {
         p->save(path("saved.bmp"));
         p->load(path("saved.bmp"));
       }, {RED, GREEN}},
      {"end", [](RefTo<awwPicture>& p) { p = RefTo<awwPicture>(); }, {}},
  };
  MemDC m;
  aww::awwCanvas target(m.dc);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RefTo<awwPicture> p = picture(2, 1, {RED, GREEN});
    m.clear();
    target.canvas().drawpicture(0, 0, p.get());
    ASSERT_EQ(m.at(0, 0), RED) << "blitted from its own bitmap";
    // The handle is taken after the blit. A GetObjectType of 0 below means it no longer names a
    // GDI object.
    HBITMAP before = p->bmp.bitmap;
    k.op(p);
    if (k.want.empty()) {
      EXPECT_EQ(GetObjectType(before), 0u) << "the bitmap is deleted";
      continue;
    }
    if (p->bmp.bitmap != before) {
      EXPECT_EQ(GetObjectType(before), 0u) << "the old bitmap is deleted";
    }
    EXPECT_EQ(pixelsof(*p), k.want);
    target.canvas().drawpicture(0, 0, p.get());
    EXPECT_EQ(m.at(0, 0), k.want[0]) << "and blits as it is now";
  }
}

// ---- loading -------------------------------------------------------------------

TEST_F(Pictures, FilesOfTheReaderLoadWithTheirOwnColours) {
  using mabotest::BmpFile;
  // Builds a 3 x 1 8-bit file whose row picks table entries 2, 1 and 0. Loading it must give the
  // table read backwards. infosize picks the header size, colorsused 0 means a full table, and gap
  // puts extra bytes before the pixels.
  auto eightbit = [](int infosize, uint32_t used, int gap) {
    BmpFile f;
    f.width = 3;
    f.bpp = 8;
    f.infosize = infosize;
    f.colorsused = used;
    f.gap = gap;
    f.palette = {0xff0000, 0x00ff00, 0x0000ff};
    f.rows = {std::string("\x02\x01\x00", 3)};
    return f;
  };
  BmpFile v5 = eightbit(124, 3, 0), v4 = eightbit(108, 3, 0), shorttable = eightbit(40, 3, 0),
          gap = eightbit(40, 3, 10);
  BmpFile full = eightbit(40, 0, 0);
  // With colorsused 0 the table must hold 256 entries; the padding entries are never used by the
  // row.
  full.palette.resize(256, 0xffffff);
  BmpFile fields;
  fields.width = 3;
  fields.bpp = 32;
  // 32 bits per pixel with compression 3 are bit fields, so the channels come from the three masks
  // rather than from a table.
  fields.compression = 3;
  fields.infosize = 124;
  fields.masks = {0xff0000, 0xff00, 0xff};
  fields.rows = {mabotest::wordrow({0x0000ff, 0x00ff00, 0xff0000}, 4)};
  // The names ending ".BMP" and ".Bmp" load like ".bmp", so the extension is matched without
  // regard to case. Every case must give the same three pixels.
  struct Case {
    const char* what;
    const char* name;
    BmpFile file;
  } cases[] = {{"version 5 header", "v5.bmp", v5},   {"version 4 header", "v4.bmp", v4},
               {"short table", "short.bmp", shorttable}, {"offset gap", "gap.bmp", gap},
               {"full table", "full.BMP", full},     {"bit fields", "fields.Bmp", fields}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    awwPicture p;
    p.load(put(k.name, k.file.bytes()));
    EXPECT_EQ(p.getwi(), 3);
    EXPECT_EQ(p.gethi(), 1);
    // The depth reported after loading is the file's own: 8 for the tables and 32 for bit fields.
    EXPECT_EQ(p.getbpp(), k.file.bpp);
    EXPECT_EQ(pixelsof(p), (std::vector<Color>{BLUE, GREEN, RED}));
  }
}

TEST_F(Pictures, BrokenOrForeignFilesLeaveThePictureAsItWas) {
  mabotest::BmpFile f;
  f.width = 2;
  f.height = 2;
  f.bpp = 24;
  f.rows = {std::string(6, '\x10'), std::string(6, '\x20')};
  std::string good = f.bytes();
  std::string rle = good;
  // Writes 1 into the compression field at offset 30, which the reader refuses.
  mabotest::put32(rle, 30, 1);
  // The first five cases are refused by the reader. The last two carry valid bytes but are refused
  // by their name alone.
  struct Case {
    const char* what;
    const char* name;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"cut in the pixels", "cut1.bmp", good.substr(0, good.size() - 1), "Cannot load picture:"},
      {"cut in the header", "cut2.bmp", good.substr(0, 30), "Cannot load picture:"},
      {"empty", "empty.bmp", "", "Cannot load picture:"},
      {"no signature", "sig.bmp", "XY" + good.substr(2), "Cannot load picture:"},
      {"compressed", "rle.bmp", rle, "Cannot load picture:"},
      {"another format", "good.png", good, "Unsupported picture format:"},
      {"no extension", "good", good, "Unsupported picture format:"},
  };
  RefTo<awwPicture> p = picture(1, 1, {RED});
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    string name = put(k.name, k.bytes);
    try {
      p->load(name);
      ADD_FAILURE() << "no error";
    } catch (mabo::MError& e) {
      EXPECT_EQ(e.getmessage(), string(k.error) + name);
    }
    // After every failed load the picture keeps its one red pixel.
    EXPECT_EQ(p->getwi(), 1);
    EXPECT_EQ(pixelsof(*p), std::vector<Color>{RED});
  }
  string missing = path("missing.bmp");
  try {
    p->load(missing);
    ADD_FAILURE() << "no error";
  } catch (mabo::MError& e) {
    // A file that does not exist fails at the open, with a different prefix from a file that
    // cannot be read as a picture.
    EXPECT_EQ(e.getmessage(), string("Cannot open file for read:") + missing);
  }
  EXPECT_EQ(pixelsof(*p), std::vector<Color>{RED});
}

TEST_F(Pictures, MonochromeFilesBlitInTheTargetsTextAndBackgroundColours) {
  mabotest::BmpFile f;
  f.width = 2;
  f.bpp = 1;
  f.palette = {0x000000, 0xffffff};
  f.rows = {"\x40"};  // black, white
  awwPicture p;
  p.load(put("mono.bmp", f.bytes()));
  EXPECT_EQ(p.getbpp(), 1);
  BITMAP b = {};
  GetObjectW(p.bmp.bitmap, sizeof b, &b);
  EXPECT_EQ(b.bmBitsPixel, 1);
  MemDC m;
  // A blit with the DC's default colours gives black and white. After the text and background
  // colours change, the same bits come out in those colours instead.
  p.bmp.blit(m.dc, 0, 0);
  EXPECT_EQ(m.at(0, 0), 0u);
  EXPECT_EQ(m.at(1, 0), WHITE);
  SetTextColor(m.dc, RED);
  SetBkColor(m.dc, BLUE);
  p.bmp.blit(m.dc, 0, 0);
  EXPECT_EQ(m.at(0, 0), RED);
  EXPECT_EQ(m.at(1, 0), BLUE);
  // Another pair of colours is kept as drawn.
  f.palette = {0xffffff, 0xff0000};
  // With a palette of another pair, the blit no longer follows the DC's colours, and the pixels
  // keep their own.
  p.load(put("pair.bmp", f.bytes()));
  p.bmp.blit(m.dc, 0, 0);
  EXPECT_EQ(m.at(0, 0), WHITE);
  EXPECT_EQ(m.at(1, 0), RED);
}

TEST_F(Pictures, TheCommittedGlyphsLoad) {
  mabo::sFile images = mabo::sFile(MABO_SOURCE_DIR).join("data").join("images");
  int loaded = 0;
  // Each committed glyph must load with a non-empty size and contain both pure black and pure
  // white pixels.
  for (const char* name : {"houslovy_klic.bmp", "basovy_klic.bmp", "krizek.bmp", "becko.bmp", "nota1.bmp"}) {
    awwPicture p;
    p.load(images.join(name).getpath());
    EXPECT_GT(p.getwi(), 0) << name;
    EXPECT_GT(p.gethi(), 0) << name;
    std::vector<Color> px = pixelsof(p);
    EXPECT_NE(std::count(px.begin(), px.end(), 0u), 0) << name << " has black";
    EXPECT_NE(std::count(px.begin(), px.end(), WHITE), 0) << name << " has white";
    ++loaded;
  }
  EXPECT_EQ(loaded, 5);
}

TEST_F(Pictures, BitmapsGrowOnlyWhenTooSmall) {
  aww::awwBmp b;
  b.resize(10, 10);
  HBITMAP first = b.bitmap;
  // grow(5, 10) fits inside 10 x 10, so the bitmap handle is kept.
  b.grow(5, 10);
  EXPECT_EQ(b.bitmap, first);
  b.grow(12, 4);
  // grow(12, 4) makes the bitmap 12 x 4, not 12 x 10. Once one side is too small, the new size is
  // exactly the one asked for.
  EXPECT_EQ(b.width, 12);
  EXPECT_EQ(b.height, 4);
  // free leaves no handle, a width of 0 and a depth of -1, the same as a new bitmap.
  b.free();
  EXPECT_EQ(b.bitmap, nullptr);
  EXPECT_EQ(b.width, 0);
  EXPECT_EQ(b.bpp, -1);
}

}  // namespace

