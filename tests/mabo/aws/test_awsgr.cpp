// The drawing handle, the device defaults, picture dispatch and the
// random-colour helpers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "mabo/aws/awsgr.h"
#include "mabo/aws/headless/hgraphics.h"
#include "mabo/com/utils.h"
#include "support/testsupport.h"

using aws::Canvas;
using aws::Point;
using aws::Rect;
using awh::HCanvas;
using awh::HFont;
using awh::HPicture;
using mabo::fmtstr;
using mabo::string;

namespace awstest {
// A device that implements drawing of text only, to show the defaults.
class TextOnlyCanvas : public aws::RealCanvas {
 public:
  // Only drawtext is overridden, so every other call shows the base class's default behaviour.
  void drawtext(int x, int y, const mabo::string& t) override { log << fmtstr("text %d,%d '%s'\n", x, y, t.cstr()); }
  string log;
};
}  // namespace awstest

using awstest::TextOnlyCanvas;

// The sub-canvas adds its offset to the base offset: 4 + 6 = 10 and 8 + 12 = 20. Every call is
// shifted by that origin except floodfill, which reaches the device with the raw 5,5.
TEST(Canvas, ForwardsWithOriginExceptFloodfill) {
  HCanvas dev(640, 480, true);
  // What getpixel must find, away from the shapes drawn below, which the
  // device rasterises.
  dev.drawpixel(61, 71, makergb(1, 2, 3));
  dev.clearlog();
  Canvas base(dev.getsmartptr(), 4, 8);
  Canvas c(base, 6, 12);  // sub-canvas at (10, 20)
  ASSERT_EQ(c.x, 10);
  ASSERT_EQ(c.y, 20);
  const Point pts[2] = {Point(1, 2), Point(-3, 4)};
  c.setfgcolor(1).setbgcolor(2).setpenwi(3);
  c.drawpixel(5, 5, 7).floodfill(5, 5, "border", 7);
  c.drawline(1, 2, 3, 4).drawrect(1, 2, 3, 4).drawrect(Rect::corners(5, 6, 7, 8)).drawellipse(-1, -2, 3, 4);
  c.drawpolygon(pts, 2).drawtext(1, 1, "ab").drawchar(2, 2, 'q', 9).drawradio(3, 3, true).drawcheck(4, 4, false);
  c.drawframe(Rect::corners(0, 0, 9, 9), true);
  // getpixel(51, 51) is shifted to 61,71, where the pixel set above lies.
  EXPECT_EQ(c.getpixel(51, 51), makergb(1, 2, 3));
  EXPECT_EQ(dev.logtext(),
            "fg 00000001\n"
            "bg 00000002\n"
            "penwi 3\n"
            "pixel 15,25 00000007\n"
            "flood 5,5 border 00000007\n"
            "line 11,22,13,24\n"
            "rect 11,22,13,24\n"
            "rect 15,26,17,28\n"
            "ellipse 9,18,13,24\n"
            "polygon 2 11,22 7,24\n"
            "text 11,21 'ab'\n"
            "char 12,22 113 9\n"
            "radio 13,23 1\n"
            "check 14,24 0\n"
            "frame 10,20,19,29 sunken\n"
            "getpixel 61,71\n");
  // The polygon is logged as 11,22 and 7,24, but the caller's array keeps its own values.
  EXPECT_EQ(pts[1], Point(-3, 4));  // the caller's points are not moved
  dev.clip = Rect::corners(0, 0, 99, 49);
  // The device clip is returned in canvas coordinates, with the origin (10,20) subtracted: 0 - 10
  // = -10 and 99 - 10 = 89.
  EXPECT_EQ(c.getcliprect(), Rect::corners(-10, -20, 89, 29));
  EXPECT_EQ(c.gettextwi("abc"), 3 * awh::CHARWI);
  EXPECT_EQ(c.gettexthi("abc"), awh::TEXTHI);
}

