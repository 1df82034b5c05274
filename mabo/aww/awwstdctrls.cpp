/*
 * Win32 peers of the toolkit's standard controls, together with the awwSystem factories that
 * create them. Each peer keeps its text, check state, items, current index and selection in fields
 * while no window exists. It pushes them into the window on create and reads them back on destroy,
 * so the toolkit can get and set them at any time. Window notifications such as EN_CHANGE,
 * BN_CLICKED and selection changes become the owner's events. The ownchange flag masks the text
 * changes a peer makes itself, so they raise no onchange. A radio group builds its own button
 * children from the lines of its items.
 */
#include "mabo/aww/awwstdctrls.h"

#include <cstdlib>
#include <vector>

#include "mabo/aws/awslist.h"
#include "mabo/aws/awsstdctrls.h"
#include "mabo/aww/awwsystem.h"
#include "mabo/aww/w32dci.h"
#include "mabo/com/cp1250.h"
#include "mabo/com/langman.h"
#include "mabo/com/strlist.h"
#include "mabo/com/utils.h"

namespace aww {

namespace {

// Raises "onchange" of an edit or memo owner.
template <class T>
void firechange(aws::Control* owner) {
  // An owner of any other type fires nothing.
  if (T* c = dynamic_cast<T*>(owner)) c->fire("onchange", c->onchange.ifset());
}

// The text with a '\r' before every '\n' and no other '\r'.
string withcrlf(const string& t) {
  // Any existing '\r' is stripped first, so "a\r\nb" becomes "a\nb" and then "a\r\nb" again, never
  // "a\r\r\nb".
  string plain = mabo::stripcr(t.cstr());
  string r;
  for (const char* s = plain.cstr(); *s; ++s) {
    if (*s == '\n') r << "\r";
    r << string(s, 1);
  }
  return r;
}

}  // namespace

// ---- awwTextControl ----

void awwTextControl::puttext() {
  // Setting the text makes the edit send EN_CHANGE. The flag lets oncommand tell that notification
  // apart from typing.
  ownchange = true;
  wlib::w32settext(hwnd, text.cstr());
  ownchange = false;
}

void awwTextControl::create() {
  // Measures before the window exists, so the window is created at the text's size. The stored
  // text and check state are then restored into it.
  measure();
  awwControl::create();
  puttext();
  setchecked(checked);
}

void awwTextControl::ondestroy(awwMessage& m) {
  // Reads the check state and text back while the window still answers, so they survive until the
  // next create.
  getchecked();
  gettext();
  awwControl::ondestroy(m);
}

void awwTextControl::setfont(aws::Font* f) {
  awwControl::setfont(f);
  measure();
  applygeometry();
}

void awwTextControl::setbounds(Point pos, Size size) {
  awwControl::setbounds(pos, size);
  // measure runs after the base and resets the sizes the peer governs: a label takes its whole
  // size from the text, while an edit keeps the given width and takes the font's height.
  measure();
  applygeometry();
}

void awwTextControl::readgeometry() {
  if (hwnd)
    awwControl::readgeometry();
  else
    measure();
}

string awwTextControl::gettext() {
  if (hwnd) text = wlib::w32gettext(hwnd);
  return mabo::stripcr(text.cstr());
}

void awwTextControl::settext(string t) {
  text = t;
  // Without a window the text is only stored; create measures it and puts it in.
  if (!hwnd) return;
  measure();
  puttext();
  applygeometry();
}

bool awwTextControl::getchecked() {
  // Only BST_CHECKED counts as checked, so the indeterminate state reads as false.
  if (hwnd) checked = SendMessageW(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
  return checked;
}

void awwTextControl::setchecked(bool on) {
  checked = on;
  if (hwnd) SendMessageW(hwnd, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

void awwTextControl::measure() {
  HDC dc = GetDC(nullptr);
  // Measured on the screen's DC with this control's font, and the old object is selected back
  // before the DC is released.
  HGDIOBJ old = SelectObject(dc, font->handle());
  TEXTMETRICW tm = {};
  GetTextMetricsW(dc, &tm);
  std::wstring wide = mabo::cp1250towide(text.cstr());
  SIZE extent = {0, 0};
  GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // The subclass decides which of the text's width and height become its size.
  takesize(extent.cx, tm.tmHeight);
}

// ---- labels, edits, check boxes, group boxes ----

void awwLabel::getcreateparams(CreateParams& p) {
  awwControl::getcreateparams(p);
  p.classname = "STATIC";
}

void awwLabel::takesize(int textw, int texth) {
  w = textw;
  h = texth;
}

void awwEdit::getcreateparams(CreateParams& p) {
  awwControl::getcreateparams(p);
  p.classname = "EDIT";
  // Lets the text scroll past the box's width instead of stopping at it.
  p.style |= ES_AUTOHSCROLL;
  p.exstyle |= WS_EX_CLIENTEDGE;
}

void awwEdit::measure() { h = wlib::w32textheight(font->handle()); }

void awwEdit::oncommand(awwMessage& m, int id, int code) {
  if (code == EN_CHANGE && !ownchange) firechange<aws::Edit>(owner);
}

void awwEdit::onsetfocus(awwMessage& m) {
  awwControl::onsetfocus(m);
  // Focusing the edit selects all of its text.
  if (hwnd) SendMessageW(hwnd, EM_SETSEL, 0, -1);
}

void awwCheckBox::getcreateparams(CreateParams& p) {
  awwControl::getcreateparams(p);
  p.classname = "BUTTON";
  // A plain BS_CHECKBOX does not toggle itself, which is why oncommand flips the state.
  p.style |= BS_CHECKBOX;
}

void awwCheckBox::takesize(int textw, int texth) {
  // Room for the box in front of the text.
  w = textw + 20;
  h = texth;
}

void awwCheckBox::oncommand(awwMessage& m, int id, int code) {
  if (code != BN_CLICKED) return;
  // The state is flipped before onclick fires, so the handler sees the new value.
  setchecked(!getchecked());
  if (auto* c = dynamic_cast<aws::CheckBox*>(owner)) c->fire("onclick", c->onclick.ifset());
}

void awwGroupBox::getcreateparams(CreateParams& p) {
  awwControl::getcreateparams(p);
  p.classname = "BUTTON";
  p.style |= BS_GROUPBOX;
}

Rect awwGroupBox::getclientrect() {
  // Below the caption, inside the frame.
  Rect r = awwControl::getclientrect();
  // With a font 16 pixels high, the top moves down 16 pixels, and then every side moves in by 2.
  r.top += font->gethi();
  r.inflate(-2, -2);
  return r;
}

void awwGroupBox::getmargins(Rect& margins) { margins = Rect::corners(5, font->gethi() + 2, 5, 5); }

// ---- radio groups ----

awwRadioGroup::~awwRadioGroup() { deletebuttons(); }

void awwRadioGroup::create() {
  awwTextControl::create();
  // The buttons are child windows and need this window, so they are built after it exists. The
  // stored index is then applied to them.
  buildbuttons();
  setcur(cur);
}

void awwRadioGroup::ondestroy(awwMessage& m) {
  awwTextControl::ondestroy(m);
  // The buttons go after the base has read the text back. cur keeps the last selection for the
  // next create.
  deletebuttons();
}

void awwRadioGroup::onsize(awwMessage& m, int width, int height) {
  awwControl::onsize(m, width, height);
  layout();
}

Size awwRadioGroup::getprefsize() {
  int widest = 0;
  int n = 0;
  for (mabo::lineiter it(items, '\n'); it.valid; it.next(), ++n) {
    int wi = font->getwi(mabo::LanguageManager::translate(string(it.get()), '$'));
    if (wi > widest) widest = wi;
  }
  // The width is the widest translated line plus 40. The height is one row per line plus one more,
  // plus 10: three items in a 16-pixel font give 16 * 4 + 10 = 74.
  return Size(widest + 40, font->gethi() * (n + 1) + 10);
}

void awwRadioGroup::setitems(string t) {
  items = t;
  // Without a window only the text is stored, and create builds the buttons. cur is kept as it
  // was.
  buildbuttons();
}

void awwRadioGroup::setcur(int index) {
  if (!hwnd) {
    cur = index;
    return;
  }
  // An index out of range leaves every button unchecked and cur at -1.
  select(index >= 0 && index < buttons.count() ? buttons[index] : nullptr);
}

void awwRadioGroup::select(awwRadioButton* chosen) {
  cur = -1;
  for (int i = 0; i < buttons.count(); ++i) {
    buttons[i]->setchecked(buttons[i] == chosen);
    if (buttons[i] == chosen) cur = i;
  }
}

void awwRadioGroup::choose(awwRadioButton* chosen) {
  int before = cur;
  select(chosen);
  // Selecting the button that is already checked fires nothing.
  if (cur == before) return;
  if (auto* g = dynamic_cast<aws::RadioGroup*>(owner)) g->fire("onchange", g->onchange.ifset());
}

void awwRadioGroup::step(awwRadioButton* from, int delta) {
  int n = buttons.count();
  int i = buttons.find(from);
  // When the button is not found, which includes a group with no buttons, nothing happens. The
  // modulo below therefore never divides by zero.
  if (i < 0) return;
  // Wraps around both ends: with 3 buttons, stepping back from 0 gives ((0 - 1) % 3 + 3) % 3 = 2.
  awwRadioButton* next = buttons[((i + delta) % n + n) % n];
  // The focus events may rebuild or delete the buttons.
  std::weak_ptr<int> alive = next->life;
  next->setfocus();
  // A button deleted during the focus change is not chosen.
  if (!alive.expired()) choose(next);
}

void awwRadioGroup::deletebuttons() {
  // Each button takes itself out of the children as it goes.
  while (buttons.count() > 0) {
    awwRadioButton* b = buttons[buttons.count() - 1];
    // Removed from the list before it is deleted, so the list never holds a dead pointer while the
    // button destroys itself.
    buttons.erase(buttons.count() - 1);
    delete b;
  }
}

void awwRadioGroup::buildbuttons() {
  if (!hwnd) return;
  deletebuttons();
  for (mabo::lineiter it(items, '\n'); it.valid; it.next()) {
    auto* b = new awwRadioButton(this, owner);
    buttons.add(b);
    addchild(b);
    // The child is added before its text is set, so the text goes into a button that is already in
    // the group.
    b->settext(mabo::LanguageManager::translate(string(it.get()), '$'));
  }
  layout();
}

void awwRadioGroup::layout() {
  if (buttons.count() == 0) return;
  Rect r = getclientrect();
  // Equal heights: a client area from row 20 to row 99 with 4 buttons gives 80 / 4 = 20 each. Rows
  // left over by the division stay empty at the bottom.
  int bh = (r.bottom - r.top + 1) / buttons.count();
  for (int i = 0; i < buttons.count(); ++i) {
    awwRadioButton* b = buttons[i];
    b->x = r.left;
    b->y = r.top + i * bh;
    b->w = r.right - r.left + 1;
    b->h = bh;
    b->applygeometry();
  }
}

awwRadioButton::awwRadioButton(awwRadioGroup* group, aws::Control* owner)
    : awwTextControl(group->system, owner), group(group) {
  parent = group;
  // Each button takes the group's font and sits inside the group.
  font->assign(group->font.get());
}

void awwRadioButton::getcreateparams(CreateParams& p) {
  awwControl::getcreateparams(p);
  p.classname = "BUTTON";
  // Not an automatic radio button, so only the group's select changes the checks.
  p.style |= BS_RADIOBUTTON | BS_VCENTER;
}

void awwRadioButton::onbuttondown(awwMessage& m, int x, int y, aws::MouseButton button, aws::ShiftState shift) {
  awwControl::onbuttondown(m, x, y, button, shift);
  pressed = true;
}

void awwRadioButton::onbuttonup(awwMessage& m, int mx, int my, aws::MouseButton button, aws::ShiftState shift) {
  awwControl::onbuttonup(m, mx, my, button, shift);
  bool inside = mx >= 0 && mx < w && my >= 0 && my < h;
  bool was = pressed;
  pressed = false;
  // Chooses only when the press started on this button and the release lands inside it, from 0 to
  // w - 1 and from 0 to h - 1.
  if (was && inside) group->choose(this);
}

void awwRadioButton::onkeydown(awwMessage& m, aws::awsKey key) {
  std::weak_ptr<int> alive = life;
  awwTextControl::onkeydown(m, key);
  // The base key handling may delete this button, so nothing more touches it after that.
  if (alive.expired()) return;
  if (key.isplain(aws::KC_UP) || key.isplain(aws::KC_LEFT))
    group->step(this, -1);
  else if (key.isplain(aws::KC_DOWN) || key.isplain(aws::KC_RIGHT))
    group->step(this, 1);
}

// ---- push buttons, wrapping labels, memos, places ----

void awwButton::getcreateparams(CreateParams& p) {
  awwControl::getcreateparams(p);
  p.classname = "BUTTON";
}

void awwButton::create() {
  awwControl::create();
  wlib::w32settext(hwnd, text.cstr());
}

void awwButton::oncommand(awwMessage& m, int id, int code) {
  if (code != BN_CLICKED) return;
  if (auto* b = dynamic_cast<aws::Button*>(owner)) b->onclick();
}

void awwButton::onkeydown(awwMessage& m, aws::awsKey key) {
  awwControl::onkeydown(m, key);
  // BM_CLICK makes the button send BN_CLICKED, so Enter reaches onclick through oncommand.
  if (m.msg == WM_KEYDOWN && m.wparam == VK_RETURN && hwnd) SendMessageW(hwnd, BM_CLICK, 0, 0);
}

string awwButton::gettext() {
  if (hwnd) text = wlib::w32gettext(hwnd);
  return mabo::stripcr(text.cstr());
}

void awwButton::settext(string t) {
  text = t;
  if (hwnd) wlib::w32settext(hwnd, text.cstr());
}

void awwWrapLabel::getcreateparams(CreateParams& p) {
  awwControl::getcreateparams(p);
  p.classname = "STATIC";
}

void awwWrapLabel::create() {
  awwControl::create();
  wlib::w32settext(hwnd, text.cstr());
}

// The window's text changes only through settext, so the stored copy is already current.
string awwWrapLabel::gettext() { return mabo::stripcr(text.cstr()); }

void awwWrapLabel::settext(string t) {
  text = t;
  if (hwnd) wlib::w32settext(hwnd, text.cstr());
}

void awwMemo::getcreateparams(CreateParams& p) {
  awwControl::getcreateparams(p);
  p.classname = "EDIT";
  p.style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL;
  p.exstyle |= WS_EX_CLIENTEDGE;
}

void awwMemo::puttext() {
  ownchange = true;
  wlib::w32settext(hwnd, text.cstr());
  ownchange = false;
}

void awwMemo::create() {
  awwControl::create();
  puttext();
}

void awwMemo::ondestroy(awwMessage& m) {
  // Keeps what the user typed for the next create.
  if (hwnd) text = wlib::w32gettext(hwnd);
  awwControl::ondestroy(m);
}

void awwMemo::oncommand(awwMessage& m, int id, int code) {
  if (code == EN_CHANGE && !ownchange) firechange<aws::Memo>(owner);
}

string awwMemo::gettext() {
  if (hwnd) text = wlib::w32gettext(hwnd);
  // The toolkit sees line breaks as '\n' alone, while the window holds them as "\r\n".
  return mabo::stripcr(text.cstr());
}

void awwMemo::settext(string t) {
  // A multiline edit needs "\r\n" line breaks.
  text = withcrlf(t);
  if (hwnd) puttext();
}

int awwMemo::getcur() {
  if (!hwnd) return 0;
  DWORD start = 0;
  SendMessageW(hwnd, EM_GETSEL, WPARAM(&start), 0);
  // Returns the start of the selection, which is also the caret position when nothing is selected.
  // Without a window it returns 0.
  return int(start);
}

void awwMemo::setcur(int pos) {
  // Sets an empty selection, which puts the caret at pos.
  if (hwnd) SendMessageW(hwnd, EM_SETSEL, pos, pos);
}

void awwPlace::getcreateparams(CreateParams& p) {
  awwControl::getcreateparams(p);
  p.classname = "awwWindow";
}

// ---- lists ----

void awwListControl::create() {
  awwControl::create();
  // Items go in before the current index, because an index means nothing in an empty list.
  refill();
  applycur();
}

void awwListControl::ondestroy(awwMessage& m) {
  // Keeps the index for the next create.
  cur = readcur();
  awwControl::ondestroy(m);
}

void awwListControl::oncommand(awwMessage& m, int id, int code) {
  if (code != selchange) return;
  // Updates cur before onchange, so the owner reads the new index.
  getcur();
  if (auto* l = dynamic_cast<aws::ListControl*>(owner)) l->onchange();
}

void awwListControl::refill() {
  // The message numbers come from the subclass; the packed list sets the combo box ones.
  SendMessageW(hwnd, resetmsg, 0, 0);
  for (mabo::lineiter it(items, '\n'); it.valid; it.next()) {
    std::wstring w = mabo::cp1250towide(it.get());
    SendMessageW(hwnd, addmsg, 0, LPARAM(w.c_str()));
  }
}

int awwListControl::readcur() { return int(SendMessageW(hwnd, getcurmsg, 0, 0)); }

void awwListControl::applycur() { SendMessageW(hwnd, setcurmsg, cur, 0); }

void awwListControl::setitems(string t) {
  items = t;
  // New items drop the current index, and without a window they are only stored.
  cur = -1;
  if (hwnd) refill();
}

int awwListControl::getcur() {
  if (hwnd) cur = readcur();
  return cur;
}

void awwListControl::setcur(int index) {
  cur = index;
  if (hwnd) applycur();
}

void awwListBox::getcreateparams(CreateParams& p) {
  awwControl::getcreateparams(p);
  p.classname = "LISTBOX";
  // LBS_NOTIFY makes the list send the selection changes that oncommand handles. A multicolumn
  // list scrolls sideways instead of down.
  p.style |= LBS_NOTIFY | (multicolumn ? LBS_MULTICOLUMN | WS_HSCROLL : WS_VSCROLL);
  if (multiselect) p.style |= LBS_EXTENDEDSEL | LBS_MULTIPLESEL;
  p.exstyle |= WS_EX_CLIENTEDGE;
}

void awwListBox::create() {
  awwListControl::create();
  // Selection and column width are applied after create has filled in the items.
  applyselection();
  if (columnwidth > 0) SendMessageW(hwnd, LB_SETCOLUMNWIDTH, columnwidth, 0);
}

void awwListBox::ondestroy(awwMessage& m) {
  readselection();
  awwListControl::ondestroy(m);
}

void awwListBox::readselection() {
  if (!hwnd) return;
  // A single-selection list answers LB_ERR: the stored list stays.
  int n = int(SendMessageW(hwnd, LB_GETSELCOUNT, 0, 0));
  if (n < 0) return;
  // One extra slot keeps the buffer non-empty when nothing is selected. The result replaces the
  // stored list only after the count succeeded.
  std::vector<int> got(size_t(n) + 1, 0);
  int k = n > 0 ? int(SendMessageW(hwnd, LB_GETSELITEMS, n, LPARAM(got.data()))) : 0;
  selected.clear();
  for (int i = 0; i < k && i < n; ++i) selected.add(got[size_t(i)]);
}

void awwListBox::applyselection() {
  if (!hwnd) return;
  int n = int(SendMessageW(hwnd, LB_GETCOUNT, 0, 0));
  // Selects each item whose index is stored and clears every other one.
  for (int i = 0; i < n; ++i) SendMessageW(hwnd, LB_SETSEL, selected.find(i) >= 0, i);
}

string awwListBox::getselected() {
  readselection();
  string r;
  // Each index is followed by ';', so indices 0 and 3 give "0;3;".
  for (int i : selected) r << mabo::fmtstr("%d;", i);
  return r;
}

void awwListBox::setselected(string s) {
  selected.clear();
  // A part that is not a number reads as 0.
  for (mabo::lineiter it(s, ';'); it.valid; it.next()) selected.add(int(atol(it.get())));
  applyselection();
}

void awwListBox::setprop(string name, string value) {
  if (name == "multicol")
    multicolumn = atol(value.cstr()) != 0;
  else if (name == "colwi")
    columnwidth = int(atol(value.cstr()));
  else
    aws::RealListBox::setprop(name, value);
}

string awwListBox::getprop(string name) {
  if (name == "multicol") return mabo::fmtstr("%d", int(multicolumn));
  if (name == "colwi") return mabo::fmtstr("%d", columnwidth);
  return aws::RealListBox::getprop(name);
}

bool awwListBox::hasprop(string name) {
  return name == "multicol" || name == "colwi" || aws::RealListBox::hasprop(name);
}

awwPackedList::awwPackedList(awwSystem* system, aws::Control* owner) : awwListControl(system, owner) {
  // Makes the shared list code speak the combo box's messages.
  resetmsg = CB_RESETCONTENT;
  addmsg = CB_ADDSTRING;
  getcurmsg = CB_GETCURSEL;
  setcurmsg = CB_SETCURSEL;
}

void awwPackedList::getcreateparams(CreateParams& p) {
  awwControl::getcreateparams(p);
  p.classname = "COMBOBOX";
  p.style |= CBS_DROPDOWNLIST | WS_VSCROLL;
  p.exstyle |= WS_EX_CLIENTEDGE;
  computeheight();
  // The window's height includes the dropped list: with a 16-pixel font, 8 rows and an edit height
  // of 20, it is 16 * 8 + 20 + 2 = 150.
  p.h = windowh;
}

void awwPackedList::create() {
  awwListControl::create();
  // Computed again after create, then applied to the new window.
  computeheight();
  applygeometry();
}

void awwPackedList::applygeometry() {
  // Uses the full height including the list, not h, so the drop-down has room.
  if (hwnd) SetWindowPos(hwnd, nullptr, x, y, w, windowh, SWP_NOZORDER);
}

void awwPackedList::readgeometry() {
  awwControl::readgeometry();
  // The toolkit sees only the height of the closed box.
  h = editheight();
}

void awwPackedList::setdropdowncount(int n) {
  dropcount = n;
  computeheight();
  applygeometry();
}

int awwPackedList::editheight() { return wlib::w32textheight(font->handle()); }

void awwPackedList::computeheight() { windowh = font->gethi() * dropcount + editheight() + 2; }

// ---- the system's factories of these peers ----

template <class Peer, class Real, class Owner>
Real* makepeer(awwSystem* s, Owner* c) {
  // The toolkit gets the peer through its Real interface.
  return static_cast<Real*>(new Peer(s, c));
}

aws::RealEdit* awwSystem::createedit(aws::Edit* c) { return makepeer<awwEdit, aws::RealEdit>(this, c); }
aws::RealListBox* awwSystem::createlistbox(aws::ListBox* c) { return makepeer<awwListBox, aws::RealListBox>(this, c); }
aws::RealPackedList* awwSystem::createpackedlist(aws::PackedList* c) {
  return makepeer<awwPackedList, aws::RealPackedList>(this, c);
}
aws::RealButton* awwSystem::createbutton(aws::Button* c) { return makepeer<awwButton, aws::RealButton>(this, c); }
aws::RealPlace* awwSystem::createplace(aws::Place* c) { return makepeer<awwPlace, aws::RealPlace>(this, c); }
aws::RealLabel* awwSystem::createlabel(aws::Label* c) { return makepeer<awwLabel, aws::RealLabel>(this, c); }
aws::RealCheckBox* awwSystem::createcheckbox(aws::CheckBox* c) {
  return makepeer<awwCheckBox, aws::RealCheckBox>(this, c);
}
aws::RealRadioGroup* awwSystem::createradiogroup(aws::RadioGroup* c) {
  return makepeer<awwRadioGroup, aws::RealRadioGroup>(this, c);
}
aws::RealGroupBox* awwSystem::creategroupbox(aws::GroupBox* c) {
  return makepeer<awwGroupBox, aws::RealGroupBox>(this, c);
}
aws::RealMemo* awwSystem::creatememo(aws::Memo* c) { return makepeer<awwMemo, aws::RealMemo>(this, c); }
aws::RealWrapLabel* awwSystem::createwraplabel(aws::WrapLabel* c) {
  return makepeer<awwWrapLabel, aws::RealWrapLabel>(this, c);
}

}  // namespace aww
