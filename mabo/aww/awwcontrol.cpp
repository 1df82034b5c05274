#include "mabo/aww/awwcontrol.h"

#include <algorithm>
#include <typeinfo>

#include "mabo/aws/awsmenu.h"
#include "mabo/aws/awswindow.h"
#include "mabo/aws/system.h"
#include "mabo/aww/awwmenu.h"
#include "mabo/aww/awwsystem.h"
#include "mabo/aww/awwtiming.h"
#include "mabo/aww/w32dci.h"
#include "mabo/aww/w32init.h"
#include "mabo/com/cp1250.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"

namespace aww {

namespace {

ATOM propatom = 0;

// The atom as a property name (MAKEINTATOM is the narrow form).
LPCWSTR propname() { return reinterpret_cast<LPCWSTR>(ULONG_PTR(propatom)); }

// Shift state of a mouse message's key flags. Alt has no flag of its own,
// so it is read from the keyboard.
aws::ShiftState mouseshift(WPARAM keys) {
  int bits = 0;
  if (keys & MK_SHIFT) bits |= aws::SS_SHIFT;
  if (keys & MK_CONTROL) bits |= aws::SS_CTRL;
  if (GetKeyState(VK_MENU) < 0) bits |= aws::SS_ALT;
  return aws::ShiftState(bits);
}

// Button 0 left, 1 right, 2 middle.
aws::MouseButton buttonof(UINT msg) {
  if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP) return aws::MouseButton(1);
  if (msg == WM_MBUTTONDOWN || msg == WM_MBUTTONUP) return aws::MouseButton(2);
  return aws::MouseButton(0);
}

// The system's mouse shift state holds the message's only while the
// notification runs, also when it throws.
class MouseShift {
 public:
  MouseShift(aws::System* sys, aws::ShiftState s) : sys(sys) { sys->shiftstate = s; }
  ~MouseShift() { sys->shiftstate.clear(); }
  MouseShift(const MouseShift&) = delete;
  MouseShift& operator=(const MouseShift&) = delete;

 private:
  aws::System* sys;
};

awwControl* controlof(HWND wnd) { return wnd ? dynamic_cast<awwControl*>(awwObject::fromwindow(wnd)) : nullptr; }

}  // namespace

void initobjectatom() {
  if (propatom) return;
  std::wstring name = mabo::cp1250towide(mabo::fmtstr("awwObject_%d", int(GetCurrentProcessId())).cstr());
  propatom = GlobalAddAtomW(name.c_str());
}

void freeobjectatom() {
  if (propatom) GlobalDeleteAtom(propatom);
  propatom = 0;
}

ATOM objectatom() { return propatom; }

LRESULT CALLBACK awwwndproc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (awwObject* o = awwObject::fromwindow(wnd)) return o->wndproc(msg, wparam, lparam);
  return DefWindowProcW(wnd, msg, wparam, lparam);
}

// ---- awwObject ----

awwObject::~awwObject() {
  detach();
  if (hwnd) DestroyWindow(hwnd);
  hwnd = nullptr;
}

awwObject* awwObject::fromwindow(HWND wnd) {
  if (!propatom || !wnd) return nullptr;
  return static_cast<awwObject*>(GetPropW(wnd, propname()));
}

void awwObject::attach() { SetPropW(hwnd, propname(), this); }

void awwObject::detach() {
  if (!hwnd) return;
  RemovePropW(hwnd, propname());
  if (prevproc) SetWindowLongPtrW(hwnd, GWLP_WNDPROC, LONG_PTR(prevproc));
}

LRESULT awwObject::wndproc(UINT msg, WPARAM wparam, LPARAM lparam) {
  awwMessage m(msg, wparam, lparam, hwnd);
  dodefault(m);
  return m.result;
}

void awwObject::destroywindow() {
  if (hwnd) DestroyWindow(hwnd);
  hwnd = nullptr;
}

void awwObject::dodefault(awwMessage& m) {
  if (m.done) return;
  m.result = prevproc ? CallWindowProcW(prevproc, m.wnd, m.msg, m.wparam, m.lparam)
                      : DefWindowProcW(m.wnd, m.msg, m.wparam, m.lparam);
  m.done = true;
}

