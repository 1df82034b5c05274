/*
 * Implements the paint control and the scrolled painter on small guard classes that restore GDI
 * and caret state when they go out of scope. A WM_PAINT goes through onpaint to paintinto, which
 * wraps the DC in a canvas offset by paintorigin and calls the owner's paint; in modes 1 and 2 the
 * drawing passes through the buffer bitmap. The scrolled painter adds two scroll axes over an
 * inner size and a caret tracked by caretmade. Its scrolling copies the visible pixels and
 * invalidates only the uncovered strip. Handlers that call out keep a weak pointer to life and
 * stop when the control died in the meantime.
 */
#include "mabo/aww/awwpaint.h"

#include <algorithm>

#include "mabo/aww/awwcanvas.h"
#include "mabo/aww/awwsystem.h"
#include "mabo/com/utils.h"

namespace aww {

namespace {

using mabo::clampint;

// BeginPaint and EndPaint as one pair: the update region is validated also
// when the paint throws, so a failing handler is not called again at once.
class PaintScope {
 public:
  explicit PaintScope(HWND wnd) : wnd(wnd) { dc = BeginPaint(wnd, &ps); }
  ~PaintScope() { EndPaint(wnd, &ps); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;

  HWND wnd;
  PAINTSTRUCT ps;
  HDC dc;
};

class WindowDC {
 public:
  explicit WindowDC(HWND wnd) : wnd(wnd), dc(GetDC(wnd)) {}
  ~WindowDC() { ReleaseDC(wnd, dc); }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;

  HWND wnd;
  HDC dc;
};

// A memory DC with the bitmap selected.
class BufferDC {
 public:
  explicit BufferDC(awwBmp& bmp) : bmp(bmp), dc(bmp.opendc()) {}
  ~BufferDC() { bmp.closedc(dc); }
  BufferDC(const BufferDC&) = delete;
  BufferDC& operator=(const BufferDC&) = delete;

  awwBmp& bmp;
  HDC dc;
};

class Region {
 public:
  Region(int left, int top, int right, int bottom) : rgn(CreateRectRgn(left, top, right, bottom)) {}
  ~Region() { DeleteObject(rgn); }
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;

  HRGN rgn;
};

// The DC's window origin moved for a while.
class WindowOrigin {
 public:
  WindowOrigin(HDC dc, int x, int y) : dc(dc) { SetWindowOrgEx(dc, x, y, &old); }
  ~WindowOrigin() { SetWindowOrgEx(dc, old.x, old.y, nullptr); }
  WindowOrigin(const WindowOrigin&) = delete;
  WindowOrigin& operator=(const WindowOrigin&) = delete;

  HDC dc;
  POINT old;
};

class SelectedFont {
 public:
  // SelectObject answers null on failure; then nothing is selected back.
  SelectedFont(HDC dc, HFONT font) : dc(dc), old(SelectObject(dc, font)) {}
  ~SelectedFont() {
    if (old) SelectObject(dc, old);
  }
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;

  HDC dc;
  HGDIOBJ old;
};

// The caret kept off the window while its pixels are painted or copied: a
// blinking caret is drawn into them and would be copied along.
class CaretHidden {
 public:
  // alive watches the painter's life token: when the guarded work deletes the painter, the
  // destructor does not touch it.
  explicit CaretHidden(awwScrolledPainter* p) : p(p), alive(p->life) {
    // caretmade >= 0 means this window made the thread's caret, so only that caret is hidden and
    // shown again.
    if (p->hwnd && p->caretmade >= 0) HideCaret(p->hwnd);
  }
  ~CaretHidden() {
    if (!alive.expired() && p->hwnd && p->caretmade >= 0) p->showcaret();
  }
  CaretHidden(const CaretHidden&) = delete;
  CaretHidden& operator=(const CaretHidden&) = delete;

 private:
  awwScrolledPainter* p;
  std::weak_ptr<int> alive;
};

void fillgray(HDC dc, const RECT& r) { FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH))); }

}  // namespace

// ---- awwPaintControl ----

awwPaintControl::awwPaintControl(awwSystem* system, aws::Control* owner, aws::Paintable* paintable)
    : awwControl(system, owner), paintable(paintable) {}

void awwPaintControl::getcreateparams(CreateParams& p) {
  awwControl::getcreateparams(p);
  p.classname = "awwWindow_nobrush";
  // WS_CLIPCHILDREN keeps the owner's drawing off the child windows' areas.
  p.style |= WS_CLIPCHILDREN;
}

void awwPaintControl::create() {
  awwControl::create();
  // In mode 2 a buffer sized before the window existed is refitted to the real client area and
  // drawn at once.
  if (mode == 2) {
    fitbuffer();
    render();
  }
}