// Copies and assignments share one device, and each keeps its own origin, so a font set through a
// and text drawn through c, at x = 100, both reach dev.
TEST(Canvas, CopiesShareTheDevice) {
  HCanvas dev;
  Canvas a(dev.getsmartptr(), 1, 1);
  Canvas b = a;
  b.x = 100;
  Canvas c;
  c = b;
  HFont f;
  f.name = "Arial";
  a.setfont(&f);
  c.drawtext(0, 0, "t");
  EXPECT_EQ(dev.logtext(), "font Arial 10 00000000\ntext 100,1 't'\n");
  EXPECT_EQ(a.getreal(), &dev);
  EXPECT_EQ(c.getreal(), &dev);
}

// Case 2 traces as (40 - 16) / 2 = 12 and (30 - 16) / 2 = 7, which gives text at 112,207. In the
// wide case, (10 - 64) / 2 = -27, which gives 73.
TEST(Canvas, AlignedText) {
  HCanvas dev;  // a text of n characters is 8n wide and 16 high
  Canvas c(dev.getsmartptr(), 100, 200);
  struct Case {
    Rect r;
    const char* text;
    bool h, v, clip;
    const char* want;
  } cases[] = {
      {Rect::corners(0, 0, 40, 30), "ab", false, false, false, "text 100,200 'ab'"},
      {Rect::corners(0, 0, 40, 30), "ab", true, true, false, "text 112,207 'ab'"},
      // right to left and bottom to top: centred in the ordered rectangle
      {Rect::corners(40, 30, 0, 0), "ab", true, true, false, "text 112,207 'ab'"},
      // clipping gets the corners as given, unordered
      {Rect::corners(40, 30, 0, 0), "ab", true, false, true, "cliptext 112,200 [140,230,100,200] 'ab'"},
      // wider than the rectangle: left of its left edge by half the excess
      {Rect::corners(0, 0, 10, 10), "abcdefgh", true, false, false, "text 73,200 'abcdefgh'"},
      // odd excess (-53 and -7) truncates toward zero, not down
      {Rect::corners(0, 0, 11, 9), "abcdefgh", true, true, false, "text 74,197 'abcdefgh'"},
  };
  for (const Case& k : cases) {
    dev.clearlog();
    c.drawalignedtext(k.r, k.text, k.h, k.v, k.clip);
    EXPECT_EQ(dev.logtext(), string(k.want) + "\n") << k.text << " " << k.h << k.v << k.clip;
  }
}

// nextband returns a copy moved down by the band height, 7 + 30 = 37. The original keeps its
// origin, and the device logs the request.
TEST(Canvas, NextBandMovesACopy) {
  HCanvas dev;
  Canvas c(dev.getsmartptr(), 3, 7);
  Canvas band = c.nextband(30, "");
  EXPECT_EQ(band.y, 37);
  EXPECT_EQ(band.x, 3);
  EXPECT_EQ(c.y, 7);
  EXPECT_EQ(band.getreal(), &dev);
  EXPECT_EQ(dev.logtext(), "nextband 30 ''\n");
}