// ---- awwControl: dispatch ----

awwControl::awwControl(awwSystem* system, aws::Control* owner)
    : font(static_cast<awwFont*>(system->createfont())), system(system), owner(owner) {}

awwControl::~awwControl() {
  // The window's last messages must not reach the owner, which is going.
  detach();
  for (awwControl* c : children) c->parent = nullptr;
  if (parent) parent->removechild(this);
  for (awwControl* p = parent; p; p = p->parent)
    if (awwWindow* wnd = dynamic_cast<awwWindow*>(p))
      if (wnd->focusrequest == this) wnd->focusrequest = nullptr;
  if (system->current == this) system->current = nullptr;
  if (system->hint) system->hint->hidefor(this);
}

LRESULT awwControl::wndproc(UINT msg, WPARAM wparam, LPARAM lparam) {
  // No exception may cross the Windows frames above: what a notification
  // throws is reported here and the program goes on. A handler may delete
  // this peer, so the way out touches only the system and the message.
  awwSystem* sys = system;
  AWW_TIMING_DISPATCH(msg, hwnd);
  // A message sent while another is dispatched (a text set, a focus moved)
  // gives the outer one its window back; one that went meanwhile is not.
  struct Current {
    awwSystem* sys;
    awwWindow* outer;
    std::weak_ptr<int> outerlife;
    ~Current() { sys->current = outerlife.expired() ? nullptr : outer; }
  } current{sys, sys->current, sys->current ? sys->current->life : std::weak_ptr<int>()};
  sys->current = window;
  awwMessage m(msg, wparam, lparam, hwnd);
  std::weak_ptr<int> alive = life;
  try {
    dispatch(m);
    if (!alive.expired()) dodefault(m);
  } catch (...) {
    m.done = true;
    m.result = 0;
    sys->reportcaught();
  }
  return m.result;
}

void awwControl::dispatch(awwMessage& m) {
  WPARAM wp = m.wparam;
  LPARAM lp = m.lparam;
  int mx = short(LOWORD(lp));
  int my = short(HIWORD(lp));
  switch (m.msg) {
    case WM_DESTROY:
      // Else its hint would stay up until the pointer moves on.
      if (system->hint) system->hint->hidefor(this);
      ondestroy(m);
      break;
    case WM_SIZE:
      dodefault(m);
      onsize(m, LOWORD(lp), HIWORD(lp));
      if (hwnd) UpdateWindow(hwnd);
      break;
    case WM_SETFOCUS:
      onsetfocus(m);
      break;
    case WM_KILLFOCUS:
      onkillfocus(m);
      break;
    case WM_PAINT:
      onpaint(m);
      break;
    case WM_CLOSE:
      onclose(m);
      break;
    case WM_ERASEBKGND:
      onerasebkgnd(m);
      break;
    case WM_ACTIVATE:
      onactivate(m, LOWORD(wp) != WA_INACTIVE);
      break;
    case WM_SETCURSOR:
      if (LOWORD(lp) == HTCLIENT) {
        awwControl* c = controlof(HWND(wp));
        if (c && c->cursor != 0) {
          m.result = 1;
          m.done = true;
        }
      }
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      onkeydown(m, wlib::w32getkey(wp, lp));
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      onkeyup(m, wlib::w32getkey(wp, lp));
      break;
    case WM_CHAR: {
      // The window is wide: the character comes as UTF-16 and goes to the
      // toolkit in Windows-1250. Control characters get only the default.
      wchar_t wc = wchar_t(wp);
      if (wc >= 32) {
        unsigned char c = static_cast<unsigned char>(mabo::widetocp1250(&wc, 1)[0]);
        if (c >= 32) onchar(m, char(c));
      }
      break;
    }
    case WM_COMMAND: {
      awwControl* target = controlof(HWND(lp));
      (target ? target : this)->oncommand(m, LOWORD(wp), HIWORD(wp));
      break;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lp);
      if (!header) break;
      awwControl* target = controlof(header->hwndFrom);
      (target ? target : this)->onnotify(m, header);
      break;
    }
    case WM_TIMER:
      ontimer(m, wp);
      break;
    case WM_HSCROLL:
    case WM_VSCROLL: {
      bool horizontal = m.msg == WM_HSCROLL;
      HWND bar = HWND(lp);
      horizontal ? onhscroll(m, LOWORD(wp), HIWORD(wp), bar) : onvscroll(m, LOWORD(wp), HIWORD(wp), bar);
      if (awwControl* other = controlof(bar))
        horizontal ? other->onhscroll(m, LOWORD(wp), HIWORD(wp), bar)
                   : other->onvscroll(m, LOWORD(wp), HIWORD(wp), bar);
      break;
    }
    case WM_MOUSEMOVE:
      onmousemove(m, mx, my, mouseshift(wp));
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      onbuttondown(m, mx, my, buttonof(m.msg), mouseshift(wp));
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      onbuttonup(m, mx, my, buttonof(m.msg), mouseshift(wp));
      break;
    case WM_MOUSEWHEEL: {
      // The wheel comes in screen coordinates; every other mouse position
      // is in the client area, so this one is too.
      POINT p = {mx, my};
      if (hwnd) ScreenToClient(hwnd, &p);
      onmousewheel(m, p.x, p.y, short(HIWORD(wp)), mouseshift(LOWORD(wp)));
      break;
    }
    default:
      break;
  }
}

