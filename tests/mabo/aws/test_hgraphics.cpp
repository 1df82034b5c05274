// Headless graphics: the logging canvas with fixed text metrics, its
// raster of lines, rectangles and ellipses, pictures and fonts in memory,
// printed pages, and the bitmap the tests write of a canvas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/aws/awsbitmap.h"
#include "mabo/aws/headless/hgraphics.h"
#include "support/bmpsupport.h"
#include "support/testsupport.h"

using namespace aws;
using awh::HCanvas;
using awh::HFont;
using awh::HPicture;
using mabo::string;

TEST(HeadlessCanvas, LogsOneLinePerCallWithFixedMetrics) {
  HCanvas dev(200, 100);
  Canvas c(dev.canvas(), 10, 20);  // a sub-canvas: the origin is added
  c.setfgcolor(makergb(255, 0, 0));
  c.drawline(0, 0, 5, 5);
  c.drawrect(Rect(1, 1, 3, 3));
  c.drawtext(2, 3, "hi");
  c.drawcheck(0, 0, true);
  Point pts[] = {Point(0, 0), Point(4, 0), Point(4, 4)};
  c.drawpolygon(pts, 3);
  c.drawframe(Rect(0, 0, 5, 5), true);
  EXPECT_EQ(dev.logtext(),
            "fg 000000ff\n"
            "line 10,20,15,25\n"
            "rect 11,21,13,23\n"
            "text 12,23 'hi'\n"
            "check 10,20 1\n"
            "polygon 3 10,20 14,20 14,24\n"
            "frame 10,20,14,24 sunken\n");
  EXPECT_EQ(c.gettextwi("abcd"), 4 * awh::CHARWI);
  EXPECT_EQ(c.gettexthi("abcd"), awh::TEXTHI);
  EXPECT_EQ(dev.getcharwi('x'), awh::CHARWI);
  EXPECT_EQ(dev.getcliprect(), Rect(0, 0, 200, 100));

  // With a headless font set, the font's metrics apply.
  HFont f;
  f.size = 12;
  f.bold = true;
  dev.clearlog();
  c.setfont(&f);
  EXPECT_EQ(dev.logtext(), "font Headless 12 b 00000000\n");
  EXPECT_EQ(c.gettextwi("abc"), 18);
  EXPECT_EQ(c.gettexthi("abc"), 12);
  f.size = 40;  // the canvas keeps its own copy
  EXPECT_EQ(c.gettexthi("abc"), 12);
  c.setfont(nullptr);
  EXPECT_EQ(c.gettexthi("abc"), awh::TEXTHI);
}

TEST(HeadlessCanvas, HandlesOfAGoneCanvasDrawNothing) {
  Canvas kept;
  {
    HCanvas dev;
    kept = dev.canvas();
    EXPECT_FALSE(kept.isnull());
  }
  EXPECT_TRUE(kept.isnull());
  kept.drawline(0, 0, 1, 1);
}

