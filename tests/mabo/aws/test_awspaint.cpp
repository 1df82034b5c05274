// Paint controls on the headless back end: their loaders, the paint path
// (the canvas a paint delivers, in virtual coordinates for a scrolled
// painter), scrolling by bars and wheel, the caret, and mouse positions in
// the virtual area.
#include <gtest/gtest.h>

#include "stdsupport.h"

using namespace aws;
using namespace stdtest;
using formtest::Recorder;
using formtest::xml;
using mabo::string;

namespace {

struct PaintTest : FormFixture {};

// Draws what a note editor would: a line through the content point (10, 500)
// and the clip it was given, in the canvas's coordinates.
struct Drawer : EventHandler {
  void paintevent(PaintEvent* e) override {
    ++paints;
    canvas = e->canvas;
    clip = e->canvas->getcliprect();
    e->canvas->drawline(10, 500, 20, 500);
  }
  int paints = 0;
  Canvas* canvas = nullptr;
  Rect clip;
};

}  // namespace

TEST_F(PaintTest, LoadersPassTheirModes) {
  load("<window>"
       "<paintbox name='pb' doublebuffer='2' erasebkgnd='0' onpaint='draw()'><edit name='inside'/></paintbox>"
       "<paintbox name='plain' erasebkgnd=''/>"
       "<scrpaint name='sp' doublebuffer='2' onpaint='drawsp()' onvscroll='never()' onhscroll='never()'/>"
       "<scrpaint name='spoff' doublebuffer='-1'/>"
       "</window>");
  PaintControl* pb = find<PaintControl>(*form, "pb");
  EXPECT_EQ(pb->getdoublebuffer(), 2);
  EXPECT_FALSE(peerof(pb)->erasebkgnd);
  EXPECT_EQ(pb->onpaint.text, "draw()");
  // Its children are made first and sit inside it.
  EXPECT_EQ(form->search("inside")->getparent(), pb);

  // An empty "erasebkgnd" and a missing "doublebuffer" leave the peer's own.
  PaintControl* plain = find<PaintControl>(*form, "plain");
  peerof(plain)->erasebkgnd = true;
  plain->loadprops(xml("<paintbox erasebkgnd=''/>"), form);
  EXPECT_TRUE(peerof(plain)->erasebkgnd);
  EXPECT_EQ(plain->getdoublebuffer(), 0);

  // A scrolled painter's peer takes any mode above 0 as 1.
  ScrolledPainter* sp = find<ScrolledPainter>(*form, "sp");
  EXPECT_EQ(sp->getdoublebuffer(), 1);
  EXPECT_EQ(find<ScrolledPainter>(*form, "spoff")->getdoublebuffer(), 0);
  EXPECT_EQ(sp->onpaint.text, "drawsp()");
  EXPECT_EQ(sp->onvscrollhandler.text, "");
  EXPECT_EQ(sp->onhscrollhandler.text, "");
}

TEST_F(PaintTest, APaintFiresOnpaintWithTheCanvas) {
  load("<window><paintbox name='pb' w='100' h='50' onpaint='draw()'/></window>");
  PaintControl* pb = find<PaintControl>(*form, "pb");
  Recorder rec;
  Drawer drawer;
  form->addeventhandler(&rec);
  pb->addeventhandler(&drawer);
  awh::HCanvas device(100, 50);
  awh::postpaint(sys, pb, device);
  sys.processmessages();
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"onpaint:draw()"}));
  EXPECT_EQ(rec.last.type, EV_PAINT);
  EXPECT_EQ(rec.last.rtticlass, &painteventclass);
  EXPECT_EQ(drawer.paints, 1);
  // A paint control's canvas is the window's.
  EXPECT_EQ(drawer.clip, Rect(0, 0, 100, 50));
  EXPECT_EQ(device.logtext(), "line 10,500,20,500\n");

  // Asking for a repaint only asks.
  pb->repaintrect(Rect(1, 2, 3, 4));
  pb->repaint();
  EXPECT_EQ(peerof(pb)->repaints, 2);
  EXPECT_EQ(drawer.paints, 1);

  // A control that draws nothing is not paintable.
  Edit edit(form, &sys);
  EXPECT_FALSE(awh::paintnow(&edit, device));
}

