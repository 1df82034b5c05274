// The GDI canvas on a memory DC: pens and brushes made only on change, the
// corner order of shapes, outlines and fills, text in Windows-1250, the
// marks and frames, flood fills, and the DC put back as it was.
#include <gtest/gtest.h>

#include <functional>

#include "mabo/aws/headless/hgraphics.h"
#include "mabo/aww/awwcanvas.h"
#include "mabo/aww/awwfont.h"
#include "mabo/aww/awwsystem.h"
#include "mabo/com/cp1250.h"
#include "mabo/com/xerror.h"
#include "mabo/aww/w32init.h"
#include "support/testsupport.h"
#include "tests/mabo/aww/gdisupport.h"

using aww::awwCanvas;
using mabo::string;
using mabotest::MemDC;

namespace {

const COLORREF WHITE = RGB(255, 255, 255), BLACK = RGB(0, 0, 0), RED = RGB(255, 0, 0), BLUE = RGB(0, 0, 255);

// Each test gets a fresh white 40 by 30 MemDC in m. The suite initialises the Windows library
// once, before any canvas is built.
class GdiCanvas : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // w32init runs only when no instance is recorded yet, so a suite that runs after another one
    // has initialised the library leaves that state alone.
    if (!wlib::w32instance()) wlib::w32init(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOW);
  }
  // Reads back the logical pen that is selected into m.dc. The tests can then check the width,
  // colour and style GDI was given, not the canvas's own fields.
  LOGPEN currentpen() {
    LOGPEN lp = {};
    GetObjectW(GetCurrentObject(m.dc, OBJ_PEN), sizeof lp, &lp);
    return lp;
  }
  MemDC m;
};

// The test expects three pens to be made: red with no width set, red at width 3, and the null pen
// for NOCOLOR. The repeated setfgcolor(RED) and setpenwi(3) must not add a pen or change the
// handle.
TEST_F(GdiCanvas, PensAreMadeOnlyWhenAValueChanges) {
  awwCanvas c(m.dc);
  // This is a baseline, because drawcounts is shared by every test in the process.
  long pens = aww::drawcounts.pens;
  c.setfgcolor(RED);
  HGDIOBJ first = GetCurrentObject(m.dc, OBJ_PEN);
  // A width never set is one pixel: GDI's 0.
  EXPECT_EQ(currentpen().lopnWidth.x, 0);
  EXPECT_EQ(currentpen().lopnColor, RED);
  EXPECT_EQ(currentpen().lopnStyle, UINT(PS_SOLID));
  c.setfgcolor(RED);
  EXPECT_EQ(GetCurrentObject(m.dc, OBJ_PEN), first);
  c.setpenwi(3);
  EXPECT_NE(GetCurrentObject(m.dc, OBJ_PEN), first);
  // GetObjectType answers 0 for a deleted handle, which is how the test sees that the canvas freed
  // the pen it replaced.
  EXPECT_EQ(GetObjectType(first), DWORD(0)) << "the replaced pen is deleted";
  EXPECT_EQ(currentpen().lopnWidth.x, 3);
  EXPECT_EQ(currentpen().lopnColor, RED);
  HGDIOBJ wide = GetCurrentObject(m.dc, OBJ_PEN);
  c.setpenwi(3);
  EXPECT_EQ(GetCurrentObject(m.dc, OBJ_PEN), wide);
  c.setfgcolor(NOCOLOR);
  EXPECT_EQ(currentpen().lopnStyle, UINT(PS_NULL));
  EXPECT_EQ(aww::drawcounts.pens, pens + 3) << "counted as made";
  // The text colour is the font's, not the pen's.
  EXPECT_EQ(GetTextColor(m.dc), BLACK);
}

