// Layout stage 6: the columns. Every element of the score (notes, rests and
// bar lines of all lines) with one start tick and one kind order forms a
// column; the columns stand side by side in one unbroken row, each as wide
// as its widest element, so that what sounds together in different lines
// stands one above the other.
#include <algorithm>
#include <vector>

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
  // Each line in column order, as its memo keeps it when the line was not
  // laid out again, then the lines merged pairwise: equal items share a
  // column, whatever their order.
  std::vector<std::vector<ColumnEntry>> runs;
  for (NoteLine* l : lines) {
    runs.emplace_back();
    std::vector<ColumnEntry>& run = runs.back();
    std::vector<NPElem*>* order = l->memo ? &l->memo->bytime : nullptr;
    if (order && !layoutagain(l)) {
      run.reserve(order->size());
      for (NPElem* e : *order) run.push_back(ColumnEntry{e->start, e->kindorder, e});
      continue;
    }
    run.reserve(size_t(l->elems.count() + l->tempelems.count()));
    for (NPElem* e : l->elems) run.push_back(ColumnEntry{e->start, e->kindorder, e});
    for (NPElem* e : l->tempelems) run.push_back(ColumnEntry{e->start, e->kindorder, e});
    layoutsort(run.data(), int(run.size()), comparecolumns, false);
    if (order) {
      order->clear();
      for (const ColumnEntry& c : run) order->push_back(c.elem);
    }
  }
  auto before = [](const ColumnEntry& a, const ColumnEntry& b) { return comparecolumns(a, b) < 0; };
  while (runs.size() > 1) {
    std::vector<std::vector<ColumnEntry>> merged;
    for (size_t i = 0; i + 1 < runs.size(); i += 2) {
      merged.emplace_back(runs[i].size() + runs[i + 1].size());
      std::merge(runs[i].begin(), runs[i].end(), runs[i + 1].begin(), runs[i + 1].end(), merged.back().begin(),
                 before);
    }
    if (runs.size() % 2) merged.push_back(std::move(runs.back()));
    runs.swap(merged);
  }
  std::vector<ColumnEntry> all;
  if (!runs.empty()) all.swap(runs[0]);
  int column = 0, x = 0;
  int count = int(all.size());
  for (int i = 0; i < count;) {
    int j = i + 1;
    while (j < count && comparecolumns(all[size_t(i)], all[size_t(j)]) == 0) ++j;
    int w = 0;
    for (int k = i; k < j; ++k) {
      NPElem* e = all[size_t(k)].elem;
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
