// The drawing areas the toolkit paints itself: the paint control, whose
// owner draws it through Paintable::paint, and the scrolled painter, a paint
// control showing part of a larger inner area through scroll bars, with a
// text caret (the note editor and the views stand on it). WM_PAINT becomes
// a call of the owner's paint on a GDI canvas, straight into the paint DC,
// through a temporary bitmap per update rectangle (mode 1), or from a kept
// bitmap of the whole control (mode 2). BeginPaint and EndPaint, DCs,
// regions and the caret are paired by owner objects, so a paint that throws
// still validates its window and is reported once per real repaint.
#pragma once

#include "mabo/aws/awspaint.h"
#include "mabo/aww/awwcontrol.h"
#include "mabo/aww/awwpicture.h"
#include "mabo/aww/awwscroll.h"

namespace aww {

class awwPaintControl : public awwControl {
 public:
  awwPaintControl(awwSystem* system, aws::Control* owner, aws::Paintable* paintable);

  void getcreateparams(CreateParams& p) override;
  void create() override;
  void onpaint(awwMessage& m) override;
  void onsize(awwMessage& m, int width, int height) override;
  // The mouse is captured while a button is down.
  void onbuttondown(awwMessage& m, int x, int y, aws::MouseButton button, aws::ShiftState shift) override;
  void onbuttonup(awwMessage& m, int x, int y, aws::MouseButton button, aws::ShiftState shift) override;

  int getdoublebuffer() override { return mode; }
  // Mode 2 keeps a bitmap of the control's size, mode 0 frees the buffer.
  void setdoublebuffer(int newmode) override;
  bool geterasebkgnd() override { return erase; }
  void seterasebkgnd(bool on) override { erase = on; }
  // Rectangles in the owner's coordinates; invalidated without erasing.
  void repaint() override;
  void repaint(const Rect& r) override;

  // Where the owner's (0, 0) is in the window.
  virtual Point paintorigin() { return Point(0, 0); }

  // The owner's paint into a DC; the update rectangle (window coordinates)
  // becomes the canvas's clip rectangle as it is.
  void paintinto(HDC dc, const RECT& update);
  // Mode 1: the update rectangle painted into the buffer, then copied.
  void paintbuffered(HDC dc, const RECT& update);
  // Mode 2: the whole control painted into the kept buffer.
  void render();
  // The buffer made the size of the client area (of the stored size while
  // there is no window).
  void fitbuffer();

  bool erase = true;
  awwBmp buffer;
  aws::Paintable* paintable;
  int mode = 0;
};

class awwScrolledPainter : public awwPaintControl, public ScrollBoxBase {
 public:
  awwScrolledPainter(awwSystem* system, aws::ScrolledPainter* owner);

  void getcreateparams(CreateParams& p) override;
  void create() override;
  void destroywindow() override;
  void ondestroy(awwMessage& m) override;
  void onpaint(awwMessage& m) override;
  // Never erased by Windows: the paint covers its area.
  void onerasebkgnd(awwMessage& m) override;
  void onsetfocus(awwMessage& m) override;
  void onkillfocus(awwMessage& m) override;
  void onsize(awwMessage& m, int width, int height) override;
  void childresized() override { updatescrollbars(); }
  void onmousewheel(awwMessage& m, int x, int y, int delta, aws::ShiftState shift) override;
  void onhscroll(awwMessage& m, int request, int pos, HWND bar) override;
  void onvscroll(awwMessage& m, int request, int pos, HWND bar) override;
  int getscrollx() override { return hbar.position; }
  int getscrolly() override { return vbar.position; }
  Point paintorigin() override { return Point(-hbar.position, -vbar.position); }

  bool scrollinview(const Rect& r) override;
  Point getscrollpos() override { return Point(hbar.position, vbar.position); }
  void setscrollpos(Point pos) override;
  Size getinsize() override { return Size(innerw, innerh); }
  void setinsize(Size size) override;
  // Any buffering becomes the temporary buffer.
  void setdoublebuffer(int newmode) override;
  Point getcaretpos() override { return Point(caretx, carety); }
  void setcaretpos(Point pos) override;
  int getcaretsize() override { return caretheight; }
  void setcaretsize(int height) override;

  // The visible pixels are copied and only the strip that came into view
  // is invalidated.
  void hscroll(int dx) override;
  void vscroll(int dy) override;

  void updatescrollbars();
  // Makes, remakes or destroys the caret after its height; only with a window.
  void updatecaret();
  // ShowCaret, then the caret at its inner position less the scroll position.
  void showcaret();

  aws::ScrolledPainter* painter;
  ScrollAxis hbar;
  ScrollAxis vbar;
  int innerw = 0;
  int innerh = 0;
  int caretx = 0;
  int carety = 0;
  int caretheight = -1;
  int caretmade = -1;

 private:
  // By d pixels along one axis.
  void scrollby(int d, bool horizontal);
};

}  // namespace aww
