/*
 * Implements the Canvas handle over a RealCanvas device: each operation takes the device from the
 * shared proxy, does nothing when it is gone, and moves coordinates by the origin with clamped
 * addition. Pictures go through a two-sided dispatch, the device first and then the picture, with
 * an MError when neither draws. The pixel walks colour each pixel from rand and keep long walks to
 * the device's extent.
 */
#include "mabo/aws/awsgr.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace aws {

using mabo::string;

void setpicturemode(char (&field)[16], const char* mode) {
  // strncpy leaves no terminator when the name has 15 or more characters, so the last byte is set
  // by hand: a 20-character name keeps its first 15.
  std::strncpy(field, mode ? mode : "", sizeof field - 1);
  field[sizeof field - 1] = 0;
}

int truncint(double v) {
  // NaN fails every comparison, so it is caught first; then 1e10 gives INT_MAX and -2.7 gives -2.
  if (std::isnan(v)) return 0;
  if (v >= double(INT_MAX)) return INT_MAX;
  if (v <= double(INT_MIN)) return INT_MIN;
  return int(v);
}

// ---- RealCanvas ----------------------------------------------------------

RealCanvas::RealCanvas() : self(mabo::ptrarg<RealCanvas>{this}) {}

// Invalidating the proxy makes every handle still holding it see no device, so DEVICE_OR turns
// their calls into nothing.
RealCanvas::~RealCanvas() { self.invalidate(); }

void RealCanvas::drawchar(int x, int y, char ch, int) {
  string s;
  // A zero char draws the empty text rather than a one-character string holding zero.
  if (ch) s = string(&ch, 1);
  drawtext(x, y, s);
}

// The default band moves the copied canvas down by height, clamped to the int range.
void RealCanvas::nextband(Canvas& cnv, int height, const string&) { cnv.y = addclamped(cnv.y, height); }

// ---- Canvas --------------------------------------------------------------

// Every operation starts by taking the device; without one it does nothing.
#define DEVICE_OR(result)         \
  RealCanvas* dev = real.get();   \
  if (!dev) return result

Canvas& Canvas::setfgcolor(Color c) {
  DEVICE_OR(*this);
  dev->setfgcolor(c);
  return *this;
}

Canvas& Canvas::setbgcolor(Color c) {
  DEVICE_OR(*this);
  dev->setbgcolor(c);
  return *this;
}

Canvas& Canvas::setpenwi(int width) {
  DEVICE_OR(*this);
  dev->setpenwi(width);
  return *this;
}

Canvas& Canvas::setfont(Font* f) {
  DEVICE_OR(*this);
  dev->setfont(f);
  return *this;
}

Canvas& Canvas::drawpixel(int px, int py, Color c) {
  DEVICE_OR(*this);
  dev->drawpixel(ax(px), ay(py), c);
  return *this;
}

Color Canvas::getpixel(int px, int py) const {
  DEVICE_OR(NOCOLOR);
  return dev->getpixel(ax(px), ay(py));
}

Canvas& Canvas::drawline(int x1, int y1, int x2, int y2) {
  DEVICE_OR(*this);
  dev->drawline(ax(x1), ay(y1), ax(x2), ay(y2));
  return *this;
}

Canvas& Canvas::drawrect(int x1, int y1, int x2, int y2) {
  DEVICE_OR(*this);
  dev->drawrect(ax(x1), ay(y1), ax(x2), ay(y2));
  return *this;
}

Canvas& Canvas::drawellipse(int x1, int y1, int x2, int y2) {
  DEVICE_OR(*this);
  dev->drawellipse(ax(x1), ay(y1), ax(x2), ay(y2));
  return *this;
}

Canvas& Canvas::drawpolygon(const Point* points, int n) {
  DEVICE_OR(*this);
  int k = n > 0 ? n : 0;
  std::unique_ptr<Point[]> moved(new Point[k]);
  Point origin(x, y);
  // The device takes device coordinates, so each point is moved by the origin.
  for (int i = 0; i < k; ++i) moved[i] = points[i] + origin;
  dev->drawpolygon(moved.get(), n);
  return *this;
}

int Canvas::gettextwi(const string& text) const {
  DEVICE_OR(0);
  return dev->gettextwi(text);
}

int Canvas::gettexthi(const string& text) const {
  DEVICE_OR(0);
  return dev->gettexthi(text);
}

