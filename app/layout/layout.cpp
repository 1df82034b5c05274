// The layout dispatcher, stages 0 and 2 and the element orderings.
#include "app/layout/layout.h"

namespace notes {

namespace {

int compareint(int a, int b) { return (a > b) - (a < b); }

void stagenumberlines(NotePart& part, const NoteViewOpts*) { part.numberlines(); }
void stageretime(NotePart& part, const NoteViewOpts*) { part.retime(); }
void stagecleartemporary(NotePart& part, const NoteViewOpts*) { part.cleartemporary(); }
void stagemakebars(NotePart& part, const NoteViewOpts*) { part.makebars(); }
void stageresolveties(NotePart& part, const NoteViewOpts*) { part.resolveties(); }
void stagecountprivdata(NotePart& part, const NoteViewOpts* opts) { part.countprivdata(*opts); }
void stagemakecolumns(NotePart& part, const NoteViewOpts* opts) { part.makecolumns(*opts); }
void stagemakesegments(NotePart& part, const NoteViewOpts* opts) { part.makesegments(*opts); }
void stagemakechords(NotePart& part, const NoteViewOpts* opts) { part.makechords(*opts); }
void stagemakebeams(NotePart& part, const NoteViewOpts* opts) { part.makebeams(*opts); }
void stagemakeflags(NotePart& part, const NoteViewOpts* opts) { part.makeflags(*opts); }
void stagemakenearpr(NotePart& part, const NoteViewOpts* opts) { part.makenearpr(*opts); }

}  // namespace

LayoutStage layoutstages[12] = {stagenumberlines, stageretime, stagecleartemporary, stagemakebars,
                                stageresolveties, stagecountprivdata, stagemakecolumns, stagemakesegments,
                                stagemakechords,  stagemakebeams,     stagemakeflags,   stagemakenearpr};

void NotePart::layout(const NoteViewOpts* opts, int target) {
  while (state != target) {
    int s = state;
    if (s < 0 || s >= 12) return;
    if (s >= 5 && !opts) {
      // A layout with options stopped on an error here; without options the
      // musical side is brought up to date from the start instead.
      if (target > 5) return;
      state = 0;
      continue;
    }
    LayoutStage stage = layoutstages[s];
    if (!stage) return;
    stage(*this, opts);
  }
}

void NotePart::repair() { layout(nullptr, 5); }

void NotePart::numberlines() {
  decidelines(*this);
  for (int i = 0; i < lines.count(); ++i) lines.items[i]->index = i;
  setstate(1);
}

void NotePart::cleartemporary() {
  tempdrawables.clear();
  // Each bar line dies through the element destructor, which tells the
  // viewers and sends the state to 0; the stage's own state comes last.
  for (NoteLine* l : lines) {
    if (layoutagain(l) && !splicedbars(l)) l->clearbars();
    else keepbars(l);
  }
  setstate(3);
}

int comparestartpitch(NPElem* a, NPElem* b) {
  if (int c = compareint(a->start, b->start)) return c;
  return compareint(a->getpitch(), b->getpitch());
}

int comparestartlenpitch(NPElem* a, NPElem* b) {
  if (int c = compareint(a->start, b->start)) return c;
  if (int c = compareint(b->len, a->len)) return c;
  return compareint(a->getpitch(), b->getpitch());
}

int comparestartkind(NPElem* a, NPElem* b) {
  if (int c = compareint(a->start, b->start)) return c;
  return compareint(a->kindorder, b->kindorder);
}

int comparestartkindlen(NPElem* a, NPElem* b) {
  if (int c = comparestartkind(a, b)) return c;
  return compareint(b->len, a->len);
}

}  // namespace notes
