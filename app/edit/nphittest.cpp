// Hit-testing on a laid-out score: what lies under a point of the drawing.
// The score finds the system under the point, the system the staff row, and
// the row answers with the point relative to itself (x inside the system, y
// from the row's top). Only the layout is read; nothing changes.
#include <algorithm>
#include <cstdint>

#include "app/glyphs/viewopts.h"
#include "app/score/notepart.h"

namespace notes {

// ---- score ----

LineSegment* NotePart::segmentat(int x, int y, const NoteViewOpts& opts) const {
  // The whole band of a system: what its rows draw above and below them
  // is found there too. In 64 bits: the point may be anywhere a script
  // puts it.
  const int64_t sx = int64_t(x) - opts.leftmargin;
  // The bands follow one another down the score: the first that ends below
  // y is the only one that can hold it.
  int lo = 0;
  for (int hi = systems.count(); lo < hi;) {
    int mid = lo + (hi - lo) / 2;
    const LineSegment* s = systems.items[mid];
    if (int64_t(s->y) + s->rowshi(opts) + s->bottom <= y)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == systems.count()) return nullptr;
  LineSegment* s = systems.items[lo];
  if (0 <= sx && sx < s->width && s->y - s->top <= y) return s;
  return nullptr;
}

NPElem* NotePart::elemat(int x, int y, const NoteViewOpts& opts) const {
  if (state != 12) return nullptr;
  LineSegment* s = segmentat(x, y, opts);
  return s ? s->elemat(x - opts.leftmargin, y - s->y, opts) : nullptr;
}

bool NotePart::columnat(int x, int y, int& lineindex, int& column, const NoteViewOpts& opts) const {
  if (state != 12) return false;
  LineSegment* s = segmentat(x, y, opts);
  return s && s->columnat(x - opts.leftmargin, y - s->y, lineindex, column, opts);
}

// ---- system ----

LineSegmentItem* LineSegment::rowat(int& y, const NoteViewOpts& opts) const {
  // The rows' bands follow one another down the system, each from what its
  // row draws above its top to what it draws below its height: the first
  // that ends below y is the only one that can hold it.
  int lo = 0;
  for (int hi = items.count(); lo < hi;) {
    int mid = lo + (hi - lo) / 2;
    const LineSegmentItem* item = items.items[mid];
    if (y >= item->gettop(opts) + opts.rowhi + item->below)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == items.count()) return nullptr;
  LineSegmentItem* item = items.items[lo];
  int top = item->gettop(opts);
  if (y < top - item->above) return nullptr;
  y -= top;
  return item;
}

NPElem* LineSegment::elemat(int x, int y, const NoteViewOpts& opts) const {
  LineSegmentItem* item = rowat(y, opts);
  return item ? item->elemat(x, y, opts) : nullptr;
}

bool LineSegment::columnat(int x, int y, int& lineindex, int& column, const NoteViewOpts& opts) const {
  LineSegmentItem* item = rowat(y, opts);
  return item && item->columnat(x, y, lineindex, column, opts);
}

int LineSegment::maxcolumn() const {
  int m = -1;
  for (LineSegmentItem* item : items)
    for (NPElem* e : item->elems)
      if (e->column > m) m = e->column;
  return m;
}

// ---- row ----

NPElem* LineSegmentItem::elemat(int x, int y, const NoteViewOpts& opts) const {
  // In row order: of overlapping boxes (a chord's heads) the earlier wins.
  for (NPElem* e : elems)
    if (e->hittest(x - e->x, y - opts.midy, opts)) return e;
  return nullptr;
}

bool LineSegmentItem::columnat(int x, int, int& outline, int& outcolumn, const NoteViewOpts& opts) const {
  for (NPElem* e : elems)
    if (e->x <= x && x < e->x + e->getwi(opts)) {
      outline = lineindex;
      outcolumn = e->column;
      return true;
    }
  return false;
}

void LineSegmentItem::posat(int x, int& tick, bool& between, const NoteViewOpts& opts) const {
  int left = -1;
  bool any = false;
  for (NPElem* e : elems) {
    if (!e->isnoteorpause()) continue;
    int c = e->comparex(x, opts);
    if (c == 0) {
      tick = e->start;
      between = false;
      return;
    }
    // The largest start left of x, not the nearest element.
    if (c > 0 && (!any || e->start > left)) {
      left = e->start;
      any = true;
    }
  }
  tick = any ? left : -1;
  between = true;
}

Tone LineSegmentItem::toneat(int y, const NoteViewOpts& opts, int tick) const {
  // Both divisions truncate toward zero: the band of the middle line is
  // almost two steps high, and the bands above it sit one pixel lower than
  // those below. Floor division would move them.
  int half = opts.linehi2 / 2;
  int64_t step = (int64_t(y) + half) / opts.linehi2;
  // Steps are held far inside the int range, so that no y can overflow the
  // pitch arithmetic (the reference is within three octaves of the clef's);
  // a tone that far out is refused by insertion anyway.
  const int64_t far = int64_t(1) << 28;
  step = std::max(-far, std::min(far, step));
  return tonefromline(int(step), line->getactivepr(tick), line->getcleftone(tick), ACCNONE);
}

}  // namespace notes