// Trace of brushes made: blue (1); blue again, none; NOCOLOR selects the shared null brush, not
// counted; red (2), which frees the blue one; NOCOLOR; blue (3). That gives the expected three.
TEST_F(GdiCanvas, NoColourSelectsTheSharedNullBrushWithoutOwningIt) {
  awwCanvas c(m.dc);
  long brushes = aww::drawcounts.brushes;
  c.setbgcolor(BLUE);
  HGDIOBJ solid = GetCurrentObject(m.dc, OBJ_BRUSH);
  c.setbgcolor(BLUE);
  EXPECT_EQ(GetCurrentObject(m.dc, OBJ_BRUSH), solid);
  c.setbgcolor(NOCOLOR);
  EXPECT_EQ(GetCurrentObject(m.dc, OBJ_BRUSH), wlib::WStdGrObjs::instance->nullbrush);
  // Switching to the null brush does not free the blue brush yet. Only the next solid brush
  // replaces and deletes it.
  EXPECT_NE(GetObjectType(solid), DWORD(0)) << "still owned until the next replacement";
  c.setbgcolor(RED);
  EXPECT_EQ(GetObjectType(solid), DWORD(0));
  c.setbgcolor(NOCOLOR);
  c.setbgcolor(BLUE);
  // The shared null brush was selected and replaced twice but is never deleted by the canvas.
  EXPECT_NE(GetObjectType(wlib::WStdGrObjs::instance->nullbrush), DWORD(0)) << "the shared brush lives on";
  EXPECT_EQ(aww::drawcounts.brushes, brushes + 3) << "solid brushes made";
}

// Two canvases on two DCs draw the same shapes with the corners given in opposite order. Equal
// pixels show that the canvas puts the corners in order itself.
TEST_F(GdiCanvas, ShapesTakeInclusiveCornersInAnyOrder) {
  MemDC other;
  {
    // The canvases end with this scope, so both are gone before the pixels are compared.
    awwCanvas a(m.dc), b(other.dc);
    for (awwCanvas* c : {&a, &b}) {
      c->setfgcolor(BLACK);
      c->setbgcolor(RED);
    }
    // (5, 5, 1, 1) names the same rectangle as (1, 1, 5, 5). Inclusive corners mean both reach GDI
    // as Rectangle(1, 1, 6, 6).
    a.drawrect(5, 5, 1, 1);
    b.drawrect(1, 1, 5, 5);
    a.drawellipse(30, 20, 10, 8);
    b.drawellipse(10, 8, 30, 20);
  }
  EXPECT_EQ(m.pixels(), other.pixels());
  // Rectangle(1, 1, 6, 6): the corner (5, 5) is drawn, (6, 6) is not.
  EXPECT_EQ(m.picture(0, 0, 6, 6),
            ".......\n"
            ".#####.\n"
            ".#####.\n"
            ".#####.\n"
            ".#####.\n"
            ".#####.\n"
            ".......\n");
  EXPECT_EQ(m.at(1, 1), BLACK);
  EXPECT_EQ(m.at(5, 5), BLACK);
  EXPECT_EQ(m.at(3, 3), RED);
}

// For each shape there are two drawings. A black outline with a NOCOLOR fill must leave the inside
// white and the edge black. A NOCOLOR outline with a red fill must make the inside red and leave
// no black pixel anywhere.
TEST_F(GdiCanvas, NoColourDrawsOutlinesOnlyOrFillsOnly) {
  const aws::Point tri[] = {{20, 2}, {28, 12}, {12, 12}};
  struct Case {
    const char* what;
    std::function<void(awwCanvas&)> draw;
    int cx, cy;  // a point inside
    int ex, ey;  // a point of the outline
  } cases[] = {
      {"rectangle", [](awwCanvas& c) { c.drawrect(2, 2, 12, 12); }, 7, 7, 2, 7},
      {"ellipse", [](awwCanvas& c) { c.drawellipse(2, 2, 12, 12); }, 7, 7, 7, 2},
      {"polygon", [&](awwCanvas& c) { c.drawpolygon(tri, 3); }, 20, 9, 20, 12},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The same MemDC serves every case and both halves of each case, so it is cleared before each
    // drawing.
    m.clear();
    {
      // Each drawing has its own canvas in its own scope, so the pen and brush of one half cannot
      // carry into the other.
      awwCanvas c(m.dc);
      c.setfgcolor(BLACK);
      c.setbgcolor(NOCOLOR);
      k.draw(c);
    }
    EXPECT_EQ(m.at(k.cx, k.cy), WHITE);
    EXPECT_EQ(m.at(k.ex, k.ey), BLACK);
    m.clear();
    {
      awwCanvas c(m.dc);
      c.setfgcolor(NOCOLOR);
      c.setbgcolor(RED);
      k.draw(c);
    }
    EXPECT_EQ(m.at(k.cx, k.cy), RED);
    // Masking with 0xffffff drops the unused top byte of the 32-bit pixel. A zero left over would
    // be black, which only an outline could have drawn.
    for (uint32_t p : m.pixels()) ASSERT_NE(p & 0xffffff, 0u) << "no black outline";
  }
}

