/*
 * Implements the GDI canvas on a borrowed DC. Pen colour, pen width and brush colour are cached in
 * dc, so a setter makes a new GDI object only when its value changes, and drawcounts tallies each
 * pen and brush made. Shape calls turn inclusive corners into GDI's exclusive ones. Text is
 * converted from Windows-1250 to wide strings before each measuring call.
 */
#include "mabo/aww/awwcanvas.h"

#include <algorithm>

#include "mabo/aww/awwfont.h"
#include "mabo/aww/w32init.h"
#include "mabo/com/cp1250.h"

namespace aww {

DrawCounts drawcounts;

HDC keptdc() {
  // Creation is retried on each call while it fails, and the counter counts only a DC actually
  // made.
  static HDC dc = nullptr;
  if (!dc) {
    dc = CreateCompatibleDC(nullptr);
    if (dc) ++drawcounts.memorydcs;
  }
  return dc;
}

awwCanvas* gdicanvas(aws::RealCanvas* device) {
  return device ? dynamic_cast<awwCanvas*>(device->getdevice()) : nullptr;
}

int textheight(HDC dc, HFONT font) {
  // Only a given font is selected, and the previous one is put back after measuring.
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  TEXTMETRICW tm = {};
  GetTextMetricsW(dc, &tm);
  if (old) SelectObject(dc, old);
  return tm.tmHeight;
}

bool textextent(HDC dc, HFONT font, const string& text, SIZE& size) {
  std::wstring w = mabo::cp1250towide(text.cstr());
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  bool ok = GetTextExtentPoint32W(dc, w.c_str(), int(w.size()), &size) != 0;
  if (old) SelectObject(dc, old);
  return ok;
}

Rect awwCanvas::getcliprect() {
  // For example, a stored cliprect of (0, 0, 100, 50) comes back as (-1, -1, 101, 51).
  return Rect::corners(cliprect.left - 1, cliprect.top - 1, cliprect.right + 1, cliprect.bottom + 1);
}

void awwCanvas::makepen() {
  // A width never set is one pixel; GDI takes 0 for that.
  int width = std::max(dc.penwidth, 0);
  ++drawcounts.pens;
  // NOCOLOR gives a PS_NULL pen, so outlines are not drawn while fills still are.
  dc.pen.own(CreatePen(Color(dc.pencolor) == NOCOLOR ? PS_NULL : PS_SOLID, width, COLORREF(dc.pencolor)));
}

void awwCanvas::setfgcolor(Color c) {
  // An equal colour returns before any pen is made.
  if (int(c) == dc.pencolor) return;
  dc.pencolor = int(c);
  makepen();
}

void awwCanvas::setpenwi(int width) {
  if (width == dc.penwidth) return;
  dc.penwidth = width;
  makepen();
}

void awwCanvas::setbgcolor(Color c) {
  if (int(c) == dc.brushcolor) return;
  dc.brushcolor = int(c);
  if (c == NOCOLOR) {
    // The shared brush is selected, not owned: a brush owned so far stays
    // owned until the next one replaces it.
    dc.brush.select(wlib::WStdGrObjs::instance ? wlib::WStdGrObjs::instance->nullbrush : GetStockObject(NULL_BRUSH));
  } else {
    ++drawcounts.brushes;
    dc.brush.own(CreateSolidBrush(COLORREF(c)));
  }
}

void awwCanvas::drawpixel(int x, int y, Color c) { SetPixel(dc.dc, x, y, COLORREF(c)); }

Color awwCanvas::getpixel(int x, int y) { return Color(GetPixel(dc.dc, x, y)); }

void awwCanvas::drawline(int x1, int y1, int x2, int y2) {
  MoveToEx(dc.dc, x1, y1, nullptr);
  LineTo(dc.dc, x2, y2);
}

namespace {

// Inclusive corners in any order as GDI's exclusive right and bottom.
RECT ordered(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // Corners (10, 20) and (5, 8) swap to (5, 8)-(10, 20) and give RECT {5, 8, 11, 21}.
  return RECT{x1, y1, x2 + 1, y2 + 1};
}

}  // namespace

void awwCanvas::drawrect(int x1, int y1, int x2, int y2) {
  RECT r = ordered(x1, y1, x2, y2);
  Rectangle(dc.dc, r.left, r.top, r.right, r.bottom);
}

void awwCanvas::drawellipse(int x1, int y1, int x2, int y2) {
  RECT r = ordered(x1, y1, x2, y2);
  Ellipse(dc.dc, r.left, r.top, r.right, r.bottom);
}

void awwCanvas::drawpolygon(const Point* points, int count) {
  static_assert(sizeof(Point) == sizeof(POINT), "a Point is laid out as a POINT");
  // A null array or a count of zero or less draws nothing.
  if (!points || count <= 0) return;
  Polygon(dc.dc, reinterpret_cast<const POINT*>(points), count);
}

bool awwCanvas::extent(const string& text, SIZE& size) { return textextent(dc.dc, nullptr, text, size); }

int awwCanvas::gettextwi(const string& text) {
  SIZE s;
  // Measuring failure reaches the caller as -1 rather than a garbage size.
  return extent(text, s) ? int(s.cx) : -1;
}

int awwCanvas::gettexthi(const string& text) {
  SIZE s;
  return extent(text, s) ? int(s.cy) : -1;
}

void awwCanvas::setfont(aws::Font* f) {
  awwFont* font = dynamic_cast<awwFont*>(f);
  // Any other font class leaves both the font and the text colour unchanged.
  if (!font) return;
  HFONT h = font->handle();
  // A font without a handle keeps the current font, but its colour is still applied.
  if (h) dc.font.select(h);
  SetTextColor(dc.dc, COLORREF(font->getcolor()));
}

void awwCanvas::drawtext(int x, int y, const string& text) { dc.textout(x, y, text.cstr()); }

void awwCanvas::cliptext(int x, int y, int, int, int right, int bottom, const string& text) {
  // The left and top clip values are not used; x and y give the rectangle's top-left.
  dc.drawtext(RECT{x, y, right, bottom}, text.cstr());
}

void awwCanvas::drawframe(const Rect& r, bool sunken) {
  RECT rc{r.left, r.top, r.right, r.bottom};
  DrawFrameControl(dc.dc, &rc, DFC_BUTTON, DFCS_BUTTONPUSH | (sunken ? DFCS_PUSHED : 0));
}

void awwCanvas::drawradio(int x, int y, bool on) {
  // A 12-by-12 box centred on (x, y); the check box below uses 14 by 14.
  RECT rc{x - 6, y - 6, x + 6, y + 6};
  DrawFrameControl(dc.dc, &rc, DFC_BUTTON, DFCS_BUTTONRADIO | (on ? DFCS_CHECKED : 0));
}

void awwCanvas::drawcheck(int x, int y, bool on) {
  RECT rc{x - 7, y - 7, x + 7, y + 7};
  DrawFrameControl(dc.dc, &rc, DFC_BUTTON, DFCS_BUTTONCHECK | (on ? DFCS_CHECKED : 0));
}

void awwCanvas::floodfill(int x, int y, const string& mode, Color c) {
  UINT type;
  // Any other mode, including a different case, returns without filling.
  if (mode == "border")
    type = FLOODFILLBORDER;
  else if (mode == "surface")
    type = FLOODFILLSURFACE;
  else
    return;
  ExtFloodFill(dc.dc, x, y, COLORREF(c), type);
}

}  // namespace aww