// By default drawchar becomes drawtext of that one character, and character 0 gives empty text.
// getdevice returns the canvas itself, nextband only moves y, and the picture calls decline by
// returning false. Every other method raises XCallingOfAbstractMethod.
TEST(RealCanvas, DefaultsDrawCharAsTextAndKeepTheRestAbstract) {
  TextOnlyCanvas dev;
  Canvas c(dev.getsmartptr(), 1, 2);
  c.drawchar(10, 20, 'A', 7).drawchar(0, 0, 0, 0);
  EXPECT_EQ(dev.log, "text 11,22 'A'\ntext 1,2 ''\n");
  EXPECT_EQ(dev.getdevice(), &dev);
  Canvas band = c.nextband(5, "b");
  EXPECT_EQ(band.y, 7);
  EXPECT_FALSE(dev.drawpicture(aws::PictureDraw{}, nullptr));
  EXPECT_FALSE(dev.stretchpicture(aws::PictureStretch{}, nullptr));

  mabotest::cleardiagnostics();
  try {
    c.getpixel(1, 1);
    FAIL() << "getpixel did not raise";
  } catch (mabo::XCallingOfAbstractMethod& e) {
    mabo::string m = e.getmessage();
    EXPECT_NE(m.find("Funkce:RealCanvas::getpixel;"), -1) << m.cstr();
    EXPECT_NE(m.find("Objekt:awstest::TextOnlyCanvas;"), -1) << m.cstr();
    EXPECT_NE(m.find("aws/awsgr"), -1) << m.cstr();
  }
  // The exception is also written to diagnostics when it is raised.
  EXPECT_NE(mabotest::diagnostics().find("RealCanvas::getpixel"), -1);  // reported where raised

  struct Op {
    const char* name;
    void (*call)(aws::RealCanvas&);
  } ops[] = {
      {"getcliprect", [](aws::RealCanvas& d) { d.getcliprect(); }},
      {"setfgcolor", [](aws::RealCanvas& d) { d.setfgcolor(0); }},
      {"setbgcolor", [](aws::RealCanvas& d) { d.setbgcolor(0); }},
      {"setpenwi", [](aws::RealCanvas& d) { d.setpenwi(0); }},
      {"drawpixel", [](aws::RealCanvas& d) { d.drawpixel(0, 0, 0); }},
      {"drawline", [](aws::RealCanvas& d) { d.drawline(0, 0, 0, 0); }},
      {"drawrect", [](aws::RealCanvas& d) { d.drawrect(0, 0, 0, 0); }},
      {"drawellipse", [](aws::RealCanvas& d) { d.drawellipse(0, 0, 0, 0); }},
      {"drawpolygon", [](aws::RealCanvas& d) { d.drawpolygon(nullptr, 0); }},
      {"gettextwi", [](aws::RealCanvas& d) { d.gettextwi("x"); }},
      {"gettexthi", [](aws::RealCanvas& d) { d.gettexthi("x"); }},
      {"setfont", [](aws::RealCanvas& d) { d.setfont(nullptr); }},
      {"cliptext", [](aws::RealCanvas& d) { d.cliptext(0, 0, 0, 0, 0, 0, "x"); }},
      {"drawframe", [](aws::RealCanvas& d) { d.drawframe(Rect(), false); }},
      {"drawradio", [](aws::RealCanvas& d) { d.drawradio(0, 0, false); }},
      {"drawcheck", [](aws::RealCanvas& d) { d.drawcheck(0, 0, false); }},
      {"floodfill", [](aws::RealCanvas& d) { d.floodfill(0, 0, "border", 0); }},
      {"getcharwi", [](aws::RealCanvas& d) { d.getcharwi('x'); }},
  };
  // The header, to check that each text names its declaration's line.
  std::vector<std::string> header;
  {
    // The header is read from the source tree. If it cannot be opened, header stays empty and the
    // line check below is skipped.
    std::ifstream in(MABO_SOURCE_DIR "/mabo/aws/awsgr.h");
    for (std::string line; std::getline(in, line);) header.push_back(line);
  }
  for (const Op& op : ops) {
    try {
      op.call(dev);
      ADD_FAILURE() << op.name << " did not raise";
    } catch (mabo::XCallingOfAbstractMethod& e) {
      std::string want = std::string("Funkce:RealCanvas::") + op.name + ";";
      EXPECT_NE(e.getmessage().find(want.c_str()), -1) << e.getmessage().cstr();
      // Mended: cliptext and floodfill named the line below.
      int at = e.getmessage().find("Radka:");
      ASSERT_NE(at, -1);
      // The offset 6 skips the six characters of "Radka:", so atoi reads the number that follows.
      size_t line = size_t(std::atoi(e.getmessage().cstr() + at + 6));
      if (header.empty()) continue;  // sources not reachable from this build
      ASSERT_LE(line, header.size());
      EXPECT_NE(header[line - 1].find(std::string(" ") + op.name + "("), std::string::npos) << op.name << " " << line;
    }
  }
}

