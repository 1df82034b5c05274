// Layout stage 6: the columns. Every element of the score (notes, rests and
// bar lines of all lines) with one start tick and one kind order forms a
// column; the columns stand side by side in one unbroken row, each as wide
// as its widest element, so that what sounds together in different lines
// stands one above the other.
#include <algorithm>

#include "app/layout/layout.h"
#include "app/score/laysort.h"

namespace notes {

void NoteLine::getallelems(mabo::TCntVec<NPElem*>& list) const {
  for (NPElem* e : elems) list.add(e);
  for (NPElem* e : tempelems) list.add(e);
}

namespace {

// An element with its sort keys beside it, so sorting reads no element.
struct ColumnEntry {
  int start;
  int kindorder;
  NPElem* elem;
};

int comparecolumns(const ColumnEntry& a, const ColumnEntry& b) {
  if (a.start != b.start) return a.start < b.start ? -1 : 1;
  return (a.kindorder > b.kindorder) - (a.kindorder < b.kindorder);
}

}  // namespace

void NotePart::makecolumns(const NoteViewOpts& opts) {
  // The chords' accidentals and heads widen their columns.
  for (NoteLine* l : lines) {
    if (!layoutagain(l)) continue;
    l->makeallnearpr(opts);
    l->spacechords(opts);
  }
  int total = 0;
  for (NoteLine* l : lines) total += l->elems.count() + l->tempelems.count();
  mabo::TCntVec<ColumnEntry> all;
  all.setcapa(total);
  for (NoteLine* l : lines) {
    for (NPElem* e : l->elems) all.add(ColumnEntry{e->start, e->kindorder, e});
    for (NPElem* e : l->tempelems) all.add(ColumnEntry{e->start, e->kindorder, e});
  }
  // Equal items share a column, whatever their order.
  layoutsort(all.items, all.count(), comparecolumns, false);
  int column = 0, x = 0;
  for (int i = 0; i < all.count();) {
    int j = i + 1;
    while (j < all.count() && comparecolumns(all.items[i], all.items[j]) == 0) ++j;
    int w = 0;
    for (int k = i; k < j; ++k) {
      NPElem* e = all.items[k].elem;
      w = std::max(w, e->getwi(opts));
      e->column = column;
      e->columnx = x;
      e->x = x;
    }
    ++column;
    x += w;
    i = j;
  }
  setstate(7);
}

}  // namespace notes
