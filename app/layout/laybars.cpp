// Layout stage 3: bar lines. Every line gets a bar line at each bar
// boundary its elements reach and a closing one; an element that would run
// past the end of its bar moves to the next bar, and every later element of
// the line with it. The score's bar list is the bar lines of the first line
// with the most bars.
#include "app/layout/layout.h"
#include "app/score/laysort.h"

namespace notes {

void NoteLine::makebars() {
  int barlen = tacttypelen(tacttypefromname(gettacttype(0)));
  mabo::TCntVec<NPElem*> s;
  elems.appendto(s);
  if (barlen <= 0) {
    // A time signature without a length: one bar without bar lines, so
    // that nothing loops and nothing moves.
    for (NPElem* e : s) e->barindex = 0;
    barcount = 0;
    return;
  }
  // Elements that start together (a chord, two voices) move together, so
  // the longest of them, sorted first, decides their shift alone: the order
  // of equal items changes nothing.
  layoutsort(s.items, s.count(), comparestartkindlen, false);
  BarRun run;
  run.barlen = barlen;
  for (NPElem* e : s)
    run.step(e->start, e->len, e->barindex, [this](int start, int index) { addbar(start, index); });
  run.close([this](int start, int index) { addbar(start, index); });
  barcount = run.bars;
}

void NoteLine::addbar(int start, int index) {
  mabo::PtrTo<NPElem> bar(new NPTmpTakt(this, start, index));
  tempelems.add(bar.get());
  bar.detach();
}

void NotePart::makebars() {
  barcount = 0;
  NoteLine* longest = nullptr;
  for (NoteLine* l : lines) {
    bool kept = layoutagain(l) && splicedbars(l);
    if (!layoutagain(l)) renewbars(l);
    else if (kept) splicebars(l);
    else l->makebars();
    if (l->memo) l->memo->barskept = kept;
    l->barsnumbered = true;
    if (l->barcount > barcount) {
      barcount = l->barcount;
      longest = l;
    }
  }
  barlist.clear();
  if (longest)
    for (NPElem* b : longest->tempelems) barlist.add(b);
  setstate(4);
}

}  // namespace notes
