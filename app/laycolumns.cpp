// Layout stage 6: the columns. Every element of the score (notes, rests and
// bar lines of all lines) with one start tick and one kind order forms a
// column; the columns stand side by side in one unbroken row, each as wide
// as its widest element, so that what sounds together in different lines
// stands one above the other.
#include <algorithm>

#include "app/layout.h"
#include "mabo/com/sorting.h"

namespace notes {

void NoteLine::getallelems(mabo::TCntVec<NPElem*>& list) const {
  for (NPElem* e : elems) list.add(e);
  for (NPElem* e : tempelems) list.add(e);
}

void NotePart::makecolumns(const NoteViewOpts& opts) {
  mabo::TCntVec<NPElem*> all;
  for (NoteLine* l : lines) l->getallelems(all);
  mabo::heapsort(all.items, all.count(), comparestartkind);
  int column = 0, x = 0;
  for (int i = 0; i < all.count();) {
    int j = i + 1;
    while (j < all.count() && comparestartkind(all.items[i], all.items[j]) == 0) ++j;
    int w = 0;
    for (int k = i; k < j; ++k) {
      NPElem* e = all.items[k];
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
