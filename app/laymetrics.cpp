// Layout stage 5: every note and rest computes its metrics for the view
// size (head, staff step, stem, width, box; npdraw.cpp).
#include "app/notepart.h"

namespace notes {

void NoteLine::countprivdata(const NoteViewOpts& opts) {
  for (NPElem* e : elems) e->countprivdata(opts);
}

void NotePart::countprivdata(const NoteViewOpts& opts) {
  for (NoteLine* l : lines) l->countprivdata(opts);
  setstate(6);
}

}  // namespace notes