// ---- awwControl: notifications ----

void awwControl::onbuttondown(awwMessage& m, int mx, int my, aws::MouseButton button, aws::ShiftState shift) {
  MouseShift s(system, shift);
  owner->onmousedown(mx + getscrollx(), my + getscrolly(), button, shift, &m);
}

void awwControl::onbuttonup(awwMessage& m, int mx, int my, aws::MouseButton button, aws::ShiftState shift) {
  MouseShift s(system, shift);
  owner->onmouseup(mx + getscrollx(), my + getscrolly(), button, shift, &m);
}

void awwControl::onmousemove(awwMessage& m, int mx, int my, aws::ShiftState shift) {
  MouseShift s(system, shift);
  owner->onmousemove(mx + getscrollx(), my + getscrolly(), shift, &m);
}

void awwControl::onkeydown(awwMessage& m, aws::awsKey key) {
  owner->onkeydown(key, &m);
  if (parent) parent->forwardkeydown(m, key);
}

void awwControl::onkeyup(awwMessage& m, aws::awsKey key) { owner->onkeyup(key, &m); }

void awwControl::forwardkeydown(awwMessage& m, aws::awsKey key) {
  if (parent) parent->forwardkeydown(m, key);
}

void awwControl::onsize(awwMessage& m, int width, int height) {
  owner->onresize(width, height);
  if (parent) parent->childresized();
}

void awwControl::onsetfocus(awwMessage& m) { owner->onfocus(&m); }

void awwControl::onkillfocus(awwMessage& m) { owner->onkillfocus(&m); }

void awwControl::onmousewheel(awwMessage& m, int mx, int my, int delta, aws::ShiftState shift) {
  owner->onmousewheel(mx, my, delta, shift, &m);
}

void awwControl::ondestroy(awwMessage& m) {
  readgeometry();
  hwnd = nullptr;
}

void awwControl::onchar(awwMessage& m, char ch) { owner->onchar(ch, &m); }

void awwControl::onmouseenter() {
  if (hwnd && !hint.isempty()) system->hint->show(this, hint);
  if (hwnd) {
    savedcursor = GetCursor();
    SetCursor(system->getcursor(cursor));
  }
  aws::awsEvent e;
  owner->onmouseenter(&e);
}

void awwControl::onmouseleave() {
  system->hint->hide();
  if (savedcursor) {
    SetCursor(savedcursor);
    savedcursor = nullptr;
  }
  aws::awsEvent e;
  owner->onmouseleave(&e);
}

// ---- awwControl: the native window ----

void awwControl::forgetwindow(awwWindow* gone) {
  if (window == gone) window = nullptr;
  for (awwControl* c : children) c->forgetwindow(gone);
}

awwWindow* awwControl::findwindow() {
  for (awwControl* p = this; p; p = p->parent)
    if (typeid(*p) == typeid(awwWindow)) return static_cast<awwWindow*>(p);
  return nullptr;
}

