/*
 * Checks the Windows peers of the standard controls: their window classes and styles, sizes taken
 * from fonts, line ends converted between the program and the windows, and state kept when windows
 * are re-created or destroyed. It also covers list, drop-down and radio group behaviour, and which
 * user actions raise events. The fixture makes a 600x500 test window; add() places a control on it
 * with the Recorder listening. Tests drive the controls with SendMessageW and read the results
 * back both through the aws control API and through Win32 queries. events.take() returns what was
 * recorded since the previous take, and the tests compare it with strings such as "onchange;".
 */
#include <gtest/gtest.h>

#include "mabo/aws/awslist.h"
#include "mabo/aws/awsstdcreator.h"
#include "mabo/aws/awsstdctrls.h"
#include "mabo/aws/awswindow.h"
#include "mabo/aww/awwstdctrls.h"
#include "mabo/aww/awwsystem.h"
#include "mabo/aww/w32dci.h"
#include "mabo/com/cp1250.h"
#include "mabo/com/utils.h"
#include "tests/mabo/aww/ctrlsupport.h"

using aww::awwControl;
using mabo::string;

namespace {

using mabotest::peerof;
using mabotest::Recorder;
using mabotest::ControlSystem;

// The handle of the control's aww peer window, which the tests use only after the window has been
// shown.
HWND hwndof(aws::Control* c) { return peerof(c)->hwnd; }

// Packs client coordinates as a mouse message expects, x in the low word and y in the high word,
// each cut to 16 bits. xy(3, 3) is 0x00030003, and xy(-5, 3) puts 0xfffb in the low word, which
// reads back as -5 when signed.
LPARAM xy(int x, int y) { return LPARAM((unsigned(y) & 0xffff) << 16 | (unsigned(x) & 0xffff)); }

string windowtext(HWND h) { return wlib::w32gettext(h); }

// What GDI measures for the text in the control's font.
SIZE extent(awwControl* peer, const char* text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, peer->font->handle());
  std::wstring w = mabo::cp1250towide(text);
  SIZE s = {0, 0};
  GetTextExtentPoint32W(dc, w.c_str(), int(w.size()), &s);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return s;
}

// The key-up lParam 0xc0000001 sets the previous-state and transition bits with a repeat count of
// 1, as a real release does.
void keypress(HWND h, WPARAM vk) {
  SendMessageW(h, WM_KEYDOWN, vk, 1);
  SendMessageW(h, WM_KEYUP, vk, LPARAM(0xc0000001));
}

class AwwStdCtrls : public testing::Test {
 protected:
  void SetUp() override {
    // An all-zero keyboard state, so no key, Ctrl included, counts as held from an earlier test.
    BYTE keys[256] = {};
    SetKeyboardState(keys);
    w = mabotest::testwindow(&sys, 600, 500);
  }
  // A control of that class on the window, with the recorder listening.
  template <class T>
  T* add(int x, int y, int wi, int hi) {
    return mabotest::placecontrol<T>(w, &sys, x, y, wi, hi, &events);
  }
  void pump() { mabotest::pump(sys); }
  ControlSystem sys;
  aws::Window* w = nullptr;
  Recorder events;
};

