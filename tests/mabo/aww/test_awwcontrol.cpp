/*
 * Tests of the Windows peers behind toolkit windows and places. They cover when a peer makes and
 * re-makes its HWND, how it turns mouse, key, wheel, command, scroll and size messages into
 * notifications on the owning control, and how it handles closing, modal loops, focus, cursors,
 * fonts and geometry. Probe wraps a toolkit class and writes each notification into a Log shared
 * by reference, so each test asserts the exact sequence in log.text. TestSystem collects reported
 * errors and, when routed is set, gives places RoutePeer peers that log which peer object a
 * message reached. The fixture clears the keyboard state before each test, so shift states read
 * from the keyboard start empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "mabo/aws/awsstdctrls.h"
#include "mabo/aws/awswindow.h"
#include "mabo/aww/awwcontrol.h"
#include "mabo/aww/awwsystem.h"
#include "mabo/aww/w32dci.h"
#include "mabo/com/utils.h"

using aws::MouseButton;
using aws::ShiftState;
using aww::awwControl;
using aww::awwWindow;
using mabo::string;

namespace {

// A peer that shows which control the routed messages reach.
class RoutePeer : public awwControl {
 public:
  // Logs its own address, so a test can tell which of two peers received each command or scroll.
  RoutePeer(aww::awwSystem* s, aws::Control* owner, string* log) : awwControl(s, owner), log(log) {}
  void oncommand(aww::awwMessage& m, int id, int code) override {
    *log << mabo::fmtstr("command %p %d %d;", static_cast<void*>(this), id, code);
  }
  void onhscroll(aww::awwMessage& m, int request, int pos, HWND bar) override {
    *log << mabo::fmtstr("hscroll %p %d %d;", static_cast<void*>(this), request, pos);
  }
  void onsize(aww::awwMessage& m, int width, int height) override { *log << mabo::fmtstr("size %d %d;", width, height); }
  string* log;
};

class TestSystem : public aww::awwSystem {
 public:
  void reporterror(const string& text) override { errors << text << "|"; }
  // Applies only to places created after routed is set; before that, places get the ordinary peer.
  aws::RealPlace* createplace(aws::Place* c) override {
    if (!routed) return awwSystem::createplace(c);
    return static_cast<aws::RealPlace*>(new RoutePeer(this, c, &routes));
  }
  string errors;
  bool routed = false;
  string routes;
};

// What a toolkit control was told, one line a notification.
class Log {
 public:
  void add(const string& s) { text << s << ";"; }
  string text;
};

template <class Base>
class Probe : public Base {
 public:
  // tag names the control in the log. All probes of a test write into the same Log, so their lines
  // interleave in call order.
  Probe(aws::Component* owner, aws::System* s, Log& log, const char* name) : Base(owner, s), log(log), tag(name) {}
  void onmousedown(int x, int y, MouseButton b, ShiftState s, aws::awsEvent* m) override {
    log.add(mabo::fmtstr("%s down %d %d %d %d", tag, x, y, int(b), int(s.keys)));
    // Copies the system's shift state while the notification runs. The mouse test checks that it
    // is set then and empty afterwards.
    shiftseen = this->system->shiftstate;
    // ondown lets a test run code inside the notification, such as throwing or starting a modal
    // loop.
    if (ondown) ondown();
  }
  void onmouseup(int x, int y, MouseButton b, ShiftState s, aws::awsEvent* m) override {
    log.add(mabo::fmtstr("%s up %d %d %d %d", tag, x, y, int(b), int(s.keys)));
  }
  void onmousewheel(int x, int y, int delta, ShiftState s, aws::awsEvent* m) override {
    log.add(mabo::fmtstr("%s wheel %d %d %d %d", tag, x, y, delta, int(s.keys)));
  }
  void onkeydown(aws::awsKey key, aws::awsEvent* m) override { log.add(mabo::fmtstr("%s key %d", tag, int(key.code))); }
  // The character is logged as unsigned, so bytes above 127 appear as 128 to 255, as the 232 in
  // the key test shows.
  void onchar(char c, aws::awsEvent* m) override { log.add(mabo::fmtstr("%s char %d", tag, int((unsigned char)c))); }

  Log& log;
  const char* tag;
  ShiftState shiftseen;
  std::function<void()> ondown;
};

class TestWindow : public Probe<aws::Window> {
 public:
  using Probe::Probe;
  // Logs every close request. With deny set it calls denyclose before the base onclose, which is
  // how the test refuses a close.
  void onclose() override {
    log.add(mabo::fmtstr("%s close", tag));
    if (deny) denyclose();
    Window::onclose();
  }
  awwWindow* peer() { return dynamic_cast<awwWindow*>(getrealwindow()); }
  bool deny = false;
};

using TestPlace = Probe<aws::Place>;

awwControl* peerof(aws::Control* c) { return dynamic_cast<awwControl*>(c->getrealcontrol()); }

// Packs x and y into the low and high 16 bits, as mouse messages carry them. A negative value
// keeps its low word, so xy(-5, 7) arrives as x = -5.
LPARAM xy(int x, int y) { return LPARAM((unsigned(y) & 0xffff) << 16 | (unsigned(x) & 0xffff)); }

class AwwControl : public testing::Test {
 protected:
  // Clears the thread's keyboard state, so no key left down, Alt above all, leaks into the shift
  // states the tests read.
  void SetUp() override {
    BYTE keys[256] = {};
    SetKeyboardState(keys);
  }
  TestSystem sys;
  Log log;
};

// The HWND exists only after show. setstyle destroys it and creates a new one with the style's
// flags, keeping the text, and setstate values read back through the peer.
TEST_F(AwwControl, MakesTheWindowWithItsParametersAndRemakesItForAStyle) {
  auto* w = new TestWindow(&sys, &sys, log, "w");
  awwWindow* p = w->peer();
  EXPECT_EQ(p->hwnd, nullptr);
  w->settext("Okno");
  w->show();
  ASSERT_NE(p->hwnd, nullptr);
  EXPECT_EQ(aww::awwObject::fromwindow(p->hwnd), static_cast<aww::awwObject*>(p));
  EXPECT_EQ(sys.getmainwindow(), w);
  EXPECT_EQ(GetWindow(p->hwnd, GW_OWNER), sys.appwindow);
  LONG style = GetWindowLongW(p->hwnd, GWL_STYLE);
  // WS_VISIBLE and WS_CLIPSIBLINGS are masked out, so only the overlapped-window bits have to
  // match.
  EXPECT_EQ(style & ~(WS_VISIBLE | WS_CLIPSIBLINGS), LONG(WS_OVERLAPPEDWINDOW));
  EXPECT_TRUE(style & WS_VISIBLE);
  EXPECT_TRUE(GetWindowLongW(p->hwnd, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
  EXPECT_FALSE(p->fresh);

  HWND before = p->hwnd;
  w->setstyle("simple");
  ASSERT_NE(p->hwnd, nullptr);
  EXPECT_FALSE(IsWindow(before));
  EXPECT_EQ(DWORD(GetWindowLongW(p->hwnd, GWL_STYLE)) & ~DWORD(WS_CLIPSIBLINGS), DWORD(WS_POPUP | WS_VISIBLE));
  EXPECT_EQ(w->gettext(), "Okno");
  w->setstyle("tool");
  EXPECT_TRUE(GetWindowLongW(p->hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);

  w->setstate(1);
  EXPECT_EQ(p->getstate(), 1);
  w->setstate(2);
  EXPECT_EQ(p->getstate(), 2);
}

// The sizes given are one larger than the client area. 301 by 201 yields a 300 by 200
// GetClientRect, getclientsize answers 301 by 201 again, and this works even when the size is set
// before the window exists.
TEST_F(AwwControl, ClientSizesAreOneLargerThanTheClientArea) {
  auto* w = new TestWindow(&sys, &sys, log, "w");
  w->setposition(1);
  w->setbounds(40, 30, 500, 400);
  w->getrealwindow()->setclientsize(aws::Size(301, 201));  // before the window exists
  w->show();
  RECT r;
  GetClientRect(w->peer()->hwnd, &r);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.bottom, 200);
  EXPECT_EQ(w->getclientsize(), aws::Size(301, 201));
  w->getrealwindow()->setclientsize(aws::Size(151, 101));
  GetClientRect(w->peer()->hwnd, &r);
  EXPECT_EQ(r.right, 150);
  EXPECT_EQ(r.bottom, 100);
  aws::Rect cr = w->getclientrect();
  EXPECT_EQ(cr.right, 150);
  EXPECT_EQ(cr.bottom, 100);
}

// Expected log: buttons are 0 for left, 1 for right and 2 for middle. Keys are 5 for shift with
// control, 2 for Alt read from the keyboard, and 1 for the wheel's shift. The double click adds no
// line.
TEST_F(AwwControl, MouseMessagesReachTheOwnerWithButtonsAndShiftStates) {
  auto* w = new TestWindow(&sys, &sys, log, "w");
  w->setposition(1);
  w->setbounds(50, 60, 300, 200);
  w->show();
  HWND h = w->peer()->hwnd;
  SendMessageW(h, WM_LBUTTONDOWN, MK_SHIFT | MK_CONTROL, xy(-5, 7));
  EXPECT_EQ(w->shiftseen.keys, 5);                 // set while the notification runs
  EXPECT_TRUE(sys.shiftstate.isempty());           // and only then
  SendMessageW(h, WM_LBUTTONDBLCLK, 0, xy(1, 1));  // default processing only
  SendMessageW(h, WM_RBUTTONUP, 0, xy(3, 4));
  SendMessageW(h, WM_MBUTTONDOWN, 0, xy(8, 9));

  // Alt is read from the keyboard.
  BYTE keys[256] = {};
  keys[VK_MENU] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(h, WM_LBUTTONDOWN, 0, xy(2, 2));
  keys[VK_MENU] = 0;
  SetKeyboardState(keys);

  // The wheel's screen position becomes a client one.
  POINT origin = {0, 0};
  ClientToScreen(h, &origin);
  // The wheel delta -120 rides in the high word of wparam, and the screen point origin + (10, 20)
  // must arrive as client (10, 20).
  SendMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, WORD(short(-120))), xy(origin.x + 10, origin.y + 20));
  EXPECT_EQ(log.text,
            "w down -5 7 0 5;w up 3 4 1 0;w down 8 9 2 0;w down 2 2 "
            "0 2;w wheel 10 20 -120 1;");
}

// The key goes first to the edit, then to the window w, with no line for the panel. Chars 13 and 8
// are not logged, and U+010D arrives as 232.
TEST_F(AwwControl, KeysClimbToTheWindowPastThePanel) {
  auto* w = new TestWindow(&sys, &sys, log, "w");
  auto* panel = new TestPlace(w, &sys, log, "panel");
  panel->setparent(w);
  auto* inner = new TestPlace(panel, &sys, log, "edit");
  inner->setparent(panel);
  w->show();
  HWND h = peerof(inner)->hwnd;
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetParent(h), peerof(panel)->hwnd);
  SendMessageW(h, WM_KEYDOWN, VK_F2, 0);
  SendMessageW(h, WM_CHAR, 13, 0);  // control characters: default only
  SendMessageW(h, WM_CHAR, 8, 0);
  SendMessageW(h, WM_CHAR, L'a', 0);
  SendMessageW(h, WM_CHAR, 0x010d, 0);  // c with caron: 0xe8 in Windows-1250
  EXPECT_EQ(log.text,
            mabo::fmtstr("edit key %d;w key %d;edit char 97;edit char 232;", int(aws::KC_F1) + 1, int(aws::KC_F1) + 1));
}

// "other close" appears twice because both the refused WM_CLOSE and the later close() reach
// onclose. Only the close of the main window makes isquitting true.
TEST_F(AwwControl, ClosingDeniedKeepsTheWindowClosingMainEndsTheLoop) {
  auto* main = new TestWindow(&sys, &sys, log, "main");
  auto* other = new TestWindow(&sys, &sys, log, "other");
  main->show();
  other->show();
  ASSERT_EQ(sys.getmainwindow(), main);

  other->deny = true;
  HWND oh = other->peer()->hwnd;
  LRESULT r = SendMessageW(oh, WM_CLOSE, 0, 0);
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(IsWindow(oh));
  EXPECT_TRUE(other->peer()->shown);

  other->deny = false;
  other->close();
  while (!sys.processmessages()) {
  }
  EXPECT_FALSE(IsWindow(oh));
  EXPECT_EQ(other->peer()->hwnd, nullptr);
  EXPECT_FALSE(other->peer()->shown);
  sys.processmessages();
  EXPECT_FALSE(sys.isquitting());

  main->close();
  for (int i = 0; i < 5 && !sys.isquitting(); ++i) sys.processmessages();
  EXPECT_TRUE(sys.isquitting());
  EXPECT_EQ(log.text, "other close;other close;main close;");
}

// After the throw, SendMessage answers 0, the message is reported once with "|", sys.current and
// the shift state are reset, and a later posted click still reaches the window with keys 0.
TEST_F(AwwControl, AThrowingNotificationIsReportedAndTheLoopGoesOn) {
  auto* w = new TestWindow(&sys, &sys, log, "w");
  w->show();
  w->ondown = [] { throw mabo::MError("broken handler"); };
  LRESULT r = SendMessageW(w->peer()->hwnd, WM_LBUTTONDOWN, MK_SHIFT, xy(1, 1));
  EXPECT_EQ(r, 0);
  EXPECT_EQ(sys.errors, "broken handler|");
  EXPECT_EQ(sys.current, nullptr);
  EXPECT_TRUE(sys.shiftstate.isempty());
  w->ondown = nullptr;
  PostMessageW(w->peer()->hwnd, WM_LBUTTONDOWN, 0, xy(2, 2));
  while (!sys.processmessages()) {
  }
  EXPECT_EQ(log.text, "w down 1 1 0 1;w down 2 2 0 0;");
}

// A focus request made before the window exists is applied on show. Deleting the middle child
// leaves getchilds in the order 0, 2, and re-creation keeps the first child on top.
TEST_F(AwwControl, EarlyFocusRequestAndRemovedChildKeepOrder) {
  auto* w = new TestWindow(&sys, &sys, log, "w");
  TestPlace* kids[3];
  for (int i = 0; i < 3; ++i) {
    kids[i] = new TestPlace(w, &sys, log, "kid");
    kids[i]->setparent(w);
  }
  kids[2]->setfocus();  // no window yet
  w->show();
  EXPECT_EQ(GetFocus(), peerof(kids[2])->hwnd);

  delete kids[1];
  mabo::TCntVec<aws::Control*> childs;
  w->peer()->getchilds(childs);
  ASSERT_EQ(childs.count(), 2);
  EXPECT_EQ(childs[0], kids[0]);
  EXPECT_EQ(childs[1], kids[2]);
  // Re-created in the same order: the first child stays on top.
  w->setstyle("simple");
  EXPECT_EQ(GetWindow(w->peer()->hwnd, GW_CHILD), peerof(kids[0])->hwnd);
}

// Trace: the sent click finds no dialog window, so it posts a second click and enters showmodal.
// The modal loop dispatches that click, which now finds the dialog's window, records whether main
// is enabled and closes the dialog. The loop ends with main enabled and modalowner cleared.
TEST_F(AwwControl, ShowModalDisablesTheCallersWindowWhileItRuns) {
  auto* main = new TestWindow(&sys, &sys, log, "main");
  auto* dialog = new TestWindow(&sys, &sys, log, "dialog");
  main->show();
  HWND mh = main->peer()->hwnd;
  bool enabledinside = true;
  main->ondown = [&] {
    if (!dialog->peer()->hwnd) {
      // Runs again inside the modal loop, through this posted click.
      PostMessageW(mh, WM_LBUTTONDOWN, 0, xy(5, 5));
      dialog->showmodal();
    } else {
      enabledinside = IsWindowEnabled(mh);
      dialog->close();
    }
  };
  SendMessageW(mh, WM_LBUTTONDOWN, 0, xy(1, 1));
  EXPECT_FALSE(enabledinside);
  EXPECT_TRUE(IsWindowEnabled(mh));
  EXPECT_FALSE(dialog->peer()->shown);
  EXPECT_EQ(dialog->peer()->modalowner, nullptr);
  EXPECT_EQ(log.text, "main down 1 1 0 0;main down 5 5 0 0;dialog close;");
}

// What a modal display started from a child holds, step by step: the
// windows disabled below the one being shown, the active window and the
// focus.
TEST_F(AwwControl, NestedModalWindowsBlockEveryWindowBelowAndGiveItBackInTurn) {
  // The expected states: while first runs, main is disabled and first is active. While second
  // runs, both are disabled. Once second closes, first is enabled again. Once first closes, main
  // is enabled and active and first is gone. The focus returns to kid.
  auto* main = new TestWindow(&sys, &sys, log, "main");
  auto* kid = new TestPlace(main, &sys, log, "kid");
  kid->setparent(main);
  auto* first = new TestWindow(&sys, &sys, log, "first");
  auto* second = new TestWindow(&sys, &sys, log, "second");
  // Their windows exist before the loops, so clicks can be posted to them.
  for (TestWindow* w : {second, first, main}) w->show();
  for (TestWindow* w : {second, first}) w->hide();
  HWND mh = main->peer()->hwnd, fh = first->peer()->hwnd, sh = second->peer()->hwnd, kh = peerof(kid)->hwnd;
  SetActiveWindow(mh);
  SetFocus(kh);
  string states;
  // Upper case enabled, lower case disabled, "-" gone.
  auto state = [](HWND h, const char* flags) {
    // flags holds three letters: index 0 for enabled, 1 for disabled and 2 for gone. For example
    // "Mm-" gives "m" for a disabled main.
    return string(flags + (!IsWindow(h) ? 2 : IsWindowEnabled(h) ? 0 : 1), 1);
  };
  auto note = [&](const char* when) {
    states << when << ":" << state(mh, "Mm-") << state(fh, "Ff-");
    HWND active = GetActiveWindow();
    states << (active == mh ? " main" : active == fh ? " first" : active == sh ? " second" : " other") << ";";
  };
  kid->ondown = [&] {
    // A message dispatched inside this one must not lose the window.
    SetWindowTextW(mh, L"busy");
    PostMessageW(fh, WM_LBUTTONDOWN, 0, xy(1, 1));
    first->showmodal();
    note("after first");
  };
  first->ondown = [&] {
    note("first");
    PostMessageW(sh, WM_LBUTTONDOWN, 0, xy(1, 1));
    second->showmodal();
    note("after second");
    first->close();
  };
  second->ondown = [&] {
    note("second");
    second->close();
    second->showmodal();  // already up: only to the front
  };
  SendMessageW(kh, WM_LBUTTONDOWN, 0, xy(1, 1));
  EXPECT_STREQ(states.cstr(), "first:mF first;second:mf second;after second:mF first;after first:M- main;");
  EXPECT_EQ(GetFocus(), kh);
  EXPECT_EQ(first->peer()->modalowner, nullptr);
  EXPECT_EQ(sys.current, nullptr);
}

// The owner for boxes is chosen in this order. With no window it is the app window; then the
// active window. While a control's message is dispatched it is that control's window, even after a
// nested message to another window. When the active window is disabled it is the main window. A
// services object with no system answers nullptr.
TEST_F(AwwControl, BoxesBelongToTheDispatchedWindowElseTheActiveElseTheMainOne) {
  aww::awwWinSystem services(&sys);
  EXPECT_EQ(services.getownerwindow(), sys.appwindow) << "no window yet";
  auto* main = new TestWindow(&sys, &sys, log, "main");
  auto* kid = new TestPlace(main, &sys, log, "kid");
  kid->setparent(main);
  auto* other = new TestWindow(&sys, &sys, log, "other");
  main->show();
  other->show();
  HWND mh = main->peer()->hwnd, oh = other->peer()->hwnd;
  EXPECT_EQ(services.getownerwindow(), oh) << "the active window";
  HWND during = nullptr;
  kid->ondown = [&] {
    SendMessageW(oh, WM_SETTEXT, 0, LPARAM(L"busy"));
    during = services.getownerwindow();
  };
  SendMessageW(peerof(kid)->hwnd, WM_LBUTTONDOWN, 0, xy(1, 1));
  EXPECT_EQ(during, mh) << "the window of the child being dispatched";
  EnableWindow(oh, FALSE);
  EXPECT_EQ(services.getownerwindow(), mh) << "a disabled window takes no box; the main window does";
  EXPECT_EQ(aww::awwWinSystem().getownerwindow(), nullptr);
}

// The third case is 200 wider than the work area. There (area - r) / 2 is negative, so x is
// clamped to area.left, while y still uses plain centring.
TEST_F(AwwControl, ACentredWindowIsCentredWholeInTheWorkArea) {
  RECT area;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
  struct Case {
    int clientw, clienth;
  } cases[] = {{599, 418}, {120, 80}, {int(area.right - area.left) + 200, 100}};
  for (const Case& c : cases) {
    auto* w = new TestWindow(&sys, &sys, log, "w");
    w->setposition(2);
    w->getrealwindow()->setclientsize(aws::Size(c.clientw, c.clienth));
    w->show();
    RECT r;
    GetWindowRect(w->peer()->hwnd, &r);
    int x = std::max(area.left, area.left + (area.right - area.left - (r.right - r.left)) / 2);
    int y = area.top + (area.bottom - area.top - (r.bottom - r.top)) / 2;
    EXPECT_EQ(r.left, x) << c.clientw;
    EXPECT_EQ(r.top, y) << c.clientw;
    delete w;
  }
}

// WM_SIZE with SIZE_RESTORED activates the window only when the peer's minimized flag was set. A
// plain resize leaves other active.
TEST_F(AwwControl, OnlyAWindowBackFromMinimizedTakesTheActivation) {
  auto* main = new TestWindow(&sys, &sys, log, "main");
  auto* other = new TestWindow(&sys, &sys, log, "other");
  other->show();
  main->show();
  HWND mh = main->peer()->hwnd, oh = other->peer()->hwnd;
  SetActiveWindow(oh);
  SendMessageW(mh, WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 100));
  EXPECT_EQ(GetActiveWindow(), oh) << "resized";
  main->peer()->minimized = true;
  SendMessageW(mh, WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 100));
  EXPECT_EQ(GetActiveWindow(), mh) << "restored";
}

}  // namespace

namespace {

// The 40 copies of a 13-character phrase make a 520-character title, which must read back whole.
// WM_SETCURSOR answers 0 until the child has a cursor kind and 1 after setcursor(4). Hover sets
// kind 4 and then restores the saved cursor, and repaint throws.
TEST_F(AwwControl, CursorsHoverLongTitlesAndRepaint) {
  auto* w = new TestWindow(&sys, &sys, log, "w");
  auto* kid = new TestPlace(w, &sys, log, "kid");
  kid->setparent(w);
  string title;
  for (int i = 0; i < 40; ++i) title << "Dlouhy nazev ";  // far past 256 characters
  w->settext(title);
  w->show();
  EXPECT_EQ(wlib::w32gettext(w->peer()->hwnd), title);

  // WM_SETCURSOR: answered at once for a control with a cursor kind.
  HWND kh = peerof(kid)->hwnd;
  HWND wh = w->peer()->hwnd;
  EXPECT_EQ(SendMessageW(wh, WM_SETCURSOR, WPARAM(kh), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 0);
  kid->setcursor(4);
  EXPECT_EQ(GetCursor(), sys.getcursor(4));
  EXPECT_EQ(SendMessageW(wh, WM_SETCURSOR, WPARAM(kh), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 1);
  EXPECT_EQ(sys.current, nullptr);

  // Hover: the kind's cursor while inside, the saved one after.
  SetCursor(sys.getcursor(0));
  peerof(kid)->onmouseenter();
  EXPECT_EQ(GetCursor(), sys.getcursor(4));
  peerof(kid)->onmouseleave();
  EXPECT_EQ(GetCursor(), sys.getcursor(0));

  try {
    peerof(kid)->repaint();
    ADD_FAILURE() << "repaint of a peer that does not paint";
  } catch (const mabo::XCallingOfAbstractMethod& e) {
    EXPECT_NE(e.getmessage().find("awwControl::repaint"), -1) << e.getmessage().cstr();
  }
}

// The native window is moved directly, and the peer picks the move up: after re-creation the child
// keeps (12, 22) and width 50.
TEST_F(AwwControl, GeometrySurvivesReCreation) {
  auto* w = new TestWindow(&sys, &sys, log, "w");
  auto* kid = new TestPlace(w, &sys, log, "kid");
  kid->setparent(w);
  kid->setbounds(10, 20, 30, 40);
  w->show();
  EXPECT_EQ(kid->getpos(), aws::Point(10, 20));
  MoveWindow(peerof(kid)->hwnd, 12, 22, 50, 60, TRUE);
  w->setstyle("simple");  // re-created: the moved geometry is kept
  RECT r;
  GetWindowRect(peerof(kid)->hwnd, &r);
  EXPECT_EQ(r.right - r.left, 50);
  EXPECT_EQ(kid->getpos(), aws::Point(12, 22));
}

}  // namespace

namespace {

// Expected routes: a command with sender bh goes to b's peer and one without a sender to a's. The
// scroll is logged by a and then by the bar's owner b. A width of 40000, above the signed 16-bit
// range, arrives unchanged.
TEST_F(AwwControl, CommandsScrollsAndSizesAreRouted) {
  sys.routed = true;
  auto* w = new TestWindow(&sys, &sys, log, "w");
  auto* a = new aws::Place(w, &sys);
  a->setparent(w);
  auto* b = new aws::Place(a, &sys);
  b->setparent(a);
  w->show();
  sys.routes = "";
  HWND ah = peerof(a)->hwnd, bh = peerof(b)->hwnd;
  void* ap = peerof(a);
  void* bp = peerof(b);
  SendMessageW(ah, WM_COMMAND, MAKEWPARAM(7, 3), LPARAM(bh));   // to the sender's object
  SendMessageW(ah, WM_COMMAND, MAKEWPARAM(8, 0), 0);            // no sender: this control
  SendMessageW(ah, WM_HSCROLL, MAKEWPARAM(2, 40), LPARAM(bh));  // this control, then the bar's
  SendMessageW(ah, WM_SIZE, SIZE_RESTORED, MAKELPARAM(40000, 30));
  EXPECT_EQ(sys.routes, mabo::fmtstr("command %p 7 3;command %p 8 0;hscroll %p 2 40;hscroll %p 2 40;size 40000 30;", bp,
                                     ap, ap, bp));
}

}  // namespace

namespace {

// A peer that keeps the font its window was last given.
class FontPeer : public awwControl {
 public:
  using awwControl::awwControl;
  // Records the handle carried by WM_SETFONT before the base handling runs.
  LRESULT wndproc(UINT msg, WPARAM wparam, LPARAM lparam) override {
    if (msg == WM_SETFONT) given = HFONT(wparam);
    return awwControl::wndproc(msg, wparam, lparam);
  }
  HFONT given = nullptr;
};

class FontSystem : public TestSystem {
 public:
  aws::RealPlace* createplace(aws::Place* c) override { return static_cast<aws::RealPlace*>(new FontPeer(this, c)); }
};

// A font set before the window exists is kept and sent on show as the shared handle of f. getfont
// keeps answering the peer's own font, which copies the name but not later changes to f.
// getsystemfont(false) reaches the window as the stock ANSI fixed font.
TEST(AwwControlFonts, ControlsCopyTheFontTheyAreGivenAndShowItsSharedHandle) {
  FontSystem sys;
  Log log;
  auto* w = new TestWindow(&sys, &sys, log, "w");
  auto* kid = new aws::Place(w, &sys);
  kid->setparent(w);
  FontPeer* peer = dynamic_cast<FontPeer*>(kid->getrealcontrol());
  ASSERT_NE(peer, nullptr);
  aws::Font* own = peer->getfont();
  ASSERT_NE(own, nullptr);
  mabo::PtrTo<aws::Font> f(sys.createfont());
  f->setname(string("Arial"));
  f->setsize(15);
  peer->setfont(f.get());  // before the window exists: kept
  EXPECT_EQ(peer->given, nullptr);
  w->show();
  HFONT shared = static_cast<aww::awwFont*>(f.get())->handle();
  EXPECT_EQ(peer->given, shared);
  EXPECT_EQ(peer->getfont(), own) << "a copy, not the font given";
  EXPECT_EQ(peer->getfont()->getname(), "Arial");
  f->setbold(true);  // the copy does not follow
  EXPECT_FALSE(peer->getfont()->getbold());
  peer->setfont(sys.getsystemfont(false));
  EXPECT_EQ(HGDIOBJ(peer->given), GetStockObject(ANSI_FIXED_FONT));
}

}  // namespace
