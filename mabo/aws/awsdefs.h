// Value types of the toolkit: points, sizes and rectangles in device pixels.
#pragma once

#include <cstdint>

namespace aws {

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  Point() = default;
  Point(int ax, int ay) : x(ax), y(ay) {}
  Point& operator+=(const Point& p) {
    x += p.x;
    y += p.y;
    return *this;
  }
  Point& operator-=(const Point& p) {
    x -= p.x;
    y -= p.y;
    return *this;
  }
  friend Point operator+(Point a, const Point& b) { return a += b; }
  friend Point operator-(Point a, const Point& b) { return a -= b; }
  // Scaling truncates toward zero, as every float-to-int conversion here.
  friend Point operator*(const Point& p, float f) { return Point(int(p.x * f), int(p.y * f)); }
  friend bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
  friend bool operator!=(const Point& a, const Point& b) { return !(a == b); }
};

struct Size {
  int32_t w = 0;
  int32_t h = 0;
  Size() = default;
  Size(int aw, int ah) : w(aw), h(ah) {}
  friend bool operator==(const Size& a, const Size& b) { return a.w == b.w && a.h == b.h; }
  friend bool operator!=(const Size& a, const Size& b) { return !(a == b); }
};

// Inclusive corners: a rectangle made at (x, y) of w by h ends at
// (x + w - 1, y + h - 1).
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  Rect() = default;
  Rect(int x, int y, int w, int h) : left(x), top(y), right(x + w - 1), bottom(y + h - 1) {}
  Rect(const Point& p, const Size& s) : Rect(p.x, p.y, s.w, s.h) {}
  static Rect corners(int l, int t, int r, int b) {
    Rect rc;
    rc.left = l;
    rc.top = t;
    rc.right = r;
    rc.bottom = b;
    return rc;
  }
  Point topleft() const { return Point(left, top); }
  Size getsize() const { return Size(right - left + 1, bottom - top + 1); }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
  bool contains(const Point& p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
  void unite(const Rect& r) {
    if (r.left < left) left = r.left;
    if (r.top < top) top = r.top;
    if (r.right > right) right = r.right;
    if (r.bottom > bottom) bottom = r.bottom;
  }
  Rect& operator+=(const Point& p) {
    left += p.x;
    right += p.x;
    top += p.y;
    bottom += p.y;
    return *this;
  }
  Rect& operator-=(const Point& p) {
    left -= p.x;
    right -= p.x;
    top -= p.y;
    bottom -= p.y;
    return *this;
  }
  friend Rect operator+(Rect r, const Point& p) { return r += p; }
  friend Rect operator-(Rect r, const Point& p) { return r -= p; }
  friend bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
  friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

}  // namespace aws