// Every listed capability must be handled natively.
TEST_F(AwwStdCtrls, ClassesStylesAndTheCapabilityFlags) {
  for (int k : {aws::CAP_EDIT, aws::CAP_LISTBOX, aws::CAP_PACKEDLIST, aws::CAP_BUTTON, aws::CAP_PLACE,
                aws::CAP_PAGECONTROL, aws::CAP_PAGESHEET, aws::CAP_LABEL, aws::CAP_CHECKBOX, aws::CAP_RADIOGROUP,
                aws::CAP_GROUPBOX, aws::CAP_MEMO, aws::CAP_WRAPLABEL, aws::CAP_TRACKBAR})
    EXPECT_TRUE(sys.caps.native[k]) << k;
  auto* label = add<aws::Label>(0, 0, 10, 10);
  auto* edit = add<aws::Edit>(0, 30, 100, 10);
  auto* check = add<aws::CheckBox>(0, 60, 10, 10);
  auto* button = add<aws::Button>(0, 90, 80, 30);
  auto* list = add<aws::ListBox>(200, 0, 100, 100);
  auto* packed = add<aws::PackedList>(200, 120, 100, 20);
  auto* memo = add<aws::Memo>(320, 0, 100, 100);
  auto* place = add<aws::Place>(320, 120, 50, 50);
  auto* group = add<aws::GroupBox>(0, 300, 150, 100);
  w->show();
  struct Case {
    aws::Control* c;
    const wchar_t* cls;
    DWORD style;
    DWORD exstyle;
    bool subclassed;
  } cases[] = {
      {label, L"Static", 0, 0, true},
      {edit, L"Edit", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, true},
      {check, L"Button", BS_CHECKBOX, 0, true},
      {button, L"Button", 0, 0, true},
      {list, L"ListBox", LBS_NOTIFY | WS_VSCROLL, WS_EX_CLIENTEDGE, true},
      {packed, L"ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL, WS_EX_CLIENTEDGE, true},
      {memo, L"Edit", ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE,
       true},
      {place, L"awwWindow", 0, 0, false},
      {group, L"Button", BS_GROUPBOX, 0, true},
  };
  for (const Case& k : cases) {
    HWND h = hwndof(k.c);
    ASSERT_NE(h, nullptr);
    wchar_t cls[64] = {};
    GetClassNameW(h, cls, 64);
    // Class names are compared without regard to case.
    EXPECT_EQ(_wcsicmp(cls, k.cls), 0) << mabo::widetocp1250(cls).cstr();
    // Windows takes unneeded scroll bars and some edges off the window's
    // style: what was asked for is compared.
    aww::CreateParams p;
    peerof(k.c)->getcreateparams(p);
    // The asked-for style minus WS_VISIBLE and WS_CLIPSIBLINGS must equal the expected style plus
    // WS_CHILD.
    EXPECT_EQ(p.style & ~(WS_VISIBLE | WS_CLIPSIBLINGS), k.style | WS_CHILD) << mabo::widetocp1250(cls).cstr();
    EXPECT_EQ(p.exstyle, k.exstyle) << mabo::widetocp1250(cls).cstr();
    EXPECT_TRUE(GetWindowLongW(h, GWL_STYLE) & WS_CHILD);
    // Native classes have their window procedure replaced, so prevproc is set; the place uses the
    // library's own awwWindow class and has none.
    EXPECT_EQ(peerof(k.c)->prevproc != nullptr, k.subclassed) << mabo::widetocp1250(cls).cstr();
  }
  // The automatic kind would toggle on its own.
  EXPECT_NE(DWORD(GetWindowLongW(hwndof(check), GWL_STYLE)) & 0xf, DWORD(BS_AUTOCHECKBOX));
  EXPECT_EQ(sys.errors, "");
}

// A label takes its text's GDI extent whatever size was asked for. A check box takes the same
// extent plus 20 in width.
TEST_F(AwwStdCtrls, LabelsAndCheckBoxesTakeTheirTextsSize) {
  auto* label = add<aws::Label>(5, 5, 300, 90);
  auto* check = add<aws::CheckBox>(5, 50, 300, 90);
  label->settext("Popisek");
  check->settext("Zaškrtnout");
  w->show();
  SIZE ls = extent(peerof(label), "Popisek");
  SIZE cs = extent(peerof(check), "Zaškrtnout");
  EXPECT_EQ(label->getsize(), aws::Size(ls.cx, ls.cy));
  EXPECT_EQ(check->getsize(), aws::Size(cs.cx + 20, cs.cy));
  label->setbounds(5, 5, 400, 200);  // asked for more: still the text's size
  EXPECT_EQ(label->getsize(), aws::Size(ls.cx, ls.cy));
  EXPECT_EQ(label->getpos(), aws::Point(5, 5));
  label->settext("Delší popisek");
  EXPECT_EQ(label->getsize().w, extent(peerof(label), "Delší popisek").cx);
  // The Czech letters reach the window as they are.
  EXPECT_STREQ(windowtext(hwndof(check)).cstr(), "Zaškrtnout");
}

// The asked-for height of 90 is ignored and the width of 150 kept: the height is the font's
// tmHeight plus eight system border heights.
TEST_F(AwwStdCtrls, EditsAreOneLineOfTheirFontHigh) {
  auto* edit = add<aws::Edit>(5, 5, 150, 90);
  w->show();
  EXPECT_EQ(edit->getsize(), aws::Size(150, wlib::w32textheight(peerof(edit)->font->handle())));
  TEXTMETRICW tm = {};
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, peerof(edit)->font->handle());
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(edit->getsize().h, tm.tmHeight + 8 * GetSystemMetrics(SM_CYBORDER));
}