void awwControl::getcreateparams(CreateParams& p) {
  p.classname = "awwControl";
  p.parent = parent ? parent->hwnd : nullptr;
  if (p.parent) p.style |= WS_CHILD | WS_CLIPSIBLINGS;
  if (shown) p.style |= WS_VISIBLE;
  p.x = x;
  p.y = y;
  p.w = w;
  p.h = h;
  p.childid = childid;
}

HWND awwControl::createnative() {
  CreateParams p;
  getcreateparams(p);
  std::wstring cls = mabo::cp1250towide(p.classname.cstr());
  std::wstring title = mabo::cp1250towide(p.title.cstr());
  HMENU menu = p.menu ? p.menu : reinterpret_cast<HMENU>(INT_PTR(p.childid));
  return CreateWindowExW(p.exstyle, cls.c_str(), title.c_str(), p.style, p.x, p.y, p.w, p.h, p.parent, menu,
                         wlib::w32instance(), nullptr);
}

void awwControl::create() {
  window = findwindow();
  hwnd = createnative();
  if (!hwnd) throw aws::awsError(lasterrortext());
  attach();
  for (awwControl* c : children) c->recreate();
  if (isnative()) {
    prevproc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, LONG_PTR(&awwSystem::subclassproc));
  }
  SendMessageW(hwnd, WM_SETFONT, WPARAM(font->handle()), TRUE);
  if (!enabled) EnableWindow(hwnd, FALSE);
  readgeometry();
  owner->onresize(w, h);
  fresh = false;
}

void awwControl::destroywindow() {
  for (awwControl* c : children) c->destroywindow();
  if (hwnd) DestroyWindow(hwnd);
  hwnd = nullptr;
  // The next window is subclassed anew.
  prevproc = nullptr;
  window = nullptr;
}

void awwControl::recreate() {
  readgeometry();
  destroywindow();
  create();
}

void awwControl::unlockupdate() {
  locked = false;
  // A control that has no window yet gets it with its parent, not here.
  if (hwnd) recreate();
}

void awwControl::readgeometry() {
  if (!hwnd) return;
  RECT r;
  GetWindowRect(hwnd, &r);
  if (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) {
    HWND p = reinterpret_cast<HWND>(GetWindowLongPtrW(hwnd, GWLP_HWNDPARENT));
    POINT a = {r.left, r.top}, b = {r.right, r.bottom};
    ScreenToClient(p, &a);
    ScreenToClient(p, &b);
    r = {a.x, a.y, b.x, b.y};
  }
  x = r.left;
  y = r.top;
  w = r.right - r.left;
  h = r.bottom - r.top;
}

void awwControl::applygeometry() {
  if (hwnd) SetWindowPos(hwnd, nullptr, x, y, w, h, SWP_NOZORDER);
}

// ---- awwControl: the peer operations ----

void awwControl::removechild(awwControl* child) {
  // Erased in place: the others keep their z-order and tab order.
  int i = children.find(child);
  if (i >= 0) children.erase(i);
}

void awwControl::removecomponent(aws::Component* component) {
  for (int i = 0; i < children.count(); ++i)
    if (static_cast<aws::Component*>(children[i]->owner) == component) {
      children[i]->parent = nullptr;
      children.erase(i);
      break;
    }
  if (parent && static_cast<aws::Component*>(parent->owner) == component) parent = nullptr;
}

void awwControl::show() {
  shown = true;
  if (hwnd) ShowWindow(hwnd, SW_SHOW);
}

void awwControl::hide() {
  shown = false;
  if (hwnd) ShowWindow(hwnd, SW_HIDE);
}

aws::ParentControl* awwControl::getparent() {
  return parent ? dynamic_cast<aws::ParentControl*>(parent->owner) : nullptr;
}

void awwControl::setenabled(bool on) {
  if (on == enabled) return;
  enabled = on;
  if (hwnd) EnableWindow(hwnd, on);
}

void awwControl::setfont(aws::Font* f) {
  font->assign(f);
  if (hwnd) SendMessageW(hwnd, WM_SETFONT, WPARAM(font->handle()), TRUE);
}

void awwControl::getchilds(mabo::TCntVec<aws::Control*>& out) {
  out.clear();
  for (awwControl* c : children) out.add(c->owner);
}

