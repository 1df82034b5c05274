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
  // The start, before moving, of the last element of a length, and where it
  // went: the elements starting with it go there too. Otherwise a second
  // element longer than a bar would be pushed a bar further than the first,
  // splitting a chord, and the next layout would find other starts again.
  bool grouped = false;
  int groupstart = 0;
  int groupto = 0;
  for (NPElem* e : s) {
    // An element without length never moves: it stands where it was put.
    int64_t eshift = e->len == 0 ? 0 : shift;
    while (e->start + eshift - barstart >= barlen) newbar();
    if (e->len != 0) {
      if (grouped && e->start == groupstart) {
        e->start = groupto;
      } else {
        if (crossesbar(barstart, e->start + shift, e->len, barlen))
          shift += shifttobar(barstart, e->start + shift, e->len, barlen);
        grouped = true;
        groupstart = e->start;
        e->start = groupto = clampint(e->start + shift);
      }
    }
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
    if (layoutagain(l)) l->makebars();
    else renewbars(l);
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