void awwPaintControl::fitbuffer() {
  // Without a window, the stored w and h give the size.
  RECT r = {0, 0, w, h};
  if (hwnd) GetClientRect(hwnd, &r);
  buffer.resize(r.right, r.bottom);
}

void awwPaintControl::paintinto(HDC dc, const RECT& update) {
  SetBkMode(dc, TRANSPARENT);
  SelectedFont selected(dc, font->handle());
  // Goes before the font is put back: the DC ends as it was given.
  awwCanvas canvas(dc);
  canvas.cliprect = Rect::corners(update.left, update.top, update.right, update.bottom);
  Point o = paintorigin();
  // The canvas handle carries the origin, so the owner draws in its own coordinates.
  aws::Canvas handle(canvas.getsmartptr(), o.x, o.y);
  aws::awsEvent empty;
  paintable->paint(&handle, &empty);
}

void awwPaintControl::paintbuffered(HDC dc, const RECT& update) {
  int pw = update.right - update.left;
  int ph = update.bottom - update.top;
  // An empty update rectangle paints nothing and leaves the buffer alone.
  if (pw <= 0 || ph <= 0) return;
  // The buffer only grows here: a 300 by 40 buffer and a 100 by 80 update become 300 by 80, and
  // later smaller paints reuse it.
  buffer.grow(std::max(buffer.width, pw), std::max(buffer.height, ph));
  BufferDC mem(buffer);
  // The clip is in device pixels, so the window origin set below does not move it; drawing stays
  // inside the part that gets copied.
  Region clip(0, 0, pw, ph);
  SelectClipRgn(mem.dc, clip.rgn);
  {
    // Drawing keeps window coordinates; the buffer's (0, 0) is the update
    // rectangle's corner.
    WindowOrigin origin(mem.dc, update.left, update.top);
    if (erase) fillgray(mem.dc, update);
    paintinto(mem.dc, update);
  }
  // Runs after the origin is restored: the buffer's (0, 0) lands at the update rectangle's corner.
  BitBlt(dc, update.left, update.top, pw, ph, mem.dc, 0, 0, SRCCOPY);
}

void awwPaintControl::render() {
  // With no bitmap, as after a free or before any size, nothing is drawn; onpaint fits and renders
  // on demand.
  if (!buffer.bitmap) return;
  BufferDC mem(buffer);
  // The whole buffer is the update: an owner that draws only what its clip
  // rectangle holds draws it all.
  RECT all = {0, 0, buffer.width, buffer.height};
  if (erase) fillgray(mem.dc, all);
  paintinto(mem.dc, all);
}

void awwPaintControl::onpaint(awwMessage& m) {
  m.done = true;
  // EndPaint runs in the scope's destructor, so the update region is validated even when the
  // owner's paint throws.
  PaintScope scope(hwnd);
  const RECT& update = scope.ps.rcPaint;
  // Mode 1 paints just the update rectangle through the temporary buffer. Mode 2 copies the whole
  // kept buffer, and the paint DC clips that to the update region. Any other mode paints straight
  // into the paint DC.
  if (mode == 1) {
    paintbuffered(scope.dc, update);
  } else if (mode == 2) {
    if (!buffer.bitmap) {
      fitbuffer();
      render();
    }
    buffer.blit(scope.dc, 0, 0);
  } else {
    if (erase) fillgray(scope.dc, update);
    paintinto(scope.dc, update);
  }
}

void awwPaintControl::onsize(awwMessage& m, int width, int height) {
  // The base handler may reach the owner, which may delete this control; the weak pointer tells
  // whether to go on.
  std::weak_ptr<int> alive = life;
  awwControl::onsize(m, width, height);
  if (alive.expired() || mode != 2) return;
  // In mode 2 the buffer follows the client size and is redrawn whole on each size change.
  buffer.resize(width, height);
  render();
}

void awwPaintControl::onbuttondown(awwMessage& m, int mx, int my, aws::MouseButton button, aws::ShiftState shift) {
  std::weak_ptr<int> alive = life;
  awwControl::onbuttondown(m, mx, my, button, shift);
  // Checked after the base call, which may have deleted the control or its window.
  if (!alive.expired() && hwnd) SetCapture(hwnd);
}

void awwPaintControl::onbuttonup(awwMessage& m, int mx, int my, aws::MouseButton button, aws::ShiftState shift) {
  ReleaseCapture();
  awwControl::onbuttonup(m, mx, my, button, shift);
}

void awwPaintControl::setdoublebuffer(int newmode) {
  // Setting the current mode again does nothing. Switching from 2 to 1 keeps the buffer, which
  // paintbuffered grows as needed.
  if (newmode == mode) return;
  mode = newmode;
  if (mode == 2) {
    // Drawn when there is a window to draw for; until then only sized.
    fitbuffer();
    if (hwnd) render();
  } else if (mode == 0) {
    buffer.free();
  }
}