// The mode string is compared exactly. "border" and "surface" must match a direct ExtFloodFill
// with a red brush on an identical outline. The cases marked -1 differ only in case, emptiness or
// a trailing blank, and must leave the picture unchanged.
TEST_F(GdiCanvas, FloodFillTakesOnlyItsTwoModesExactly) {
  auto outline = [](HDC dc) {
    awwCanvas c(dc);
    c.setfgcolor(BLACK);
    c.setbgcolor(NOCOLOR);
    c.drawrect(2, 2, 12, 12);
  };
  struct Case {
    const char* mode;
    int type;  // the GDI fill it stands for, -1 none
    COLORREF color;
  } cases[] = {{"border", FLOODFILLBORDER, BLACK}, {"surface", FLOODFILLSURFACE, WHITE}, {"Border", -1, BLACK},
               {"", -1, BLACK}, {"surface ", -1, WHITE}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    // Each case gets two fresh DCs, so every fill starts from the same outlined picture rather
    // than from the previous fill.
    MemDC mine, theirs;
    outline(mine.dc);
    outline(theirs.dc);
    std::vector<uint32_t> before = mine.pixels();
    {
      awwCanvas c(mine.dc);
      // The canvas fills with its background brush, so red here matches the red brush selected
      // into theirs below.
      c.setbgcolor(RED);
      c.floodfill(7, 7, string(k.mode), k.color);
    }
    if (k.type < 0) {
      EXPECT_EQ(mine.pixels(), before);
      continue;
    }
    // This is the reference fill: select a red brush, fill, put the old brush back and delete the
    // red one.
    HBRUSH red = CreateSolidBrush(RED);
    HGDIOBJ old = SelectObject(theirs.dc, red);
    ExtFloodFill(theirs.dc, 7, 7, k.color, UINT(k.type));
    SelectObject(theirs.dc, old);
    DeleteObject(red);
    EXPECT_EQ(mine.pixels(), theirs.pixels());
  }
  // The border fill stays inside the outline.
  EXPECT_EQ(m.at(20, 20), WHITE);
}

// Empty text measures zero. Otherwise the width and height must equal what GDI reports for the
// wide string the test pairs with the bytes, which shows that the bytes are converted before
// measuring.
TEST_F(GdiCanvas, TextIsMeasuredAndDrawnInWindows1250) {
  awwCanvas c(m.dc);
  EXPECT_EQ(c.gettextwi(string("")), 0);
  SIZE wide = {};
  GetTextExtentPoint32W(m.dc, L"\u010d\u0161W", 3, &wide);
  EXPECT_EQ(c.gettextwi(string("\xe8\x9aW")), wide.cx);
  EXPECT_EQ(c.gettexthi(string("\xe8\x9aW")), wide.cy);

  // Drawing the bytes through the canvas and drawing the paired wide text with TextOutW must give
  // identical pixels.
  MemDC other;
  c.drawtext(2, 2, string("\xe8\x9a"));
  TextOutW(other.dc, 2, 2, L"\u010d\u0161", 2);
  EXPECT_EQ(m.pixels(), other.pixels());
}

