// The owner-drawn controls. The back end hands them a canvas whenever they
// must be drawn and they fire "onpaint" with it, so a native receiver (a
// subclass, a form) or a script draws their content; they draw nothing
// themselves. PaintControl is a fixed owner-drawn area that may hold child
// controls. ScrolledPainter draws a larger virtual area through scroll bars,
// with a caret and optional double buffering; its back end reports mouse
// positions and hands out canvases in the coordinates of that virtual area,
// so receivers hit-test and draw content coordinates directly.
#pragma once

#include "mabo/aws/awscontrol.h"
#include "mabo/com/msystem.h"
#include "mabo/com/xerror.h"

namespace aws {

class Canvas;

// What the back end calls to have a control drawn. message is the back
// end's message object of that paint, passed on in the record only.
class Paintable {
 public:
  virtual void paint(Canvas* canvas, awsEvent* message) = 0;

 protected:
  ~Paintable() = default;
};

// How a view draws what its model supplies: the first failure (a model
// written in a script raising an error) is reported and marks the view
// failed, and a failed view draws none of that data until it is reset, so a
// broken model is neither reported at every repaint nor left half drawn.
template <class F>
void paintdata(bool& failed, F draw) {
  if (failed) return;
  try {
    draw();
  } catch (const mabo::MException& e) {
    failed = true;
    mabo::showexception(e);
  }
}

class PaintControl : public ParentControl, public Paintable {
 public:
  PaintControl(Component* owner, System* system);

  // The children first, then "onpaint", "doublebuffer" when present and
  // "erasebkgnd" when not empty.
  void loadprops(mabo::XMLNode element, Form* form) override;
  // Fires "onpaint" (a PaintEvent carrying the canvas).
  void paint(Canvas* canvas, awsEvent* message) override;

  void repaintrect(const Rect& r) { peer()->repaint(r); }
  void repaint() { peer()->repaint(); }
  // 0 direct, 1 off-screen per paint, 2 a kept image of the whole control.
  void setdoublebuffer(int mode) { peer()->setdoublebuffer(mode); }
  int getdoublebuffer() { return peer()->getdoublebuffer(); }
  // Whether unbuffered painting erases the invalid area first.
  void seterasebkgnd(bool on) { peer()->seterasebkgnd(on); }

  EventValue onpaint;

 private:
  RealPaintControl* peer() { return static_cast<RealPaintControl*>(real); }
};

class ScrolledPainter : public ChildControl, public Paintable {
 public:
  ScrolledPainter(Component* owner, System* system);

  // "onpaint" and "doublebuffer" when present; the scroll handler texts are
  // never read from a form.
  void loadprops(mabo::XMLNode element, Form* form) override;
  // Fires "onmousewheel", then scrolls up by delta pixels (a negative delta
  // scrolls down); the peer keeps the offset within its range.
  void onmousewheel(int x, int y, int delta, ShiftState shift, awsEvent* message) override;
  void paint(Canvas* canvas, awsEvent* message) override;
  // The back end calls them when the user scrolled the area.
  virtual void onvscroll();
  virtual void onhscroll();

  void repaintrect(const Rect& r) { peer()->repaint(r); }
  void repaint() { peer()->repaint(); }
  // Scrolls as little as needed to show r (virtual coordinates); true when
  // the position changed.
  bool scrollinview(const Rect& r) { return peer()->scrollinview(r); }
  Point getscrollpos() { return peer()->getscrollpos(); }
  // Each offset is kept between 0 and its scrollable range.
  void setscrollpos(Point pos) { peer()->setscrollpos(pos); }
  // The size of the virtual area, which sets the scrollable ranges.
  void setinsize(Size size) { peer()->setinsize(size); }
  Size getinsize() { return peer()->getinsize(); }
  // Any mode above 0 buffers each paint; 0 draws directly.
  void setdoublebuffer(int mode) { peer()->setdoublebuffer(mode); }
  int getdoublebuffer() { return peer()->getdoublebuffer(); }
  // The caret: a position in the virtual area and a height; a negative
  // height removes it.
  void setcaretpos(Point pos) { peer()->setcaretpos(pos); }
  Point getcaretpos() { return peer()->getcaretpos(); }
  void setcaretsize(int height) { peer()->setcaretsize(height); }
  int getcaretsize() { return peer()->getcaretsize(); }

  EventValue onvscrollhandler;
  EventValue onhscrollhandler;
  EventValue onpaint;

 private:
  RealScrolledPainter* peer() { return static_cast<RealScrolledPainter*>(real); }
};

}  // namespace aws