// Stored text uses "\n" alone, while the memo window holds "\r\n". Cursor positions count window
// characters: "one\r\n" is 5, and "one\r\ntwo\r\n" is 3 + 2 + 3 + 2 = 10.
TEST_F(AwwStdCtrls, TextsLoseCarriageReturnsAndMemosKeepCrLf) {
  auto* edit = add<aws::Edit>(5, 5, 150, 20);
  auto* memo = add<aws::Memo>(5, 40, 200, 100);
  // The wrap label is made with new and given its parent directly instead of going through add(),
  // so the recorder does not listen to it.
  auto* wrap = new aws::WrapLabel(w, &sys);
  wrap->setparent(w);
  memo->settext("one\ntwo\r\nthree");
  EXPECT_STREQ(memo->gettext().cstr(), "one\ntwo\nthree");  // no window yet
  w->show();
  EXPECT_STREQ(windowtext(hwndof(memo)).cstr(), "one\r\ntwo\r\nthree");
  EXPECT_STREQ(memo->gettext().cstr(), "one\ntwo\nthree");
  memo->setcur(5);  // "one\r\n" is five characters
  EXPECT_EQ(static_cast<aws::RealMemo*>(static_cast<aww::awwMemo*>(peerof(memo)))->getcur(), 5);
  SendMessageW(hwndof(memo), EM_SETSEL, 10, 10);  // just before "three"
  EXPECT_EQ(static_cast<aws::RealMemo*>(static_cast<aww::awwMemo*>(peerof(memo)))->getcur(), 10);

  // A single-line edit drops a bare "\r", so "a\rb" reads back as "ab".
  SetWindowTextW(hwndof(edit), L"a\rb");
  EXPECT_STREQ(edit->gettext().cstr(), "ab");
  wrap->settext("x\r\ny");
  SetWindowTextW(hwndof(wrap), L"changed");
  EXPECT_STREQ(wrap->gettext().cstr(), "x\ny") << "a wrap label never reads its window";
}

