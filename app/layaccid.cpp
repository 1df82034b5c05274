// Layout stage 11: the accidentals a note shows. Stage 5 gave every note
// the accidental its tone needs against the key alone; within a bar an
// accidental stays in force on its staff position, so each bar of each line
// is walked in time order: an accidental in force is not repeated, a return
// to the key's tone after an accidental shows a natural, and a return to a
// key-signature sharp or flat after a natural shows that sign again.
#include "app/layout.h"
#include "mabo/com/sorting.h"

namespace notes {

namespace {

bool haspos(const mabo::TCntVec<int>& list, int pos) { return list.find(pos) >= 0; }

void removepos(mabo::TCntVec<int>& list, int pos) {
  int i = list.find(pos);
  if (i >= 0) list.erase(i);
}

void addpos(mabo::TCntVec<int>& list, int pos) {
  if (!haspos(list, pos)) list.add(pos);
}

}  // namespace

void NoteLine::makenearpr(NPElem* const* notes, int count, const NoteViewOpts&) {
  int key = getactivepr(0);
  Tone clef = getcleftone(0);
  // The staff positions of the key signature's accidentals.
  int keypos[_posuvky_cnt];
  int keycount = 0;
  for (int i = 1; i <= (key < 0 ? -key : key); ++i) keypos[keycount++] = countposuvkaline(clef, key < 0 ? -i : i);
  auto inkey = [&](int pos) {
    for (int i = 0; i < keycount; ++i)
      if (floormod(pos - keypos[i], 7) == 0) return true;
    return false;
  };
  int sign = key < 0 ? ACCFLAT : ACCSHARP;
  mabo::TCntVec<int> altered;   // positions that showed a sharp or flat in this bar
  mabo::TCntVec<int> naturals;  // positions that showed a natural in this bar
  for (int i = 0; i < count; ++i) {
    NPNote* n = notes[i]->asnote();
    if (!n) continue;
    int s = n->steps;
    int a = n->shownacc;
    bool inaltered = haspos(altered, s);
    bool innaturals = haspos(naturals, s);
    bool k = inkey(s);
    if (a == ACCNONE) {
      if (!innaturals && inaltered && !k) {
        n->shownacc = ACCNATURAL;
        removepos(altered, s);
        addpos(naturals, s);
      } else if (innaturals && k) {
        n->shownacc = sign;
        removepos(naturals, s);
      }
    } else if (a == ACCNATURAL) {
      if (!innaturals && !inaltered) {
        // The key tables give a natural only on a step the key alters.
        if (!k) throw mabo::MError("NoteLine::makenearpr():Internal error");
        addpos(naturals, s);
      } else if (!innaturals && inaltered) {
        removepos(altered, s);
        if (k) addpos(naturals, s);
      } else if (innaturals && k) {
        n->shownacc = ACCNONE;
      }
    } else if (a == ACCSHARP || a == ACCFLAT) {
      if (inaltered) {
        n->shownacc = ACCNONE;
      } else {
        removepos(naturals, s);
        addpos(altered, s);
      }
    }
  }
}

void NoteLine::makeallnearpr(const NoteViewOpts& opts) {
  // A line without bar lines (a time signature without a bar length) is
  // one bar, bar 0, as makebars numbers it.
  int bars = barcount > 0 ? barcount : 1;
  // The notes bucketed by bar in one pass, each bucket in line order, so
  // that every bar sorts exactly the list a scan of the line would give.
  mabo::TCntVec<int> first;
  for (int b = 0; b <= bars; ++b) first.add(0);
  int total = 0;
  for (NPElem* e : elems)
    if (e->asnote() && e->barindex >= 0 && e->barindex < bars) {
      ++first.items[e->barindex + 1];
      ++total;
    }
  if (total == 0) return;
  for (int b = 0; b < bars; ++b) first.items[b + 1] += first.items[b];
  mabo::TCntVec<NPElem*> sorted;
  mabo::TCntVec<int> next(first);
  for (int i = 0; i < total; ++i) sorted.add(nullptr);
  for (NPElem* e : elems)
    if (e->asnote() && e->barindex >= 0 && e->barindex < bars) sorted.items[next.items[e->barindex]++] = e;
  for (int b = 0; b < bars; ++b) {
    NPElem** n = sorted.items + first.items[b];
    int count = first.items[b + 1] - first.items[b];
    if (count == 0) continue;
    mabo::heapsort(n, count, comparestartlenpitch);
    makenearpr(n, count, opts);
  }
}

void NotePart::makenearpr(const NoteViewOpts& opts) {
  for (NoteLine* l : lines) l->makeallnearpr(opts);
  setstate(12);
}

}  // namespace notes