Canvas& Canvas::drawtext(int px, int py, const string& text) {
  DEVICE_OR(*this);
  dev->drawtext(ax(px), ay(py), text);
  return *this;
}

Canvas& Canvas::drawchar(int px, int py, char ch, int extra) {
  DEVICE_OR(*this);
  dev->drawchar(ax(px), ay(py), ch, extra);
  return *this;
}

void Canvas::drawalignedtext(const Rect& r, const string& text, bool hcenter, bool vcenter, bool clip) {
  DEVICE_OR();
  int tw = dev->gettextwi(text);
  int th = dev->gettexthi(text);
  int xl = r.left, yt = r.top, xr = r.right, yb = r.bottom;
  if (xl > xr) std::swap(xl, xr);
  if (yt > yb) std::swap(yt, yb);
  // Width and height in 64 bits: a rectangle from INT_MIN to INT_MAX is wider than an int holds.
  int64_t w = int64_t(xr) - xl;
  int64_t h = int64_t(yb) - yt;
  // Centring puts the text's middle at the rectangle's: r 0 to 100, text 40 wide, origin 0 gives
  // px 30; wider text gives a negative offset.
  int px = mabo::clampint(int64_t(x) + xl + (hcenter ? (w - tw) / 2 : 0));
  int py = mabo::clampint(int64_t(y) + yt + (vcenter ? (h - th) / 2 : 0));
  // The clip rectangle is the given one moved by the origin, not the normalised corners.
  if (clip)
    dev->cliptext(px, py, ax(r.left), ay(r.top), ax(r.right), ay(r.bottom), text);
  else
    dev->drawtext(px, py, text);
}

void Canvas::drawframe(const Rect& r, bool sunken) {
  DEVICE_OR();
  dev->drawframe(r + Point(x, y), sunken);
}

Canvas& Canvas::drawradio(int px, int py, bool on) {
  DEVICE_OR(*this);
  dev->drawradio(ax(px), ay(py), on);
  return *this;
}

Canvas& Canvas::drawcheck(int px, int py, bool on) {
  DEVICE_OR(*this);
  dev->drawcheck(ax(px), ay(py), on);
  return *this;
}

Canvas& Canvas::floodfill(int px, int py, const string& mode, Color c) {
  DEVICE_OR(*this);
  dev->floodfill(px, py, mode, c);
  return *this;
}

Canvas Canvas::nextband(int height, const string& name) const {
  Canvas c(*this);
  // A copy is returned even without a device, its origin then unchanged.
  if (RealCanvas* dev = real.get()) dev->nextband(c, height, name);
  return c;
}

Rect Canvas::getcliprect() const {
  DEVICE_OR(Rect());
  return dev->getcliprect() - Point(x, y);
}

Canvas& Canvas::drawpicture(int px, int py, Picture* p) {
  DEVICE_OR(*this);
  if (!p) return *this;  // scripts pass pictures that hold none
  picturedraw(dev, ax(px), ay(py), Rect::corners(0, 0, p->getwi() - 1, p->gethi() - 1), p, "copy", 0);
  return *this;
}

Canvas& Canvas::drawpicture(int px, int py, const Rect& src, Picture* p, const char* mode, int extra) {
  DEVICE_OR(*this);
  picturedraw(dev, ax(px), ay(py), src, p, mode, extra);
  return *this;
}

Canvas& Canvas::stretchpicture(const Rect& dst, const Rect& src, Picture* p, const char* mode, int extra) {
  DEVICE_OR(*this);
  picturestretch(dev, dst + Point(x, y), src, p, mode, extra);
  return *this;
}

Color Canvas::randomcolor() {
  int r1 = std::rand();
  int r2 = std::rand();
  int r3 = std::rand();
  // Each channel is one rand value taken modulo 256.
  return makergb(r1 % 256, r3 % 256, r2 % 256);
}

void Canvas::resetrandom() { std::srand(123); }

// The device's extent as seen from this canvas.
Rect Canvas::extent(RealCanvas* dev) const { return dev->getextent() - Point(x, y); }