// Values typed into the windows must survive both the re-creation done by setstyle and the
// destruction of the windows. Selections are read as indexes each followed by ";".
TEST_F(AwwStdCtrls, StateOutlivesTheWindows) {
  auto* edit = add<aws::Edit>(5, 5, 150, 20);
  auto* memo = add<aws::Memo>(5, 40, 200, 100);
  auto* check = add<aws::CheckBox>(5, 150, 100, 20);
  auto* list = add<aws::ListBox>(250, 5, 100, 100);
  auto* packed = add<aws::PackedList>(250, 150, 100, 20);
  list->setmultiselect(true);
  list->setitems("a\nb\nc");
  packed->setitems("x\ny\nz");
  w->show();
  SetWindowTextW(hwndof(edit), L"typed");
  SetWindowTextW(hwndof(memo), L"l1\r\nl2");
  SendMessageW(hwndof(check), BM_SETCHECK, BST_CHECKED, 0);
  SendMessageW(hwndof(list), LB_SETSEL, TRUE, 2);
  SendMessageW(hwndof(packed), CB_SETCURSEL, 1, 0);
  w->setstyle("simple");  // every window made again
  EXPECT_STREQ(windowtext(hwndof(edit)).cstr(), "typed");
  EXPECT_STREQ(windowtext(hwndof(memo)).cstr(), "l1\r\nl2");
  EXPECT_EQ(SendMessageW(hwndof(check), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_STREQ(list->getselected().cstr(), "2;");
  EXPECT_EQ(SendMessageW(hwndof(packed), CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessageW(hwndof(list), LB_GETCOUNT, 0, 0), 3);

  peerof(w)->destroywindow();  // and gone: the values stay
  EXPECT_STREQ(edit->gettext().cstr(), "typed");
  EXPECT_STREQ(memo->gettext().cstr(), "l1\nl2");
  EXPECT_TRUE(check->getchecked());
  EXPECT_STREQ(list->getselected().cstr(), "2;");
  EXPECT_EQ(packed->getcur(), 1);
}

// setselected replaces the whole selection: "0;2;" followed by "1;x;" leaves 0 and 1. getselected
// lists the indexes in ascending order.
TEST_F(AwwStdCtrls, ListItemsCurrentIndexAndSelections) {
  auto* list = add<aws::ListBox>(5, 5, 150, 150);
  list->setmultiselect(true);
  list->setitems("a\nb\nc\nd");
  list->setselected("0;2;");
  EXPECT_STREQ(list->getselected().cstr(), "0;2;");  // stored while no window exists
  w->show();
  HWND h = hwndof(list);
  EXPECT_EQ(SendMessageW(h, LB_GETCOUNT, 0, 0), 4);
  EXPECT_STREQ(list->getselected().cstr(), "0;2;");
  EXPECT_EQ(SendMessageW(h, LB_GETSEL, 2, 0), 1);
  list->setselected("1;x;");  // atol: 1, then 0
  EXPECT_STREQ(list->getselected().cstr(), "0;1;");
  SendMessageW(h, LB_SETSEL, TRUE, 3);
  EXPECT_STREQ(list->getselected().cstr(), "0;1;3;");

  // New items replace the old ones in the existing window.
  list->setitems("p\nq");
  EXPECT_EQ(SendMessageW(h, LB_GETCOUNT, 0, 0), 2);

  auto* single = add<aws::ListBox>(200, 5, 150, 150);
  single->setitems("one\ntwo\nthree");
  single->setcur(1);
  EXPECT_EQ(SendMessageW(hwndof(single), LB_GETCURSEL, 0, 0), 1);
  SendMessageW(hwndof(single), LB_SETCURSEL, 2, 0);
  EXPECT_EQ(single->getcur(), 2);
  // New items clear the current index of a single-choice list to -1.
  single->setitems("x\ny");
  EXPECT_EQ(single->getcur(), -1);
  EXPECT_EQ(SendMessageW(hwndof(single), LB_GETCOUNT, 0, 0), 2);
}

// The list's multicol and colwi properties round-trip as strings; any other name is not a
// property.
TEST_F(AwwStdCtrls, ListPropertiesForColumns) {
  auto* list = add<aws::ListBox>(5, 5, 300, 100);
  awwControl* p = peerof(list);
  EXPECT_TRUE(static_cast<aws::RealListBox*>(static_cast<aww::awwListBox*>(p))->hasprop("multicol"));
  EXPECT_TRUE(static_cast<aws::RealListBox*>(static_cast<aww::awwListBox*>(p))->hasprop("colwi"));
  EXPECT_FALSE(static_cast<aws::RealListBox*>(static_cast<aww::awwListBox*>(p))->hasprop("other"));
  static_cast<aws::RealListBox*>(static_cast<aww::awwListBox*>(p))->setprop("multicol", "1");
  static_cast<aws::RealListBox*>(static_cast<aww::awwListBox*>(p))->setprop("colwi", "70");
  EXPECT_EQ(static_cast<aws::RealListBox*>(static_cast<aww::awwListBox*>(p))->getprop("multicol"), "1");
  EXPECT_EQ(static_cast<aws::RealListBox*>(static_cast<aww::awwListBox*>(p))->getprop("colwi"), "70");
  list->setitems("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl");
  w->show();
  EXPECT_TRUE(GetWindowLongW(hwndof(list), GWL_STYLE) & LBS_MULTICOLUMN);
  aww::CreateParams cp;
  p->getcreateparams(cp);
  // A multicolumn list asks for a horizontal scroll bar only.
  EXPECT_EQ(cp.style & (WS_HSCROLL | WS_VSCROLL), DWORD(WS_HSCROLL));
  // Items sit in columns of the given width.
  RECT r0, r1;
  int perColumn = 0;
  SendMessageW(hwndof(list), LB_GETITEMRECT, 0, LPARAM(&r0));
  // The first item whose left edge differs from item 0 starts the second column, and it must sit
  // one column width, 70, to the right.
  for (int i = 1; i < 12; ++i) {
    SendMessageW(hwndof(list), LB_GETITEMRECT, i, LPARAM(&r1));
    if (r1.left != r0.left) {
      perColumn = i;
      break;
    }
  }
  ASSERT_GT(perColumn, 0);
  EXPECT_EQ(r1.left - r0.left, 70);
}

// The control reports the edit height as its own height. The dropped window is the font height
// times the drop-down count, plus the edit height, plus 2: with a font 13 high and an edit 21
// high, eight items give 104 + 21 + 2 = 127.
TEST_F(AwwStdCtrls, DropDownListsDropEightItemsAndReportTheEditHeight) {
  auto* packed = add<aws::PackedList>(5, 5, 150, 100);
  packed->setitems("a\nb\nc");
  w->show();
  awwControl* p = peerof(packed);
  int edith = wlib::w32textheight(p->font->handle());
  EXPECT_EQ(packed->getsize().h, edith);
  auto* real = static_cast<aww::awwPackedList*>(p);
  EXPECT_EQ(real->getdropdowncount(), 8);
  EXPECT_EQ(real->windowh, p->font->gethi() * 8 + edith + 2);
  real->setdropdowncount(3);
  EXPECT_EQ(real->windowh, p->font->gethi() * 3 + edith + 2);
  EXPECT_EQ(packed->getsize().h, edith);
  EXPECT_EQ(SendMessageW(hwndof(packed), CB_GETCOUNT, 0, 0), 3);
}

// The click lands 3,2 inside item 1's rectangle. pump() is called before the events are taken.
TEST_F(AwwStdCtrls, ListSelectionChangesRaiseOnChange) {
  auto* list = add<aws::ListBox>(5, 5, 150, 150);
  list->setitems("a\nb\nc");
  w->show();
  HWND h = hwndof(list);
  RECT r;
  SendMessageW(h, LB_GETITEMRECT, 1, LPARAM(&r));
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, xy(r.left + 3, r.top + 2));
  SendMessageW(h, WM_LBUTTONUP, 0, xy(r.left + 3, r.top + 2));
  pump();
  EXPECT_STREQ(events.take().cstr(), "onchange;");
  EXPECT_EQ(list->getcur(), 1);
  list->setcur(2);  // the program's own change raises nothing
  pump();
  EXPECT_STREQ(events.take().cstr(), "");
}

// The client rectangle is the window's client area less 2 on each side, less the font height as
// well at the top. The margins are 5 on three sides and fh + 2 at the top.
TEST_F(AwwStdCtrls, GroupBoxClientAreaAndMargins) {
  auto* group = add<aws::GroupBox>(5, 5, 200, 150);
  w->show();
  awwControl* p = peerof(group);
  int fh = p->font->gethi();
  RECT c;
  GetClientRect(hwndof(group), &c);
  aws::Rect r = static_cast<aws::RealGroupBox*>(static_cast<aww::awwGroupBox*>(p))->getclientrect();
  EXPECT_EQ(r.left, c.left + 2);
  EXPECT_EQ(r.top, c.top + fh + 2);
  EXPECT_EQ(r.right, c.right - 2);
  EXPECT_EQ(r.bottom, c.bottom - 2);
  aws::Rect m;
  static_cast<aws::RealGroupBox*>(static_cast<aww::awwGroupBox*>(p))->getmargins(m);
  EXPECT_EQ(m.left, 5);
  EXPECT_EQ(m.top, fh + 2);
  EXPECT_EQ(m.right, 5);
  EXPECT_EQ(m.bottom, 5);
}

// ---- radio groups ----

TEST_F(AwwStdCtrls, RadioGroupsBuildLayOutAndSelectTheirButtons) {
  // The three buttons are child windows of the group, stacked down its client rectangle with equal
  // heights. bh counts the inclusive bottom: a client area from 20 to 129 gives 110 / 3 = 36, so
  // the buttons start at 20, 56 and 92.
  auto* group = add<aws::RadioGroup>(5, 5, 200, 130);
  group->setitems("Jedna\nDva\nTři");
  group->setcur(1);
  EXPECT_EQ(group->getcur(), 1);
  w->show();
  auto* peer = dynamic_cast<aww::awwRadioGroup*>(peerof(group));
  ASSERT_EQ(peer->buttons.count(), 3);
  aws::Rect cr = static_cast<aws::RealRadioGroup*>(peer)->getclientrect();
  int bh = (cr.bottom - cr.top + 1) / 3;
  for (int i = 0; i < 3; ++i) {
    aww::awwRadioButton* b = peer->buttons[i];
    EXPECT_EQ(GetParent(b->hwnd), hwndof(group));
    EXPECT_EQ(DWORD(GetWindowLongW(b->hwnd, GWL_STYLE)) & (BS_RADIOBUTTON | BS_VCENTER),
              DWORD(BS_RADIOBUTTON | BS_VCENTER));
    RECT br;
    GetWindowRect(b->hwnd, &br);
    POINT tl = {br.left, br.top};
    ScreenToClient(hwndof(group), &tl);
    EXPECT_EQ(tl.y, cr.top + i * bh);
    EXPECT_EQ(br.bottom - br.top, bh);
    EXPECT_EQ(SendMessageW(b->hwnd, BM_GETCHECK, 0, 0), i == 1 ? BST_CHECKED : BST_UNCHECKED);
  }
  EXPECT_STREQ(windowtext(peer->buttons[2]->hwnd).cstr(), "Tři");

  // An index outside the items clears the choice to -1 and unchecks every button.
  group->setcur(5);  // out of range: none
  EXPECT_EQ(group->getcur(), -1);
  for (auto* b : peer->buttons) EXPECT_EQ(SendMessageW(b->hwnd, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  group->setcur(0);
  pump();
  EXPECT_STREQ(events.take().cstr(), "") << "the program's selection raises nothing";

  // The user's click on the third button.
  HWND third = peer->buttons[2]->hwnd;
  SendMessageW(third, WM_LBUTTONDOWN, MK_LBUTTON, xy(3, 3));
  SendMessageW(third, WM_LBUTTONUP, 0, xy(3, 3));
  EXPECT_EQ(group->getcur(), 2);
  EXPECT_STREQ(events.take().cstr(), "onchange;");
  SendMessageW(third, WM_LBUTTONDOWN, MK_LBUTTON, xy(3, 3));
  SendMessageW(third, WM_LBUTTONUP, 0, xy(3, 3));
  EXPECT_STREQ(events.take().cstr(), "") << "the same button again changes nothing";
  SendMessageW(peer->buttons[0]->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, xy(3, 3));
  // A press whose release falls outside the button leaves the choice at 2.
  SendMessageW(peer->buttons[0]->hwnd, WM_LBUTTONUP, 0, xy(-5, 3));  // released outside
  EXPECT_EQ(group->getcur(), 2);

  // With only two items the stored index 2 is kept; only re-creating the windows resets it to -1.
  group->setitems("A\nB");
  EXPECT_EQ(peer->buttons.count(), 2);
  EXPECT_EQ(group->getcur(), 2) << "setitems keeps the stored index";
  w->setstyle("simple");  // re-created: the buttons too, with the index
  ASSERT_EQ(peer->buttons.count(), 2);
  EXPECT_EQ(group->getcur(), -1);
}

// Each step focuses one button, holds Ctrl if asked, presses the key and releases Ctrl. It then
// checks where the focus went, which button is chosen and checked, and which events were raised.
TEST_F(AwwStdCtrls, ArrowKeysMoveTheFocusAndTheChoiceRoundTheGroup) {
  auto* group = add<aws::RadioGroup>(5, 5, 200, 130);
  group->setitems("Jedna\nDva\nTři");
  group->setcur(0);
  w->show();
  auto* peer = dynamic_cast<aww::awwRadioGroup*>(peerof(group));
  ASSERT_EQ(peer->buttons.count(), 3);
  struct Step {
    int from;
    WPARAM key;
    bool ctrl;
    int to;  // the focused and the chosen button
    const char* events;
  };
  // The step from 0 starts where the previous step left the choice, on 1, so Down lands on the
  // button already chosen and raises nothing.
  const Step steps[] = {
      {0, VK_DOWN, false, 1, "onchange;"},   // as a click on the next one
      {1, VK_RIGHT, false, 2, "onchange;"},  // Right as Down
      {2, VK_DOWN, false, 0, "onchange;"},   // wraps to the first
      {0, VK_UP, false, 2, "onchange;"},     // and back to the last
      {2, VK_LEFT, false, 1, "onchange;"},   // Left as Up
      {0, VK_DOWN, false, 1, ""},            // onto the chosen one: no change
      {1, VK_DOWN, true, 1, ""},             // Ctrl+Down is not a step
      {1, VK_HOME, false, 1, ""},            // nor is any other key
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "from " << s.from << " key " << s.key << (s.ctrl ? " with Ctrl" : ""));
    HWND from = peer->buttons[s.from]->hwnd;
    SetFocus(from);
    BYTE keys[256] = {};
    if (s.ctrl) keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    keypress(from, s.key);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(GetFocus(), peer->buttons[s.to]->hwnd);
    EXPECT_EQ(group->getcur(), s.to);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(SendMessageW(peer->buttons[i]->hwnd, BM_GETCHECK, 0, 0), i == s.to ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_STREQ(events.take().cstr(), s.events);
  }
}

// With three items, one of them "widest item", the width is that item's text width plus 40 and the
// height is four font heights plus 10.
TEST_F(AwwStdCtrls, RadioGroupPreferredSize) {
  auto* group = add<aws::RadioGroup>(5, 5, 200, 130);
  group->setitems("a\nwidest item\nb");
  awwControl* p = peerof(group);
  aws::Size s = static_cast<aws::RealRadioGroup*>(static_cast<aww::awwRadioGroup*>(p))->getprefsize();
  EXPECT_EQ(s.w, p->font->getwi("widest item") + 40);
  EXPECT_EQ(s.h, p->font->gethi() * 4 + 10);
}

// ---- what the user does ----

TEST_F(AwwStdCtrls, CheckBoxesToggleOnClickAndSpaceOnly) {
  auto* check = add<aws::CheckBox>(5, 5, 100, 20);
  check->settext("Volba");
  w->show();
  HWND h = hwndof(check);
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, xy(3, 3));
  SendMessageW(h, WM_LBUTTONUP, 0, xy(3, 3));
  EXPECT_TRUE(check->getchecked());
  EXPECT_STREQ(events.take().cstr(), "onclick;");
  SendMessageW(h, WM_RBUTTONDOWN, MK_RBUTTON, xy(3, 3));
  SendMessageW(h, WM_RBUTTONUP, 0, xy(3, 3));
  EXPECT_TRUE(check->getchecked()) << "a right click changes nothing";
  EXPECT_STREQ(events.take().cstr(), "");
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, xy(3, 3));
  SendMessageW(h, WM_LBUTTONUP, 0, xy(500, 300));  // dragged away
  EXPECT_TRUE(check->getchecked());
  EXPECT_STREQ(events.take().cstr(), "");
  SetFocus(h);
  keypress(h, VK_SPACE);
  EXPECT_FALSE(check->getchecked());
  EXPECT_STREQ(events.take().cstr(), "onclick;");
  check->setchecked(true);
  EXPECT_STREQ(events.take().cstr(), "");
}

// Counts each onclick before passing it on to Button, so the test sees every press that reaches
// it.
class CountingButton : public aws::Button {
 public:
  using aws::Button::Button;
  void onclick() override {
    ++clicks;
    aws::Button::onclick();
  }
  int clicks = 0;
};

// Setting the text leaves the button's size alone. A left click, Space and Enter each raise
// onclick once; a right click does not.
TEST_F(AwwStdCtrls, ButtonsArePressedByClickSpaceAndEnter) {
  auto* button = add<CountingButton>(5, 5, 100, 30);
  button->settext("Tlačítko");
  w->show();
  HWND h = hwndof(button);
  EXPECT_STREQ(windowtext(h).cstr(), "Tlačítko");
  EXPECT_EQ(button->getsize(), aws::Size(100, 30)) << "the text leaves the size alone";
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, xy(5, 5));
  SendMessageW(h, WM_LBUTTONUP, 0, xy(5, 5));
  EXPECT_EQ(button->clicks, 1);
  SendMessageW(h, WM_RBUTTONDOWN, MK_RBUTTON, xy(5, 5));
  SendMessageW(h, WM_RBUTTONUP, 0, xy(5, 5));
  EXPECT_EQ(button->clicks, 1);
  SetFocus(h);
  keypress(h, VK_SPACE);
  EXPECT_EQ(button->clicks, 2);
  keypress(h, VK_RETURN);
  EXPECT_EQ(button->clicks, 3);
}

// Each typed character and a paste raise one onchange each. Caret moves and settext from the
// program raise nothing.
TEST_F(AwwStdCtrls, EditsReportEveryChangeOfTheirTextAndNoOther) {
  auto* edit = add<aws::Edit>(5, 5, 150, 20);
  auto* memo = add<aws::Memo>(5, 40, 200, 100);
  edit->settext("start");  // applied at creation: no event
  w->show();
  EXPECT_STREQ(events.take().cstr(), "");
  HWND h = hwndof(edit);
  SetFocus(h);
  SendMessageW(h, WM_CHAR, L'x', 1);
  SendMessageW(h, WM_CHAR, L'y', 1);
  EXPECT_STREQ(events.take().cstr(), "onchange;onchange;");
  keypress(h, VK_LEFT);
  keypress(h, VK_HOME);
  EXPECT_STREQ(events.take().cstr(), "") << "moving the caret changes nothing";
  edit->settext("own");
  EXPECT_STREQ(events.take().cstr(), "");

  // 16 bytes hold "pasted" and its terminator, which take 14 bytes as wide characters. After
  // SetClipboardData the memory belongs to the clipboard.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 16);
  wcscpy(static_cast<wchar_t*>(GlobalLock(mem)), L"pasted");
  GlobalUnlock(mem);
  SetClipboardData(CF_UNICODETEXT, mem);
  CloseClipboard();
  SendMessageW(h, EM_SETSEL, 0, -1);
  SendMessageW(h, WM_PASTE, 0, 0);
  EXPECT_STREQ(events.take().cstr(), "onchange;");
  EXPECT_STREQ(edit->gettext().cstr(), "pasted");

  HWND mh = hwndof(memo);
  SendMessageW(mh, WM_CHAR, L'a', 1);
  SendMessageW(mh, WM_CHAR, VK_RETURN, 1);
  EXPECT_STREQ(events.take().cstr(), "onchange;onchange;");
  // The Enter typed into the memo reads back as "\n".
  EXPECT_STREQ(memo->gettext().cstr(), "a\n");
  memo->settext("b");
  EXPECT_STREQ(events.take().cstr(), "");
}

// Moving the focus into an edit selects all of its text, 0..6 for "abcdef".
TEST_F(AwwStdCtrls, FocusSelectsTheWholeEdit) {
  auto* edit = add<aws::Edit>(5, 5, 150, 20);
  auto* other = add<aws::Edit>(5, 40, 150, 20);
  edit->settext("abcdef");
  w->show();
  SetFocus(hwndof(other));
  SetFocus(hwndof(edit));
  DWORD s = 0, e = 0;
  SendMessageW(hwndof(edit), EM_GETSEL, WPARAM(&s), LPARAM(&e));
  EXPECT_EQ(s, 0u);
  EXPECT_EQ(e, 6u);
}

// A message box or another window takes the activation; the control that
// had the keys has them again when the window is active again.
TEST_F(AwwStdCtrls, AWindowActiveAgainGivesTheKeysBackToItsControl) {
  add<aws::Edit>(5, 5, 150, 20);
  auto* second = add<aws::Edit>(5, 40, 150, 20);
  w->show();
  SetFocus(hwndof(second));
  aws::Window* other = mabotest::testwindow(&sys, 200, 100);
  other->show();
  SetActiveWindow(peerof(other)->hwnd);
  EXPECT_NE(GetFocus(), hwndof(second));
  SetActiveWindow(peerof(w)->hwnd);
  EXPECT_EQ(GetFocus(), hwndof(second));
}

}  // namespace

namespace {

// Once installstdcreator has run, sys.create makes controls of the matching aws types from the
// names "button", "listbox", "pager" and "trackbar".
TEST(AwwStdCreator, MakesNativeButtonsListsAndPagers) {
  aws::installstdcreator();
  ControlSystem sys;
  auto* w = new aws::Window(&sys, &sys);
  EXPECT_NE(dynamic_cast<aws::Button*>(sys.create("button", w)), nullptr);
  EXPECT_NE(dynamic_cast<aws::ListBox*>(sys.create("listbox", w)), nullptr);
  EXPECT_NE(dynamic_cast<aws::PageControl*>(sys.create("pager", w)), nullptr);
  EXPECT_NE(dynamic_cast<aws::TrackBar*>(sys.create("trackbar", w)), nullptr);
  EXPECT_EQ(sys.errors, "");
}

}  // namespace
