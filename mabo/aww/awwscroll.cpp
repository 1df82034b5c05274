/*
 * Keeps each scroll axis's position in pixels and mirrors it onto the window's standard scroll
 * bar, scaled down so its numbers fit 16 bits. Every change of position goes through setposition,
 * which clamps the value and tells the owning box how far the content moved. The scroll box
 * measures its children's extent in content coordinates, turns the client size and that extent
 * into each axis's page and total, and forwards the window's own bar messages to the axes. The
 * axes hold the window handle only while the window exists, so between destroy and create they
 * keep their values without calling Windows.
 */
#include "mabo/aww/awwscroll.h"

#include <cstdlib>

#include "mabo/aws/awsstdctrls.h"
#include "mabo/aww/awwsystem.h"
#include "mabo/com/utils.h"

namespace aww {

// ---- ScrollAxis ----

bool ScrollAxis::setposition(int p) {
  // Clamps the end first and the start second, so a total smaller than the page leaves position 0.
  // With page 100 and total 300, p = 250 becomes 200.
  if ((long long)p + page >= total) p = total - page;
  if (p < 0) p = 0;
  if (p == position) return false;
  int old = position;
  position = p;
  if (wnd) SetScrollPos(wnd, bar, p / scale, TRUE);
  // Old minus new, so scrolling down from 0 to 20 reports -20 and the content moves up by 20
  // pixels.
  horizontal ? owner->hscroll(old - p) : owner->vscroll(old - p);
  return true;
}

void ScrollAxis::setrange(int newpage, int newtotal) {
  scale = 1;
  int scaledpage = newpage;
  int scaledtotal = newtotal;
  // Halves until the total fits the bar. A total of 200000 becomes 100000 and then 50000, giving
  // scale 4, and a page of 1000 shows as 250.
  while (scaledtotal > 65535) {
    scaledpage /= 2;
    scaledtotal /= 2;
    scale *= 2;
  }
  page = newpage;
  total = newtotal;
  if (wnd) {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    si.nMin = 0;
    si.nMax = scaledtotal;
    si.nPage = UINT(scaledpage < 0 ? 0 : scaledpage);
    si.nPos = position / scale;
    si.nTrackPos = position / scale;
    SetScrollInfo(wnd, bar, &si, TRUE);
  }
  long long top = (long long)total - page;
  // Re-clamps the current position to the new range. When it moves, setposition tells the owner as
  // well.
  setposition(position > top ? mabo::clampint(top) : position < 0 ? 0 : position);
}

void ScrollAxis::onscroll(int code, int thumb) {
  // One line moves linestep bar units, so with scale 4 a line is 80 pixels.
  long long step = (long long)linestep * scale;
  switch (code) {
    case SB_LINEUP:
      setposition(mabo::clampint(position - step));
      break;
    case SB_LINEDOWN:
      setposition(mabo::clampint(position + step));
      break;
    case SB_PAGEUP:
      setposition(mabo::clampint((long long)position - page));
      break;
    case SB_PAGEDOWN:
      setposition(mabo::clampint((long long)position + page));
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      setposition(mabo::clampint((long long)thumb * scale));
      break;
    case SB_TOP:
      setposition(0);
      break;
    case SB_BOTTOM:
      // setposition clamps this down to total - page.
      setposition(total);
      break;
    default:
      break;
  }
}

bool ScrollAxis::scrollinview(int nearedge, int faredge) {
  long long q = position;
  // Far edge first. With page 100 and a span from 0 to 500 at position 200, q becomes 400 and then
  // 0, so the span's start shows.
  if (page + q < faredge) q = (long long)faredge - page;
  if (nearedge < q) q = nearedge;
  return setposition(mabo::clampint(q));
}

Size inclusiveclientsize(awwControl* c) {
  Rect r = c->getclientrect();
  return Size(r.width(), r.height());
}

void updateranges(ScrollAxis& h, ScrollAxis& v, Size client, Size content) {
  h.setrange(client.w, content.w);
  v.setrange(client.h, content.h);
}

bool scrollinview(ScrollAxis& h, ScrollAxis& v, const Rect& r) {
  bool moved = h.scrollinview(r.left, r.right);
  // The vertical call comes first in the expression so it always runs, even when the horizontal
  // axis already moved.
  return v.scrollinview(r.top, r.bottom) || moved;
}

// ---- awwScrollBox ----

awwScrollBox::awwScrollBox(awwSystem* system, aws::ScrollBox* owner)
    : awwControl(system, owner), box(owner), hbar(this, true), vbar(this, false) {}

void awwScrollBox::getcreateparams(CreateParams& p) {
  awwControl::getcreateparams(p);
  p.classname = "awwWindow";
  p.style |= WS_HSCROLL | WS_VSCROLL;
  // The sunken edge is left off for a flat box.
  if (!flat) p.exstyle |= WS_EX_CLIENTEDGE;
}

void awwScrollBox::create() {
  awwControl::create();
  // The axes get the handle only now, so the ranges that follow reach the real bars.
  hbar.wnd = vbar.wnd = hwnd;
  measure();
  updatescrollbars();
}

void awwScrollBox::destroywindow() {
  awwControl::destroywindow();
  // Clears the handle on both paths to destruction, so an axis never sends to a window that no
  // longer exists.
  hbar.wnd = vbar.wnd = nullptr;
}

void awwScrollBox::ondestroy(awwMessage& m) {
  awwControl::ondestroy(m);
  hbar.wnd = vbar.wnd = nullptr;
}

void awwScrollBox::onsize(awwMessage& m, int width, int height) {
  awwControl::onsize(m, width, height);
  // The page sizes follow the new client size.
  updatescrollbars();
}

void awwScrollBox::childresized() {
  measure();
  updatescrollbars();
}

void awwScrollBox::onerasebkgnd(awwMessage& m) {
  // When erasing is denied, the message is marked done.
  if (denyerase) m.done = true;
}

void awwScrollBox::onhscroll(awwMessage& m, int request, int pos, HWND bar) {
  if (!bar) hbar.onscroll(request, pos);
}

void awwScrollBox::onvscroll(awwMessage& m, int request, int pos, HWND bar) {
  if (!bar) vbar.onscroll(request, pos);
}

void awwScrollBox::setprop(string name, string value) {
  if (name == "denyerasebkgnd")
    denyerase = atol(value.cstr()) != 0;
  else if (name == "flat")
    flat = atol(value.cstr()) != 0;
  else
    aws::RealScrollBox::setprop(name, value);
}

void awwScrollBox::setscrollpos(Point pos) {
  hbar.setposition(pos.x);
  vbar.setposition(pos.y);
}

bool awwScrollBox::scrollinview(const Rect& r) { return aww::scrollinview(hbar, vbar, r); }

void awwScrollBox::hscroll(int dx) {
  if (hwnd) ScrollWindow(hwnd, dx, 0, nullptr, nullptr);
  // The toolkit box hears of the move after the pixels and child windows have moved.
  box->onhscroll();
}

void awwScrollBox::vscroll(int dy) {
  if (hwnd) ScrollWindow(hwnd, 0, dy, nullptr, nullptr);
  box->onvscroll();
}

void awwScrollBox::measure() {
  // The windows sit where the scrolling moved them; the content does not
  // move, so the scroll position is added back.
  long long right = 0;
  long long bottom = 0;
  for (awwControl* c : children) {
    c->readgeometry();
    // For example, a child now at x = 10 with the bar at 50 and a width of 30 gives a right edge
    // of 89. With no children, both extents stay 0.
    long long r = (long long)c->x + hbar.position + c->w - 1;
    long long b = (long long)c->y + vbar.position + c->h - 1;
    if (r > right) right = r;
    if (b > bottom) bottom = b;
  }
  contentw = mabo::clampint(right);
  contenth = mabo::clampint(bottom);
}

void awwScrollBox::updatescrollbars() {
  updateranges(hbar, vbar, inclusiveclientsize(this), Size(contentw, contenth));
}

aws::RealScrollBox* awwSystem::createscrollbox(aws::ScrollBox* c) {
  return static_cast<aws::RealScrollBox*>(new awwScrollBox(this, c));
}

}  // namespace aww
