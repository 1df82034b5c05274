// Peer interfaces: what a platform back end does for each toolkit control.
// The toolkit model reaches native controls only through these interfaces.
// Every operation has a body, so a back end overrides only what it supports:
// neutral defaults answer an empty value, abstract ones raise
// XCallingOfAbstractMethod naming the declaring interface and operation, the
// run-time class of the peer and the line of the declaration below.
#pragma once

#include "mabo/aws/awsdefs.h"
#include "mabo/com/mstring.h"
#include "mabo/com/xerror.h"

namespace mabo {
template <class T>
class TCntVec;
}

namespace aws {

class Component;
class Control;
class ParentControl;
class PageSheet;
class Font;
class MenuItem;

// Kept on the declaration's line: the raised text carries that line.
#define AWS_REAL_ABSTRACT(FUNC) ::mabo::raiseabstract("aws/awsreal", FUNC, __LINE__, this)

// Cursor codes (getcursor/setcursor): 0 and 2 arrow, 1 none, 3 cross,
// 4 I-beam, 5 wait, 6 west-east, 7 north-south, 8 grabbing hand; others none.
// Window state codes: 0 minimized, 1 maximized, 2 normal. Window position
// codes: 0 platform's choice, 1 where setbounds put it, 2 screen centre.
class RealControl {
 public:
  virtual ~RealControl() {}
  virtual void removecomponent(Component* component) {}
  virtual void show() {}
  virtual void hide() {}
  virtual bool isshown() { return false; }
  virtual void setbounds(Point pos, Size size) {}
  virtual Point getpos() { return Point(); }
  virtual Point getscreenpos() { return Point(); }
  virtual Size getsize() { return Size(); }
  virtual void setparent(ParentControl* parent) {}
  virtual ParentControl* getparent() { return nullptr; }
  virtual Font* getfont() { return nullptr; }
  virtual void setfont(Font* font) {}
  virtual void lockupdate() {}
  virtual bool canupdate() { return true; }
  virtual void unlockupdate() {}
  virtual Rect getclientrect() { return Rect(); }
  virtual void getmargins(Rect& margins) { margins = Rect(); }
  virtual Size getprefsize() { return getsize(); }
  virtual mabo::string gethint() { AWS_REAL_ABSTRACT("RealControl::gethint"); }
  virtual void sethint(mabo::string text) { AWS_REAL_ABSTRACT("RealControl::sethint"); }
  virtual int getcursor() { AWS_REAL_ABSTRACT("RealControl::getcursor"); }
  virtual void setcursor(int code) { AWS_REAL_ABSTRACT("RealControl::setcursor"); }
  virtual void setprop(mabo::string name, mabo::string value) {}
  virtual mabo::string getprop(mabo::string name) { return mabo::string(); }
  virtual bool hasprop(mabo::string name) { return false; }
  virtual void setfocus() {}
  virtual bool getvisible() { AWS_REAL_ABSTRACT("RealControl::getvisible"); }
  virtual void setvisible(bool on) { AWS_REAL_ABSTRACT("RealControl::setvisible"); }
  virtual bool getenabled() { AWS_REAL_ABSTRACT("RealControl::getenabled"); }
  virtual void setenabled(bool on) { AWS_REAL_ABSTRACT("RealControl::setenabled"); }
};

class RealChildControl : public RealControl {};

class RealParentControl : public RealControl {
 public:
  // The default leaves childs as it was; a real parent empties it first.
  virtual void getchilds(mabo::TCntVec<Control*>& childs) {}
};

class RealWindow : public RealParentControl {
 public:
  virtual int getstate() { AWS_REAL_ABSTRACT("RealWindow::getstate"); }
  virtual void setstate(int code) { AWS_REAL_ABSTRACT("RealWindow::setstate"); }
  virtual int getposition() { AWS_REAL_ABSTRACT("RealWindow::getposition"); }
  virtual void setposition(int code) { AWS_REAL_ABSTRACT("RealWindow::setposition"); }
  virtual mabo::string gettext() { AWS_REAL_ABSTRACT("RealWindow::gettext"); }
  virtual void settext(mabo::string title) { AWS_REAL_ABSTRACT("RealWindow::settext"); }
  virtual Size getclientsize() { AWS_REAL_ABSTRACT("RealWindow::getclientsize"); }
  virtual void setclientsize(Size size) { AWS_REAL_ABSTRACT("RealWindow::setclientsize"); }
  virtual mabo::string getstyle() { AWS_REAL_ABSTRACT("RealWindow::getstyle"); }
  virtual void setstyle(mabo::string style) { AWS_REAL_ABSTRACT("RealWindow::setstyle"); }
  virtual void showmodal() { AWS_REAL_ABSTRACT("RealWindow::showmodal"); }
  virtual void close() { AWS_REAL_ABSTRACT("RealWindow::close"); }
  virtual void denyclose() { AWS_REAL_ABSTRACT("RealWindow::denyclose"); }
  virtual void setmenu(MenuItem* menu) { AWS_REAL_ABSTRACT("RealWindow::setmenu"); }
};

// ---- peers of the standard controls ----
// An operation name shared by several interfaces has the same signature in
// all of them, so one override in a RealComplex-based class serves them all.

class RealEdit : public RealChildControl {
 public:
  virtual mabo::string gettext() { AWS_REAL_ABSTRACT("RealEdit::gettext"); }
  virtual void settext(mabo::string text) { AWS_REAL_ABSTRACT("RealEdit::settext"); }
  virtual bool getmodified() { AWS_REAL_ABSTRACT("RealEdit::getmodified"); }
  virtual void setmodified(bool on) { AWS_REAL_ABSTRACT("RealEdit::setmodified"); }
  virtual void selectall() {}
};

// Items text: the entries separated by line feeds. Current index -1: none.
class RealListControl : public RealChildControl {
 public:
  virtual mabo::string getitems() { AWS_REAL_ABSTRACT("RealListControl::getitems"); }
  virtual void setitems(mabo::string items) { AWS_REAL_ABSTRACT("RealListControl::setitems"); }
  virtual int getcur() { AWS_REAL_ABSTRACT("RealListControl::getcur"); }
  virtual void setcur(int index) { AWS_REAL_ABSTRACT("RealListControl::setcur"); }
};

// Selected text: every selected index followed by ";", as in "0;2;".
class RealListBox : public RealListControl {
 public:
  virtual bool getmultiselect() { AWS_REAL_ABSTRACT("RealListBox::getmultiselect"); }
  virtual void setmultiselect(bool on) { AWS_REAL_ABSTRACT("RealListBox::setmultiselect"); }
  virtual mabo::string getselected() { AWS_REAL_ABSTRACT("RealListBox::getselected"); }
  virtual void setselected(mabo::string selected) { AWS_REAL_ABSTRACT("RealListBox::setselected"); }
};

class RealPackedList : public RealListControl {
 public:
  virtual int getdropdowncount() { AWS_REAL_ABSTRACT("RealPackedList::getdropdowncount"); }
  virtual void setdropdowncount(int count) { AWS_REAL_ABSTRACT("RealPackedList::setdropdowncount"); }
};

class RealButton : public RealChildControl {
 public:
  virtual mabo::string gettext() { AWS_REAL_ABSTRACT("RealButton::gettext"); }
  virtual void settext(mabo::string text) { AWS_REAL_ABSTRACT("RealButton::settext"); }
};

class RealPlace : public RealParentControl {};

class RealPageSheet : public RealParentControl {
 public:
  virtual mabo::string gettext() { AWS_REAL_ABSTRACT("RealPageSheet::gettext"); }
  virtual void settext(mabo::string text) { AWS_REAL_ABSTRACT("RealPageSheet::settext"); }
};

class RealPageControl : public RealChildControl {
 public:
  virtual int getcur() { AWS_REAL_ABSTRACT("RealPageControl::getcur"); }
  virtual void setcur(int index) { AWS_REAL_ABSTRACT("RealPageControl::setcur"); }
  virtual void getpages(mabo::TCntVec<PageSheet*>& pages) { AWS_REAL_ABSTRACT("RealPageControl::getpages"); }
};

class RealRadioGroup : public RealChildControl {
 public:
  virtual mabo::string getitems() { AWS_REAL_ABSTRACT("RealRadioGroup::getitems"); }
  virtual void setitems(mabo::string items) { AWS_REAL_ABSTRACT("RealRadioGroup::setitems"); }
  virtual mabo::string gettext() { AWS_REAL_ABSTRACT("RealRadioGroup::gettext"); }
  virtual void settext(mabo::string text) { AWS_REAL_ABSTRACT("RealRadioGroup::settext"); }
  virtual int getcur() { AWS_REAL_ABSTRACT("RealRadioGroup::getcur"); }
  virtual void setcur(int index) { AWS_REAL_ABSTRACT("RealRadioGroup::setcur"); }
};

class RealLabel : public RealChildControl {
 public:
  virtual mabo::string gettext() { AWS_REAL_ABSTRACT("RealLabel::gettext"); }
  virtual void settext(mabo::string text) { AWS_REAL_ABSTRACT("RealLabel::settext"); }
};

class RealWrapLabel : public RealChildControl {
 public:
  virtual mabo::string gettext() { AWS_REAL_ABSTRACT("RealWrapLabel::gettext"); }
  virtual void settext(mabo::string text) { AWS_REAL_ABSTRACT("RealWrapLabel::settext"); }
};

// Memo position: a character offset; getcur is the selection's start.
class RealMemo : public RealChildControl {
 public:
  virtual mabo::string gettext() { AWS_REAL_ABSTRACT("RealMemo::gettext"); }
  virtual void settext(mabo::string text) { AWS_REAL_ABSTRACT("RealMemo::settext"); }
  virtual int getcur() { AWS_REAL_ABSTRACT("RealMemo::getcur"); }
  virtual void setcur(int pos) { AWS_REAL_ABSTRACT("RealMemo::setcur"); }
  virtual bool getmodified() { AWS_REAL_ABSTRACT("RealMemo::getmodified"); }
  virtual void setmodified(bool on) { AWS_REAL_ABSTRACT("RealMemo::setmodified"); }
};

class RealCheckBox : public RealChildControl {
 public:
  virtual mabo::string gettext() { AWS_REAL_ABSTRACT("RealCheckBox::gettext"); }
  virtual void settext(mabo::string text) { AWS_REAL_ABSTRACT("RealCheckBox::settext"); }
  virtual bool getchecked() { AWS_REAL_ABSTRACT("RealCheckBox::getchecked"); }
  virtual void setchecked(bool on) { AWS_REAL_ABSTRACT("RealCheckBox::setchecked"); }
};

class RealGroupBox : public RealParentControl {
 public:
  virtual mabo::string gettext() { AWS_REAL_ABSTRACT("RealGroupBox::gettext"); }
  virtual void settext(mabo::string text) { AWS_REAL_ABSTRACT("RealGroupBox::settext"); }
};

// Scroll positions stay between 0 and the content extent less the visible one.
class RealScrollBox : public RealParentControl {
 public:
  virtual Point getscrollpos() { AWS_REAL_ABSTRACT("RealScrollBox::getscrollpos"); }
  virtual void setscrollpos(Point pos) { AWS_REAL_ABSTRACT("RealScrollBox::setscrollpos"); }
  virtual bool scrollinview(const Rect& r) { AWS_REAL_ABSTRACT("RealScrollBox::scrollinview"); }
};

// Buffering modes: 0 direct, 1 off-screen per paint, 2 whole-control image.
class RealPaintControl : public RealParentControl {
 public:
  virtual void repaint(const Rect& r) {}
  virtual void repaint() {}
  virtual int getdoublebuffer() { AWS_REAL_ABSTRACT("RealPaintControl::getdoublebuffer"); }
  virtual void setdoublebuffer(int mode) { AWS_REAL_ABSTRACT("RealPaintControl::setdoublebuffer"); }
  virtual bool geterasebkgnd() { AWS_REAL_ABSTRACT("RealPaintControl::geterasebkgnd"); }
  virtual void seterasebkgnd(bool on) { AWS_REAL_ABSTRACT("RealPaintControl::seterasebkgnd"); }
};

class RealTrackBar : public RealChildControl {
 public:
  virtual int getmin() { AWS_REAL_ABSTRACT("RealTrackBar::getmin"); }
  virtual void setmin(int v) { AWS_REAL_ABSTRACT("RealTrackBar::setmin"); }
  virtual int getmax() { AWS_REAL_ABSTRACT("RealTrackBar::getmax"); }
  virtual void setmax(int v) { AWS_REAL_ABSTRACT("RealTrackBar::setmax"); }
  virtual int getcur() { AWS_REAL_ABSTRACT("RealTrackBar::getcur"); }
  virtual void setcur(int v) { AWS_REAL_ABSTRACT("RealTrackBar::setcur"); }
  virtual int getfrequency() { AWS_REAL_ABSTRACT("RealTrackBar::getfrequency"); }
  virtual void setfrequency(int v) { AWS_REAL_ABSTRACT("RealTrackBar::setfrequency"); }
  virtual bool getvertical() { AWS_REAL_ABSTRACT("RealTrackBar::getvertical"); }
  virtual void setvertical(bool on) { AWS_REAL_ABSTRACT("RealTrackBar::setvertical"); }
};

// Caret: a position in the virtual area and a height; negative means none.
class RealScrolledPainter : public RealChildControl {
 public:
  virtual void repaint(const Rect& r) {}
  virtual void repaint() {}
  virtual bool scrollinview(const Rect& r) { AWS_REAL_ABSTRACT("RealScrolledPainter::scrollinview"); }
  virtual Point getscrollpos() { AWS_REAL_ABSTRACT("RealScrolledPainter::getscrollpos"); }
  virtual void setscrollpos(Point pos) { AWS_REAL_ABSTRACT("RealScrolledPainter::setscrollpos"); }
  virtual Size getinsize() { AWS_REAL_ABSTRACT("RealScrolledPainter::getinsize"); }
  virtual void setinsize(Size size) { AWS_REAL_ABSTRACT("RealScrolledPainter::setinsize"); }
  virtual int getdoublebuffer() { AWS_REAL_ABSTRACT("RealScrolledPainter::getdoublebuffer"); }
  virtual void setdoublebuffer(int mode) { AWS_REAL_ABSTRACT("RealScrolledPainter::setdoublebuffer"); }
  virtual Point getcaretpos() { AWS_REAL_ABSTRACT("RealScrolledPainter::getcaretpos"); }
  virtual void setcaretpos(Point pos) { AWS_REAL_ABSTRACT("RealScrolledPainter::setcaretpos"); }
  virtual int getcaretsize() { AWS_REAL_ABSTRACT("RealScrolledPainter::getcaretsize"); }
  virtual void setcaretsize(int height) { AWS_REAL_ABSTRACT("RealScrolledPainter::setcaretsize"); }
};

#undef AWS_REAL_ABSTRACT

// One back-end class that can be the peer of any kind of control. The bases
// are non-virtual: each holds its own RealControl part, and the factory hands
// out the part of the interface asked for (static_cast to that interface).
class RealComplex : public RealListBox,
                    public RealPackedList,
                    public RealEdit,
                    public RealLabel,
                    public RealGroupBox,
                    public RealRadioGroup,
                    public RealCheckBox,
                    public RealPageSheet,
                    public RealPageControl,
                    public RealPlace,
                    public RealButton,
                    public RealWindow,
                    public RealScrollBox,
                    public RealPaintControl,
                    public RealMemo,
                    public RealWrapLabel,
                    public RealScrolledPainter,
                    public RealTrackBar {};

}  // namespace aws