// The canvas output must equal DrawTextW into the rectangle from (10, 10) to (20, 18) with no
// format flags. That call breaks at the newline and clips the row of eight W's at the right edge.
TEST_F(GdiCanvas, ClipTextStartsAtThePositionAndEndsAtTheClipCorner) {
  MemDC other;
  {
    awwCanvas c(m.dc);
    c.cliptext(10, 10, 0, 0, 20, 18, string("WWWWWWWW\nWW"));
  }
  RECT r{10, 10, 20, 18};
  DrawTextW(other.dc, L"WWWWWWWW\nWW", -1, &r, 0);
  EXPECT_EQ(m.pixels(), other.pixels());
  // Nothing beyond the clip corner, something inside.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      if (x < 10 || y < 10 || x >= 20 || y >= 18) {
        ASSERT_EQ(m.at(x, y), WHITE) << x << "," << y;
      }
  // A fresh white MemDC shows that something was drawn, so the equality above is not met by two
  // blank bitmaps.
  EXPECT_NE(m.pixels(), MemDC().pixels());
}

// drawradio and drawcheck take a centre point. At (20, 20) a radio covers 14..26, six on each
// side, and a check box covers 13..27, seven on each side. drawframe's sunken flag becomes
// DFCS_PUSHED.
TEST_F(GdiCanvas, MarksAndFramesAreTheSystemsButtonGlyphs) {
  struct Case {
    const char* what;
    std::function<void(awwCanvas&)> draw;
    RECT rect;
    UINT state;
  } cases[] = {
      {"checked radio", [](awwCanvas& c) { c.drawradio(20, 20, true); }, {14, 14, 26, 26},
       DFCS_BUTTONRADIO | DFCS_CHECKED},
      {"radio", [](awwCanvas& c) { c.drawradio(20, 20, false); }, {14, 14, 26, 26}, DFCS_BUTTONRADIO},
      {"check box", [](awwCanvas& c) { c.drawcheck(20, 20, false); }, {13, 13, 27, 27}, DFCS_BUTTONCHECK},
      {"checked box", [](awwCanvas& c) { c.drawcheck(20, 20, true); }, {13, 13, 27, 27},
       DFCS_BUTTONCHECK | DFCS_CHECKED},
      {"sunken frame", [](awwCanvas& c) { c.drawframe(aws::Rect::corners(3, 4, 30, 25), true); }, {3, 4, 30, 25},
       DFCS_BUTTONPUSH | DFCS_PUSHED},
      {"raised frame", [](awwCanvas& c) { c.drawframe(aws::Rect::corners(3, 4, 30, 25), false); }, {3, 4, 30, 25},
       DFCS_BUTTONPUSH},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    MemDC mine, theirs;
    {
      awwCanvas c(mine.dc);
      k.draw(c);
    }
    RECT r = k.rect;
    DrawFrameControl(theirs.dc, &r, DFC_BUTTON, k.state);
    EXPECT_EQ(mine.pixels(), theirs.pixels());
    EXPECT_NE(mine.pixels(), MemDC().pixels());
  }
}

// getcliprect widens each side by one. The default answers (-1, -1, 1, 1), and (10, 20, 99, 49)
// answers (9, 19, 100, 50).
TEST_F(GdiCanvas, TheClipRectangleIsGrownByOne) {
  awwCanvas c(m.dc);
  EXPECT_EQ(c.getcliprect(), aws::Rect::corners(-1, -1, 1, 1));
  c.cliprect = aws::Rect::corners(10, 20, 99, 49);
  aws::Rect r = c.getcliprect();
  EXPECT_EQ(r, aws::Rect::corners(9, 19, 100, 50));
}