Rect awwControl::getclientrect() {
  if (!hwnd) return Rect(0, 0, w, h);
  RECT r;
  GetClientRect(hwnd, &r);
  return Rect::corners(r.left, r.top, r.right, r.bottom);
}

void awwControl::setparent(aws::ParentControl* p) {
  awwControl* newparent = p ? dynamic_cast<awwControl*>(p->getreal()) : nullptr;
  if (parent) {
    destroywindow();
    parent->removechild(this);
  }
  parent = newparent;
  if (parent) parent->addchild(this);
}

void awwControl::repaint() {
  mabo::raiseerror<mabo::XCallingOfAbstractMethod>("aww/awwcontrol", "awwControl::repaint", __LINE__, &typeid(*this));
}

void awwControl::repaint(const Rect&) {
  mabo::raiseerror<mabo::XCallingOfAbstractMethod>("aww/awwcontrol", "awwControl::repaint", __LINE__, &typeid(*this));
}

void awwControl::selectall() {
  if (hwnd) SendMessageW(hwnd, EM_SETSEL, 0, -1);
}

void awwControl::requestfocus(awwControl* child) {
  if (parent) parent->requestfocus(child);
}

void awwControl::addchild(awwControl* child) {
  if (children.find(child) >= 0) return;
  children.add(child);
  if (hwnd) child->recreate();
}

bool awwControl::getmodified() { return hwnd && SendMessageW(hwnd, EM_GETMODIFY, 0, 0) != 0; }

void awwControl::setmodified(bool on) {
  if (hwnd) SendMessageW(hwnd, EM_SETMODIFY, on, 0);
}

void awwControl::setbounds(Point pos, Size size) {
  x = pos.x;
  y = pos.y;
  w = size.w;
  h = size.h;
  applygeometry();
}

Point awwControl::getpos() {
  readgeometry();
  return Point(x, y);
}

Point awwControl::getscreenpos() {
  POINT p = {0, 0};
  if (hwnd) ClientToScreen(hwnd, &p);
  return Point(p.x, p.y);
}

Size awwControl::getsize() {
  readgeometry();
  return Size(w, h);
}

void awwControl::setfocus() {
  if (hwnd)
    SetFocus(hwnd);
  else if (parent)
    parent->requestfocus(this);
}

void awwControl::setcursor(int kind) {
  cursor = kind;
  if (hwnd) {
    savedcursor = GetCursor();
    SetCursor(system->getcursor(kind));
  }
}

// ---- awwWindow ----

awwWindow::awwWindow(awwSystem* system, aws::Window* owner) : awwControl(system, owner), ownerwindow(owner) {}

awwWindow::~awwWindow() {
  // The children's peers go after this one; the last messages of their
  // windows must not make a deleted window the one being dispatched.
  for (awwControl* c : children) c->forgetwindow(this);
  releaseowner();
  if (system->current == this) system->current = nullptr;
  // Windows would destroy the bar with the window; its item does that.
  if (hwnd) SetMenu(hwnd, nullptr);
}

void awwWindow::destroywindow() {
  if (hwnd) SetMenu(hwnd, nullptr);
  awwControl::destroywindow();
}

void awwWindow::removecomponent(aws::Component* component) {
  awwControl::removecomponent(component);
  if (focusrequest && static_cast<aws::Component*>(focusrequest->owner) == component) focusrequest = nullptr;
  if (menu && static_cast<aws::Component*>(menu) == component) menu = nullptr;
}

void awwWindow::getcreateparams(CreateParams& p) {
  awwControl::getcreateparams(p);
  p.classname = "awwWindow";
  p.title = text;
  if (style == "simple")
    p.style = WS_POPUP | WS_VISIBLE;
  else if (style == "tool")
    p.exstyle |= WS_EX_TOOLWINDOW;
  else
    p.style = WS_OVERLAPPEDWINDOW;
  p.exstyle |= WS_EX_CONTROLPARENT;
  if (fresh && position == 0) {
    p.x = p.y = p.w = p.h = CW_USEDEFAULT;
  } else if (fresh && position == 2) {
    p.x = GetSystemMetrics(SM_CXMAXIMIZED) / 2 - w / 2;
    p.y = GetSystemMetrics(SM_CYMAXIMIZED) / 2 - h / 2;
  }
  p.childid = 0;
  p.parent = system->appwindow;
  if (awwMenuItem* bar = dynamic_cast<awwMenuItem*>(menu)) p.menu = bar->gethmenu();
}

