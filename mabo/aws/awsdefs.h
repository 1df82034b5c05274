// Value types of the toolkit: points, sizes and rectangles in device pixels;
// key codes, modifier states and mouse buttons of the event records.
#pragma once

#include <cstdint>

#include "mabo/com/mstring.h"
#include "mabo/com/utils.h"

namespace aws {

// a + b held to the int range: coordinates and sizes come from form
// attributes and scripts, so any of them may be near the range's ends.
inline int32_t addclamped(int64_t a, int64_t b) { return mabo::clampint(a + b); }

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  Point() = default;
  Point(int ax, int ay) : x(ax), y(ay) {}
  Point& operator+=(const Point& p) {
    x = addclamped(x, p.x);
    y = addclamped(y, p.y);
    return *this;
  }
  Point& operator-=(const Point& p) {
    x = addclamped(x, -int64_t(p.x));
    y = addclamped(y, -int64_t(p.y));
    return *this;
  }
  friend Point operator+(Point a, const Point& b) { return a += b; }
  friend Point operator-(Point a, const Point& b) { return a -= b; }
  // Scaling truncates toward zero, as every float-to-int conversion here.
  friend Point operator*(const Point& p, float f) { return Point(int(p.x * f), int(p.y * f)); }
  Point& operator*=(float f) { return *this = *this * f; }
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
  Rect(int x, int y, int w, int h)
      : left(x), top(y), right(addclamped(x, int64_t(w) - 1)), bottom(addclamped(y, int64_t(h) - 1)) {}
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
  Size getsize() const { return Size(width(), height()); }
  int width() const { return addclamped(right, 1 - int64_t(left)); }
  int height() const { return addclamped(bottom, 1 - int64_t(top)); }
  bool contains(const Point& p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
  // Moves every side outward by dx and dy; negative values shrink it.
  void inflate(int dx, int dy) {
    left = addclamped(left, -int64_t(dx));
    top = addclamped(top, -int64_t(dy));
    right = addclamped(right, dx);
    bottom = addclamped(bottom, dy);
  }
  void unite(const Rect& r) {
    if (r.left < left) left = r.left;
    if (r.top < top) top = r.top;
    if (r.right > right) right = r.right;
    if (r.bottom > bottom) bottom = r.bottom;
  }
  Rect& operator+=(const Point& p) {
    left = addclamped(left, p.x);
    right = addclamped(right, p.x);
    top = addclamped(top, p.y);
    bottom = addclamped(bottom, p.y);
    return *this;
  }
  Rect& operator-=(const Point& p) {
    left = addclamped(left, -int64_t(p.x));
    right = addclamped(right, -int64_t(p.x));
    top = addclamped(top, -int64_t(p.y));
    bottom = addclamped(bottom, -int64_t(p.y));
    return *this;
  }
  // Both corners scale with Point's *=, each coordinate truncated.
  Rect& operator*=(float f) {
    Point a = Point(left, top) * f, b = Point(right, bottom) * f;
    *this = corners(a.x, a.y, b.x, b.y);
    return *this;
  }
  friend Rect operator+(Rect r, const Point& p) { return r += p; }
  friend Rect operator-(Rect r, const Point& p) { return r -= p; }
  friend bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
  friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

// Platform-neutral key codes; code 1 means "a character key".
typedef int32_t KeyCode;
enum : KeyCode {
  KC_NONE = 0,
  KC_CHAR = 1,
  KC_ENTER = 2,
  KC_ESC = 3,
  KC_SPACE = 4,
  KC_F1 = 5,  // Fn is KC_F1 + n - 1, up to F12 = 16
  KC_F12 = 16,
  KC_UP = 17,
  KC_LEFT = 18,
  KC_DOWN = 19,
  KC_RIGHT = 20,
  KC_HOME = 21,
  KC_END = 22,
  KC_PGUP = 23,
  KC_PGDN = 24,
  KC_BACK = 25,
  KC_DELETE = 26,
  KC_INSERT = 27,
  KC_TAB = 28,
  KC_LAST = KC_TAB
};

// Bits of the first shift byte (the modifier set every test uses) ...
enum : uint8_t { SS_SHIFT = 1, SS_ALT = 2, SS_CTRL = 4 };
// ... and of the second, which only reports the physical keys that are down.
enum : uint8_t { SS_LSHIFT = 1, SS_RSHIFT = 2, SS_LCTRL = 4, SS_RCTRL = 8 };

struct ShiftState {
  uint8_t keys = 0;
  uint8_t sides = 0;

  ShiftState() = default;
  explicit ShiftState(int k, int s = 0) : keys(uint8_t(k)), sides(uint8_t(s)) {}
  bool contains(int mask) const { return (keys & mask) != 0; }
  void remove(int mask) { keys = uint8_t(keys & ~mask); }
  bool isempty() const { return keys == 0; }
  void clear() { keys = sides = 0; }
  bool samekeys(const ShiftState& o) const { return ((keys ^ o.keys) & 7) == 0; }
};
static_assert(sizeof(ShiftState) == 2, "scripts read a shift state as two bytes");

enum MouseButton : int32_t { MB_LEFT = 0, MB_RIGHT = 1, MB_MIDDLE = 2 };
static_assert(sizeof(MouseButton) == 4, "a mouse button is read as an int");

// One key press: code, modifiers and, for code 1, the character as typed and
// upper-cased. Written and read as shortcut texts such as "Shift+Ctrl+F5".
struct awsKey {
  KeyCode code = KC_NONE;
  ShiftState shift;
  char ch = 0;
  char upch = 0;

  awsKey() = default;
  void setchar(char c) {
    code = KC_CHAR;
    ch = c;
    upch = mabo::asciiupper(c);
  }
  void setcode(KeyCode c) { code = c; }
  void clear() { *this = awsKey(); }
  bool isvalid() const { return code != KC_NONE; }
  void addshift(int bits) { shift.keys = uint8_t(shift.keys | bits); }
  bool isplain(KeyCode c) const { return code == c && shift.isempty(); }
  // The code with exactly the modifiers mods (SS_SHIFT, SS_ALT, SS_CTRL).
  bool iswith(KeyCode c, int mods) const { return code == c && (shift.keys & 7) == mods; }
  bool operator==(const awsKey& o) const {
    return code == o.code && shift.samekeys(o.shift) && ch == o.ch && upch == o.upch;
  }
  bool operator!=(const awsKey& o) const { return !(*this == o); }

  // A key name without modifiers; an unknown name gives the empty key.
  static void parsename(const char* text, awsKey& out);
  // A full key text with "Ctrl+", "Alt+" and "Shift+" prefixes in any order.
  static awsKey parse(const char* text);
  void fromstring(const char* text) { *this = parse(text); }
  // Writes the key text (at most 24 characters and the NUL) into out, which
  // must hold FORMATSIZE characters.
  enum { FORMATSIZE = 32 };
  void format(char* out) const;
  mabo::string tostring() const;
  // The name of a named key code (2 to 28), "" for any other code.
  static const char* codename(KeyCode c);
};
static_assert(sizeof(awsKey) == 8, "the record class \"Key\" has size 8");

}  // namespace aws