void Canvas::randomline(int x1, int y1, int x2, int y2) {
  DEVICE_OR();
  // Reseeded on every call, so the same line always gets the same colours.
  resetrandom();
  // A single point has no axis to walk and would make the slope below divide by zero.
  if (x1 == x2 && y1 == y2) return;
  // Walked along the longer axis (a), the other (b) following the slope.
  const bool alongx = std::llabs(int64_t(x2) - x1) > std::llabs(int64_t(y2) - y1);
  int64_t a1 = alongx ? x1 : y1, a2 = alongx ? x2 : y2;
  int64_t b1 = alongx ? y1 : x1, b2 = alongx ? y2 : x2;
  if (a1 > a2) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const double slope = double(b2 - b1) / double(a2 - a1);
  int64_t from = a1, to = a2;
  if (to - from >= WALKLIMIT) {
    // Only the walked range is narrowed; b is still computed from a1 and b1, so the visible part
    // stays on the same line.
    Rect e = extent(dev);
    from = std::max<int64_t>(from, alongx ? e.left : e.top);
    to = std::min<int64_t>(to, alongx ? e.right : e.bottom);
  }
  for (int64_t a = from; a <= to; ++a) {
    Color c = randomcolor();
    // At a = 5 in the example, 0.3 * 5 = 1.5 truncates to b = 1.
    int b = truncint(slope * double(a - a1) + double(b1));
    if (alongx)
      drawpixel(int(a), b, c);
    else
      drawpixel(b, int(a), c);
  }
}

void Canvas::drawselection(const Rect& r) {
  DEVICE_OR();
  const int64_t left = r.left, right = r.right, top = r.top, bottom = r.bottom;
  // The walk's bounds: the rectangle itself, or its part on the device.
  int64_t cl = left, cr = right, ct = top, cb = bottom;
  // The estimate is width plus twice the height: a 10 by 5 rectangle gives 20, far under
  // WALKLIMIT, so it is walked whole.
  if ((right - left + 1) + 2 * (bottom - top + 1) > WALKLIMIT) {
    Rect e = extent(dev);
    cl = std::max<int64_t>(left, e.left);
    cr = std::min<int64_t>(right, e.right);
    ct = std::max<int64_t>(top, e.top);
    cb = std::min<int64_t>(bottom, e.bottom);
  }
  // Column by column, top to bottom; inner columns only have their two ends
  // on the border, so the interior is skipped rather than walked.
  for (int64_t px = cl; px <= cr; ++px) {
    // Compared with the unclamped edges, so a side column beyond the extent is never reached and
    // not drawn.
    if (px == left || px == right) {
      for (int64_t py = ct; py <= cb; ++py) drawpixel(int(px), int(py), randomcolor());
    } else if (top <= bottom) {
      if (ct <= top && top <= cb) drawpixel(int(px), int(top), randomcolor());
      // A one-row rectangle has the same top and bottom, and that row is drawn once.
      if (bottom != top && ct <= bottom && bottom <= cb) drawpixel(int(px), int(bottom), randomcolor());
    }
  }
}

#undef DEVICE_OR

// ---- Pictures --------------------------------------------------------------

bool Picture::drawon(const PictureDraw&, RealCanvas*) { return false; }
// The defaults decline, so the dispatch ends in the error unless the device drew.
bool Picture::stretchon(const PictureStretch&, RealCanvas*) { return false; }

void Picture::drawto(Canvas c) { c.drawpicture(0, 0, this); }

void Picture::stretch(Canvas c, const Rect& dst, const Rect& src, const char* mode, int extra) {
  c.stretchpicture(dst, src, this, mode, extra);
}

[[noreturn]] static void cannotdraw(Picture* p, RealCanvas* device) {
  string msg("Cannot draw ");
  msg << mabo::classname(typeid(*p)) << " on " << mabo::classname(typeid(*device));
  throw mabo::MError(msg);
}

bool picturedraw(RealCanvas* device, int x, int y, const Rect& src, Picture* p, const char* mode, int extra) {
  if (!p) return true;  // no picture: nothing to draw
  PictureDraw req;
  req.src = src;
  req.pos = Point(x, y);
  setpicturemode(req.mode, mode);
  req.extra = extra;
  // The device is asked first; the picture only when the device declines.
  if (device->drawpicture(req, p)) return true;
  if (p->drawon(req, device)) return true;
  // Neither drew: throws, naming the dynamic classes of both.
  cannotdraw(p, device);
}

bool picturestretch(RealCanvas* device, const Rect& dst, const Rect& src, Picture* p, const char* mode, int extra) {
  if (!p) return true;
  PictureStretch req;
  req.src = src;
  req.dst = dst;
  setpicturemode(req.mode, mode);
  req.extra = extra;
  if (device->stretchpicture(req, p)) return true;
  if (p->stretchon(req, device)) return true;
  cannotdraw(p, device);
}

}  // namespace aws
