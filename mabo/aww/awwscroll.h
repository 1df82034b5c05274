// Scrolling on Win32: one scroll bar's state (ScrollAxis), kept in pixels
// and handed to the window's standard scroll bar in units of at most 65535,
// and the scroll box, a container whose child windows scroll. The scrolled
// painter (awwpaint.h) stands on the same axes.
#pragma once

#include "mabo/aww/awwcontrol.h"

namespace aws {
class ScrollBox;
}

namespace aww {

// What a scroll axis tells its control: the content moved by dx or dy
// pixels (old position minus new position).
class ScrollBoxBase {
 public:
  virtual void hscroll(int dx) = 0;
  virtual void vscroll(int dy) = 0;

 protected:
  ~ScrollBoxBase() = default;
};

// One scroll bar. Without a window it only keeps its values.
class ScrollAxis {
 public:
  ScrollAxis(ScrollBoxBase* owner, bool horizontal)
      : owner(owner), horizontal(horizontal), bar(horizontal ? SB_HORZ : SB_VERT) {}

  // Holds p within 0 .. total - page; true (and the owner told) when the
  // position moved.
  bool setposition(int p);
  // The bar counts in units of scale pixels, doubled until the total fits
  // the 16 bits a thumb position has.
  void setrange(int page, int total);
  // A WM_HSCROLL or WM_VSCROLL request; unknown codes are ignored. A page
  // request moves one page, however large the scale.
  void onscroll(int code, int thumb);
  // Shows the span nearedge .. faredge (inclusive), the far edge first, so
  // that a span longer than the page shows its start.
  bool scrollinview(int nearedge, int faredge);

  ScrollBoxBase* owner;
  HWND wnd = nullptr;
  int position = 0;
  bool horizontal;
  int page = 0;
  int total = 0;
  int scale = 1;
  int bar;
  int linestep = 20;
};

// The client size as the toolkit counts it: one more than the client area
// in each direction (the stored size while there is no window).
Size inclusiveclientsize(awwControl* c);
// Pages from the inclusive client size, totals from the content's extent.
void updateranges(ScrollAxis& h, ScrollAxis& v, Size client, Size content);
// Both axes; true when either moved.
bool scrollinview(ScrollAxis& h, ScrollAxis& v, const Rect& r);

class awwScrollBox : public awwControl, public ScrollBoxBase {
 public:
  awwScrollBox(awwSystem* system, aws::ScrollBox* owner);

  void getcreateparams(CreateParams& p) override;
  void create() override;
  void destroywindow() override;
  void ondestroy(awwMessage& m) override;
  void onsize(awwMessage& m, int width, int height) override;
  void childresized() override;
  void onerasebkgnd(awwMessage& m) override;
  // Only the window's own bars: a track bar on the box reports through the
  // same messages with its handle.
  void onhscroll(awwMessage& m, int request, int pos, HWND bar) override;
  void onvscroll(awwMessage& m, int request, int pos, HWND bar) override;
  // "denyerasebkgnd" and "flat" (a number, not 0 is true); "flat" takes
  // effect when the window is next made.
  void setprop(string name, string value) override;

  Point getscrollpos() override { return Point(hbar.position, vbar.position); }
  void setscrollpos(Point pos) override;
  bool scrollinview(const Rect& r) override;

  // ScrollWindow moves the child windows with the pixels.
  void hscroll(int dx) override;
  void vscroll(int dy) override;

  // The largest right and bottom edges (inclusive) of the children, in
  // content coordinates.
  void measure();
  void updatescrollbars();

  aws::ScrollBox* box;
  ScrollAxis hbar;
  ScrollAxis vbar;
  int contentw = 0;
  int contenth = 0;
  bool denyerase = false;
  bool flat = false;
};

}  // namespace aww