TEST(HeadlessPicture, PixelsCanvasFlipsAndFiles) {
  mabo::RefTo<HPicture> p(new HPicture(3, 2));
  EXPECT_EQ(p->getwi(), 3);
  EXPECT_EQ(p->gethi(), 2);
  Canvas c = p->getcanvas();
  c.drawpixel(0, 0, 0x0000ff);
  c.drawpixel(2, 1, 0x00ff00);
  c.drawpixel(9, 9, 0x111111);  // outside: ignored
  EXPECT_EQ(c.getpixel(0, 0), Color(0x0000ff));
  p->releasecanvas();
  EXPECT_TRUE(c.isnull());
  EXPECT_EQ(p->pixel(0, 0), Color(0x0000ff));
  EXPECT_EQ(p->pixel(2, 1), Color(0x00ff00));
  p->hflip();
  EXPECT_EQ(p->pixel(2, 0), Color(0x0000ff));
  p->vflip();
  EXPECT_EQ(p->pixel(2, 1), Color(0x0000ff));
  EXPECT_EQ(p->pixel(0, 0), Color(0x00ff00));

  mabo::sFile dir = mabotest::freshfolder("pictures");
  string path = dir.join("p.hpic").getpath();
  p->save(path);
  mabo::RefTo<HPicture> q(new HPicture);
  q->load(path);
  EXPECT_EQ(q->getwi(), 3);
  EXPECT_EQ(q->gethi(), 2);
  EXPECT_EQ(q->pixels.count(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(q->pixels[i], p->pixels[i]) << i;

  // A file of another kind: an error, and the picture stays as it was.
  mabotest::putfile(dir.join("bad.bmp"), "BM....");
  EXPECT_THROW(q->load(dir.join("bad.bmp").getpath()), mabo::MError);
  EXPECT_THROW(q->load(dir.join("none").getpath()), mabo::MError);
  // So is a header whose size is not a number, though its pixels would fit.
  for (const char* header : {"HPIC x 2 24\n", "HPIC 3\n", "HPIC \n"}) {
    mabotest::putfile(dir.join("head.hpic"), header);
    EXPECT_THROW(q->load(dir.join("head.hpic").getpath()), mabo::MError) << header;
  }
  EXPECT_EQ(q->getwi(), 3);
  EXPECT_EQ(q->gethi(), 2);

  // Drawn onto a canvas that keeps pixels, a headless picture lands there.
  HCanvas dev(4, 4, true);
  dev.canvas().drawpicture(1, 1, q.get());
  EXPECT_EQ(dev.getpixel(3, 2), q->pixel(2, 1));
  EXPECT_EQ(dev.log[0], "picture 3x2 at 1,1 src 0,0,2,1 copy 0");
}

TEST(HeadlessPicture, KeptPixelsTakeCopyAndAndStretchedByNearestNeighbour) {
  const Color K = 0x000000, W = 0xffffff, G = 0x00ff00, R = 0x0000ff;
  mabo::RefTo<HPicture> p(new HPicture(2, 2));  // white
  p->setpixel(0, 0, K);
  p->setpixel(1, 1, G);
  HCanvas dev(6, 6, true);
  Canvas c = dev.canvas();
  auto fill = [&](Color col) {
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) dev.pixels[y * 6 + x] = col;
  };
  auto row = [&](int y) {
    std::vector<Color> r;
    for (int x = 0; x < 6; ++x) r.push_back(dev.pixels[y * 6 + x]);
    return r;
  };

  // "and" keeps the canvas where the picture is white and marks it where dark.
  fill(R);
  c.drawpicture(1, 1, Rect(0, 0, 2, 2), p.get(), "and");
  EXPECT_EQ(row(1), (std::vector<Color>{R, K, R, R, R, R}));
  EXPECT_EQ(row(2), (std::vector<Color>{R, R, Color(R & G), R, R, R}));

  // Doubling: every source pixel becomes a 2 x 2 block; the part beyond the
  // canvas is cut off.
  fill(R);
  c.stretchpicture(Rect::corners(2, 2, 5, 5), Rect(0, 0, 2, 2), p.get(), "copy");
  EXPECT_EQ(row(1), (std::vector<Color>{R, R, R, R, R, R}));
  EXPECT_EQ(row(2), (std::vector<Color>{R, R, K, K, W, W}));
  EXPECT_EQ(row(5), (std::vector<Color>{R, R, W, W, G, G}));
  fill(R);
  c.stretchpicture(Rect::corners(4, 4, 7, 7), Rect(0, 0, 2, 2), p.get(), "copy");
  EXPECT_EQ(row(5), (std::vector<Color>{R, R, R, R, K, K}));

  // Halving takes the pixel under each target pixel's centre.
  mabo::RefTo<HPicture> big(new HPicture(4, 1));
  big->setpixel(1, 0, K);
  big->setpixel(3, 0, G);
  fill(R);
  c.stretchpicture(Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), big.get(), "and");
  EXPECT_EQ(row(0), (std::vector<Color>{K, Color(R & G), R, R, R, R}));

  // Other modes, empty rectangles and foreign pictures are only logged.
  fill(R);
  c.stretchpicture(Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), p.get(), "xor");
  c.stretchpicture(Rect::corners(3, 3, 2, 2), Rect(0, 0, 2, 2), p.get(), "copy");
  EXPECT_EQ(row(0), (std::vector<Color>{R, R, R, R, R, R}));
  EXPECT_EQ(dev.log.last(), "stretch 2x2 dst 3,3,2,2 src 0,0,1,1 copy 0");
}

