// Layout stage 8: chord stems and two voices. In each line the notes and
// rests of equal start and length form a group; a group of two or more is a
// chord and gets one stem spanning all its heads, carried by its lowest
// note when it goes up and its highest when it goes down. Where a longer and
// a shorter group start together, the longer turns its stem down and the
// shorter groups that fill its length turn theirs up (the second voice,
// raised). A third group at such a tick is destroyed, as an edit of its line,
// and the whole layout starts again. A rest that starts with notes keeps
// clear of their heads, on its voice's side.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "app/glyphs/viewopts.h"
#include "app/layout/layout.h"
#include "app/score/laysort.h"

namespace notes {

int chordextremes(const mabo::TCntVec<NPNote*>& notes, int from, int to, int* other, bool stemmed) {
  int most = -1, fewest = -1;
  for (int i = from; i < to; ++i) {
    const NPNote* n = notes.items[i];
    if (stemmed && n->stem == 0) continue;
    if (most < 0 || n->steps > notes.items[most]->steps) most = i;
    if (fewest < 0 || n->steps < notes.items[fewest]->steps) fewest = i;
  }
  if (most < 0) {
    if (other) *other = -1;
    return -1;
  }
  // Equal distance goes to the higher head, so such a chord's stem hangs
  // down when that head lies above the middle line.
  bool mostfar = std::abs(notes.items[most]->steps) > std::abs(notes.items[fewest]->steps);
  if (other) *other = mostfar ? fewest : most;
  return mostfar ? most : fewest;
}

void setchordstem(const mabo::TCntVec<NPNote*>& notes, int from, int to, int stem) {
  if (from >= to) return;
  int stemnote = stem > 0 ? from : to - 1;
  NPNote* far = notes.items[stem > 0 ? to - 1 : from];
  for (int i = from; i < to; ++i) {
    NPNote* n = notes.items[i];
    n->chordmember = true;
    n->stem = 0;
    n->farnote = far;
  }
  notes.items[stemnote]->stem = stem;
}

void flipchordstem(const mabo::TCntVec<NPNote*>& notes, int from, int to) {
  int stem = 0;
  for (int i = to - 1; i >= from; --i)
    if (notes.items[i]->stem != 0) {
      stem = notes.items[i]->stem;
      break;
    }
  setchordstem(notes, from, to, -stem);
}

namespace {

// The lift that takes the rest's box [top, bottom] (from the middle line,
// drawn lift higher) clear of every head of notes, moving it up or down
// only, from lift on.
int clearlift(int top, int bottom, int lift, bool up, const mabo::TCntVec<NPNote*>& notes, int gap) {
  for (bool moved = true; moved;) {
    moved = false;
    for (const NPNote* n : notes)
      if (top - lift <= n->boxbottom + gap - 1 && n->boxtop - gap + 1 <= bottom - lift) {
        lift = up ? bottom - n->boxtop + gap : top - n->boxbottom - gap;
        moved = true;
      }
  }
  return lift;
}

// Moves the rests among the elements [from, to) of one start off the heads
// of the notes there: a raised rest (the second voice) upwards, any other
// the shorter way, downwards on a tie. notes is the caller's buffer.
void clearrests(const mabo::TCntVec<NPElem*>& s, int from, int to, const NoteViewOpts& opts,
                mabo::TCntVec<NPNote*>& notes) {
  notes.clear();
  for (int k = from; k < to; ++k)
    if (NPNote* n = s.items[k]->asnote()) notes.add(n);
  if (notes.count() == 0) return;
  int gap = std::max(1, opts.linehi2 / 2);
  for (int k = from; k < to; ++k) {
    NPPause* p = s.items[k]->aspause();
    if (!p || !p->image) continue;
    p->shift = 0;
    int lift = p->getlift(opts);
    int up = clearlift(p->boxtop, p->boxbottom, lift, true, notes, gap);
    int down = p->raise ? up : clearlift(p->boxtop, p->boxbottom, lift, false, notes, gap);
    p->shift = (std::abs(int64_t(up) - lift) < std::abs(int64_t(down) - lift) ? up : down) - lift;
  }
}

// The end of the group (equal start and length) that begins at i.
int groupend(const mabo::TCntVec<NPElem*>& s, int i) {
  int j = i + 1;
  while (j < s.count() && s.items[j]->start == s.items[i]->start && s.items[j]->len == s.items[i]->len) ++j;
  return j;
}

}  // namespace

bool NoteLine::makechords(const NoteViewOpts& opts) {
  LineMemo& m = memoof(this);
  bool whole = m.from == INT_MIN;
  bool destroyed = false;
  mabo::TCntVec<NPElem*> s;
  mabo::TCntVec<NPNote*> chord;
  // Every destruction starts the line again with one element fewer.
  for (bool again = true; again;) {
    again = false;
    s.clear();
    int last = 0;
    for (NPElem* e : elems) {
      if (!m.inwindow(e)) continue;
      // Also an element whose length an edit made 0, which joins no group:
      // it must not keep the voice and chord of an earlier layout, nor a
      // far note that may since have been deleted.
      e->raise = 0;
      if (NPNote* n = e->asnote()) {
        n->stemfixed = false;
        n->chordmember = false;
        n->farnote = nullptr;
      }
      if (e->len == 0) continue;
      s.add(e);
      last = std::max(last, e->barindex);
    }
    layoutsort(s.items, s.count(), comparestartlenpitch, true);
    if (whole) {
      m.distinct = true;
      for (int i = 1; i < s.count(); ++i)
        if (comparestartlenpitch(s.items[i - 1], s.items[i]) == 0) m.distinct = false;
    }
    // The state where each bar begins, for the windows of later passes.
    int bar = whole ? 0 : m.from;
    if (whole) m.voiceat.assign(1, LineMemo::Voice{false, 0});
    if (m.to == INT_MAX) m.voiceat.resize(size_t(std::max(bar, std::max(last, barcount))) + 1);
    LineMemo::Voice v = m.voiceat[size_t(bar)];
    for (int i = 0; i < s.count();) {
      int j = groupend(s, i);
      NPElem* first = s.items[i];
      for (; bar < first->barindex; ++bar) m.voiceat[size_t(bar) + 1] = v;
      entervoice(v, first->len);
      bool voice = v.voice;
      for (int k = i; k < j; ++k) s.items[k]->raise = voice;
      chord.clear();
      int stem = 0;
      if (j - i >= 2) {
        for (int k = i; k < j; ++k)
          if (NPNote* n = s.items[k]->asnote()) chord.add(n);
        if (chord.count() > 0) {
          int o = -1;
          int f = chordextremes(chord, 0, chord.count(), &o, false);
          NPNote* fn = chord.items[f];
          stem = std::abs(fn->steps - chord.items[o]->steps) * opts.linehi2 + opts.stemlen;
          if (fn->steps < 0) stem = -stem;
          if (fn->len == WHOLETICKS) stem = 0;
          if (voice) stem = std::abs(stem);  // the second voice points up
          setchordstem(chord, 0, chord.count(), stem);
        }
      } else if (voice) {
        if (NPNote* n = first->asnote()) {
          n->stem = std::abs(n->stem);
          n->stemfixed = true;
        }
      }
      if (j < s.count() && s.items[j]->start == first->start) {
        if (!openvoice(v, first->len)) {
          // A third voice: what starts it goes, as an edit of the line.
          NPElem* third = s.items[j];
          writeremoval("Layout", this, third, "a third voice, destroyed");
          delete third;
          destroyed = true;
          again = true;
          break;
        }
        if (chord.count() > 0) {
          if (stem > 0) flipchordstem(chord, 0, chord.count());
          for (NPNote* n : chord) n->stemfixed = true;
        } else if (NPNote* n = first->asnote()) {
          n->stem = -std::abs(n->stem);
          n->stemfixed = true;
        }
      }
      placeheads(chord, 0, chord.count());
      i = j;
    }
    int end = m.to == INT_MAX ? int(m.voiceat.size()) - 1 : m.to;
    for (; bar < end; ++bar) m.voiceat[size_t(bar) + 1] = v;
  }
  for (int i = 0, j; i < s.count(); i = j) {
    for (j = i + 1; j < s.count() && s.items[j]->start == s.items[i]->start;) ++j;
    clearrests(s, i, j, opts, chord);
  }
  return destroyed;
}

void NotePart::makechords(const NoteViewOpts& opts) {
  bool destroyed = false;
  for (NoteLine* l : lines)
    if (layoutagain(l) && l->makechords(opts)) destroyed = true;
  // A destroyed element has sent the state to 0, and the systems still list
  // it: the layout must start over.
  setstate(destroyed ? 0 : 9);
}

}  // namespace notes