// A script may keep the canvas of a picture after the picture dropped it:
// every operation through such a handle does nothing.
TEST(Canvas, HandleWithoutDeviceDoesNothing) {
  // The device is destroyed while the smart pointer and two canvases still refer to it. All three
  // then report a null device.
  auto dev = std::make_unique<HCanvas>();
  aws::SPCanvas sp = dev->getsmartptr();
  Canvas c(sp, 5, 5);
  Canvas copy(c, 1, 1);
  EXPECT_FALSE(c.isnull());
  dev.reset();
  EXPECT_TRUE(sp.isnull());
  EXPECT_TRUE(c.isnull());
  EXPECT_EQ(copy.getreal(), nullptr);

  HFont f;
  mabo::RefTo<HPicture> pic(new HPicture(3, 3));
  pic->drawsitself = true;
  const Point pts[1] = {Point(1, 1)};
  // Every drawing call through the empty handle does nothing, including the picture path, which
  // never asks the picture to draw itself.
  copy.setfgcolor(1).setbgcolor(1).setpenwi(1).setfont(&f).drawpixel(1, 1, 1);
  copy.drawline(0, 0, 1, 1).drawrect(0, 0, 1, 1).drawellipse(0, 0, 1, 1).drawpolygon(pts, 1);
  copy.drawtext(0, 0, "x").drawchar(0, 0, 'x', 0).drawradio(0, 0, true).drawcheck(0, 0, true);
  copy.floodfill(0, 0, "border", 1).drawpicture(0, 0, pic.get()).stretchpicture(Rect(), Rect(), pic.get());
  copy.drawframe(Rect(), true);
  copy.drawalignedtext(Rect(0, 0, 10, 10), "x", true, true, true);
  copy.randomline(0, 0, 5, 5);
  copy.drawselection(Rect(0, 0, 3, 3));
  pic->drawto(copy);
  EXPECT_EQ(pic->asked.count(), 0);
  // The queries give their empty results: NOCOLOR, zero text sizes and an empty clip rectangle.
  EXPECT_EQ(copy.getpixel(0, 0), NOCOLOR);
  EXPECT_EQ(copy.gettextwi("x"), 0);
  EXPECT_EQ(copy.gettexthi("x"), 0);
  EXPECT_EQ(copy.getcliprect(), Rect());
  Canvas band = copy.nextband(10, "n");
  // nextband on a null handle keeps y and stays null.
  EXPECT_EQ(band.y, copy.y);
  EXPECT_TRUE(band.isnull());
}

// Mended: a null picture (a script's picture that holds none) was
// dereferenced; it draws nothing, on the canvas and through a recording.
TEST(Canvas, NullPictureDrawsNothing) {
  HCanvas dev;
  Canvas c(dev.getsmartptr(), 0, 0);
  c.drawpicture(1, 1, nullptr).drawpicture(1, 1, Rect(0, 0, 2, 2), nullptr, "copy", 0);
  c.stretchpicture(Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), nullptr);
  // picturedraw reports a null picture as handled (true) without logging anything.
  EXPECT_TRUE(aws::picturedraw(&dev, 0, 0, Rect(), nullptr, "copy", 0));
  EXPECT_EQ(dev.logtext(), "");
}

TEST(Canvas, HandleOutlivesDevice) {
  aws::SPCanvas kept;
  {
    HCanvas dev;
    kept = dev.getsmartptr();
    EXPECT_EQ(kept.get(), &dev);
  }
  EXPECT_TRUE(kept.isnull());
  EXPECT_EQ(kept.get(), nullptr);
  aws::SPCanvas copy = kept;  // still copyable and destructible
  EXPECT_TRUE(copy.isnull());
}

