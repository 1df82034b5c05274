// Scroll axes in pixels and their scroll bars in units of at most 65535,
// the requests of the bars, scrolling into view, and the scroll box's
// content measured from its child windows.
#include <gtest/gtest.h>

#include <string>

#include "mabo/aws/awsstdctrls.h"
#include "mabo/aws/awswindow.h"
#include "mabo/aww/awwscroll.h"
#include "mabo/aww/awwsystem.h"
#include "tests/mabo/aww/ctrlsupport.h"

using aww::ScrollAxis;
using mabotest::peerof;

namespace {

// What the axis told its control, as "h-20;v5;".
class Moves : public aww::ScrollBoxBase {
 public:
  // Each call appends one entry, so a log cleared before an action holds only the deltas reported
  // for that action; the delta is the old position minus the new one, so moving from 0 to 20 logs
  // "v-20;".
  void hscroll(int dx) override { log += "h" + std::to_string(dx) + ";"; }
  void vscroll(int dy) override { log += "v" + std::to_string(dy) + ";"; }
  std::string log;
};

// One row of the table: page and total set the range, start is the position before the action, op
// picks setposition or onscroll with arg, and expected is the position afterwards.
struct AxisCase {
  const char* what;
  int page;
  int total;
  int start;
  char op;  // 'p' set position, 'c' a scroll request (arg code, thumb 30 or 1000)
  int arg;
  int expected;
};

// With page 100 and total 300 the position stays within 0..200: 250 becomes 200 and -5 becomes 0.
// A line is 20 pixels and a page is the page size. Content of 50 pixels, shorter than the page,
// leaves 0 as the only position.
TEST(ScrollAxis, PositionsAndRequestsInPixels) {
  const AxisCase cases[] = {
      {"past the end", 100, 300, 0, 'p', 250, 200},
      {"before the start", 100, 300, 0, 'p', -5, 0},
      {"line down", 100, 300, 0, 'c', SB_LINEDOWN, 20},
      {"line up", 100, 300, 50, 'c', SB_LINEUP, 30},
      {"page down", 100, 300, 0, 'c', SB_PAGEDOWN, 100},
      {"page up", 100, 300, 150, 'c', SB_PAGEUP, 50},
      {"thumb position", 100, 300, 0, 'c', SB_THUMBPOSITION, 30},
      {"thumb track", 100, 300, 0, 'c', SB_THUMBTRACK, 30},
      {"top", 100, 300, 150, 'c', SB_TOP, 0},
      {"bottom", 100, 300, 0, 'c', SB_BOTTOM, 200},
      {"end of scrolling ignored", 100, 300, 50, 'c', SB_ENDSCROLL, 50},
      {"unknown code ignored", 100, 300, 50, 'c', 77, 50},
      {"content shorter than the page", 100, 50, 0, 'p', 30, 0},
      // 200000 pixels: scale 4. The line step grows with the scale, the
      // thumb counts in scaled units, a page stays one page.
      {"scaled line down", 100, 200000, 0, 'c', SB_LINEDOWN, 80},
      {"scaled thumb", 100, 200000, 0, 'c', SB_THUMBTRACK, 4000},
      {"scaled page down", 100, 200000, 0, 'c', SB_PAGEDOWN, 100},
      {"scaled page up", 100, 200000, 1000, 'c', SB_PAGEUP, 900},
  };
  // Each case gets a fresh axis, so no earlier scale or position leaks into it.
  for (const AxisCase& k : cases) {
    Moves moves;
    // The false flag gives a vertical axis, which is why every expected log entry starts with "v".
    ScrollAxis axis(&moves, false);
    axis.setrange(k.page, k.total);
    axis.setposition(k.start);
    // The position is set to start before the log is cleared, so only the move under test is
    // logged.
    moves.log.clear();
    if (k.op == 'p')
      axis.setposition(k.arg);
    else
      axis.onscroll(k.arg, k.total > 65535 ? 1000 : 30);
    EXPECT_EQ(axis.position, k.expected) << k.what;
    // An unchanged position must log nothing; a move from 150 up a page to 50 must log "v100;".
    std::string told = k.expected == k.start ? "" : "v" + std::to_string(k.start - k.expected) + ";";
    EXPECT_EQ(moves.log, told) << k.what;
  }
}

// The scale doubles until total divided by it fits in 65535: 65535 keeps 1, 65536 needs 2, and
// 200000 needs 4. Page and total stay in pixels whatever the scale.
TEST(ScrollAxis, ScaleHalvesUntilTheTotalFitsSixteenBits) {
  Moves moves;
  ScrollAxis axis(&moves, true);
  axis.setrange(100, 65535);
  EXPECT_EQ(axis.scale, 1);
  axis.setrange(100, 65536);
  EXPECT_EQ(axis.scale, 2);
  axis.setrange(100, 200000);  // 200000 -> 100000 -> 50000
  EXPECT_EQ(axis.scale, 4);
  EXPECT_EQ(axis.page, 100);
  EXPECT_EQ(axis.total, 200000);
  // A smaller range clamps the position and tells the control.
  axis.setposition(150000);
  moves.log.clear();
  axis.setrange(100, 1000);
  EXPECT_EQ(axis.position, 900);
  EXPECT_EQ(moves.log, "h149100;");
}

// With page 100 and total 1000: 300..350 from 0 puts 350 at the bottom, giving 350 - 100 = 250.
// 300..500 is taller than the page, so the near edge wins at 300. 100..150 seen from 500 goes to
// 100. 120..180 already lies within 100..200, so nothing moves and false is returned.
TEST(ScrollAxis, ScrollingIntoViewShowsTheFarEdgeThenTheNearOne) {
  struct Case {
    const char* what;
    int start;
    int nearedge;
    int faredge;
    int expected;
  } cases[] = {
      {"below: its bottom at the page's bottom", 0, 300, 350, 250},
      {"taller than the page: its top", 0, 300, 500, 300},
      {"above: its top at the page's top", 500, 100, 150, 100},
      {"visible already", 100, 120, 180, 100},
  };
  for (const Case& k : cases) {
    Moves moves;
    ScrollAxis axis(&moves, false);
    axis.setrange(100, 1000);
    axis.setposition(k.start);
    EXPECT_EQ(axis.scrollinview(k.nearedge, k.faredge), k.expected != k.start) << k.what;
    EXPECT_EQ(axis.position, k.expected) << k.what;
  }
}

TEST(ScrollAxis, BothAxesAnswerWhetherEitherMoved) {
  Moves moves;
  ScrollAxis h(&moves, true), v(&moves, false);
  h.setrange(100, 1000);
  v.setrange(100, 1000);
  EXPECT_TRUE(aww::scrollinview(h, v, aws::Rect::corners(0, 300, 10, 350)));
  EXPECT_EQ(aws::Point(h.position, v.position), aws::Point(0, 250));
  EXPECT_TRUE(aww::scrollinview(h, v, aws::Rect::corners(400, 260, 410, 270)));
  EXPECT_EQ(aws::Point(h.position, v.position), aws::Point(310, 250));
  EXPECT_FALSE(aww::scrollinview(h, v, aws::Rect::corners(320, 260, 330, 270)));
}

// A 500x400 window holding a 200x100 scroll box at 10,10; child() places children inside the box,
// and peer() reaches the box's aww peer.
class AwwScrollBox : public testing::Test {
 protected:
  void SetUp() override {
    w = mabotest::testwindow(&sys, 500, 400);
    box = mabotest::placecontrol<aws::ScrollBox>(w, &sys, 10, 10, 200, 100, nullptr);
  }
  aws::Place* child(int x, int y, int wi, int hi) {
    return mabotest::placecontrol<aws::Place>(box, &sys, x, y, wi, hi, nullptr);
  }
  aww::awwScrollBox* peer() { return dynamic_cast<aww::awwScrollBox*>(peerof(box)); }
  mabotest::ControlSystem sys;
  aws::Window* w = nullptr;
  aws::ScrollBox* box = nullptr;
};

// A right edge is x + width - 1: 300 + 100 - 1 = 399, and 180 + 20 - 1 = 199. The horizontal bar's
// nMax is the content width and its page is the client width.
TEST_F(AwwScrollBox, ContentReachesTheChildrensFarEdges) {
  child(0, 0, 50, 50);
  child(300, 20, 100, 30);  // right edge 399
  child(10, 180, 20, 20);   // bottom edge 199
  w->show();
  ASSERT_NE(peer()->hwnd, nullptr);
  EXPECT_EQ(peer()->contentw, 399);
  EXPECT_EQ(peer()->contenth, 199);
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(peer()->hwnd, SB_HORZ, &si);
  EXPECT_EQ(si.nMax, 399);
  EXPECT_EQ(int(si.nPage), peer()->getclientrect().width());
  // Scrolled, the children's windows move, the content does not.
  box->setscrollpos(aws::Point(100, 0));
  EXPECT_EQ(box->getscrollpos(), aws::Point(100, 0));
  // The child's window now starts at 200, yet measuring still gives 399, so the scroll offset is
  // counted back in.
  peer()->measure();
  EXPECT_EQ(peer()->contentw, 399);
  EXPECT_EQ(sys.errors, "");
}

// A line step of 20 pixels moves the box to 20 and the child's window from 300 to 280. The handler
// records only event names containing "scroll", so exactly one "onhscroll" is expected.
TEST_F(AwwScrollBox, ScrollingMovesTheChildWindowsAndFiresTheEvent) {
  aws::Place* p = child(300, 20, 100, 30);
  struct Scrolls : aws::EventHandler {
    void namedevent(aws::BaseEvent* e) override {
      if (std::string(e->name).find("scroll") != std::string::npos) names += std::string(e->name) + ";";
    }
    std::string names;
  } scrolls;
  box->addeventhandler(&scrolls);
  w->show();
  SendMessageW(peer()->hwnd, WM_HSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(box->getscrollpos(), aws::Point(20, 0));
  EXPECT_EQ(p->getpos(), aws::Point(280, 20));
  EXPECT_EQ(scrolls.names, "onhscroll;");
  // A track bar on the box sends the same message with its own handle.
  SendMessageW(peer()->hwnd, WM_HSCROLL, SB_LINEDOWN, LPARAM(peerof(p)->hwnd));
  // A message carrying a child's handle in lParam is not taken as the box's own bar, so the
  // position stays 20.
  EXPECT_EQ(box->getscrollpos(), aws::Point(20, 0));
  EXPECT_EQ(sys.errors, "");
}

TEST_F(AwwScrollBox, FlatAndDenyEraseProperties) {
  struct Case {
    const char* name;
    const char* value;
    bool flat;
    bool deny;
  } cases[] = {{"flat", "1", true, false}, {"flat", "0", false, false}, {"denyerasebkgnd", "2", false, true}};
  // Both flags are cleared before each case, so each case shows only what its own setprop set; "2"
  // turns denyerase on just as "1" turns flat on.
  for (const Case& k : cases) {
    aww::awwScrollBox* b = peer();
    b->flat = b->denyerase = false;
    box->setprop(k.name, k.value);
    EXPECT_EQ(b->flat, k.flat) << k.name << k.value;
    EXPECT_EQ(b->denyerase, k.deny) << k.name << k.value;
    aww::CreateParams p;
    b->getcreateparams(p);
    EXPECT_EQ(p.classname, mabo::string("awwWindow"));
    // WS_CHILD is not among the create parameters, while both scroll bars always are; the client
    // edge is present unless the box is flat.
    EXPECT_EQ(p.style & (WS_HSCROLL | WS_VSCROLL | WS_CHILD), DWORD(WS_HSCROLL | WS_VSCROLL));
    EXPECT_EQ(p.exstyle, k.flat ? 0u : DWORD(WS_EX_CLIENTEDGE));
    aww::awwMessage m(WM_ERASEBKGND, 0, 0, nullptr);
    b->onerasebkgnd(m);
    // The erase message counts as handled only when erasing is denied.
    EXPECT_EQ(m.done, k.deny);
  }
}

// After destroywindow both axes hold no window, and setscrollpos still stores the position.
TEST_F(AwwScrollBox, DestroyedWindowIsForgottenByTheAxes) {
  child(300, 20, 100, 30);
  w->show();
  EXPECT_EQ(peer()->hbar.wnd, peer()->hwnd);
  peer()->destroywindow();
  EXPECT_EQ(peer()->hbar.wnd, nullptr);
  EXPECT_EQ(peer()->vbar.wnd, nullptr);
  box->setscrollpos(aws::Point(50, 0));  // no window: values only
  EXPECT_EQ(box->getscrollpos().x, 50);
}

}  // namespace
