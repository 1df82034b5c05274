// Keyboard cursor and column navigation: the cursor is a note line and a
// layout column; it moves column by column along its line, line by line in
// a system keeping its horizontal place, over to the neighbouring system,
// and it is drawn at the column's x. Only the layout is read.
#include <cstdlib>

#include "app/glyphs/viewopts.h"
#include "app/score/notepart.h"
#include "mabo/com/xerror.h"

namespace notes {

// ---- line ----

int NoteLine::nextcolumn(int column) const {
  int best = -1;
  for (NPElem* e : elems)
    if (e->column > column && (best < 0 || e->column < best)) best = e->column;
  return best;
}

int NoteLine::prevcolumn(int column) const {
  int best = -1;
  for (NPElem* e : elems)
    if (e->column < column && e->column > best) best = e->column;
  return best;
}

int NoteLine::getcolumnstart(int column) const {
  for (NPElem* e : elems)
    if (e->column == column) return e->start;
  return maxstart() + 1;
}

int NoteLine::maxstart() const {
  int m = 0;
  bool any = false;
  for (NPElem* e : elems)
    if (!any || e->start > m) {
      m = e->start;
      any = true;
    }
  return m;
}

// ---- row and system ----

bool LineSegmentItem::hascolumns() const {
  for (NPElem* e : elems)
    if (e->column >= 0) return true;
  return false;
}

int LineSegmentItem::nearestcolumn(int x) const {
  const NPElem* best = nullptr;
  int64_t bestd = 0;
  for (NPElem* e : elems) {
    int64_t d = std::llabs(int64_t(e->x) - x);
    // A later element must be strictly nearer.
    if (!best || d < bestd) {
      best = e;
      bestd = d;
    }
  }
  return best ? best->column : 0;
}

bool LineSegment::hascolumn(int column) const {
  for (LineSegmentItem* item : items)
    for (NPElem* e : item->elems)
      if (e->column == column) return true;
  return false;
}

int LineSegment::getcolumnx(int column, const NoteViewOpts& opts) const {
  const NPElem* last = nullptr;
  for (LineSegmentItem* item : items)
    for (NPElem* e : item->elems) {
      if (e->column == column) return e->x;
      if (!last || e->column > last->column) last = e;
    }
  // The place just after the system's last column.
  if (last && column == last->column + 1) return last->x + last->getwi(opts);
  return -1;
}

// ---- score ----

int NotePart::maxcolumn() const {
  int m = -1;
  if (state == 12) {
    // Laid out, every note and rest stands in a system and the systems hold
    // the columns in order: the largest is in the last system with any.
    for (int k = systems.count() - 1; k >= 0 && m < 0; --k)
      for (LineSegmentItem* item : systems.items[k]->items)
        for (NPElem* e : item->elems)
          if (e->isnoteorpause() && e->column > m) m = e->column;
    return m;
  }
  for (NoteLine* l : lines) {
    int c = l->maxcolumn();
    if (c > m) m = c;
  }
  return m;
}

LineSegment* NotePart::segmentofcolumn(int column) const {
  if (state != 12) return nullptr;
  // The line starts have column -1: the first system with rows holds it.
  if (column < 0) {
    for (LineSegment* s : systems)
      if (s->hascolumn(column)) return s;
    return nullptr;
  }
  // The systems hold the columns in order: the first whose largest column
  // reaches this one is the only one that can hold it.
  int lo = 0;
  for (int hi = systems.count(); lo < hi;) {
    int mid = lo + (hi - lo) / 2;
    if (systems.items[mid]->maxcolumn() < column)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo < systems.count() && systems.items[lo]->hascolumn(column)) return systems.items[lo];
  return nullptr;
}

int NotePart::segmentendcolumn(int, int column) const {
  LineSegment* s = segmentofcolumn(column);
  if (!s) return column;
  return s->maxcolumn() + (s == systems.last() ? 1 : 0);
}

aws::Point NotePart::getcursorpos(int line, int column, const NoteViewOpts& opts) const {
  if (state != 12) return aws::Point(-1, -1);
  LineSegment* found = segmentofcolumn(column);
  // The append position lies after the last system's last column.
  if (!found && systems.count() > 0 && column == systems.last()->maxcolumn() + 1) found = systems.last();
  if (!found) return aws::Point(-1, -1);
  return aws::Point(found->getcolumnx(column, opts) + opts.leftmargin, found->y + found->rowtop(line, opts));
}

void NotePart::moveline(int& line, int& column, int d, const NoteViewOpts& opts) const {
  int to = line + d;
  if (to < 0 || to >= count())
    scrolllineoversegment(line, column, d, opts);
  else
    movelineinsegment(line, column, d, opts);
}

void NotePart::movelines(int& line, int& column, int n, const NoteViewOpts& opts) const {
  int d = n < 0 ? -1 : 1;
  for (int64_t i = 0; i < std::llabs(int64_t(n)); ++i) {
    int l0 = line, c0 = column;
    moveline(line, column, d, opts);
    // A move depends only on where it starts: one that stays, all stay.
    if (line == l0 && column == c0) break;
  }
}

void NotePart::movelineinsegment(int& line, int& column, int d, const NoteViewOpts& opts) const {
  int l0 = line, k0 = column;
  LineSegment* s = segmentofcolumn(column);
  if (!s) return;
  int x = s->getcolumnx(column, opts);
  line = l0 + d;
  column = s->items.item(line)->nearestcolumn(x);
  if (d < 1) return;
  // Moving down: a row without columns here led back to an earlier system;
  // the next row below that has some is taken instead, here or later.
  LineSegment* s2 = segmentofcolumn(column);
  if (!s2 || s2->index >= s->index) return;
  for (int i = l0 + 1; i < count(); ++i) {
    LineSegmentItem* row = s->items.item(i);
    if (row->hascolumns()) {
      line = i;
      column = row->nearestcolumn(x);
      return;
    }
  }
  for (int t = s->index + 1; t < systems.count(); ++t)
    for (int j = 0; j < count(); ++j) {
      LineSegmentItem* row = systems.items[t]->items.item(j);
      if (row->hascolumns()) {
        line = j;
        column = row->nearestcolumn(x);
        return;
      }
    }
  line = l0;
  column = k0;
}

void NotePart::scrolllineoversegment(int& line, int& column, int d, const NoteViewOpts& opts) const {
  if (d != -1 && d != 1) mabo::raiseassert("notepart", "NotePart::scrolllineoversegment", 721, "dline==-1 || dline==1");
  LineSegment* s = segmentofcolumn(column);
  if (!s) return;
  if ((d == -1 && s->index <= 0) || (d == 1 && s->index >= systems.count() - 1)) return;
  int x = s->getcolumnx(column, opts);
  LineSegment* t = systems.item(s->index + d);
  line = d == -1 ? count() - 1 : 0;
  column = t->items.item(line)->nearestcolumn(x);
}

}  // namespace notes
