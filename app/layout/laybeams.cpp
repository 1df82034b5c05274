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
#include <algorithm>
#include <cstdlib>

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

void LineSegmentItem::addbeams(const NoteViewOpts& opts, const mabo::TCntVec<NPNote*>& notes, int from, int to,
                               int beamy, int step) {
  // The stems of the group, one per note or chord, left to right.
  mabo::TCntVec<NPNote*> stems;
  for (int k = from; k < to; ++k)
    if (notes.items[k]->stem != 0) stems.add(notes.items[k]);
  int n = stems.count();
  bool down = step < 0;
  auto xof = [down](const NPNote* m) { return m->x + (down ? m->left : m->right); };
  auto add = [this](int x1, int x2, int y) {
    mabo::PtrTo<DrawableElem> beam(new LinkLine(x1, y, x2, y));
    drawables.add(beam.get());
    beam.detach();
  };
  for (int threshold = QUARTERTICKS, level = 0; level < 4; ++level, threshold /= 2, beamy += step) {
    for (int j = 0; j < n;) {
      if (stems.items[j]->len >= threshold) {
        ++j;
        continue;
      }
      int e = j + 1;
      while (e < n && stems.items[e]->len < threshold) ++e;
      int x1 = xof(stems.items[j]), x2 = xof(stems.items[e - 1]);
      if (e - j >= 2) {
        if (x1 != x2) add(x1, x2, beamy);
      } else if (n >= 2) {
        // A stem alone at this level gets a stub, toward the stem before it
        // unless it is the first: as long as a head, at most half the way.
        int other = xof(stems.items[j > 0 ? j - 1 : j + 1]);
        int len = std::min(stems.items[j]->right - stems.items[j]->left, std::abs(other - x1) / 2);
        if (len > 0) add(j > 0 ? x1 - len : x1, j > 0 ? x1 : x1 + len, beamy);
      }
      j = e;
    }
  }
}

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
    // A chord whose stem turned puts its heads on the stem's new sides.
    for (int k = from; k < to;) {
      int c = k + 1;
      if (g[k]->chordmember)
        while (c < to && g[c]->chordmember && g[c]->start == g[k]->start) ++c;
      if (c - k > 1) placeheads(notes, k, c);
      k = c;
    }
    int b = -1;
    int a = chordextremes(notes, from, to, &b, true);
    if (forced) b = a;
    if (b >= 0) {
      int beamy = g[b]->steps * opts.linehi2 - g[b]->stem;
      for (int k = from; k < to; ++k)
        if (g[k]->stem != 0) g[k]->stem = g[k]->steps * opts.linehi2 - beamy;
      int step = d >= 0 ? opts.beamstep : -opts.beamstep;
      recordbeams(line, notes, from, to, beamy, step);
      addbeams(opts, notes, from, to, beamy, step);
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
  // Outside a window the stems are beamed already: beaming them again
  // would not give the same, so the groups there are those recorded.
  const LineMemo& m = memoof(line);
  bool window = m.from != INT_MIN;
  if (window) keepbeams(this, opts, true);
  mabo::TCntVec<Candidate> cands;
  for (int i = 0; i < elems.count(); ++i) {
    NPNote* n = elems.items[i]->asnote();
    if (!n || n->len >= QUARTERTICKS || !m.inwindow(n)) continue;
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
  if (window) keepbeams(this, opts, false);
}

void LineSegment::makebeams(const NoteViewOpts& opts) {
  // A kept line's stems are set: its groups are only drawn again.
  for (LineSegmentItem* item : items) {
    if (layoutagain(item->line)) item->makebeams(opts);
    else replaybeams(item, opts);
  }
}

void NotePart::makebeams(const NoteViewOpts& opts) {
  const JoinMemo& jm = memoof(*this).join;
  for (NoteLine* l : lines) {
    LineMemo& m = memoof(l);
    m.replayed = 0;
    if (m.again) {
      m.oldstems.clear();
      m.oldbeams.clear();
      if (m.from != INT_MIN) {
        m.oldstems.swap(m.beamstems);
        m.oldbeams.swap(m.beams);
      }
      m.beamstems.clear();
      m.beams.clear();
    } else if (jm.incremental) {
      // The groups of the first new system: they come system by system.
      auto it = std::lower_bound(m.beams.begin(), m.beams.end(), jm.madefrom,
                                 [&m](const LineMemo::Beams& b, int k) {
                                   LineSegment* s = m.beamstems.items[b.from]->segment;
                                   return s && s->index < k;
                                 });
      m.replayed = size_t(it - m.beams.begin());
    }
  }
  for (int k = 0; k < systems.count(); ++k) {
    LineSegment* s = systems.items[k];
    if (!jm.incremental || (k >= jm.madefrom && k < jm.madeto)) {
      s->makebeams(opts);
      continue;
    }
    // A kept system keeps the kept lines' beams; the other lines' rows
    // are made again.
    for (LineSegmentItem* item : s->items)
      if (layoutagain(item->line)) {
        item->drawables.clear();
        item->makebeams(opts);
      }
  }
  setstate(10);
}

}  // namespace notes
