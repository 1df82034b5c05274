// The painted controls on real windows: classes and styles, painting
// through the temporary buffer at the scroll origin, the buffers kept and
// freed by the modes, the caret through focus changes, scrolling by copying
// pixels without stale strips, and a failing paint reported once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "mabo/aws/awspaint.h"
#include "mabo/aws/awsstdctrls.h"
#include "mabo/aws/awswindow.h"
#include "mabo/aww/awwpaint.h"
#include "mabo/aww/awwsystem.h"
#include "mabo/com/xerror.h"
#include "tests/mabo/aww/ctrlsupport.h"
#include "tests/mabo/aww/gdisupport.h"

using aws::Point;
using aws::Rect;
using aws::Size;
using mabotest::MemDC;
using mabotest::peerof;

namespace {

const COLORREF GRAY = RGB(192, 192, 192), BLACK = RGB(0, 0, 0), WHITE = RGB(255, 255, 255);

// Draws what the test gives it and counts the paints.
class Drawer : public aws::EventHandler {
 public:
  void paintevent(aws::PaintEvent* e) override {
    ++paints;
    clip = e->canvas->getcliprect();
    if (draw) draw(*e->canvas);
  }
  std::function<void(aws::Canvas&)> draw;
  int paints = 0;
  Rect clip;
};

// The colour of inner row y in the banded picture of the scroll tests.
COLORREF band(int y) { return RGB((y * 37) & 0xff, (y * 11) & 0xff, 128); }

class AwwPaint : public testing::Test {
 protected:
  void SetUp() override {
    w = mabotest::testwindow(&sys, 500, 400);
  }
  template <class T>
  T* add(int x, int y, int wi, int hi) {
    return mabotest::placecontrol<T>(w, &sys, x, y, wi, hi, &drawer);
  }
  aws::ScrolledPainter* painter(int wi = 200, int hi = 150, int x = 10) {
    auto* p = add<aws::ScrolledPainter>(x, 10, wi, hi);
    p->setinsize(Size(400, 1000));
    return p;
  }
  static aww::awwScrolledPainter* real(aws::ScrolledPainter* p) {
    return dynamic_cast<aww::awwScrolledPainter*>(peerof(p));
  }
  static aww::awwPaintControl* real(aws::PaintControl* p) { return dynamic_cast<aww::awwPaintControl*>(peerof(p)); }
  void pump() { mabotest::pump(sys); }
  // Inner rows drawn as bands of colour.
  void drawbands() {
    drawer.draw = [](aws::Canvas& c) {
      Rect r = c.getcliprect();
      for (int y = r.top; y <= r.bottom; ++y) c.setfgcolor(band(y)).drawline(r.left, y, r.right, y);
    };
  }
  // Rows whose window pixels are not the bands at the scroll position;
  // -2 when the window's pixels cannot be read here.
  int stalerow(aws::ScrolledPainter* p) {
    HWND h = real(p)->hwnd;
    UpdateWindow(h);
    HDC dc = GetDC(h);
    RECT cr;
    GetClientRect(h, &cr);
    int top = p->getscrollpos().y, bad = -1;
    for (int y = 0; y < cr.bottom && bad < 0; ++y) {
      COLORREF c = GetPixel(dc, 5, y);
      if (c == CLR_INVALID) bad = -2;
      else if (c != band(y + top)) bad = y;
    }
    ReleaseDC(h, dc);
    return bad;
  }
  // Scrolls by bar and wheel, checking the window's pixels after each step.
  void scrollsteps(int mode);
  mabotest::ControlSystem sys;
  aws::Window* w = nullptr;
  Drawer drawer;
};

TEST_F(AwwPaint, ClassesStylesAndTheCapabilityFlags) {
  for (int k : {aws::CAP_PAINTCONTROL, aws::CAP_SCROLLEDPAINTER, aws::CAP_SCROLLBOX}) EXPECT_TRUE(sys.caps.native[k]);
  auto* pc = add<aws::PaintControl>(0, 0, 50, 50);
  auto* sp = add<aws::ScrolledPainter>(60, 0, 50, 50);
  w->show();
  struct Case {
    aws::Control* c;
    const wchar_t* cls;
    DWORD style;
    DWORD exstyle;
  } cases[] = {
      {pc, L"awwWindow_nobrush", WS_CLIPCHILDREN, 0},
      {sp, L"awwWindow", WS_HSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE},
  };
  for (const Case& k : cases) {
    aww::awwControl* peer = peerof(k.c);
    ASSERT_NE(peer->hwnd, nullptr);
    wchar_t cls[64] = {};
    GetClassNameW(peer->hwnd, cls, 64);
    EXPECT_EQ(_wcsicmp(cls, k.cls), 0);
    aww::CreateParams p;
    peer->getcreateparams(p);
    EXPECT_EQ(p.style & ~(WS_VISIBLE | WS_CLIPSIBLINGS), k.style | WS_CHILD);
    EXPECT_EQ(p.exstyle, k.exstyle);
    EXPECT_EQ(peer->prevproc, nullptr);
  }
  EXPECT_EQ(sys.errors, "");
}

TEST_F(AwwPaint, TemporaryBufferPaintsAtTheScrollOrigin) {
  // No window: the buffer grows only by the paints below.
  aws::ScrolledPainter* p = painter();
  p->setdoublebuffer(1);
  p->setscrollpos(Point(0, 50));
  ASSERT_EQ(p->getscrollpos(), Point(0, 50));
  // Inner (0, 0) .. (9, 59): 50 of its rows lie above the window.
  drawer.draw = [](aws::Canvas& c) { c.setfgcolor(BLACK).setbgcolor(BLACK).drawrect(0, 0, 9, 59); };
  MemDC m(40, 30);
  real(p)->paintbuffered(m.dc, RECT{0, 0, 40, 30});
  EXPECT_EQ(m.at(0, 0), BLACK);
  EXPECT_EQ(m.at(9, 9), BLACK);
  EXPECT_EQ(m.at(9, 10), GRAY);
  EXPECT_EQ(m.at(10, 0), GRAY);
  // The owner's clip rectangle is in inner coordinates, one wider each side.
  EXPECT_EQ(drawer.clip, Rect::corners(-1, 49, 41, 81));
  // Another update rectangle lands at its own corner; the rest stays.
  m.clear();
  real(p)->paintbuffered(m.dc, RECT{5, 4, 25, 24});
  EXPECT_EQ(m.at(5, 4), BLACK);
  EXPECT_EQ(m.at(10, 4), GRAY);
  EXPECT_EQ(m.at(9, 12), GRAY);
  EXPECT_EQ(m.at(4, 4), WHITE);
  EXPECT_EQ(m.at(25, 24), WHITE);
  // The buffer grew to the largest update and did not shrink.
  EXPECT_EQ(real(p)->buffer.width, 40);
  EXPECT_EQ(real(p)->buffer.height, 30);
  real(p)->paintbuffered(m.dc, RECT{0, 0, 10, 50});
  EXPECT_EQ(real(p)->buffer.width, 40);
  EXPECT_EQ(real(p)->buffer.height, 50);
  EXPECT_EQ(sys.errors, "");
}

TEST_F(AwwPaint, ModesKeepGrowAndFreeTheBuffer) {
  auto* pc = add<aws::PaintControl>(0, 0, 120, 80);
  w->show();
  aww::awwPaintControl* peer = real(pc);
  int before = drawer.paints;
  pc->setdoublebuffer(2);
  EXPECT_EQ(pc->getdoublebuffer(), 2);
  ASSERT_NE(peer->buffer.bitmap, nullptr);
  EXPECT_EQ(Size(peer->buffer.width, peer->buffer.height), Size(120, 80));
  EXPECT_EQ(drawer.paints, before + 1);  // rendered at once
  EXPECT_EQ(drawer.clip, Rect::corners(-1, -1, 121, 81));  // all of it
  // A repaint request renders; WM_PAINT only copies.
  pc->repaint();
  EXPECT_EQ(drawer.paints, before + 2);
  pump();
  EXPECT_EQ(drawer.paints, before + 2);
  pc->setbounds(0, 0, 150, 90);
  EXPECT_EQ(Size(peer->buffer.width, peer->buffer.height), Size(150, 90));
  pc->setdoublebuffer(0);
  EXPECT_EQ(peer->buffer.bitmap, nullptr);
  pc->setdoublebuffer(1);
  InvalidateRect(peer->hwnd, nullptr, FALSE);
  pump();
  EXPECT_GE(peer->buffer.width, 150);
  EXPECT_GE(peer->buffer.height, 90);
  // The scrolled painter offers no kept buffer.
  aws::ScrolledPainter* sp = painter();
  sp->setdoublebuffer(2);
  EXPECT_EQ(sp->getdoublebuffer(), 1);
  sp->setdoublebuffer(0);
  EXPECT_EQ(sp->getdoublebuffer(), 0);
  EXPECT_EQ(sys.errors, "");
}

TEST_F(AwwPaint, RepaintOfARectangleIsMovedByTheOrigin) {
  aws::ScrolledPainter* p = painter();
  w->show();
  pump();
  p->setscrollpos(Point(30, 50));
  pump();
  HWND h = real(p)->hwnd;
  ValidateRect(h, nullptr);
  p->repaintrect(Rect::corners(40, 60, 49, 69));
  RECT u = {};
  GetUpdateRect(h, &u, FALSE);
  EXPECT_EQ(u.left, 10);
  EXPECT_EQ(u.top, 10);
  EXPECT_EQ(u.right, 20);
  EXPECT_EQ(u.bottom, 20);
}

TEST_F(AwwPaint, ScrollBarsCountInScaledUnitsAndPagesStayOnePage) {
  aws::ScrolledPainter* p = painter();
  w->show();
  HWND h = real(p)->hwnd;
  int page = real(p)->vbar.page;
  EXPECT_EQ(page, real(p)->getclientrect().height());
  p->setinsize(Size(100, 200000));
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(h, SB_VERT, &si);
  EXPECT_EQ(si.nMax, 50000);
  EXPECT_EQ(int(si.nPage), page / 4);
  p->setscrollpos(Point(0, 4000));
  EXPECT_EQ(GetScrollPos(h, SB_VERT), 1000);
  SendMessageW(h, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(p->getscrollpos().y, 4080);
  SendMessageW(h, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(p->getscrollpos().y, 4080 + page);
  SendMessageW(h, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 2000), 0);
  EXPECT_EQ(p->getscrollpos().y, 8000);
  // An inner size smaller than the client area: both positions 0.
  p->setscrollpos(Point(50, 100));
  p->setinsize(Size(20, 20));
  EXPECT_EQ(p->getscrollpos(), Point(0, 0));
  EXPECT_EQ(sys.errors, "");
}

TEST_F(AwwPaint, CaretFollowsTheFocus) {
  aws::ScrolledPainter* p = painter();
  auto* other = add<aws::ScrolledPainter>(300, 10, 100, 100);
  w->show();
  p->setscrollpos(Point(0, 50));
  p->setcaretpos(Point(30, 70));
  aww::awwScrolledPainter* peer = real(p);
  struct Step {
    const char* what;
    std::function<void()> act;
    int made;
  } steps[] = {
      {"focused without a height", [&] { SetFocus(peer->hwnd); }, -1},
      {"a height", [&] { p->setcaretsize(12); }, 12},
      {"focus lost", [&] { SetFocus(real(other)->hwnd); }, -1},
      {"focus back", [&] { SetFocus(peer->hwnd); }, 12},
      {"another height", [&] { p->setcaretsize(15); }, 15},
      {"no caret", [&] { p->setcaretsize(-1); }, -1},
      {"a height again", [&] { p->setcaretsize(10); }, 10},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(peer->caretmade, s.made) << s.what;
    if (s.made >= 0) {
      POINT c = {};
      GetCaretPos(&c);
      EXPECT_EQ(c.x, 30) << s.what;
      EXPECT_EQ(c.y, 20) << s.what;
    }
  }
  // The caret follows its position and the scrolling.
  p->setcaretpos(Point(40, 90));
  POINT c = {};
  GetCaretPos(&c);
  EXPECT_EQ(Point(c.x, c.y), Point(40, 40));
  EXPECT_EQ(p->getcaretpos(), Point(40, 90));
  EXPECT_EQ(sys.errors, "");
}

TEST_F(AwwPaint, ScrollingCopiesPixelsAndLeavesNoStaleStrips) {
  for (int mode : {0, 1}) scrollsteps(mode);
}

void AwwPaint::scrollsteps(int mode) {
  SCOPED_TRACE(mode);
  aws::ScrolledPainter* p = painter(200, 150, 10 + 220 * mode);
  p->setdoublebuffer(mode);
  drawbands();
  w->show();
  pump();
  int first = stalerow(p);
  if (first == -2) GTEST_SKIP() << "window pixels cannot be read here";
  ASSERT_EQ(first, -1);
  HWND h = real(p)->hwnd;
  struct Step {
    const char* what;
    std::function<void()> act;
  } steps[] = {
      {"line down", [&] { SendMessageW(h, WM_VSCROLL, SB_LINEDOWN, 0); }},
      {"wheel down", [&] { SendMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0); }},
      {"page down", [&] { SendMessageW(h, WM_VSCROLL, SB_PAGEDOWN, 0); }},
      {"wheel up", [&] { SendMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0); }},
      // Two scrolls before a paint: the strip the first left unpainted
      // moves with the pixels.
      {"two lines, one paint",
       [&] {
         SendMessageW(h, WM_VSCROLL, SB_LINEDOWN, 0);
         SendMessageW(h, WM_VSCROLL, SB_LINEDOWN, 0);
       }},
      {"two lines up, one paint",
       [&] {
         SendMessageW(h, WM_VSCROLL, SB_LINEUP, 0);
         SendMessageW(h, WM_VSCROLL, SB_LINEUP, 0);
       }},
      {"far beyond a page", [&] { SendMessageW(h, WM_VSCROLL, SB_BOTTOM, 0); }},
      {"back to the top", [&] { SendMessageW(h, WM_VSCROLL, SB_TOP, 0); }},
  };
  for (const Step& s : steps) {
    s.act();
    pump();
    EXPECT_EQ(stalerow(p), -1) << s.what << " at " << p->getscrollpos().y;
  }
  EXPECT_EQ(p->getscrollpos(), Point(0, 0));
  EXPECT_EQ(sys.errors, "");
}

TEST_F(AwwPaint, FailingPaintIsReportedOncePerInvalidation) {
  w->show();
  for (int mode : {0, 1}) {
    auto* pc = add<aws::PaintControl>(100 * mode, 0, 80, 60);
    pc->setdoublebuffer(mode);
    pump();
    drawer.draw = [](aws::Canvas&) { throw mabo::MError("broken paint"); };
    sys.errors = "";
    for (int invalidations = 1; invalidations <= 2; ++invalidations) {
      InvalidateRect(real(pc)->hwnd, nullptr, FALSE);
      for (int i = 0; i < 4; ++i) pump();
      std::string expected;
      for (int i = 0; i < invalidations; ++i) expected += "broken paint|";
      EXPECT_EQ(std::string(sys.errors.cstr()), expected) << mode;
    }
    drawer.draw = nullptr;
  }
}

TEST_F(AwwPaint, MouseIsCapturedWhileAButtonIsDown) {
  auto* pc = add<aws::PaintControl>(0, 0, 80, 60);
  w->show();
  HWND h = real(pc)->hwnd;
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCapture(), h);
  SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