void awwWindow::create() {
  // The size asked for before the window existed; creation reads the
  // geometry back over w and h.
  Size asked(w, h);
  bool first = fresh;
  awwControl::create();
  if (awwMenuItem* bar = dynamic_cast<awwMenuItem*>(menu)) bar->setbarwindow(hwnd);
  if (!system->getmainwindow() && ownerwindow->canbemain()) system->setmainwindow(ownerwindow);
  // Sized and placed before it shows, so it does not jump.
  if (sizepending) {
    Size d = framediff();
    w = asked.w + d.w;
    h = asked.h + d.h;
    applygeometry();
    sizepending = false;
  }
  if (first && position == 2) centre();
  if (shown) applystate();
  if (focusrequest) {
    awwControl* c = focusrequest;
    focusrequest = nullptr;
    c->setfocus();
  }
}

void awwWindow::centre() {
  // The creation parameters could only halve the size asked for; the whole
  // window (frame, title and menu bar) is known now.
  RECT area;
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
    area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  readgeometry();
  // A window larger than the area keeps its top left corner inside it.
  x = std::max(area.left, area.left + (area.right - area.left - w) / 2);
  y = std::max(area.top, area.top + (area.bottom - area.top - h) / 2);
  applygeometry();
}

void awwWindow::applystate() {
  static const int SHOW[] = {SW_MINIMIZE, SW_SHOWMAXIMIZED, SW_RESTORE};
  if (hwnd && state >= 0 && state <= 2) ShowWindow(hwnd, SHOW[state]);
}

Size awwWindow::framediff() {
  Size outer = getsize();
  Size client = getclientsize();
  return Size(outer.w - client.w, outer.h - client.h);
}

void awwWindow::oncommand(awwMessage& m, int id, int code) {
  // A menu's command comes without a control handle.
  awwMenuItem* bar = dynamic_cast<awwMenuItem*>(menu);
  if (bar && m.lparam == 0 && bar->docommand(id)) m.done = true;
}

void awwWindow::onclose(awwMessage& m) {
  denied = false;
  if (system->current == this) system->current = nullptr;
  std::weak_ptr<int> alive = life;
  ownerwindow->onclose();
  if (alive.expired()) {
    m.done = true;
    return;
  }
  if (denied) {
    m.done = true;
    return;
  }
  // Windows would pass the activation on to the application window.
  releaseowner();
  destroywindow();
  shown = false;
  // Destroyed already: the default processing would destroy it again.
  m.done = true;
  if (system->getmainwindow() == ownerwindow) PostQuitMessage(0);
  focusrequest = nullptr;
}

void awwWindow::onkeydown(awwMessage& m, aws::awsKey key) {
  std::weak_ptr<int> alive = life;
  awwControl::onkeydown(m, key);
  if (alive.expired()) return;
  awwMenuItem* bar = dynamic_cast<awwMenuItem*>(menu);
  if (bar && bar->doshortcut(key)) m.done = true;
}

void awwWindow::onsize(awwMessage& m, int width, int height) {
  awwControl::onsize(m, width, height);
  bool restored = m.wparam == SIZE_RESTORED && minimized;
  minimized = m.wparam == SIZE_MINIMIZED;
  if (minimized) minimizestep(false);
  // Only a window coming back from the task bar: one merely resized while
  // a box or a modal window is up above it must not take the keys.
  if (restored && hwnd && IsWindowEnabled(hwnd)) SetActiveWindow(hwnd);
}

void awwWindow::onactivate(awwMessage& m, bool active) {
  if (!active) {
    HWND f = GetFocus();
    lastfocus = f && IsChild(hwnd, f) ? f : nullptr;
    return;
  }
  // A message box or dialog over this window, or another program, took the
  // activation; the control that had the keys gets them again.
  if (lastfocus && IsWindow(lastfocus) && IsChild(hwnd, lastfocus) && !IsIconic(hwnd)) {
    SetFocus(lastfocus);
    m.result = 0;
    m.done = true;
  }
}

