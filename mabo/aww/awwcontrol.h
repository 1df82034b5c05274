// The Win32 peers of the toolkit's controls. Every peer owns at most one
// native window, is found from it through a window property, and turns the
// window's messages into notifications of the toolkit control it serves. A
// peer keeps its state (geometry, visibility, title, style) in its own fields,
// so the native window can be destroyed and made again at any time.
#pragma once

#include <memory>

#include "mabo/aws/awscontrol.h"
#include "mabo/aws/awsreal.h"
#include "mabo/aww/awwfont.h"
#include "mabo/aww/winapi.h"
#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"

namespace aws {
class Window;
}

namespace aww {

using aws::Point;
using aws::Rect;
using aws::Size;
using mabo::string;

class awwSystem;
class awwWindow;

// The property under which every native window of the toolkit carries its
// object: a global atom named after the process, made once at start.
void initobjectatom();
void freeobjectatom();
ATOM objectatom();

// The procedure of every toolkit window class and of subclassed native
// controls. Messages that come before the window has its object (those of
// its creation) get the default processing.
LRESULT CALLBACK awwwndproc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam);

// One message in flight, made on the stack by the dispatch.
class awwMessage : public aws::awsEvent {
 public:
  awwMessage(UINT msg, WPARAM wparam, LPARAM lparam, HWND wnd) : msg(msg), wparam(wparam), lparam(lparam), wnd(wnd) {}
  // A receiver that handled the message keeps the default processing away.
  void sethandled() override { done = true; }

  UINT msg;
  WPARAM wparam;
  LPARAM lparam;
  HWND wnd;
  bool done = false;
  LRESULT result = 0;
};

// The owner of one native window.
class awwObject {
 public:
  awwObject() = default;
  virtual ~awwObject();
  awwObject(const awwObject&) = delete;
  awwObject& operator=(const awwObject&) = delete;

  virtual LRESULT wndproc(UINT msg, WPARAM wparam, LPARAM lparam);
  virtual void destroywindow();
  // The previous procedure's (or the default) processing, at most once.
  virtual void dodefault(awwMessage& m);

  // The object stored under the window property, or null.
  static awwObject* fromwindow(HWND wnd);

  HWND hwnd = nullptr;
  WNDPROC prevproc = nullptr;

 protected:
  // Stores this object under the property of its window.
  void attach();
  // Takes the object off its window (and a subclassed control back to its
  // class's procedure), so the window's last messages reach no half-deleted
  // object.
  void detach();
};

// What CreateWindowExW gets. Class and title are strings: no length limit
// and nothing to overflow.
struct CreateParams {
  DWORD style = 0;
  DWORD exstyle = 0;
  HWND parent = nullptr;
  string classname;
  string title;
  HMENU menu = nullptr;
  int childid = 0;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// The peer of every control; the native and painted controls derive from it.
class awwControl : public awwObject, public aws::RealComplex {
 public:
  awwControl(awwSystem* system, aws::Control* owner);
  ~awwControl() override;

  LRESULT wndproc(UINT msg, WPARAM wparam, LPARAM lparam) override;
  void destroywindow() override;

  void removecomponent(aws::Component* component) override;
  // Makes the native window under the parent's, then the children's.
  virtual void create();
  virtual void getcreateparams(CreateParams& p);
  virtual HWND createnative();
  // Peers of Windows' own control classes answer true and get subclassed.
  virtual bool isnative() { return false; }
  void lockupdate() override { locked = true; }
  bool canupdate() override { return hwnd && !locked; }
  void unlockupdate() override;
  // The native window again, for a property Windows fixes at creation.
  virtual void recreate();

  // ---- notification steps of the dispatch ----
  virtual void onbuttondown(awwMessage& m, int x, int y, aws::MouseButton button, aws::ShiftState shift);
  virtual void onbuttonup(awwMessage& m, int x, int y, aws::MouseButton button, aws::ShiftState shift);
  virtual void onmousemove(awwMessage& m, int x, int y, aws::ShiftState shift);
  virtual void ontimer(awwMessage& m, WPARAM id) {}
  virtual void oncommand(awwMessage& m, int id, int code) {}
  // WM_NOTIFY, given to the peer of the control that sent it.
  virtual void onnotify(awwMessage& m, NMHDR* header) {}
  virtual void onclose(awwMessage& m) {}
  virtual void onkeydown(awwMessage& m, aws::awsKey key);
  virtual void onkeyup(awwMessage& m, aws::awsKey key);
  virtual void onpaint(awwMessage& m) {}
  virtual void onsize(awwMessage& m, int width, int height);
  virtual void onhscroll(awwMessage& m, int request, int pos, HWND bar) {}
  virtual void onvscroll(awwMessage& m, int request, int pos, HWND bar) {}
  virtual void onsetfocus(awwMessage& m);
  virtual void onkillfocus(awwMessage& m);
  virtual void onerasebkgnd(awwMessage& m) {}
  virtual void onactivate(awwMessage& m, bool active) {}
  virtual void childresized() {}
  virtual void onmousewheel(awwMessage& m, int x, int y, int delta, aws::ShiftState shift);
  virtual void ondestroy(awwMessage& m);
  virtual void onchar(awwMessage& m, char ch);
  virtual int getscrollx() { return 0; }
  virtual int getscrolly() { return 0; }
  // Passes a key up the parents, unseen by them, to the window.
  virtual void forwardkeydown(awwMessage& m, aws::awsKey key);
  // Hover: the message loop calls them when the mouse comes and goes.
  virtual void onmouseenter();
  virtual void onmouseleave();