void awwPaintControl::repaint() {
  if (!hwnd) return;
  // In mode 2, onpaint only copies the kept buffer, so it is redrawn first.
  if (mode == 2) render();
  InvalidateRect(hwnd, nullptr, FALSE);
}

void awwPaintControl::repaint(const Rect& r) {
  if (!hwnd) return;
  if (mode == 2) render();
  Point o = paintorigin();
  // The right and bottom edges are inclusive, so 1 is added after widening to 64 bits, which keeps
  // INT_MAX from overflowing. For example, r = (0, 0, 9, 9) with origin (-5, 0) invalidates (-5,
  // 0, 5, 10).
  RECT rc = {aws::addclamped(r.left, o.x), aws::addclamped(r.top, o.y),
             aws::addclamped(int64_t(r.right) + 1, o.x), aws::addclamped(int64_t(r.bottom) + 1, o.y)};
  InvalidateRect(hwnd, &rc, FALSE);
}

// ---- awwScrolledPainter ----

awwScrolledPainter::awwScrolledPainter(awwSystem* system, aws::ScrolledPainter* owner)
    : awwPaintControl(system, owner, owner), painter(owner), hbar(this, true), vbar(this, false) {}

void awwScrolledPainter::getcreateparams(CreateParams& p) {
  // awwControl's version is called, not awwPaintControl's, so this class and the scroll styles
  // apply and WS_CLIPCHILDREN is not added.
  awwControl::getcreateparams(p);
  p.classname = "awwWindow";
  p.style |= WS_HSCROLL | WS_VSCROLL;
  p.exstyle |= WS_EX_CLIENTEDGE;
}

void awwScrolledPainter::create() {
  awwPaintControl::create();
  // The axes work on the window's own scroll bars, so they get the handle once the window exists.
  hbar.wnd = vbar.wnd = hwnd;
  updatescrollbars();
}

void awwScrolledPainter::destroywindow() {
  awwPaintControl::destroywindow();
  hbar.wnd = vbar.wnd = nullptr;
  // The caret went with the window; resetting caretmade keeps later calls from destroying or
  // moving a caret this window no longer has.
  caretmade = -1;
}

void awwScrolledPainter::ondestroy(awwMessage& m) {
  awwPaintControl::ondestroy(m);
  hbar.wnd = vbar.wnd = nullptr;
  caretmade = -1;
}

void awwScrolledPainter::onpaint(awwMessage& m) {
  CaretHidden hidden(this);
  awwPaintControl::onpaint(m);
}

void awwScrolledPainter::onerasebkgnd(awwMessage& m) {
  m.done = true;
  // Answered as done with 0, so Windows erases nothing; the erase flag still fills gray inside the
  // paint.
  m.result = 0;
}

void awwScrolledPainter::onsetfocus(awwMessage& m) {
  std::weak_ptr<int> alive = life;
  awwPaintControl::onsetfocus(m);
  if (!alive.expired()) updatecaret();
}

void awwScrolledPainter::onkillfocus(awwMessage& m) {
  // Only a caret of this window: the thread's caret may be another's.
  if (caretmade >= 0) DestroyCaret();
  caretmade = -1;
  awwPaintControl::onkillfocus(m);
}

void awwScrolledPainter::onsize(awwMessage& m, int width, int height) {
  std::weak_ptr<int> alive = life;
  awwPaintControl::onsize(m, width, height);
  if (!alive.expired()) updatescrollbars();
}

void awwScrolledPainter::onmousewheel(awwMessage& m, int mx, int my, int delta, aws::ShiftState shift) {
  // In inner coordinates, as the other mouse positions; the parents do not
  // scroll as well.
  awwPaintControl::onmousewheel(m, mx + hbar.position, my + vbar.position, delta, shift);
  m.done = true;
}

void awwScrolledPainter::onhscroll(awwMessage& m, int request, int pos, HWND bar) {
  // Only the window's own scroll bars send a null bar handle; messages from scroll bar controls
  // are ignored here.
  if (!bar) hbar.onscroll(request, pos);
}

void awwScrolledPainter::onvscroll(awwMessage& m, int request, int pos, HWND bar) {
  if (!bar) vbar.onscroll(request, pos);
}

bool awwScrolledPainter::scrollinview(const Rect& r) { return aww::scrollinview(hbar, vbar, r); }

void awwScrolledPainter::setscrollpos(Point pos) {
  hbar.setposition(pos.x);
  vbar.setposition(pos.y);
}

void awwScrolledPainter::setinsize(Size size) {
  innerw = size.w;
  innerh = size.h;
  updatescrollbars();
}

// Mode 2 becomes 1, so the scrolled painter never keeps a whole-control bitmap.
void awwScrolledPainter::setdoublebuffer(int newmode) { awwPaintControl::setdoublebuffer(newmode > 0 ? 1 : 0); }