TEST(HeadlessPicture, AStretchFarBeyondTheCanvasVisitsOnlyItsPixels) {
  // Targets as wide as an int reaches: only the part on the canvas is
  // walked, and it shows the source pixels a full walk would put there.
  const Color K = 0x000000, W = 0xffffff, G = 0x00ff00, R = 0x0000ff;
  mabo::RefTo<HPicture> p(new HPicture(2, 2));  // white
  p->setpixel(0, 0, K);
  p->setpixel(1, 1, G);
  const int MAX = 2147483647, MIN = -MAX - 1;
  struct Case {
    Rect dst;
    Color topleft, bottomright;  // of the 4 x 3 canvas
  } cases[] = {
      {Rect(0, 0, MAX, 1), W, R},                   // one row: the middle of the source's height
      {Rect(0, 0, MAX, MAX), K, K},                 // the top left source pixel covers the canvas
      {Rect::corners(MIN, MIN, MAX, MAX), G, G},    // the canvas lies just past the centre
      {Rect::corners(0, MIN, 0, MAX), G, R},        // one column: the middle of the width, past the centre
  };
  for (const Case& k : cases) {
    HCanvas dev(4, 3, true);
    for (int i = 0; i < 12; ++i) dev.pixels[i] = R;
    dev.canvas().stretchpicture(k.dst, Rect(0, 0, 2, 2), p.get(), "copy");
    SCOPED_TRACE(testing::Message() << k.dst.left << "," << k.dst.top << "," << k.dst.right << "," << k.dst.bottom);
    EXPECT_EQ(dev.pixels[0], k.topleft);
    EXPECT_EQ(dev.pixels[11], k.bottomright);
  }
}

namespace {

const Color INK = 0x0000ff, FILL = 0x00ff00;

// The kept pixels as rows of text: '.' never drawn, '#' ink, 'o' fill.
std::vector<std::string> picture(const HCanvas& dev) {
  std::vector<std::string> rows;
  for (int y = 0; y < dev.height; ++y) {
    std::string r;
    for (int x = 0; x < dev.width; ++x) {
      Color c = dev.pixels[y * dev.width + x];
      r += c == NOCOLOR ? '.' : c == INK ? '#' : c == FILL ? 'o' : '?';
    }
    rows.push_back(r);
  }
  return rows;
}

struct RasterCase {
  const char* what;
  int pen;
  Color fg, bg;
  void (*draw)(Canvas& c);
  std::vector<std::string> rows;
};

}  // namespace

TEST(HeadlessCanvas, KeptPixelsRasteriseLinesRectanglesAndEllipses) {
  const RasterCase cases[] = {
      // End points are inclusive; pens 0 and 1 are both one pixel.
      {"pen 0", 0, INK, FILL, [](Canvas& c) { c.drawline(1, 1, 6, 1); }, {"........", ".######.", "........", "........", "........"}},
      {"pen 1", 1, INK, FILL, [](Canvas& c) { c.drawline(1, 1, 6, 1); }, {"........", ".######.", "........", "........", "........"}},
      {"pen 3, square ends", 3, INK, FILL, [](Canvas& c) { c.drawline(2, 1, 2, 3); },
       {".###....", ".###....", ".###....", ".###....", ".###...."}},
      // The pixel nearest the exact line in every column, whichever end
      // comes first.
      {"slope", 1, INK, FILL, [](Canvas& c) { c.drawline(0, 0, 7, 3); },
       {"##......", "..##....", "....##..", "......##", "........"}},
      {"slope backwards", 1, INK, FILL, [](Canvas& c) { c.drawline(7, 3, 0, 0); },
       {"##......", "..##....", "....##..", "......##", "........"}},
      // x = 1 + y / 2: halves go up.
      {"steep", 1, INK, FILL, [](Canvas& c) { c.drawline(1, 0, 3, 4); },
       {".#......", "..#.....", "..#.....", "...#....", "...#...."}},
      // Only the part on the canvas is walked.
      {"far ends", 1, INK, FILL, [](Canvas& c) { c.drawline(-2000000000, 2, 2000000000, 2); },
       {"........", "........", "########", "........", "........"}},
      {"no colour", 1, NOCOLOR, FILL, [](Canvas& c) { c.drawline(0, 0, 7, 4); },
       {"........", "........", "........", "........", "........"}},
      // Rectangles: filled, then outlined; either part can be left out,
      // and the corners may come in any order.
      {"rectangle", 1, INK, FILL, [](Canvas& c) { c.drawrect(5, 3, 1, 0); },
       {".#####..", ".#ooo#..", ".#ooo#..", ".#####..", "........"}},
      {"outline only", 1, INK, NOCOLOR, [](Canvas& c) { c.drawrect(1, 0, 5, 3); },
       {".#####..", ".#...#..", ".#...#..", ".#####..", "........"}},
      {"fill only", 1, NOCOLOR, FILL, [](Canvas& c) { c.drawrect(1, 0, 5, 3); },
       {".ooooo..", ".ooooo..", ".ooooo..", ".ooooo..", "........"}},
      {"beyond the canvas", 1, INK, FILL, [](Canvas& c) { c.drawrect(-5, -5, 3, 2); },
       {"ooo#....", "ooo#....", "####....", "........", "........"}},
      // Ellipses: inscribed, touching each side of their rectangle.
      {"ellipse", 1, INK, FILL, [](Canvas& c) { c.drawellipse(0, 0, 7, 4); },
       {"..####..", ".#oooo#.", "#oooooo#", ".#oooo#.", "..####.."}},
      {"ellipse outline", 1, INK, NOCOLOR, [](Canvas& c) { c.drawellipse(7, 4, 0, 0); },
       {"..####..", ".#....#.", "#......#", ".#....#.", "..####.."}},
      {"ellipse fill", 1, NOCOLOR, FILL, [](Canvas& c) { c.drawellipse(0, 0, 7, 4); },
       {"..oooo..", ".oooooo.", "oooooooo", ".oooooo.", "..oooo.."}},
      {"small ellipse", 1, INK, FILL, [](Canvas& c) { c.drawellipse(2, 1, 4, 3); },
       {"........", "...#....", "..#o#...", "...#....", "........"}},
  };
  for (const RasterCase& rc : cases) {
    SCOPED_TRACE(rc.what);
    HCanvas dev(8, 5, true);
    Canvas c = dev.canvas();
    c.setpenwi(rc.pen).setfgcolor(rc.fg).setbgcolor(rc.bg);
    rc.draw(c);
    EXPECT_EQ(picture(dev), rc.rows);
  }

  // The origin of a sub-canvas applies; a canvas without kept pixels only
  // logs.
  HCanvas dev(8, 5, true);
  Canvas(dev.canvas(), 2, 1).setfgcolor(INK).drawline(0, 0, 1, 0);
  EXPECT_EQ(picture(dev)[1], "..##....");
  HCanvas plain(8, 5);
  plain.canvas().drawrect(0, 0, 7, 4);
  EXPECT_EQ(plain.pixels.count(), 0);
  EXPECT_EQ(plain.logtext(), "rect 0,0,7,4\n");
}

