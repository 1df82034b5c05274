// Headless graphics: the logging canvas with fixed text metrics, pictures
// and fonts in memory, printed pages.
#include <gtest/gtest.h>

#include <vector>

#include "mabo/aws/headless/hgraphics.h"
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