TEST_F(PaintTest, ScrollingMovesTheCanvasCaretAndMouse) {
  load("<window><scrpaint name='sp' w='200' h='100' onmousedown='hit()'/></window>");
  ScrolledPainter* sp = find<ScrolledPainter>(*form, "sp");
  sp->setinsize(Size(1000, 2000));
  EXPECT_EQ(sp->getinsize(), Size(1000, 2000));

  // Clamped to the scrollable range: content less the visible extent.
  sp->setscrollpos(Point(5000, 5000));
  EXPECT_EQ(sp->getscrollpos(), Point(800, 1900));
  sp->setscrollpos(Point(-4, -4));
  EXPECT_EQ(sp->getscrollpos(), Point(0, 0));
  // Already visible: no scrolling; below: as little as needed.
  EXPECT_FALSE(sp->scrollinview(Rect(10, 10, 20, 20)));
  EXPECT_TRUE(sp->scrollinview(Rect(10, 480, 20, 40)));
  EXPECT_EQ(sp->getscrollpos(), Point(0, 420));

  // The canvas is moved by the scroll position: content y 500 is window y 80.
  Drawer drawer;
  sp->addeventhandler(&drawer);
  awh::HCanvas device(200, 100);
  ASSERT_TRUE(awh::paintnow(sp, device, Rect(0, 0, 200, 100)));
  EXPECT_EQ(device.logtext(), "line 10,80,20,80\n");
  EXPECT_EQ(drawer.clip, Rect(0, 420, 200, 100));

  // The caret lives in the virtual area; a negative height removes it.
  sp->setcaretpos(Point(30, 450));
  sp->setcaretsize(12);
  EXPECT_EQ(sp->getcaretpos(), Point(30, 450));
  EXPECT_EQ(sp->getcaretsize(), 12);
  EXPECT_TRUE(peerof(sp)->caretvisible());
  sp->setcaretsize(-1);
  EXPECT_FALSE(peerof(sp)->caretvisible());
  sp->setcaretsize(14);
  EXPECT_TRUE(peerof(sp)->caretvisible());
  EXPECT_EQ(sp->getcaretpos(), Point(30, 450));

  // Mouse positions reach receivers in content coordinates.
  Recorder rec;
  form->addeventhandler(&rec);
  sys.postmouse(sp, EV_MOUSEDOWN, 5, 6);
  sys.processmessages();
  ASSERT_EQ(rec.take(), (std::vector<std::string>{"onmousedown:hit()"}));
  struct Catch : EventHandler {
    void mousedown(MouseEvent* e) override { at = Point(e->x, e->y); }
    Point at;
  } catcher;
  sp->addeventhandler(&catcher);
  sys.postmouse(sp, EV_MOUSEDOWN, 5, 6);
  sys.processmessages();
  EXPECT_EQ(catcher.at, Point(5, 426));
}

TEST_F(PaintTest, ScrollBarsAndWheel) {
  load("<window><scrpaint name='sp' w='200' h='100' onmousewheel='wheel()'/></window>");
  ScrolledPainter* sp = find<ScrolledPainter>(*form, "sp");
  sp->setinsize(Size(400, 1000));
  Recorder rec;
  form->addeventhandler(&rec);

  // The user drags the bars: events only for the offsets that moved, with
  // no handler text.
  awh::postscroll(sys, sp, Point(0, 500));
  awh::postscroll(sys, sp, Point(50, 500));
  awh::postscroll(sys, sp, Point(50, 500));
  sys.processmessages();
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"onvscroll:", "onhscroll:"}));

  // The wheel fires first, then scrolls up by the delta (x stays) ...
  awh::postwheel(sys, sp, 120);
  sys.processmessages();
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"onmousewheel:wheel()"}));
  EXPECT_EQ(sp->getscrollpos(), Point(50, 380));
  // ... down for a negative delta, and never past either end.
  struct {
    int from, delta, to;
  } cases[] = {{380, -120, 500}, {50, 120, 0}, {880, -500, 900}, {0, 0x7fffffff, 0}, {900, -0x7fffffff - 1, 900}};
  for (auto& c : cases) {
    sp->setscrollpos(Point(50, c.from));
    sp->onmousewheel(0, 0, c.delta, ShiftState(), nullptr);
    EXPECT_EQ(sp->getscrollpos(), Point(50, c.to)) << c.from << " " << c.delta;
  }
}

TEST_F(PaintTest, AnExceptionWhileDrawingLeavesThePaint) {
  load("<window><scrpaint name='sp' w='20' h='20'/></window>");
  ScrolledPainter* sp = find<ScrolledPainter>(*form, "sp");
  struct Thrower : EventHandler {
    void paintevent(PaintEvent*) override { throw mabo::MError("drawing failed"); }
  } thrower;
  sp->addeventhandler(&thrower);
  awh::HCanvas device(20, 20);
  device.clip = Rect(1, 1, 2, 2);
  EXPECT_THROW(awh::paintnow(sp, device), mabo::MError);
  // The device is left as it was.
  EXPECT_EQ(device.clip, Rect(1, 1, 2, 2));
}
