// Layout stage 3: bar lines. Every line gets a bar line at each bar
// boundary its elements reach and a closing one; an element that would run
// past the end of its bar moves to the next bar, and every later element of
// the line with it. The score's bar list is the bar lines of the first line
// with the most bars.
#include "app/layout/layout.h"
#include "app/score/laysort.h"

namespace notes {

bool crossesbar(int64_t barstart, int64_t start, int64_t len, int64_t barlen) {
  return barstart + barlen < start + len;
}

int64_t shifttobar(int64_t barstart, int64_t start, int64_t, int64_t barlen) { return barstart + barlen - start; }

void NoteLine::makebars() {
  int barlen = tacttypelen(tacttypefromname(gettacttype(0)));
  mabo::TCntVec<NPElem*> s(elems);
  if (barlen <= 0) {
    // A time signature without a length: one bar without bar lines, so
    // that nothing loops and nothing moves.
    for (NPElem* e : s) e->barindex = 0;
    barcount = 0;
    return;
  }
  // Items equal in start, kind and length end alike whatever their order,
  // unless they are longer than a bar: then each one after the first is
  // pushed a bar further, and the heap sort's order says which.
  bool overlong = false;
  for (NPElem* e : s)
    if (e->len > barlen) overlong = true;
  layoutsort(s.items, s.count(), comparestartkindlen, overlong);
  int64_t shift = 0;
  int64_t barstart = 0;
  int bars = 0;
  bool pending = false;
  auto newbar = [&]() {
    pending = false;
    barstart += barlen;
    mabo::PtrTo<NPElem> bar(new NPTmpTakt(this, clampint(barstart), bars));
    tempelems.add(bar.get());
    bar.detach();
    ++bars;
  };
  for (NPElem* e : s) {
    // An element without length never moves: it stands where it was put.
    int64_t eshift = e->len == 0 ? 0 : shift;
    while (e->start + eshift - barstart >= barlen) newbar();
    if (e->len != 0 && crossesbar(barstart, e->start + shift, e->len, barlen))
      shift += shifttobar(barstart, e->start + shift, e->len, barlen);
    if (e->len != 0) e->start = clampint(e->start + shift);
    while (e->start - barstart >= barlen) newbar();
    e->barindex = bars;
    pending = true;
  }
  if (pending) newbar();
  barcount = bars;
}

void NotePart::makebars() {
  barcount = 0;
  NoteLine* longest = nullptr;
  for (NoteLine* l : lines) {
    l->makebars();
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