void awwScrolledPainter::setcaretpos(Point pos) {
  caretx = pos.x;
  carety = pos.y;
  // SetCaretPos moves the thread's caret, which may be another window's.
  if (hwnd && caretmade >= 0) showcaret();
}

void awwScrolledPainter::setcaretsize(int height) {
  caretheight = height;
  updatecaret();
}

void awwScrolledPainter::hscroll(int dx) { scrollby(dx, true); }
void awwScrolledPainter::vscroll(int dy) { scrollby(dy, false); }

void awwScrolledPainter::scrollby(int d, bool horizontal) {
  std::weak_ptr<int> alive = life;
  CaretHidden hidden(this);
  // The owner's handler runs first; if it deleted the painter or the window is gone, nothing is
  // copied.
  horizontal ? painter->onhscroll() : painter->onvscroll();
  if (alive.expired() || !hwnd) return;
  WindowDC dc(hwnd);
  Size s = inclusiveclientsize(this);
  // Areas still waiting for their paint move with the pixels; they would
  // otherwise be copied unpainted and stay so.
  Region pending(0, 0, 0, 0);
  bool haspending = GetUpdateRgn(hwnd, pending.rgn, FALSE) > NULLREGION;
  int64_t across = horizontal ? s.w : s.h;
  int64_t span = horizontal ? s.h : s.w;
  // Example with across = 100: d = 10 copies 90 pixels from 0 to 10 and invalidates the strip from
  // 0 to 10. d = -10 copies 89 pixels from 10 to 0 and invalidates 89 to 101.
  int64_t copied = d < 0 ? across + d - 1 : across - d;
  RECT strip;
  if (d < 0) {
    // When the distance reaches the window's size, nothing is copied and the strip covers the
    // window.
    if (copied > 0) {
      if (horizontal)
        BitBlt(dc.dc, 0, 0, int(copied), int(span), dc.dc, -d, 0, SRCCOPY);
      else
        BitBlt(dc.dc, 0, 0, int(span), int(copied), dc.dc, 0, -d, SRCCOPY);
    }
    int from = mabo::clampint(across + d - 1);
    int to = mabo::clampint(across + 1);
    strip = horizontal ? RECT{from, 0, to, int(span)} : RECT{0, from, int(span), to};
  } else {
    if (copied > 0) {
      if (horizontal)
        BitBlt(dc.dc, d, 0, int(copied), int(span), dc.dc, 0, 0, SRCCOPY);
      else
        BitBlt(dc.dc, 0, d, int(span), int(copied), dc.dc, 0, 0, SRCCOPY);
    }
    strip = horizontal ? RECT{0, 0, d, int(span)} : RECT{0, 0, int(span), d};
  }
  if (haspending) {
    // The pending region moves by d with the pixels, so it is repainted where its content now
    // stands.
    OffsetRgn(pending.rgn, horizontal ? d : 0, horizontal ? 0 : d);
    InvalidateRgn(hwnd, pending.rgn, horizontal ? FALSE : TRUE);
  }
  // Vertical strips are erased, horizontal ones not.
  InvalidateRect(hwnd, &strip, horizontal ? FALSE : TRUE);
}

void awwScrolledPainter::updatescrollbars() {
  updateranges(hbar, vbar, inclusiveclientsize(this), Size(innerw, innerh));
}

void awwScrolledPainter::updatecaret() {
  if (!hwnd) return;
  // A negative caretheight means no caret. caretmade is the height the current caret was made with
  // (-1 for none), so a new height remakes the caret and the same height only shows it again.
  if (caretheight >= 0) {
    if (caretmade != caretheight) {
      if (caretmade >= 0) DestroyCaret();
      // A solid caret, since the bitmap is null, one pixel wide.
      CreateCaret(hwnd, nullptr, 1, caretheight);
      caretmade = caretheight;
    }
    showcaret();
  } else {
    if (caretmade >= 0) DestroyCaret();
    caretmade = -1;
  }
}

void awwScrolledPainter::showcaret() {
  ShowCaret(hwnd);
  // For example, a caret at inner (120, 40) with scroll position (100, 0) shows at (20, 40).
  SetCaretPos(caretx - hbar.position, carety - vbar.position);
}

// ---- the system's factories of these peers ----

aws::RealPaintControl* awwSystem::createpaintcontrol(aws::PaintControl* c) {
  return static_cast<aws::RealPaintControl*>(new awwPaintControl(this, c, c));
}

aws::RealScrolledPainter* awwSystem::createscrolledpainter(aws::ScrolledPainter* c) {
  return static_cast<aws::RealScrolledPainter*>(new awwScrolledPainter(this, c));
}

}  // namespace aww
