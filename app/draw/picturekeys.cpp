/*
 * Reduces a paint's drawing calls to one hash key and one covered box per part instead of
 * rasterising them. beginpart closes the open part and starts a fresh key seeded with the current
 * foreground, fill and pen; each state or drawing call then mixes its own tag and its arguments
 * into the key, and drawing calls also widen the part's box through cover. A drawing call before
 * any beginpart opens a part itself. takeparts closes the last part and hands over all parts
 * sorted, leaving the list empty; a part with no drawing call gives no entry.
 */
#include "app/draw/picturekeys.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace notes {

namespace {

// The reach of coverall, 2^30 each way; held later clamps the stored box into int range.
const int64_t FAR = int64_t(1) << 30;

// Clamps a 64-bit coordinate into int32, so a box widened past the int range stays valid.
int32_t held(int64_t v) { return int32_t(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, v))); }

}  // namespace

bool PicturePart::operator<(const PicturePart& o) const {
  // Key first, then the box; sorted lists from two paints can then be compared entry by entry
  // whatever order the parts were drawn in.
  return std::tie(key, box.left, box.top, box.right, box.bottom) <
         std::tie(o.key, o.box.left, o.box.top, o.box.right, o.box.bottom);
}

PictureKeys::PictureKeys(const aws::Rect& clip, Color fill) : clip(clip), bg(fill) {}

void PictureKeys::mix(uint64_t v) {
  // FNV-1a over the value's bytes.
  for (int i = 0; i < 8; ++i) {
    // Low byte first, so the key does not depend on the host's byte order.
    key ^= (v >> (8 * i)) & 0xff;
    key *= 0x100000001b3ull;
  }
}

// x fills the high 32 bits and y the low ones, through unsigned casts so negatives keep their
// bits; (1, 2) and (2, 1) mix differently.
void PictureKeys::mixpoint(int x, int y) { mix(uint64_t(uint32_t(x)) << 32 | uint32_t(y)); }

void PictureKeys::mixtext(const char* text, size_t most) {
  for (size_t i = 0; i < most && text[i]; ++i) mix(uint8_t(text[i]));
  // The terminator keeps texts apart: "ab" then "c" mixes differently from "a" then "bc".
  mix(0);
}

void PictureKeys::close() {
  // Closing twice does nothing; a part that drew nothing is dropped.
  if (!open) return;
  open = false;
  if (empty) return;
  PicturePart p;
  p.box = aws::Rect::corners(held(left), held(top), held(right), held(bottom));
  p.key = key;
  parts.push_back(p);
}

void PictureKeys::beginpart() {
  close();
  open = true;
  empty = true;
  // A new part starts from the offset basis, and the state it starts from is mixed in, so equal
  // calls under another pen or colour give another key.
  key = 0xcbf29ce484222325ull;
  // What the part's drawing starts from is part of its picture.
  mix(fg);
  mix(bg);
  mix(uint64_t(uint32_t(pen)));
}

std::vector<PicturePart> PictureKeys::takeparts() {
  close();
  std::vector<PicturePart> r;
  // The swap leaves parts empty for the next paint.
  r.swap(parts);
  std::sort(r.begin(), r.end());
  return r;
}

void PictureKeys::cover(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  // Drawing calls before any beginpart open a part, so they are never lost.
  if (!open) beginpart();
  // A pen of width w reaches w / 2 past a line on either side; a pixel more
  // for the rounding of each device.
  int64_t reach = std::max(pen, 1) / 2 + 2;
  int64_t l = std::min(x1, x2) - reach, t = std::min(y1, y2) - reach;
  int64_t r = std::max(x1, x2) + reach, b = std::max(y1, y2) + reach;
  // The first call sets the box; later ones widen it to the union.
  if (empty) {
    left = l, top = t, right = r, bottom = b;
    empty = false;
  } else {
    left = std::min(left, l), top = std::min(top, t), right = std::max(right, r), bottom = std::max(bottom, b);
  }
}

void PictureKeys::coverall() { cover(-FAR, -FAR, FAR, FAR); }

void PictureKeys::setfgcolor(Color c) {
  fg = c;
  // Each call mixes its own tag before its arguments, so different calls with equal arguments give
  // different keys.
  mix(0x10);
  mix(c);
}

void PictureKeys::setbgcolor(Color c) {
  bg = c;
  mix(0x11);
  mix(c);
}

void PictureKeys::setpenwi(int width) {
  pen = width;
  mix(0x12);
  mix(uint64_t(uint32_t(width)));
}