// A source rectangle that is not given covers the whole picture, so 8x4 gives 0,0,7,3. An explicit
// Rect() is passed through as 0,0,0,0. The mode name is cut to 15 characters, "averyverylongmo".
// Positions include the canvas origin, so 10,20 becomes 15,25.
TEST(Pictures, DrawingEndsOnTheDevice) {
  HCanvas dev;
  Canvas c(dev.getsmartptr(), 5, 5);
  mabo::RefTo<HPicture> p(new HPicture(8, 4));
  c.drawpicture(10, 20, p.get());
  c.drawpicture(1, 2, Rect::corners(1, 1, 2, 2), p.get(), "and", 42);
  c.stretchpicture(Rect::corners(0, 0, 15, 7), Rect::corners(0, 0, 7, 3), p.get(), "copy", 3);
  p->drawto(Canvas(c, 1, 1));
  p->stretch(c, Rect::corners(1, 2, 3, 4), Rect::corners(0, 0, 1, 1));
  c.drawpicture(0, 0, Rect(), p.get(), "averyverylongmodename", 0);
  EXPECT_EQ(dev.logtext(),
            "picture 8x4 at 15,25 src 0,0,7,3 copy 0\n"
            "picture 8x4 at 6,7 src 1,1,2,2 and 42\n"
            "stretch 8x4 dst 5,5,20,12 src 0,0,7,3 copy 3\n"
            "picture 8x4 at 6,6 src 0,0,7,3 copy 0\n"
            "stretch 8x4 dst 6,7,8,9 src 0,0,1,1 copy 0\n"
            "picture 8x4 at 5,5 src 0,0,0,0 averyverylongmo 0\n");
  EXPECT_EQ(p->asked.count(), 0);  // the device drew every one itself
}

// When the device declines, a picture that draws itself receives the call in device coordinates,
// so 3,3 plus origin 1,1 becomes 4,4. A picture that cannot draw itself causes an MError naming
// both classes.
TEST(Pictures, DeviceDeclinesThenPictureThenError) {
  HCanvas dev;
  dev.takespictures = false;
  Canvas c(dev.getsmartptr(), 1, 1);
  mabo::RefTo<HPicture> self(new HPicture(2, 2));
  self->drawsitself = true;
  c.drawpicture(3, 3, self.get());
  c.stretchpicture(Rect::corners(0, 0, 9, 9), Rect::corners(0, 0, 1, 1), self.get(), "and", 5);
  ASSERT_EQ(self->asked.count(), 2);
  EXPECT_EQ(self->asked[0], "drawon at 4,4 src 0,0,1,1 copy 0");
  EXPECT_EQ(self->asked[1], "stretchon dst 1,1,10,10 src 0,0,1,1 and 5");

  mabo::RefTo<HPicture> none(new HPicture(2, 2));
  for (int stretch = 0; stretch < 2; ++stretch) {
    dev.clearlog();
    try {
      if (stretch)
        c.stretchpicture(Rect(), Rect(), none.get());
      else
        c.drawpicture(0, 0, none.get());
      ADD_FAILURE() << "no error";
    } catch (mabo::MError& e) {
      EXPECT_EQ(e.getmessage(), "Cannot draw awh::HPicture on awh::HCanvas");
    }
    // The device logs its attempt before the error is raised.
    EXPECT_EQ(dev.log.count(), 1);  // the device was asked first
  }
  EXPECT_EQ(none->asked.count(), 2);
}

TEST(Random, ColourTakesThreeValuesInOrder) {
  std::srand(123);
  int r1 = std::rand(), r2 = std::rand(), r3 = std::rand();
  Canvas::resetrandom();
  // resetrandom restarts the same sequence that srand(123) starts. randomcolor takes three values,
  // using the first for red, the third for green and the second for blue.
  EXPECT_EQ(Canvas::randomcolor(), makergb(r1 % 256, r3 % 256, r2 % 256));
}

// Expected pixels of a line: coordinates plus the colours of a fresh sequence.
static string pixels(const std::vector<Point>& pts, Point origin) {
  // Resets the sequence first, because each randomline starts from a fresh sequence.
  Canvas::resetrandom();
  string out;
  for (const Point& p : pts)
    out << fmtstr("pixel %d,%d %08x\n", p.x + origin.x, p.y + origin.y, unsigned(Canvas::randomcolor()));
  return out;
}

