// Pointer feedback on the laid-out score: the hover marks (the note or rest
// a click would delete, or the preview of what it would insert) and the
// selection, a range of columns highlighted on each selected line.
#include <cstdint>

#include "app/glyphs/viewopts.h"
#include "app/score/notepart.h"

namespace notes {

namespace {

// Preview colours, red in the low byte.
const Color JOINCOLOR = 0x8000;       // dark green: joins a position
const Color BETWEENCOLOR = 0xFF0000;  // blue: goes between positions

}  // namespace

// ---- hover ----

void NotePart::markat(int x, int y, const MouseRequest& request, const NoteViewOpts& opts) {
  if (state != 12) return;
  clearmarks();
  LineSegment* s = segmentat(x, y, opts);
  if (!s) return;
  s->markat(x - opts.leftmargin, y - s->y, request, opts);
  // The view changed, not the score: the layout stays.
  firepartchanged();
}

void NotePart::clearmarks() {
  // Only the registered marks: every mark is set through addmark.
  for (NPElem* e : markedelems) e->clearmarks();
  markedelems.clear();
  for (LineSegmentItem* row : markedrows) row->clearmark();
  markedrows.clear();
}

void NotePart::addmark(NPElem* e) {
  if (markedelems.find(e) < 0) markedelems.add(e);
}

void NotePart::addmark(LineSegmentItem* row) {
  if (markedrows.find(row) < 0) markedrows.add(row);
}

void NoteLine::clearmarks() {
  for (NPElem* e : elems) e->clearmarks();
}

void LineSegment::clearmarks() {
  for (LineSegmentItem* item : items) item->clearmark();
}

void LineSegment::markat(int x, int y, const MouseRequest& request, const NoteViewOpts& opts) {
  if (LineSegmentItem* item = rowat(y, opts)) item->markat(x, y, request, opts);
}

void LineSegmentItem::markat(int x, int y, const MouseRequest& request, const NoteViewOpts& opts) {
  bool cont = true;
  // Every element is asked: the notes of a chord can all be hit.
  for (NPElem* e : elems) {
    bool unmarked = true;
    e->markat(x - e->x, y - opts.midy, request.mode, opts, unmarked);
    if (unmarked) continue;
    part->addmark(e);
    cont = false;
  }
  if (!cont) return;
  int tick;
  bool between;
  posat(x, tick, between, opts);
  if (!request.isinsert()) return;
  part->addmark(this);
  if (request.mode == MOUSEINSNOTE) {
    Tone tone = toneat(y - opts.midy, opts, tick);
    markstep = countnoteline(tone, line->getactivepr(tick), line->getcleftone(tick));
    marky = opts.midy + opts.linehi2 * markstep;
    markrest = 0;
  } else {
    markrest = 1;
  }
  if (between) {
    // Right of the rightmost element that starts at or before the tick.
    markx = segment->clefwi;
    markcolor = BETWEENCOLOR;
    for (NPElem* e : elems)
      if (e->start <= tick && e->x + e->getwi(opts) > markx) markx = e->x + e->getwi(opts);
    return;
  }
  markcolor = JOINCOLOR;
  for (NPElem* e : elems)
    if (e->isnoteorpause() && e->start == tick) markx = e->x + e->getwi(opts) / 2;
}

// ---- selection ----

int NotePart::getcolumnstart(int column) const {
  for (NoteLine* l : lines)
    for (NPElem* e : l->elems)
      if (e->column == column) return e->start;
  // Bar lines and line starts are found in the systems' rows, which hold
  // only live elements while the layout is complete.
  if (state == 12)
    for (LineSegment* s : systems)
      for (LineSegmentItem* item : s->items)
        for (NPElem* e : item->elems)
          if (e->column == column) return e->start;
  return -1;
}

void NotePart::drawselection(aws::Canvas canvas, int firstline, int lastline, int begin, int end, Color color,
                             const NoteViewOpts& opts) const {
  if (state != 12) return;
  // Searched once for all the lines: a column that opens a system is found
  // at the end of the one before, so the first system that answers wins.
  // The systems hold the columns in order: the first whose largest column
  // reaches one less than the column either holds it or ends just before
  // it; no other system can.
  auto systemof = [&](int column) -> LineSegment* {
    int lo = 0;
    for (int hi = systems.count(); lo < hi;) {
      int mid = lo + (hi - lo) / 2;
      if (systems.items[mid]->maxcolumn() + 1 < column)
        lo = mid + 1;
      else
        hi = mid;
    }
    if (lo == systems.count()) return nullptr;
    LineSegment* s = systems.items[lo];
    return s->maxcolumn() + 1 == column || s->hascolumn(column) ? s : nullptr;
  };
  LineSegment* sb = systemof(begin);
  LineSegment* se = systemof(end);
  if (!sb || !se) return;
  int lm = opts.leftmargin;
  int xb = sb->getcolumnx(begin, opts), xe = se->getcolumnx(end, opts);
  aws::Rect clip = canvas.getcliprect();
  canvas.setfgcolor(NOCOLOR).setbgcolor(color);
  // Only the rows that meet the clip: a selection over a tall score has
  // far more rows than a paint shows.
  auto fill = [&](int left, const LineSegment* s, int line, int right) {
    int64_t top = int64_t(s->y) + s->rowtop(line, opts), bottom = top + opts.rowhi;
    if (top <= clip.bottom && bottom >= clip.top) canvas.drawrect(left, int(top), right, int(bottom));
  };
  for (int line = firstline; line <= lastline; ++line) {
    if (sb == se) {
      fill(lm + xb, sb, line, lm + xe);
    } else if (sb->index < se->index) {
      int right = opts.wrapwi >= 1 ? lm + opts.wrapwi : clip.right;
      fill(lm + xb, sb, line, right);
      fill(lm, se, line, lm + xe);
      for (int i = sb->index + 1; i < se->index; ++i) fill(lm, systems.items[i], line, right);
    }
  }
  canvas.setbgcolor(NOCOLOR);
}

}  // namespace notes
