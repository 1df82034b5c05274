// Layout stage 11: the accidentals a note shows. Stage 5 gave every note
// the accidental its tone needs against the key alone; within a bar an
// accidental stays in force on its staff position, so each bar of each line
// is walked in time order: an accidental in force is not repeated, a return
// to the key's tone after an accidental shows a natural, and a return to a
// key-signature sharp or flat after a natural shows that sign again.
#include <algorithm>

#include "app/layout/layout.h"
#include "app/score/laysort.h"

namespace notes {

namespace {

// What one bar of a line knows while its notes are walked: the key's
// staff positions, and the positions on which a sharp or flat, or a
// natural, has been shown so far in the bar. Made once per line and
// emptied for every bar.
class BarAccidentals {
 public:
  BarAccidentals(int key, Tone clef) : sign(key < 0 ? ACCFLAT : ACCSHARP) {
    for (int i = 1; i <= (key < 0 ? -key : key); ++i) keypos[keycount++] = countposuvkaline(clef, key < 0 ? -i : i);
  }

  void newbar() {
    altered.clear();
    naturals.clear();
  }

  // The notes of the bar, in the order they are read.
  void apply(NPElem* const* notes, int count) {
    for (int i = 0; i < count; ++i)
      if (NPNote* n = notes[i]->asnote()) apply(n);
  }

 private:
  // A position of the key signature, in any octave.
  bool inkey(int pos) const {
    for (int i = 0; i < keycount; ++i)
      if (floormod(pos - keypos[i], 7) == 0) return true;
    return false;
  }

  // Each of the three cases tests the accidental the note came with.
  void apply(NPNote* n) {
    int s = n->steps;
    int a = n->shownacc;
    bool inaltered = has(altered, s);
    bool innaturals = has(naturals, s);
    bool k = inkey(s);
    if (a == ACCNONE) {
      if (!innaturals && inaltered && !k) {
        n->shownacc = ACCNATURAL;
        remove(altered, s);
        add(naturals, s);
      } else if (innaturals && k) {
        n->shownacc = sign;
        remove(naturals, s);
      }
    } else if (a == ACCNATURAL) {
      if (!innaturals && !inaltered) {
        // The key tables give a natural only on a step the key alters.
        if (!k) throw mabo::MError("NoteLine::makenearpr():Internal error");
        add(naturals, s);
      } else if (!innaturals && inaltered) {
        remove(altered, s);
        if (k) add(naturals, s);
      } else if (innaturals && k) {
        n->shownacc = ACCNONE;
      }
    } else if (a == ACCSHARP || a == ACCFLAT) {
      if (inaltered) {
        n->shownacc = ACCNONE;
      } else {
        remove(naturals, s);
        add(altered, s);
      }
    }
  }

  static bool has(const mabo::TCntVec<int>& list, int pos) { return list.find(pos) >= 0; }
  static void remove(mabo::TCntVec<int>& list, int pos) {
    int i = list.find(pos);
    if (i >= 0) list.erase(i);
  }
  static void add(mabo::TCntVec<int>& list, int pos) {
    if (!has(list, pos)) list.add(pos);
  }

  int sign;  // the sign the key writes: flats in a key with flats
  int keypos[_posuvky_cnt];
  int keycount = 0;
  mabo::TCntVec<int> altered;
  mabo::TCntVec<int> naturals;
};

}  // namespace

void NoteLine::makenearpr(NPElem* const* notes, int count, const NoteViewOpts&) {
  BarAccidentals bar(getactivepr(0), getcleftone(0));
  bar.apply(notes, count);
}

void NoteLine::makeallnearpr(const NoteViewOpts&) {
  // A line without bar lines (a time signature without a bar length) is
  // one bar, bar 0, as makebars numbers it.
  int bars = barcount > 0 ? barcount : 1;
  const LineMemo& m = memoof(this);
  // The notes bucketed by bar in one pass, each bucket in line order, so
  // that every bar sorts exactly the list a scan of the line would give.
  mabo::TCntVec<int> first;
  for (int b = 0; b <= bars; ++b) first.add(0);
  int total = 0;
  m.redo(elems, [&](NPElem* e) {
    if (e->asnote() && e->barindex >= 0 && e->barindex < bars) {
      ++first.items[e->barindex + 1];
      ++total;
    }
  });
  if (total == 0) return;
  for (int b = 0; b < bars; ++b) first.items[b + 1] += first.items[b];
  mabo::TCntVec<NPElem*> sorted;
  mabo::TCntVec<int> next(first);
  for (int i = 0; i < total; ++i) sorted.add(nullptr);
  m.redo(elems, [&](NPElem* e) {
    if (NPNote* n = e->asnote())
      if (n->barindex >= 0 && n->barindex < bars) {
        // From the key's accidental, as stage 5 left it: the columns ask
        // for the accidentals before this stage, and both must agree.
        n->shownacc = n->keyacc;
        sorted.items[next.items[n->barindex]++] = n;
      }
  });
  // The key and clef hold for the whole line: read once, as every bar
  // would read them.
  BarAccidentals bar(getactivepr(0), getcleftone(0));
  for (int b = std::max(0, m.from), end = std::min(bars, m.to); b < end; ++b) {
    NPElem** n = sorted.items + first.items[b];
    int count = first.items[b + 1] - first.items[b];
    if (count == 0) continue;
    layoutsort(n, count, comparestartlenpitch, true);
    bar.newbar();
    bar.apply(n, count);
  }
}

void NotePart::makenearpr(const NoteViewOpts& opts) {
  memorize(*this, opts);
  // The columns (stage 6) decided the accidentals already, as their widths
  // depend on them (layheads.cpp), and no stage since changes what the
  // decision reads: deciding again would only repeat it.
  setstate(12);
}

}  // namespace notes