void awwWindow::minimizestep(bool self) {
  if (system->getmainwindow() == ownerwindow) {
    ShowWindow(system->appwindow, SW_MINIMIZE);
    self = false;
  } else if (awwWindow* o = dynamic_cast<awwWindow*>(controlof(modalowner))) {
    o->minimizestep(true);
    self = false;
  }
  if (self && hwnd) ShowWindow(hwnd, SW_MINIMIZE);
}

void awwWindow::forwardkeydown(awwMessage& m, aws::awsKey key) { onkeydown(m, key); }

void awwWindow::hide() {
  releaseowner();
  awwControl::hide();
}

void awwWindow::show() {
  if (!hwnd) create();
  awwControl::show();
  SetActiveWindow(hwnd);
}

void awwWindow::requestfocus(awwControl* child) {
  if (child) focusrequest = child;
}

void awwWindow::close() {
  if (system->current == this) system->current = nullptr;
  if (hwnd) PostMessageW(hwnd, WM_CLOSE, 0, 0);
}

void awwWindow::setmenu(aws::MenuItem* item) {
  menu = item;
  awwMenuItem* bar = dynamic_cast<awwMenuItem*>(item);
  if (bar) bar->setbarwindow(hwnd);
  if (hwnd) SetMenu(hwnd, bar ? bar->gethmenu() : nullptr);
}

void awwWindow::setstate(int code) {
  state = code;
  applystate();
}

int awwWindow::getstate() {
  WINDOWPLACEMENT wp = {};
  wp.length = sizeof wp;
  if (hwnd && GetWindowPlacement(hwnd, &wp)) {
    switch (wp.showCmd) {
      case 1:
      case 5:
      case 9:
        state = 2;
        break;
      case 3:
        state = 1;
        break;
      case 2:
      case 6:
        state = 0;
        break;
      default:
        break;
    }
  }
  return state;
}

void awwWindow::setstyle(string s) {
  style = s;
  if (hwnd) recreate();
}

void awwWindow::settext(string t) {
  text = t;
  if (hwnd) wlib::w32settext(hwnd, t.cstr());
}

void awwWindow::showmodal() {
  // Asked again while it runs (by one of its own handlers), it only comes
  // to the front: the first call holds the window below.
  if (inmodal) {
    show();
    return;
  }
  // The top-level window the call comes from, not the peer dispatching it,
  // which may be a child or none (a timer). Only handles and a watch cross
  // the loop: any of these windows may go while it runs.
  HWND owner = system->dialogowner();
  if (owner == hwnd || owner == system->appwindow) owner = nullptr;
  ownerfocus = GetFocus();
  if (!controlof(ownerfocus)) ownerfocus = nullptr;
  // A window disabled already stays so for whoever disabled it.
  ownerdisabled = owner && !EnableWindow(owner, FALSE);
  modalowner = owner;
  inmodal = true;
  std::weak_ptr<int> alive = life;
  show();
  while (!alive.expired() && shown && !system->isquitting()) system->processmessages();
  if (alive.expired()) return;
  inmodal = false;
  releaseowner();
}

void awwWindow::releaseowner() {
  HWND owner = modalowner;
  HWND focus = ownerfocus;
  bool disabled = ownerdisabled;
  modalowner = ownerfocus = nullptr;
  ownerdisabled = false;
  if (!owner || !IsWindow(owner)) return;
  if (disabled) EnableWindow(owner, TRUE);
  if (!IsWindowEnabled(owner)) return;
  SetActiveWindow(owner);
  if (awwControl* c = controlof(focus)) c->setfocus();
}

Size awwWindow::getclientsize() {
  if (!hwnd) return Size(w, h);
  RECT r;
  GetClientRect(hwnd, &r);
  return Size(r.right - r.left + 1, r.bottom - r.top + 1);
}

void awwWindow::setclientsize(Size size) {
  if (!hwnd) {
    sizepending = true;
    w = size.w;
    h = size.h;
    return;
  }
  Size d = framediff();
  setbounds(getpos(), Size(size.w + d.w, size.h + d.h));
}

}  // namespace aww
