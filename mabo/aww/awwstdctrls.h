// Peers of the standard controls on Windows' own control classes: labels,
// edits, check boxes, push buttons, group boxes and radio groups, wrapping
// labels, memos, list boxes, drop-down lists and plain containers. Each peer
// keeps the control's state (text, check, items, current entry, selection)
// in its fields: a window creation applies it, a window destruction first
// saves what the user may have changed, and every operation works also while
// no window exists.
#pragma once

#include "mabo/aww/awwcontrol.h"

namespace aws {
class Button;
}

namespace aww {

// Text and check state of the "STATIC" and "BUTTON" based peers.
class awwTextControl : public awwControl {
 public:
  using awwControl::awwControl;

  bool isnative() override { return true; }
  void create() override;
  void ondestroy(awwMessage& m) override;
  void setfont(aws::Font* f) override;
  void setbounds(Point pos, Size size) override;
  void readgeometry() override;

  string gettext() override;
  void settext(string t) override;
  bool getchecked() override;
  void setchecked(bool on) override;

  // Measures the stored text in the control font and hands the size to
  // takesize.
  virtual void measure();
  virtual void takesize(int textw, int texth) {}

  string text;
  bool checked = false;
  // Set while the peer itself puts a text into the window: the window's
  // change notification is then none of the user's.
  bool ownchange = false;

 protected:
  // WM_SETTEXT with the stored text, as the peer's own change.
  void puttext();
};

class awwLabel : public awwTextControl {
 public:
  using awwTextControl::awwTextControl;
  void getcreateparams(CreateParams& p) override;
  void takesize(int textw, int texth) override;
};

class awwEdit : public awwTextControl {
 public:
  using awwTextControl::awwTextControl;
  void getcreateparams(CreateParams& p) override;
  void measure() override;
  void oncommand(awwMessage& m, int id, int code) override;
  void onsetfocus(awwMessage& m) override;
};

class awwCheckBox : public awwTextControl {
 public:
  using awwTextControl::awwTextControl;
  void getcreateparams(CreateParams& p) override;
  void takesize(int textw, int texth) override;
  // The box toggles on BN_CLICKED: a left click or Space, never a bare
  // mouse release.
  void oncommand(awwMessage& m, int id, int code) override;
};

class awwGroupBox : public awwTextControl {
 public:
  using awwTextControl::awwTextControl;
  void getcreateparams(CreateParams& p) override;
  Rect getclientrect() override;
  void getmargins(Rect& margins) override;
};

class awwRadioButton;

class awwRadioGroup : public awwGroupBox {
 public:
  using awwGroupBox::awwGroupBox;
  ~awwRadioGroup() override;

  void create() override;
  void ondestroy(awwMessage& m) override;
  void onsize(awwMessage& m, int width, int height) override;
  Size getprefsize() override;

  string getitems() override { return items; }
  void setitems(string t) override;
  int getcur() override { return cur; }
  // Raises no event: only the user's choice does.
  void setcur(int index) override;

  // Checks that button alone; -1 (or a button not in the group) checks
  // none.
  void select(awwRadioButton* chosen);
  // The user chose a button: selects it and fires "onchange" when the
  // current index moved.
  void choose(awwRadioButton* chosen);
  // An arrow key on a button: the focus and the choice go delta buttons on,
  // wrapping at either end as in a dialog's group.
  void step(awwRadioButton* from, int delta);

  string items;
  mabo::TCntVec<awwRadioButton*> buttons;
  int cur = -1;

 private:
  void buildbuttons();
  void deletebuttons();
  void layout();
};

class awwRadioButton : public awwTextControl {
 public:
  awwRadioButton(awwRadioGroup* group, aws::Control* owner);

  void getcreateparams(CreateParams& p) override;
  void onbuttondown(awwMessage& m, int x, int y, aws::MouseButton button, aws::ShiftState shift) override;
  void onbuttonup(awwMessage& m, int x, int y, aws::MouseButton button, aws::ShiftState shift) override;
  // Up and Left go to the previous button, Down and Right to the next.
  void onkeydown(awwMessage& m, aws::awsKey key) override;