TEST(HeadlessCanvas, WrittenAsABitmapThatReadsBack) {
  HCanvas dev(5, 3, true);  // rows of 15 bytes padded to 16
  Canvas c = dev.canvas();
  c.setfgcolor(makergb(10, 20, 30)).drawline(0, 0, 4, 0);
  c.setfgcolor(makergb(200, 0, 0)).drawline(4, 0, 4, 2);
  std::string bytes = mabotest::bmpbytes(dev);
  EXPECT_EQ(bytes.size(), 54u + 3 * 16);
  aws::BitmapData read;
  ASSERT_TRUE(aws::readbitmapfile(bytes.data(), int(bytes.size()), read));
  EXPECT_EQ(read.width, 5);
  EXPECT_EQ(read.height, 3);
  EXPECT_EQ(read.bpp, 24);
  for (int i = 0; i < 15; ++i) {
    // Pixels never drawn come out white.
    Color want = dev.pixels[i] == NOCOLOR ? Color(0xffffff) : dev.pixels[i];
    EXPECT_EQ(read.pixels[i], want) << i;
  }
}

TEST(HeadlessFont, AssignCloneAndDialog) {
  HFont a;
  a.name = "Serif";
  a.size = 16;
  a.italic = true;
  a.color = 0x123456;
  HFont b;
  b.assign(&a);
  EXPECT_EQ(b.describe(), "Serif 16 i 00123456");
  Font* c = a.clone();
  EXPECT_EQ(static_cast<HFont*>(c)->describe(), a.describe());
  delete c;
  EXPECT_FALSE(b.edit());
  b.editanswer = true;
  b.editsize = 20;
  EXPECT_TRUE(b.edit());
  EXPECT_EQ(b.getsize(), 20);
}

TEST(HeadlessPrint, PagesAreLoggingCanvases) {
  awh::PrintJob job(100, 200);
  EXPECT_THROW(job.beginpage(), mabo::MError);
  job.begindoc("Score", "");
  Canvas p1 = job.beginpage();
  p1.drawtext(0, 0, "page one");
  job.endpage();
  Canvas p2 = job.beginpage();
  p2.drawline(0, 0, 99, 199);
  job.endpage();
  job.enddoc();
  EXPECT_FALSE(job.injob());
  ASSERT_EQ(job.pagecount(), 2);
  EXPECT_EQ(job.page(0)->logtext(), "text 0,0 'page one'\n");
  EXPECT_EQ(job.page(1)->logtext(), "line 0,0,99,199\n");
  EXPECT_EQ(job.page(1)->getcliprect(), Rect(0, 0, 100, 200));
  EXPECT_EQ(job.docname, "Score");
}