void PictureKeys::drawpixel(int x, int y, Color c) {
  cover(x, y, x, y);
  mix(0x20);
  mixpoint(x, y);
  mix(c);
}

void PictureKeys::drawline(int x1, int y1, int x2, int y2) {
  cover(x1, y1, x2, y2);
  mix(0x21);
  mixpoint(x1, y1);
  mixpoint(x2, y2);
}

void PictureKeys::drawrect(int x1, int y1, int x2, int y2) {
  cover(x1, y1, x2, y2);
  mix(0x22);
  mixpoint(x1, y1);
  mixpoint(x2, y2);
}

void PictureKeys::drawellipse(int x1, int y1, int x2, int y2) {
  cover(x1, y1, x2, y2);
  mix(0x23);
  mixpoint(x1, y1);
  mixpoint(x2, y2);
}

void PictureKeys::drawpolygon(const aws::Point* points, int count) {
  mix(0x24);
  for (int i = 0; i < count; ++i) {
    cover(points[i].x, points[i].y, points[i].x, points[i].y);
    mixpoint(points[i].x, points[i].y);
  }
  if (count <= 0) mix(0);
}

void PictureKeys::drawtext(int x, int y, const mabo::string& text) {
  // Text measures 0 on this canvas, so its extent is unknown and the part covers everything.
  coverall();
  mix(0x25);
  mixpoint(x, y);
  mixtext(text.cstr(), size_t(-1));
}

bool PictureKeys::drawpicture(const aws::PictureDraw& req, aws::Picture* p) {
  // Summed in 64 bits so a position plus a size cannot overflow int.
  cover(req.pos.x, req.pos.y, int64_t(req.pos.x) + req.src.width(), int64_t(req.pos.y) + req.src.height());
  mix(0x26);
  // The picture is identified by its address: the same object drawn again mixes the same value.
  mix(reinterpret_cast<uintptr_t>(p));
  mixpoint(req.pos.x, req.pos.y);
  mixpoint(req.src.left, req.src.top);
  mixpoint(req.src.right, req.src.bottom);
  mix(uint64_t(uint32_t(req.extra)));
  // The mode field is read up to its size even when it holds no terminator.
  mixtext(req.mode, sizeof(req.mode));
  return true;
}

bool PictureKeys::stretchpicture(const aws::PictureStretch& req, aws::Picture* p) {
  cover(req.dst.left, req.dst.top, req.dst.right, req.dst.bottom);
  mix(0x27);
  mix(reinterpret_cast<uintptr_t>(p));
  mixpoint(req.dst.left, req.dst.top);
  mixpoint(req.dst.right, req.dst.bottom);
  mixpoint(req.src.left, req.src.top);
  mixpoint(req.src.right, req.src.bottom);
  mix(uint64_t(uint32_t(req.extra)));
  mixtext(req.mode, sizeof(req.mode));
  return true;
}

void PictureKeys::drawchar(int x, int y, char ch, int extra) {
  coverall();
  mix(0x28);
  mixpoint(x, y);
  mix(uint8_t(ch));
  mix(uint64_t(uint32_t(extra)));
}

void PictureKeys::cliptext(int x, int y, int l, int t, int r, int b, const mabo::string& text) {
  coverall();
  mix(0x29);
  mixpoint(x, y);
  mixpoint(l, t);
  mixpoint(r, b);
  mixtext(text.cstr(), size_t(-1));
}

void PictureKeys::drawframe(const aws::Rect& r, bool sunken) {
  // Unlike text, a frame's extent is its rectangle, so only that is covered.
  cover(r.left, r.top, r.right, r.bottom);
  mix(0x2a);
  mixpoint(r.left, r.top);
  mixpoint(r.right, r.bottom);
  mix(sunken);
}

void PictureKeys::drawradio(int x, int y, bool on) {
  // Radio and check marks have a size this canvas does not know, so they cover everything.
  coverall();
  mix(0x2b);
  mixpoint(x, y);
  mix(on);
}

void PictureKeys::drawcheck(int x, int y, bool on) {
  coverall();
  mix(0x2c);
  mixpoint(x, y);
  mix(on);
}

void PictureKeys::floodfill(int x, int y, const mabo::string& mode, Color c) {
  coverall();
  mix(0x2d);
  mixpoint(x, y);
  mix(c);
  mixtext(mode.cstr(), size_t(-1));
}

}  // namespace notes