  awwRadioGroup* group;
  bool pressed = false;
};

class awwButton : public awwControl {
 public:
  using awwControl::awwControl;
  bool isnative() override { return true; }
  void getcreateparams(CreateParams& p) override;
  void create() override;
  // Pressed by a click, Space, or Enter while it has the focus.
  void oncommand(awwMessage& m, int id, int code) override;
  // Enter: outside a dialog the system's button ignores it.
  void onkeydown(awwMessage& m, aws::awsKey key) override;
  string gettext() override;
  void settext(string t) override;

  string text;
};

// A label whose window is never read back.
class awwWrapLabel : public awwControl {
 public:
  using awwControl::awwControl;
  bool isnative() override { return true; }
  void getcreateparams(CreateParams& p) override;
  void create() override;
  string gettext() override;
  void settext(string t) override;

  string text;
};

class awwMemo : public awwControl {
 public:
  using awwControl::awwControl;
  bool isnative() override { return true; }
  void getcreateparams(CreateParams& p) override;
  void create() override;
  void ondestroy(awwMessage& m) override;
  void oncommand(awwMessage& m, int id, int code) override;
  string gettext() override;
  // Stored with "\r\n" line ends, as the window holds it.
  void settext(string t) override;
  // A position in the window text: a line end counts two.
  int getcur() override;
  void setcur(int pos) override;

  string text;
  bool ownchange = false;

 private:
  void puttext();
};

class awwPlace : public awwControl {
 public:
  using awwControl::awwControl;
  void getcreateparams(CreateParams& p) override;
};

class awwListControl : public awwControl {
 public:
  using awwControl::awwControl;
  bool isnative() override { return true; }
  void create() override;
  void ondestroy(awwMessage& m) override;
  void oncommand(awwMessage& m, int id, int code) override;

  string getitems() override { return items; }
  void setitems(string t) override;
  int getcur() override;
  void setcur(int index) override;

  // Fills the window with the items; reads and applies the current index.
  void refill();
  int readcur();
  void applycur();

  // LBN_SELCHANGE and CBN_SELCHANGE.
  int selchange = 1;
  // The messages of the window class (list box or combo box).
  UINT resetmsg = LB_RESETCONTENT;
  UINT addmsg = LB_ADDSTRING;
  UINT getcurmsg = LB_GETCURSEL;
  UINT setcurmsg = LB_SETCURSEL;
  int cur = -1;
  string items;
};

class awwListBox : public awwListControl {
 public:
  using awwListControl::awwListControl;
  void getcreateparams(CreateParams& p) override;
  void create() override;
  void ondestroy(awwMessage& m) override;

  bool getmultiselect() override { return multiselect; }
  void setmultiselect(bool on) override { multiselect = on; }
  // Every selected index followed by ';'.
  string getselected() override;
  // Items between ';' read with atol: "1;x;" selects 1 and 0.
  void setselected(string s) override;

  // "multicol" and "colwi".
  void setprop(string name, string value) override;
  string getprop(string name) override;
  bool hasprop(string name) override;

  mabo::TCntVec<int> selected;
  bool multiselect = false;
  bool multicolumn = false;
  int columnwidth = 0;

 private:
  void readselection();
  void applyselection();
};

class awwPackedList : public awwListControl {
 public:
  awwPackedList(awwSystem* system, aws::Control* owner);
  void getcreateparams(CreateParams& p) override;
  void create() override;
  void applygeometry() override;
  void readgeometry() override;

  int getdropdowncount() override { return dropcount; }
  void setdropdowncount(int n) override;

  int dropcount = 8;
  // The window's height: room for the edit part and the dropped list.
  int windowh = 0;

 private:
  int editheight();
  void computeheight();
};

}  // namespace aww
