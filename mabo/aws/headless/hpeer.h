// The headless back end's peer: one object that can stand behind any kind of
// control and keeps, in memory, exactly the values a native control would
// show (texts, items, the "0;2;" selection, clamped scroll positions, caret).
#pragma once

#include <functional>

#include "mabo/aws/awsreal.h"
#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"
#include "mabo/com/varlist.h"

namespace awh {

using aws::Point;
using aws::Rect;
using aws::Size;
using mabo::string;

class HSystem;
class HFont;

// Control kinds in the order of the system's capability flags.
enum PeerKind {
  PK_WINDOW = 0,
  PK_EDIT,
  PK_LISTBOX,
  PK_PACKEDLIST,
  PK_BUTTON,
  PK_PLACE,
  PK_PAGECONTROL,
  PK_PAGESHEET,
  PK_LABEL,
  PK_CHECKBOX,
  PK_RADIOGROUP,
  PK_GROUPBOX,
  PK_SCROLLBOX,
  PK_MEMO,
  PK_WRAPLABEL,
  PK_PAINTCONTROL,
  PK_SCROLLEDPAINTER,
  PK_TRACKBAR,
  PK_COUNT
};

// Text of a kind, as in "Window" or "TrackBar".
const char* kindname(int kind);

class Peer : public aws::RealComplex {
 public:
  // owner: the control the factory made the peer for (identity only here).
  Peer(HSystem* sys, int kind, const void* owner);
  ~Peer() override;
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  // The interface part the factory hands out for this peer's kind.
  aws::RealControl* part();

  // ---- every control ----
  void removecomponent(aws::Component* component) override;
  void show() override;
  void hide() override;
  bool isshown() override { return shown; }
  void setbounds(Point p, Size s) override;
  Point getpos() override { return pos; }
  Point getscreenpos() override;
  Size getsize() override { return size; }
  void setparent(aws::ParentControl* p) override;
  aws::ParentControl* getparent() override { return parentcontrol; }
  aws::Font* getfont() override;
  void setfont(aws::Font* f) override;
  void lockupdate() override { ++locks; }
  bool canupdate() override { return locks == 0; }
  void unlockupdate() override;
  Rect getclientrect() override;
  void getmargins(Rect& m) override { m = margins; }
  Size getprefsize() override;
  string gethint() override { return hint; }
  void sethint(string text) override { hint = text; }
  int getcursor() override { return cursor; }
  void setcursor(int code) override { cursor = code; }
  void setprop(string name, string value) override { props.set(name, value); }
  string getprop(string name) override { return props.get(name); }
  bool hasprop(string name) override { return props.find(name) != nullptr; }
  void setfocus() override;
  bool getvisible() override { return shown; }
  void setvisible(bool on) override { on ? show() : hide(); }
  bool getenabled() override { return enabled; }
  void setenabled(bool on) override { enabled = on; }

  // ---- parents ----
  void getchilds(mabo::TCntVec<aws::Control*>& out) override;

  // ---- texts, shared by every text-bearing kind ----
  string gettext() override { return text; }
  void settext(string t) override;
  bool getmodified() override { return modified; }
  void setmodified(bool on) override { modified = on; }
  void selectall() override;

  // ---- lists and radio groups ----
  string getitems() override;
  void setitems(string text) override;
  int getcur() override;
  void setcur(int index) override;
  bool getmultiselect() override { return multiselect; }
  void setmultiselect(bool on) override;
  string getselected() override;
  void setselected(string selected) override;
  int getdropdowncount() override { return dropdowncount; }
  void setdropdowncount(int count) override { dropdowncount = count; }

  // ---- check box ----
  bool getchecked() override { return checked; }
  void setchecked(bool on) override { checked = on; }

  // ---- page control ----
  void getpages(mabo::TCntVec<aws::PageSheet*>& out) override;

  // ---- scrolling, painting ----
  Point getscrollpos() override { return scrollpos; }
  void setscrollpos(Point p) override;
  bool scrollinview(const Rect& r) override;
  void repaint(const Rect& r) override;
  void repaint() override;
  int getdoublebuffer() override { return doublebuffer; }
  void setdoublebuffer(int mode) override;
  bool geterasebkgnd() override { return erasebkgnd; }
  void seterasebkgnd(bool on) override { erasebkgnd = on; }
  Size getinsize() override { return insize; }
  void setinsize(Size s) override;
  Point getcaretpos() override { return caretpos; }
  void setcaretpos(Point p) override { caretpos = p; }
  int getcaretsize() override { return caretsize; }
  void setcaretsize(int h) override { caretsize = h; }