// The error message must name RealCanvas::getcharwi, which identifies the method that raised it.
TEST_F(GdiCanvas, GetCharWiIsNotImplemented) {
  awwCanvas c(m.dc);
  try {
    c.getcharwi('a');
    FAIL() << "no error";
  } catch (mabo::XCallingOfAbstractMethod& e) {
    EXPECT_NE(std::string(e.getmessage().cstr()).find("RealCanvas::getcharwi"), std::string::npos) << e.getmessage().cstr();
  }
}

// Adds an awwSystem so that tests can create fonts through it.
class GdiCanvasFonts : public GdiCanvas {
 protected:
  aww::awwSystem sys;
};

// The canvas destructor must reselect the DC's original pen, brush and font, and delete its own
// pen. It must leave the font handle alive, because that handle belongs to the font cache.
TEST_F(GdiCanvasFonts, TheDCHasItsPenBrushAndFontBackWhenTheCanvasEnds) {
  HGDIOBJ pen0 = GetCurrentObject(m.dc, OBJ_PEN), brush0 = GetCurrentObject(m.dc, OBJ_BRUSH),
          font0 = GetCurrentObject(m.dc, OBJ_FONT);
  mabo::PtrTo<aws::Font> f(sys.createfont());
  f->setsize(20);
  f->setcolor(BLUE);
  HGDIOBJ pen;
  {
    awwCanvas c(m.dc);
    c.setfgcolor(RED);
    c.setbgcolor(RED);
    c.setfont(f.get());
    // setfont selects the font's own handle and takes the text colour from the font, here blue.
    EXPECT_EQ(GetCurrentObject(m.dc, OBJ_FONT), static_cast<aww::awwFont*>(f.get())->handle());
    EXPECT_EQ(GetTextColor(m.dc), BLUE);
    pen = GetCurrentObject(m.dc, OBJ_PEN);
    c.drawrect(1, 1, 10, 10);
  }
  EXPECT_EQ(GetCurrentObject(m.dc, OBJ_PEN), pen0);
  EXPECT_EQ(GetCurrentObject(m.dc, OBJ_BRUSH), brush0);
  EXPECT_EQ(GetCurrentObject(m.dc, OBJ_FONT), font0);
  EXPECT_EQ(GetObjectType(pen), DWORD(0));
  EXPECT_NE(GetObjectType(static_cast<aww::awwFont*>(f.get())->handle()), DWORD(0)) << "the font is the cache's";
}

// A font from the headless back end and a null font are both ignored: the DC keeps its font and
// its red text colour.
TEST_F(GdiCanvasFonts, AFontOfAnotherBackEndChangesNothing) {
  awwCanvas c(m.dc);
  SetTextColor(m.dc, RED);
  HGDIOBJ font0 = GetCurrentObject(m.dc, OBJ_FONT);
  awh::HFont other;
  other.setcolor(BLUE);
  c.setfont(&other);
  c.setfont(nullptr);
  EXPECT_EQ(GetCurrentObject(m.dc, OBJ_FONT), font0);
  EXPECT_EQ(GetTextColor(m.dc), RED);
}

}  // namespace

namespace {

// A print canvas starts with no DC. A colour set before attach is kept, drawing after attach
// reaches m, and when the canvas ends the DC has its original pen again.
TEST_F(GdiCanvas, APrintCanvasDrawsOnceADCIsAttached) {
  HGDIOBJ pen0 = GetCurrentObject(m.dc, OBJ_PEN);
  {
    aww::awwPrintCanvas c;
    EXPECT_EQ(c.getdc(), nullptr);
    c.setfgcolor(RED);  // remembered, made again for the DC below
    c.dc.attach(m.dc);
    c.setfgcolor(BLACK);
    c.drawline(0, 5, 10, 5);
  }
  // The line runs along y = 5 from x = 0 to 10, so (4, 5) lies on it.
  EXPECT_EQ(m.at(4, 5), BLACK);
  EXPECT_EQ(GetCurrentObject(m.dc, OBJ_PEN), pen0);
}

}  // namespace
