// Layout stage 9: beams. In every staff row of every system, and in every
// bar of that row, runs of notes shorter than a quarter that follow one
// another without gap, from a start that is a multiple of twice the first
// one's length, are joined by horizontal beams: their stems turn one way
// and reach the beam, and each level (eighths, sixteenths, thirty-seconds,
// sixty-fourths) is one LinkLine of the row, a beamstep nearer the heads
// than the one before.
//
// A row's candidates are put in bar order once, by one sort, rather than
// searched again for every bar: a row without wrapping is the whole score.
#include "app/glyphs/viewopts.h"
#include "app/layout/layout.h"
#include "app/score/laysort.h"

namespace notes {

bool misaligned(const NPNote* n) { return n->start % (2 * int64_t(n->len)) > 0; }

void LinkLine::draw(aws::Canvas canvas, const NoteViewOpts& opts) {
  canvas.setpenwi(opts.beampenwi).setfgcolor(0);
  canvas.drawline(x1, y1 + opts.midy, x2, y2 + opts.midy);
}

namespace {

int comparenotes(NPNote* a, NPNote* b) { return comparestartlenpitch(a, b); }

// The end of the run that begins at from: each note starts where the one
// before ends, and a chord counts once.
int runend(const mabo::TCntVec<NPNote*>& notes, int from) {
  int n = notes.count();
  int64_t t = notes.items[from]->start;
  int k = from;
  while (k < n && notes.items[k]->start == t) {
    NPNote* at = notes.items[k++];
    if (at->chordmember)
      while (k < n && notes.items[k]->chordmember && notes.items[k]->start == t) ++k;
    t += at->len;
  }
  return k;
}

}  // namespace

void LineSegmentItem::beambar(const NoteViewOpts& opts, mabo::TCntVec<NPNote*>& notes) {
  layoutsort(notes.items, notes.count(), comparenotes, true);
  int n = notes.count();
  NPNote** g = notes.items;
  int from = 0;
  for (;;) {
    while (from < n && misaligned(g[from])) ++from;
    if (from == n) break;
    int to = runend(notes, from);
    if (g[to - 1]->start == g[from]->start) {  // one note or one chord
      from = to;
      continue;
    }
    int far = chordextremes(notes, from, to, nullptr, false);
    int d = g[far]->steps;
    for (int k = from; k < to; ++k)
      if (g[k]->stemfixed && g[k]->stem != 0) d = g[k]->stem;
    bool forced = d != g[far]->steps;
    for (int k = from; k < to; ++k) {
      NPNote* m = g[k];
      m->beamed = true;
      if (int64_t(m->stem) * d < 0) {
        if (m->chordmember && m->farnote) {
          // The stem moves to the other end of the chord.
          m->farnote->stem = -m->stem;
          m->stem = 0;
        } else {
          m->stem = -m->stem;
        }
      }
    }
    int b = -1;
    int a = chordextremes(notes, from, to, &b, true);
    if (forced) b = a;
    if (b >= 0) {
      int beamy = g[b]->steps * opts.linehi2 - g[b]->stem;
      for (int k = from; k < to; ++k)
        if (g[k]->stem != 0) g[k]->stem = g[k]->steps * opts.linehi2 - beamy;
      int step = d >= 0 ? opts.beamstep : -opts.beamstep;
      auto xof = [&](const NPNote* m) { return m->x + (d < 0 ? m->left : m->right); };
      for (int threshold = QUARTERTICKS, level = 0; level < 4; ++level, threshold /= 2, beamy += step) {
        for (int j = from; j < to;) {
          int e = j;
          while (e < to && (g[e]->stem == 0 || g[e]->len < threshold)) ++e;
          if (e - j >= 2) {
            mabo::PtrTo<DrawableElem> beam(new LinkLine(xof(g[j]), beamy, xof(g[e - 1]), beamy));
            drawables.add(beam.get());
            beam.detach();
          }
          j = e;
          while (j < to && g[j]->len >= threshold) ++j;
        }
      }
    }
    from = to;
  }
  notes.clear();
}

namespace {

struct Candidate {
  int bar;
  int pos;  // in the row, which keeps the row's order within a bar
  NPNote* note;
};

int comparecandidates(Candidate a, Candidate b) {
  if (a.bar != b.bar) return a.bar < b.bar ? -1 : 1;
  return (a.pos > b.pos) - (a.pos < b.pos);
}

}  // namespace

void LineSegmentItem::makebeams(const NoteViewOpts& opts) {
  mabo::TCntVec<Candidate> cands;
  for (int i = 0; i < elems.count(); ++i) {
    NPNote* n = elems.items[i]->asnote();
    if (!n || n->len >= QUARTERTICKS) continue;
    // Also a note whose length an edit made 0 or negative: it is no
    // candidate, and must not keep the beam of an earlier layout.
    n->beamed = false;
    if (n->len > 0) cands.add(Candidate{n->barindex, i, n});
  }
  layoutsort(cands.items, cands.count(), comparecandidates, false);  // no two equal
  mabo::TCntVec<NPNote*> bar;
  for (int i = 0; i < cands.count();) {
    int j = i;
    while (j < cands.count() && cands.items[j].bar == cands.items[i].bar) bar.add(cands.items[j++].note);
    beambar(opts, bar);
    i = j;
  }
}

void LineSegment::makebeams(const NoteViewOpts& opts) {
  for (LineSegmentItem* item : items) item->makebeams(opts);
}

void NotePart::makebeams(const NoteViewOpts& opts) {
  for (LineSegment* s : systems) s->makebeams(opts);
  setstate(10);
}

}  // namespace notes
