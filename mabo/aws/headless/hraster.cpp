// The raster half of the headless canvas: with kept pixels, lines,
// rectangles and ellipses land in the pixels as well as in the log, so that a
// test can check where a drawing put its ink. The rules are simple and
// exact rather than those of any real device: inclusive corners, square pens.
// Only the part that can reach the canvas is walked, so far-away coordinates
// cost nothing.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "mabo/aws/headless/hgraphics.h"

namespace awh {

namespace {

// Pens wider than this are drawn this wide: the canvas is a test device and
// must not spend minutes on an absurd width.
const int64_t MAXPEN = 1024;

int64_t floordiv(int64_t n, int64_t d) {
  int64_t q = n / d;
  if (n % d != 0 && (n < 0) != (d < 0)) --q;
  return q;
}

// n * m / d rounded to the nearest integer, halves upward; d > 0, n >= 0.
// Exact while the product fits; beyond that (coordinates near the int
// limits) doubles are close enough.
int64_t scalenearest(int64_t n, int64_t m, int64_t d) {
  if (n < (int64_t(1) << 30) && std::llabs(m) < (int64_t(1) << 31)) return floordiv(2 * n * m + d, 2 * d);
  return int64_t(std::floor(double(n) * double(m) / double(d) + 0.5));
}

}  // namespace

void HCanvas::fillspan(int64_t y, int64_t x1, int64_t x2, Color c) {
  if (y < 0 || y >= height) return;
  int64_t from = std::max<int64_t>(x1, 0), to = std::min<int64_t>(x2, width - 1);
  for (int64_t x = from; x <= to; ++x) pixels[int(y * width + x)] = c;
}

void HCanvas::stamp(int64_t x, int64_t y, Color c) {
  int64_t w = std::min<int64_t>(std::max(penwi, 1), MAXPEN);
  int64_t x0 = x - w / 2, y0 = y - w / 2;
  for (int64_t j = std::max<int64_t>(y0, 0); j < std::min<int64_t>(y0 + w, height); ++j) fillspan(j, x0, x0 + w - 1, c);
}

void HCanvas::rasterline(int x1, int y1, int x2, int y2) {
  if (!pixels.count() || fg == NOCOLOR) return;
  // Walks the longer axis one pixel at a time and takes the nearest pixel
  // across it; both directions of a line give the same pixels.
  bool xmajor = std::llabs(int64_t(x2) - x1) >= std::llabs(int64_t(y2) - y1);
  int64_t a1 = xmajor ? x1 : y1, b1 = xmajor ? y1 : x1;
  int64_t a2 = xmajor ? x2 : y2, b2 = xmajor ? y2 : x2;
  if (a1 > a2) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  int64_t da = a2 - a1, db = b2 - b1;
  int64_t reach = std::min<int64_t>(std::max(penwi, 1), MAXPEN);
  int64_t limit = xmajor ? width : height;
  int64_t from = std::max(a1, -reach), to = std::min(a2, limit + reach);
  for (int64_t a = from; a <= to; ++a) {
    int64_t b = da ? b1 + scalenearest(a - a1, db, da) : b1;
    if (xmajor)
      stamp(a, b, fg);
    else
      stamp(b, a, fg);
  }
}

void HCanvas::rasterrect(int x1, int y1, int x2, int y2) {
  if (!pixels.count()) return;
  int l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
  if (bg != NOCOLOR)
    for (int64_t y = std::max(t, 0); y <= std::min(b, height - 1); ++y) fillspan(y, l, r, bg);
  rasterline(l, t, r, t);
  rasterline(r, t, r, b);
  rasterline(r, b, l, b);
  rasterline(l, b, l, t);
}

void HCanvas::rasterellipse(int x1, int y1, int x2, int y2) {
  if (!pixels.count()) return;
  int64_t l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
  // Twice the half axes: a quarter pixel short of the rectangle's half
  // sides, so the outer rows and columns get ink without filling the
  // corners (a 3 x 3 ellipse is a plus sign).
  double w = double(r - l) + 0.5, h = double(b - t) + 0.5;
  // The pixels of row y whose centres (at their coordinates) lie in the
  // ellipse.
  auto span = [&](int64_t y, int64_t& xa, int64_t& xb) {
    if (y < t || y > b) return false;
    double dy = double(2 * y - t - b) / h;
    double s = w * std::sqrt(std::max(0.0, 1 - dy * dy));
    xa = int64_t(std::ceil((double(l + r) - s) / 2));
    xb = int64_t(std::floor((double(l + r) + s) / 2));
    return xa <= xb;
  };
  int64_t reach = std::min<int64_t>(std::max(penwi, 1), MAXPEN);
  // The fill first, then the outline, which a wide pen lets reach into
  // the rows around it.
  for (int pass = 0; pass < 2; ++pass)
    for (int64_t y = std::max(t, -reach); y <= std::min<int64_t>(b, height + reach); ++y) {
      int64_t xa, xb;
      if (!span(y, xa, xb)) continue;
      // Inside pixels whose four neighbours are inside too: an interval.
      int64_t ia = xa + 1, ib = xb - 1, pa, pb, na, nb;
      if (span(y - 1, pa, pb) && span(y + 1, na, nb)) {
        ia = std::max({ia, pa, na});
        ib = std::min({ib, pb, nb});
      } else {
        ia = xb + 1;
        ib = xb;
      }
      if (pass == 0) {
        if (bg == NOCOLOR) continue;
        if (fg == NOCOLOR)
          fillspan(y, xa, xb, bg);
        else if (ia <= ib)
          fillspan(y, ia, ib, bg);
        continue;
      }
      if (fg == NOCOLOR) continue;
      // The outline: the rest of the row, at either end.
      int64_t lo = -reach, hi = width + reach;
      int64_t leftend = ia <= ib ? ia - 1 : xb;
      for (int64_t x = std::max(xa, lo); x <= std::min(leftend, hi); ++x) stamp(x, y, fg);
      if (ia <= ib)
        for (int64_t x = std::max(ib + 1, lo); x <= std::min(xb, hi); ++x) stamp(x, y, fg);
    }
}

}  // namespace awh