  // ---- track bar ----
  int getmin() override { return minimum; }
  void setmin(int v) override;
  int getmax() override { return maximum; }
  void setmax(int v) override;
  int getfrequency() override { return frequency; }
  void setfrequency(int v) override { frequency = v; }
  bool getvertical() override { return vertical; }
  void setvertical(bool on) override { vertical = on; }

  // ---- window ----
  int getstate() override { return state; }
  void setstate(int code) override { state = code; }
  int getposition() override { return position; }
  void setposition(int code) override { position = code; }
  Size getclientsize() override { return size; }
  void setclientsize(Size s) override { size = s; }
  string getstyle() override { return style; }
  void setstyle(string s) override;
  void showmodal() override;
  void close() override;
  void denyclose() override { closedenied = true; }
  void setmenu(aws::MenuItem* m) override { menu = m; }

  // ---- inspection by tests and by the headless system ----
  bool iswindow() const { return kind == PK_WINDOW; }
  // The native window exists: shown once and not closed since.
  bool exists() const { return created; }
  // The window this peer sits in (itself for a window), or null.
  Peer* toplevel();
  // The control of the peer; controls derive from Control along one
  // non-virtual chain, so the address given to the factory is that part's.
  aws::Control* control() const;
  int itemcount() const { return items.count(); }
  string item(int i) const { return items[i]; }
  bool isselected(int i) const;
  // Scrollable range: content extent less the visible extent, never negative.
  Size scrollrange();
  bool caretvisible() const { return caretsize >= 0; }
  // Carries out a close asked for by close(): the window's close handling
  // runs and, unless it denied the close, the native window goes away.
  void performclose();

  HSystem* sys;
  const int kind;
  const void* owner;
  Peer* parent = nullptr;
  aws::ParentControl* parentcontrol = nullptr;
  mabo::TCntVec<Peer*> childs;

  bool shown = false;
  bool created = false;
  bool enabled = true;
  Point pos;
  Size size;
  Size prefsize;  // answered by getprefsize when set (not 0 x 0)
  Rect margins;
  int locks = 0;
  int rebuilds = 0;  // times the native control was rebuilt
  string hint;
  int cursor = 0;
  mabo::VarList props;
  HFont* font = nullptr;

  string text;
  bool modified = false;
  int selstart = 0;  // memo and edit selection, character offsets
  int selend = 0;
  mabo::Strings items;
  int cur = -1;
  bool multiselect = false;
  mabo::TCntVec<int> selected;
  int dropdowncount = 8;
  bool checked = false;

  aws::PageSheet* sheet = nullptr;  // a page sheet's toolkit object
  mabo::TCntVec<Peer*> pages;       // a page control's sheets, in tab order
  Peer* pagecontrol = nullptr;      // a sheet's page control

  Point scrollpos;
  Size insize;
  int doublebuffer = 0;
  bool erasebkgnd = false;
  Point caretpos;
  int caretsize = -1;
  int repaints = 0;
  Rect lastrepaint;
  // What the repaints since the last takeinvalid cover, in window pixels
  // and held to the client area: a scrolled painter's rectangles come in
  // the virtual area's coordinates and are moved by the scroll position, as
  // a platform moves them. False when nothing is invalid.
  bool takeinvalid(Rect& r);
  Rect invalid;
  bool invalidpending = false;

  int minimum = 0;
  int maximum = 100;
  int frequency = 1;
  bool vertical = false;

  int state = 2;
  int position = 0;
  string style;
  aws::MenuItem* menu = nullptr;
  bool closedenied = false;
  bool closepending = false;
  int modalruns = 0;
  // Runs when a close is carried out, before the window goes; it may call
  // denyclose. The toolkit window's close notification is reached this way.
  std::function<void(Peer&)> onclose;

 private:
  void clampscroll();
  void detachfromparent();
};

}  // namespace awh