  // ---- the common peer operations ----
  void show() override;
  void hide() override;
  aws::ParentControl* getparent() override;
  bool isshown() override { return shown; }
  bool getvisible() override { return shown; }
  void setvisible(bool on) override { on ? show() : hide(); }
  bool getenabled() override { return enabled; }
  void setenabled(bool on) override;
  aws::Font* getfont() override { return font.get(); }
  void setfont(aws::Font* f) override;
  void getchilds(mabo::TCntVec<aws::Control*>& out) override;
  Rect getclientrect() override;
  void setparent(aws::ParentControl* p) override;
  void repaint() override;
  void repaint(const Rect& r) override;
  void sethint(string text) override { hint = text; }
  string gethint() override { return hint; }
  void selectall() override;
  virtual void requestfocus(awwControl* child);
  virtual void readgeometry();
  virtual void applygeometry();
  virtual void addchild(awwControl* child);
  bool getmodified() override;
  void setmodified(bool on) override;
  void setbounds(Point pos, Size size) override;
  Point getpos() override;
  Point getscreenpos() override;
  Size getsize() override;
  void setfocus() override;
  int getcursor() override { return cursor; }
  void setcursor(int kind) override;

  // The nearest window of the parents, this one first.
  awwWindow* findwindow();
  // Drops a window that is being deleted as this subtree's window.
  void forgetwindow(awwWindow* gone);

  awwWindow* window = nullptr;
  int childid = 0;
  awwControl* parent = nullptr;
  bool shown = true;
  bool enabled = true;
  // The control's own font; setfont copies into it.
  mabo::PtrTo<awwFont> font;
  int x = 0;
  int y = 0;
  int w = 100;
  int h = 100;
  bool locked = false;
  bool fresh = true;
  string hint;
  int cursor = 0;
  mabo::TCntVec<awwControl*> children;
  awwSystem* system;
  aws::Control* owner;
  HCURSOR savedcursor = nullptr;
  // Expires when the peer goes; loops that outlive a message watch it.
  std::shared_ptr<int> life = std::make_shared<int>(0);

 private:
  void dispatch(awwMessage& m);
  void removechild(awwControl* child);
};

// The peer of a top-level window.
class awwWindow : public awwControl {
 public:
  awwWindow(awwSystem* system, aws::Window* owner);
  ~awwWindow() override;

  void removecomponent(aws::Component* component) override;
  void create() override;
  void destroywindow() override;
  void getcreateparams(CreateParams& p) override;
  void oncommand(awwMessage& m, int id, int code) override;
  void onclose(awwMessage& m) override;
  void onkeydown(awwMessage& m, aws::awsKey key) override;
  void onsize(awwMessage& m, int width, int height) override;
  void onactivate(awwMessage& m, bool active) override;
  void forwardkeydown(awwMessage& m, aws::awsKey key) override;
  void show() override;
  // A modal window that closes or hides gives the window below it the
  // input first, so the activation passes straight to that one.
  void hide() override;
  void requestfocus(awwControl* child) override;
  void close() override;
  void setmenu(aws::MenuItem* item) override;
  void setstate(int code) override;
  int getstate() override;
  void setposition(int code) override { position = code; }
  int getposition() override { return position; }
  string getstyle() override { return style; }
  void setstyle(string s) override;
  string gettext() override { return text; }
  void settext(string t) override;
  void denyclose() override { denied = true; }
  void showmodal() override;
  Size getclientsize() override;
  void setclientsize(Size size) override;

  // Minimizing the main window, or a modal one above it, minimizes the
  // application window and with it every window it owns.
  void minimizestep(bool self);
  // Ends the modal display's hold on the window below: enabled again when
  // the display disabled it, then active, with its focused control.
  void releaseowner();

  int state = 2;
  int position = 0;
  awwControl* focusrequest = nullptr;
  string text;
  string style;
  // The menu bar. Taken off before the window goes, so that it survives a
  // re-creation; its item destroys it.
  aws::MenuItem* menu = nullptr;
  bool denied = false;
  bool sizepending = false;
  // The last WM_SIZE minimized the window.
  bool minimized = false;
  aws::Window* ownerwindow;
  // The window below this one while it is shown modally, whether the modal
  // display disabled it, and its control that had the keys. Handles: they
  // may go while the modal loop runs.
  HWND modalowner = nullptr;
  bool ownerdisabled = false;
  HWND ownerfocus = nullptr;
  // The modal display's loop runs.
  bool inmodal = false;
  // The child that had the keyboard focus when the window was deactivated:
  // it gets it back when the window is active again (Windows would give it
  // to the window itself). A handle, as the child may go meanwhile.
  HWND lastfocus = nullptr;

 private:
  void applystate();
  Size framediff();
  // Centres the whole window in the screen's work area.
  void centre();
};

}  // namespace aww
