/*
 * Drives the page control and the track bar through their real common-control windows. Each test
 * builds the control on a fresh main window, shows it, then checks the native window's class,
 * style and messages against what the control reports. A Changes recorder, attached as event
 * handler, counts the onchange notices between take calls, so tests drain the notice from creation
 * before they count. A "simple" style makes new native windows, so handles are fetched again from
 * peerof afterwards. SetUp clears the thread's key state because the keyboard tests set modifier
 * keys by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "mabo/aws/awsstdctrls.h"
#include "mabo/aws/awswindow.h"
#include "mabo/aww/awwsystem.h"
#include "mabo/aww/awwtabs.h"
#include "mabo/aww/w32dci.h"
#include "mabo/com/cp1250.h"
#include "tests/mabo/aww/ctrlsupport.h"

using aww::awwControl;
using mabo::string;

namespace {

using mabotest::peerof;
using mabotest::ControlSystem;

// Counts the "onchange" events.
class Changes : public mabotest::Recorder {
 public:
  // Each recorded notice ends in a semicolon, so counting semicolons gives the notices since the
  // last take; for example two pending notices give 2.
  int take() {
    // The text is kept while it is read: a pointer into a temporary would
    // outlive it.
    mabo::string text = Recorder::take();
    int n = 0;
    for (const char* s = text.cstr(); *s; ++s) n += *s == ';';
    return n;
  }
};

// The caption of tab i as the control holds it.
string caption(HWND tabs, int i) {
  // The buffer starts zeroed and cchTextMax matches its size, so a failed TCM_GETITEMW leaves an
  // empty caption; the UTF-16 text is converted back to Windows-1250 so it can be compared with
  // the sheet text.
  wchar_t buf[1024] = {};
  TCITEMW item = {};
  item.mask = TCIF_TEXT;
  item.pszText = buf;
  item.cchTextMax = 1024;
  SendMessageW(tabs, TCM_GETITEMW, i, LPARAM(&item));
  return mabo::widetocp1250(buf);
}

class AwwTabs : public testing::Test {
 protected:
  void SetUp() override {
    // Marks every key as up, so a modifier left down by an earlier test cannot turn a Tab or an
    // arrow into another command.
    BYTE keys[256] = {};
    SetKeyboardState(keys);
    w = new aws::Window(&sys, &sys);
    w->setposition(1);
    w->setbounds(20, 20, 500, 400);
  }
  // Sheets are constructed with pc as owner, which is how they join it; they are also kept in
  // creation order so tests can index them as pages 0, 1, 2, captioned "Strana 1", "Strana 2" and
  // so on.
  aws::PageControl* pagecontrol(int pages) {
    auto* pc = new aws::PageControl(w, &sys);
    pc->setparent(w);
    pc->setbounds(10, 10, 300, 200);
    pc->addeventhandler(&changes);
    for (int i = 0; i < pages; ++i) {
      auto* sheet = new aws::PageSheet(pc);
      sheet->settext(mabo::fmtstr("Strana %d", i + 1));
      sheets.add(sheet);
    }
    return pc;
  }
  // Answers null if the peer is not a tab-control peer; tests use it only to read the peer's page
  // list.
  aww::awwPageControl* tabsof(aws::PageControl* pc) { return dynamic_cast<aww::awwPageControl*>(peerof(pc)); }
  bool visible(aws::Control* c) { return IsWindowVisible(peerof(c)->hwnd) != 0; }

  ControlSystem sys;
  aws::Window* w = nullptr;
  Changes changes;
  mabo::TCntVec<aws::PageSheet*> sheets;
};

TEST_F(AwwTabs, ThreePagesStartOnTheFirstShownInTheDisplayArea) {
  auto* pc = pagecontrol(3);
  w->show();
  HWND h = peerof(pc)->hwnd;
  ASSERT_NE(h, nullptr);
  wchar_t cls[64] = {};
  GetClassNameW(h, cls, 64);
  EXPECT_EQ(_wcsicmp(cls, L"SysTabControl32"), 0);
  EXPECT_TRUE(GetWindowLongW(h, GWL_STYLE) & TCS_HOTTRACK);
  EXPECT_EQ(SendMessageW(h, TCM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_STREQ(caption(h, 1).cstr(), "Strana 2");
  EXPECT_EQ(pc->getcur(), 0);
  // Creation selects page 0 and reports it once, which is why later tests call take once before
  // they count.
  EXPECT_EQ(changes.take(), 1) << "once at creation";
  EXPECT_TRUE(visible(sheets[0]));
  EXPECT_FALSE(visible(sheets[1]));
  EXPECT_FALSE(visible(sheets[2]));
  // Sheets are children of the tab control itself, so their position below is checked in its
  // client coordinates.
  EXPECT_EQ(GetParent(peerof(sheets[0])->hwnd), h);

  RECT r;
  GetClientRect(h, &r);
  // TCM_ADJUSTRECT with FALSE shrinks the client rectangle to the display area under the tabs. The
  // sheet must start at its top-left corner and be one pixel wider and taller: a display area from
  // 2 to 298 gives a sheet 297 wide.
  SendMessageW(h, TCM_ADJUSTRECT, FALSE, LPARAM(&r));
  RECT pr;
  GetWindowRect(peerof(sheets[0])->hwnd, &pr);
  POINT tl = {pr.left, pr.top};
  ScreenToClient(h, &tl);
  EXPECT_EQ(tl.x, r.left);
  EXPECT_EQ(tl.y, r.top);
  EXPECT_EQ(pr.right - pr.left, r.right - r.left + 1);
  EXPECT_EQ(pr.bottom - pr.top, r.bottom - r.top + 1);

  mabo::TCntVec<aws::PageSheet*> got;
  // getpages answers the sheets in creation order.
  pc->getpages(got);
  ASSERT_EQ(got.count(), 3);
  EXPECT_EQ(got[2], sheets[2]);
  EXPECT_EQ(sys.errors, "");
}

TEST_F(AwwTabs, OnChangeOnlyWhenTheShownPageChanged) {
  auto* pc = pagecontrol(3);
  w->show();
  changes.take();
  HWND h = peerof(pc)->hwnd;
  // Resizing keeps page 0 shown and must not notify.
  pc->setbounds(10, 10, 350, 250);  // resized: the same page
  EXPECT_EQ(changes.take(), 0);
  EXPECT_TRUE(visible(sheets[0]));
  pc->setcur(2);
  EXPECT_EQ(changes.take(), 1);
  EXPECT_TRUE(visible(sheets[2]));
  EXPECT_FALSE(visible(sheets[0]));
  // Selecting the page already shown notifies nothing.
  pc->setcur(2);
  EXPECT_EQ(changes.take(), 0);

  // A click on the second tab.
  RECT tab;
  // The click goes to the centre of tab 1 as the control reports it; sent messages run the
  // control's own click handling at once, so getcur can be read right after.
  SendMessageW(h, TCM_GETITEMRECT, 1, LPARAM(&tab));
  LPARAM at = MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(h, WM_LBUTTONUP, 0, at);
  EXPECT_EQ(pc->getcur(), 1);
  EXPECT_EQ(changes.take(), 1) << "noticed once, not again on the release";
  EXPECT_TRUE(visible(sheets[1]));
  EXPECT_FALSE(visible(sheets[2]));
}

TEST_F(AwwTabs, KeyboardTabChangesAreNoticedAtOnce) {
  auto* pc = pagecontrol(3);
  w->show();
  changes.take();
  HWND h = peerof(pc)->hwnd;
  SetFocus(h);
  BYTE keys[256] = {};
  // The high bit marks Ctrl as down in the thread's key state, so the tab control reads Ctrl+Tab
  // as a move to the next tab; Ctrl is released right after so later keys are plain.
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(h, WM_KEYDOWN, VK_TAB, 1);
  // The key-up lParam sets the previous-state and transition bits with a repeat count of 1, as a
  // real release would.
  SendMessageW(h, WM_KEYUP, VK_TAB, LPARAM(0xc0000001));
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(pc->getcur(), 1);
  EXPECT_EQ(changes.take(), 1);
  EXPECT_TRUE(visible(sheets[1]));
  // A plain right arrow on the focused tab control steps one tab further and notifies again.
  SendMessageW(h, WM_KEYDOWN, VK_RIGHT, 1);
  EXPECT_EQ(pc->getcur(), 2);
  EXPECT_EQ(changes.take(), 1);

  // From an edit on the shown page, with Shift backwards.
  auto* edit = new aws::Edit(sheets[2], &sys);
  edit->setparent(sheets[2]);
  HWND eh = peerof(edit)->hwnd;
  ASSERT_NE(eh, nullptr);
  SetFocus(eh);
  keys[VK_CONTROL] = keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(eh, WM_KEYDOWN, VK_TAB, 1);
  keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(pc->getcur(), 1);
  EXPECT_EQ(changes.take(), 1);
}

TEST_F(AwwTabs, CaptionsChangeWhenTheTabsAreFilledAgain) {
  auto* pc = pagecontrol(2);
  w->show();
  HWND h = peerof(pc)->hwnd;
  // Renaming a sheet alone leaves the native caption as it was until the tabs are filled again.
  sheets[0]->settext("Nová");
  EXPECT_STREQ(caption(h, 0).cstr(), "Strana 1");
  auto* third = new aws::PageSheet(pc);  // a new page fills them again
  // 300 characters, more than the 255 the rebuilt control keeps.
  third->settext(string(std::string(300, 'x').c_str()));
  EXPECT_STREQ(caption(h, 0).cstr(), "Nová");
  EXPECT_EQ(SendMessageW(h, TCM_GETITEMCOUNT, 0, 0), 3);
  // The new style rebuilds the native windows, so the handle is read again before the third
  // caption is measured.
  w->setstyle("simple");
  h = peerof(pc)->hwnd;
  EXPECT_EQ(caption(h, 2).length(), 255) << "long captions are cut";
  EXPECT_EQ(sys.errors, "");
}

TEST_F(AwwTabs, ADeletedPageLeavesItsPageControl) {
  auto* pc = pagecontrol(3);
  w->show();
  // Deleting a sheet drops it from the peer's page list and removes its tab, so the former third
  // page becomes index 1.
  delete sheets[1];
  EXPECT_EQ(tabsof(pc)->pages.count(), 2);
  EXPECT_EQ(SendMessageW(peerof(pc)->hwnd, TCM_GETITEMCOUNT, 0, 0), 2);
  pc->setcur(1);
  EXPECT_TRUE(visible(sheets[2]));
}

// ---- track bars ----

class TrackBars : public AwwTabs {
 protected:
  // A horizontal track bar below the page-control area, reporting to the same recorder.
  aws::TrackBar* trackbar() {
    auto* t = new aws::TrackBar(w, &sys);
    t->setparent(w);
    t->setbounds(10, 250, 200, 40);
    t->addeventhandler(&changes);
    return t;
  }
};

TEST_F(TrackBars, ANewTrackBarRunsFromZeroToHundredWithTicksEveryTen) {
  auto* t = trackbar();
  w->show();
  HWND h = peerof(t)->hwnd;
  wchar_t cls[64] = {};
  GetClassNameW(h, cls, 64);
  EXPECT_EQ(_wcsicmp(cls, L"msctls_trackbar32"), 0);
  EXPECT_TRUE(GetWindowLongW(h, GWL_STYLE) & TBS_AUTOTICKS);
  EXPECT_FALSE(GetWindowLongW(h, GWL_STYLE) & TBS_VERT);
  EXPECT_EQ(SendMessageW(h, TBM_GETRANGEMIN, 0, 0), 0);
  EXPECT_EQ(SendMessageW(h, TBM_GETRANGEMAX, 0, 0), 100);
  EXPECT_EQ(SendMessageW(h, TBM_GETPOS, 0, 0), 0);
  // A range of 0 to 100 with a tick every 10 gives 11 ticks: 0, 10, ..., 100.
  EXPECT_EQ(SendMessageW(h, TBM_GETNUMTICS, 0, 0), 11);
  EXPECT_EQ(t->getmin(), 0);
  EXPECT_EQ(t->getmax(), 100);
  EXPECT_EQ(t->getfrequency(), 10);
  t->setmax(50);
  t->setcur(30);
  EXPECT_EQ(SendMessageW(h, TBM_GETRANGEMAX, 0, 0), 50);
  EXPECT_EQ(SendMessageW(h, TBM_GETPOS, 0, 0), 30);
  // A position set on the native window directly is what getcur reads back.
  SendMessageW(h, TBM_SETPOS, TRUE, 12);
  EXPECT_EQ(t->getcur(), 12);
  w->setstyle("simple");  // the values come back with the new window
  h = peerof(t)->hwnd;
  EXPECT_EQ(SendMessageW(h, TBM_GETPOS, 0, 0), 12);
  EXPECT_EQ(SendMessageW(h, TBM_GETRANGEMAX, 0, 0), 50);
}

TEST_F(TrackBars, VerticalWaitsForTheNextWindow) {
  auto* t = trackbar();
  w->show();
  HWND h = peerof(t)->hwnd;
  // setvertical leaves the existing window's style alone; TBS_VERT only appears on the window that
  // setstyle creates.
  t->setvertical(true);
  EXPECT_FALSE(GetWindowLongW(h, GWL_STYLE) & TBS_VERT);
  w->setstyle("simple");
  EXPECT_TRUE(GetWindowLongW(peerof(t)->hwnd, GWL_STYLE) & TBS_VERT);
}

TEST_F(TrackBars, OnChangeOnlyWhenAScrollMovedThePosition) {
  auto* t = trackbar();
  w->show();
  changes.take();
  HWND h = peerof(t)->hwnd;
  // A horizontal track bar reports to its parent with WM_HSCROLL, so the parent is kept to send
  // scroll notices by hand.
  HWND parent = GetParent(h);
  // The keyboard moves the thumb and notifies the parent.
  SetFocus(h);
  SendMessageW(h, WM_KEYDOWN, VK_RIGHT, 1);
  SendMessageW(h, WM_KEYUP, VK_RIGHT, LPARAM(0xc0000001));
  EXPECT_EQ(t->getcur(), 1);
  EXPECT_EQ(changes.take(), 1);
  SendMessageW(parent, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), LPARAM(h));  // nothing moved
  EXPECT_EQ(changes.take(), 0);
  t->setcur(40);  // the program's own change
  // A position set by setcur is not reported when the next scroll notice arrives: only moves made
  // through the window count.
  SendMessageW(parent, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), LPARAM(h));
  EXPECT_EQ(changes.take(), 0);
}

}  // namespace
