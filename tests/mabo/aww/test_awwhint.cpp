/*
 * Tests the hint window aww shows under a control. The fixture puts an 80 by 25 place at 30, 40 on
 * a shown window so its peer has a real window; the tests call show and hide directly or drive
 * them through the peer's mouse enter and leave handlers. They check the hint's size and place,
 * its class, style and owner, that it is torn down when its control or that control's window goes,
 * and that it paints with or without its object.
 */
#include <gtest/gtest.h>

#include "mabo/aws/awsstdctrls.h"
#include "mabo/aws/awswindow.h"
#include "mabo/aww/awwcontrol.h"
#include "mabo/aww/awwhint.h"
#include "mabo/aww/awwsystem.h"

using aww::awwControl;
using mabo::string;

namespace {

class AwwHint : public testing::Test {
 protected:
  void SetUp() override {
    window = new aws::Window(&sys, &sys);
    place = new aws::Place(window, &sys);
    place->setparent(window);
    place->setbounds(aws::Point(30, 40), aws::Size(80, 25));
    window->show();
    // The peer is the Win32 control behind the place; its window exists once the form is shown.
    peer = dynamic_cast<awwControl*>(place->getrealcontrol());
    ASSERT_NE(peer->hwnd, nullptr);
  }
  void TearDown() override { delete window; }
  aww::awwSystem sys;
  aws::Window* window;
  aws::Place* place;
  awwControl* peer;
};

// About 500 pixels of text in the stock variable-pitch font.
string longtext() {
  string t;
  for (int i = 0; i < 12; ++i) t << "notation ";
  return t;
}

TEST_F(AwwHint, BreaksALongTextAndSitsUnderTheControl) {
  string text = longtext();
  SIZE s = aww::awwHintWindow::measure(text);
  // The text is broken into lines no wider than 203 pixels, so about 500 pixels of text take
  // several lines.
  EXPECT_LE(s.cx, 203);
  EXPECT_GT(s.cx, 100);
  SIZE line = aww::awwHintWindow::measure("notation");
  // With the same 3 taken off each height, the whole is at least two single lines tall.
  EXPECT_GE(s.cy - 3, 2 * (line.cy - 3));

  sys.hint->show(peer, text);
  HWND h = sys.hint->hwnd;
  ASSERT_NE(h, nullptr);
  RECT r;
  GetWindowRect(h, &r);
  POINT origin = {0, 0};
  ClientToScreen(peer->hwnd, &origin);
  RECT control;
  GetWindowRect(peer->hwnd, &control);
  // The hint's left edge is the control's client origin on screen and its top sits one control
  // height below that origin.
  EXPECT_EQ(r.left, origin.x);
  EXPECT_EQ(r.top, origin.y + (control.bottom - control.top));
  EXPECT_EQ(r.right - r.left, s.cx);
  EXPECT_EQ(r.bottom - r.top, s.cy);
  EXPECT_EQ(sys.hint->width, s.cx);
  EXPECT_EQ(sys.hint->height, s.cy);
}

TEST_F(AwwHint, IsAnInactivePopupOfTheApplicationWindowWithItsNamedProperty) {
  HWND active = GetActiveWindow();
  sys.hint->show(peer, "Nota");
  HWND h = sys.hint->hwnd;
  wchar_t buf[64] = {};
  GetClassNameW(h, buf, 64);
  EXPECT_EQ(std::wstring(buf), L"awwHintWindow");
  GetWindowTextW(h, buf, 64);
  EXPECT_EQ(std::wstring(buf), L"awwHintWindow");
  EXPECT_EQ(GetPropW(h, L"awwHintWindow_object"), static_cast<HANDLE>(sys.hint.get()));
  // Apart from visibility and sibling clipping, the style is a bare popup.
  EXPECT_EQ(GetWindowLongW(h, GWL_STYLE) & ~(WS_VISIBLE | WS_CLIPSIBLINGS), LONG(WS_POPUP));
  EXPECT_EQ(GetWindow(h, GW_OWNER), sys.appwindow);
  EXPECT_TRUE(IsWindowVisible(h));
  // Showing the hint does not take activation from the window that had it.
  EXPECT_EQ(GetActiveWindow(), active);
  // A second hint replaces the first.
  sys.hint->show(peer, "Jina");
  // The first window is destroyed, not reused.
  EXPECT_FALSE(IsWindow(h));
  sys.hint->hide();
  EXPECT_EQ(sys.hint->hwnd, nullptr);
  // Hiding with nothing shown must pass without error.
  sys.hint->hide();
}

TEST_F(AwwHint, FollowsTheMouseOverAControlWithAHintText) {
  peer->onmouseenter();
  // Without hint text, entering shows nothing.
  EXPECT_EQ(sys.hint->hwnd, nullptr);
  peer->onmouseleave();
  place->sethint("Takt");
  peer->onmouseenter();
  ASSERT_NE(sys.hint->hwnd, nullptr);
  EXPECT_EQ(sys.hint->text, string("Takt"));
  HWND h = sys.hint->hwnd;
  peer->onmouseleave();
  EXPECT_EQ(sys.hint->hwnd, nullptr);
  EXPECT_FALSE(IsWindow(h));
}

// Every way the window of the control under the mouse can go, each with a
// fresh control.
TEST_F(AwwHint, GoesWithTheWindowOfItsControl) {
  struct Case {
    const char* what;
    void (*go)(aws::Window* form, aws::Place*& control);
  };
  const Case cases[] = {
      {"its window re-created", [](aws::Window*, aws::Place*& c) { c->getrealcontrol()->unlockupdate(); }},
      {"the form re-created", [](aws::Window* f, aws::Place*&) { f->setstyle("tool"); }},
      {"the form's window destroyed",
       [](aws::Window* f, aws::Place*&) { DestroyWindow(dynamic_cast<awwControl*>(f->getrealcontrol())->hwnd); }},
      {"the control deleted",
       [](aws::Window*, aws::Place*& c) {
         delete c;
         c = nullptr;
       }},
  };
  // Another control's window or the control going leaves the hint up.
  place->sethint("Takt");
  peer->onmouseenter();
  ASSERT_NE(sys.hint->hwnd, nullptr);
  // Re-creating and deleting another control's window leaves the hint up and still tied to peer.
  auto* other = new aws::Place(window, &sys);
  other->setparent(window);
  other->getrealcontrol()->unlockupdate();
  delete other;
  EXPECT_NE(sys.hint->hwnd, nullptr);
  EXPECT_EQ(sys.hint->control, peer);
  sys.hint->hide();

  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Shown again so each case starts with a form window, which earlier cases destroy or
    // re-create.
    window->show();
    auto* c = new aws::Place(window, &sys);
    c->setparent(window);
    c->setbounds(aws::Point(30, 80), aws::Size(80, 25));
    c->sethint("Nota");
    dynamic_cast<awwControl*>(c->getrealcontrol())->onmouseenter();
    HWND h = sys.hint->hwnd;
    ASSERT_NE(h, nullptr);
    k.go(window, c);
    EXPECT_EQ(sys.hint->hwnd, nullptr);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(sys.hint->control, nullptr) << "no pointer to the control is left";
    // In the last case c is already null, and deleting it does nothing.
    delete c;
  }
}

TEST_F(AwwHint, PaintsWithoutAnObjectAndAfterItsHint) {
  sys.hint->show(peer, "Nota");
  HWND h = sys.hint->hwnd;
  RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  HDC dc = GetDC(h);
  COLORREF border = GetPixel(dc, sys.hint->width / 2, 1);
  ReleaseDC(h, dc);
  // GetPixel returns CLR_INVALID when the pixel cannot be read, and then the border check is
  // skipped.
  if (border != CLR_INVALID) {
    EXPECT_EQ(border, COLORREF(0));
  }
  // A window of the class without the property gets the default processing.
  HWND bare = CreateWindowExW(0, L"awwHintWindow", L"", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(bare, nullptr);
  // UpdateWindow forces a paint through the class's procedure with no object on the window.
  UpdateWindow(bare);
  DestroyWindow(bare);
}

}  // namespace
