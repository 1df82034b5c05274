/*
 * Binds the owner-drawn controls to peers from the system factory and loads their form attributes.
 * Each paint request from a peer becomes an "onpaint" event through one shared helper.
 * ScrolledPainter also turns wheel movement into a change of scroll position and relays the peer's
 * scroll notifications as named events.
 */
#include "mabo/aws/awspaint.h"

#include <climits>

#include "mabo/aws/system.h"

namespace aws {

using mabo::XMLNode;

namespace {

// Builds an EV_PAINT record carrying the canvas and the back end's message, and hands it to the
// control's event dispatch.
void firepaint(Component* c, EventValue& handler, Canvas* canvas, awsEvent* message) {
  PaintEvent e;
  e.type = EV_PAINT;
  e.name = "onpaint";
  e.handler = handler.ifset();
  e.param = message;
  e.canvas = canvas;
  c->fireevent(&e);
}

}  // namespace

// ---- PaintControl ------------------------------------------------------------

PaintControl::PaintControl(Component* o, System* s) : ParentControl(o, s) {
  setrealcontrol(s->createpaintcontrol(this));
}

void PaintControl::loadprops(XMLNode element, Form* form) {
  ParentControl::loadprops(element, form);
  onpaint.load(element, "onpaint");
  // doublebuffer is applied only when the attribute exists, so a form without it keeps the peer's
  // mode.
  if (element.isvar("doublebuffer")) setdoublebuffer(element.getvarint("doublebuffer"));
  if (isvarset(element, "erasebkgnd")) seterasebkgnd(element.getvarint("erasebkgnd") != 0);
}

void PaintControl::paint(Canvas* canvas, awsEvent* message) { firepaint(this, onpaint, canvas, message); }

// ---- ScrolledPainter -----------------------------------------------------------

ScrolledPainter::ScrolledPainter(Component* o, System* s) : ChildControl(o, s) {
  setrealcontrol(s->createscrolledpainter(this));
}

void ScrolledPainter::loadprops(XMLNode element, Form* form) {
  Control::loadprops(element, form);
  onpaint.load(element, "onpaint");
  if (element.isvar("doublebuffer")) setdoublebuffer(element.getvarint("doublebuffer"));
}

void ScrolledPainter::onmousewheel(int x, int y, int delta, ShiftState shift, awsEvent* message) {
  Control::onmousewheel(x, y, delta, shift, message);
  Point p = getscrollpos();
  // Held at the int range: the peer clamps to the scrollable range anyway.
  long long top = (long long)p.y - delta;
  // At offset 30, a delta of 120 gives -90, which the peer then holds at 0.
  p.y = top < INT_MIN ? INT_MIN : top > INT_MAX ? INT_MAX : int(top);
  setscrollpos(p);
}

void ScrolledPainter::paint(Canvas* canvas, awsEvent* message) { firepaint(this, onpaint, canvas, message); }
void ScrolledPainter::onvscroll() { fire("onvscroll", onvscrollhandler.ifset()); }
void ScrolledPainter::onhscroll() { fire("onhscroll", onhscrollhandler.ifset()); }

}  // namespace aws