// The case (10,0,0,3) is swapped so x runs from 0 to 10 with y = 3 - 0.3x, truncated; at x = 4
// this gives 1.8, so y = 1. A zero-length line draws no pixel.
TEST(Random, LineRunsAlongTheLongerAxis) {
  HCanvas dev;
  Canvas c(dev.getsmartptr(), 100, 200);
  struct Case {
    int x1, y1, x2, y2;
    std::vector<Point> want;
  } cases[] = {
      {0, 0, 0, 0, {}},
      {0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      // endpoints exchanged, then x from 0 to 10 with y = trunc(3 - 0.3x)
      {10, 0, 0, 3, {{0, 3}, {1, 2}, {2, 2}, {3, 2}, {4, 1}, {5, 1}, {6, 1}, {7, 0}, {8, 0}, {9, 0}, {10, 0}}},
      // |dy| >= |dx|: along y, x = trunc(0.4y)
      {0, 0, 2, 5, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {2, 5}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      // negative slope truncates toward zero, not down
      {0, 0, -2, 5, {{0, 0}, {0, 1}, {0, 2}, {-1, 3}, {-1, 4}, {-2, 5}}},
      {0, 5, 0, 2, {{0, 2}, {0, 3}, {0, 4}, {0, 5}}},
  };
  for (const Case& k : cases) {
    dev.clearlog();
    c.randomline(k.x1, k.y1, k.x2, k.y2);
    EXPECT_EQ(dev.logtext(), pixels(k.want, Point(100, 200))) << k.x1 << "," << k.y1 << "," << k.x2 << "," << k.y2;
  }
  // Two identical lines draw identical colours; an empty one still reseeds.
  dev.clearlog();
  c.randomline(0, 0, 4, 1);
  string first = dev.logtext();
  dev.clearlog();
  c.randomline(0, 0, 4, 1);
  EXPECT_EQ(dev.logtext(), first);
  // Advancing the sequence here shows that even an empty line reseeds: the next colour equals the
  // first of a fresh sequence.
  std::rand();
  c.randomline(7, 7, 7, 7);
  Color after = Canvas::randomcolor();
  Canvas::resetrandom();
  EXPECT_EQ(after, Canvas::randomcolor());
}

// Border pixels are coloured column by column, top to bottom, with one colour each. For reversed
// corners such as (3,3,2,2), the walk runs no iterations and nothing is drawn.
TEST(Random, SelectionColoursTheBorderColumnByColumn) {
  HCanvas dev;
  Canvas c(dev.getsmartptr(), 10, 10);
  for (Rect r : {Rect::corners(5, 2, 5, 6), Rect::corners(0, 0, 3, 2), Rect::corners(1, 1, 4, 1),
                 Rect::corners(0, 0, 4, 4), Rect::corners(3, 3, 2, 2)}) {
    // The plain walk over every pixel of the rectangle.
    Canvas::resetrandom();
    string want;
    for (int x = r.left; x <= r.right; ++x)
      for (int y = r.top; y <= r.bottom; ++y)
        if (x == r.left || x == r.right || y == r.top || y == r.bottom)
          want << fmtstr("pixel %d,%d %08x\n", x + 10, y + 10, unsigned(Canvas::randomcolor()));
    Canvas::resetrandom();
    dev.clearlog();
    c.drawselection(r);
    EXPECT_EQ(dev.logtext(), want) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
  dev.clearlog();
  c.drawselection(Rect::corners(5, 2, 5, 6));
  // Every pixel of a column that is one pixel wide lies on the border, so y from 2 to 6 gives 5
  // pixels.
  EXPECT_EQ(dev.log.count(), 5);  // a one-pixel column: every pixel
}

// truncint truncates toward zero, holds results to the int range, maps infinity to INT_MAX and
// maps NaN to 0.
TEST(Truncation, TowardZeroAndHeldInRange) {
  EXPECT_EQ(aws::truncint(2.5), 2);
  EXPECT_EQ(aws::truncint(-2.5), -2);
  EXPECT_EQ(aws::truncint(-0.9), 0);
  EXPECT_EQ(aws::truncint(1e20), INT_MAX);
  EXPECT_EQ(aws::truncint(-1e20), INT_MIN);
  EXPECT_EQ(aws::truncint(HUGE_VAL), INT_MAX);
  EXPECT_EQ(aws::truncint(std::nan("")), 0);
}
