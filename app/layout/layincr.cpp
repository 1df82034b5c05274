// Incremental layout: which lines a pass lays out again, and how the lines
// it keeps take part in the stages that join all lines. A line is kept when
// its elements (the same ones, in the same order, with the starts, lengths,
// tones and ties its last complete layout left) and its key, clef and
// octave are unchanged, the time signature is the same and the view options
// are those of that layout. Comparing the inputs themselves, rather than
// trusting edits to say what they touched, catches every road into a line:
// the editor, scripts, loading and direct writes.
//
// A line laid out again redoes its re-timing and bar lines whole, its ties
// only for the tones an edit touched (a tie joins notes of one tone), and
// the stages after them (metrics, accidentals, chords, beams, flags, reach)
// only in a window of bars: from the bar of the first element that differs
// from the last complete layout to that of the last, and on to the line's
// end where the chords' voices leave the window otherwise. Accidentals,
// chords, beams and flags never reach across a bar line, so outside the
// window the elements keep their fields and the beams are drawn as
// recorded.
#include <algorithm>

#include "app/glyphs/viewopts.h"
#include "app/layout/layout.h"
#include "app/score/laysort.h"

namespace notes {

LineMemo& memoof(NoteLine* line) {
  if (!line->memo) line->memo = std::allocate_shared<LineMemo>(mabo::PoolAllocator<LineMemo>());
  return *line->memo;
}

PartMemo& memoof(NotePart& part) {
  if (!part.memo) part.memo = std::make_shared<PartMemo>();
  return *part.memo;
}

namespace {

int toneof(NPElem* e) {
  NPNote* n = e->asnote();
  return n ? int(n->tone) : 0;
}

bool tieof(NPElem* e) {
  NPNote* n = e->asnote();
  return n && n->ligatura;
}

bool unchanged(NoteLine* line, const LineMemo& m) {
  if (!m.valid || line->elems.count() != int(m.inputs.size())) return false;
  if (line->pr != m.pr || line->cleftype != m.cleftype || line->doctava != m.doctava) return false;
  const LineMemo::Input* in = m.inputs.data();
  for (NPElem* e : line->elems) {
    if (e != in->elem || e->id != in->id || e->start != in->start || e->len != in->len) return false;
    NPNote* n = e->asnote();  // one virtual call for both
    if ((n ? int(n->tone) : 0) != in->tone || (n && n->ligatura) != in->tie) return false;
    ++in;
  }
  return true;
}

std::vector<intptr_t> optionskey(const NoteViewOpts& o) {
  return {o.staffhi,    o.linedist,    o.linehi2,    o.rowhi,      o.midy,       o.stemlen,   o.staffpenwi,
          o.stempenwi,  o.beampenwi,   o.beamstep,   o.flagstep,   o.headlspace, o.headrspace, o.restlspace,
          o.restrspace, o.dotgap,      o.restraise,  o.ledgerext,  o.barspace,   o.insheadwi, o.insheadhi,
          o.insrestwi,  o.insresthi,   o.leftmargin, o.rightmargin, o.wrapwi,    o.insviewwi, o.tiedx,
          o.tiedy,      intptr_t(o.images.get()), intptr_t(o.scaledimages.get())};
}

void againall(NotePart& part) {
  memoof(part).valid = false;
  for (NoteLine* l : part.lines) {
    LineMemo& m = memoof(l);
    m.again = true;
    m.valid = false;
    m.fields = false;
  }
}

// How many of the line's first elements (head) and last ones (tail) equal
// the memo's inputs in place, by same.
template <class Same>
void commonends(NoteLine* line, const LineMemo& m, Same same, int& head, int& tail) {
  const LineMemo::Vec<LineMemo::Input>& old = m.inputs;
  NPElem* const* now = line->elems.begin();
  int no = int(old.size()), nn = line->elems.count();
  head = tail = 0;
  while (head < no && head < nn && same(now[head], old[size_t(head)])) ++head;
  while (tail < no - head && tail < nn - head && same(now[nn - 1 - tail], old[size_t(no - 1 - tail)])) ++tail;
}

// The window of choosewindow.
void findwindow(NoteLine* line, LineMemo& m) {
  m.from = INT_MIN;
  m.to = INT_MAX;
  bool fields = m.fields;
  m.fields = false;
  // Another key, clef or octave changes every note.
  if (!fields || !m.distinct || line->pr != m.pr || line->cleftype != m.cleftype || line->doctava != m.doctava) return;
  // The elements that differ: those between the longest equal head and
  // tail of the list, in the last layout and now.
  const LineMemo::Vec<LineMemo::Input>& old = m.inputs;
  NPElem* const* now = line->elems.begin();
  int no = int(old.size()), nn = line->elems.count();
  auto same = [](NPElem* e, const LineMemo::Input& in) {
    return e == in.elem && e->id == in.id && e->start == in.start && e->len == in.len && e->barindex == in.bar &&
           toneof(e) == in.tone;
  };
  int p, q;
  commonends(line, m, same, p, q);
  m.head = p;
  m.tail = q;
  m.count = no;
  if (p == no - q && p == nn - q) {
    m.from = m.to = 0;
    return;
  }
  int lo = INT_MAX, hi = INT_MIN;
  for (int i = p; i < nn - q; ++i) {
    lo = std::min(lo, now[i]->barindex);
    hi = std::max(hi, now[i]->barindex);
  }
  for (int i = p; i < no - q; ++i) {
    lo = std::min(lo, old[size_t(i)].bar);
    hi = std::max(hi, old[size_t(i)].bar);
  }
  if (lo < 0 || size_t(lo) >= m.voiceat.size()) return;
  m.from = lo;
  if (size_t(hi) + 1 < m.voiceat.size()) m.to = hi + 1;  // else to the end
  mabo::TCntVec<NPElem*> s;
  for (NPElem* e : line->elems)
    if (e->len != 0 && m.inwindow(e)) s.add(e);
  layoutsort(s.items, s.count(), comparestartlenpitch, true);
  for (int i = 1; i < s.count(); ++i)
    if (comparestartlenpitch(s.items[i - 1], s.items[i]) == 0) {
      m.from = INT_MIN;
      m.to = INT_MAX;
      return;
    }
  // The chords' voices run on past the window when they leave it in
  // another state than before: then the rest of the line is redone.
  if (m.to == INT_MAX) return;
  LineMemo::Voice v = m.voiceat[size_t(m.from)];
  for (int i = 0; i < s.count();) {
    NPElem* first = s.items[i];
    entervoice(v, first);
    while (i < s.count() && s.items[i]->start == first->start && s.items[i]->len == first->len) ++i;
    if (i < s.count() && s.items[i]->start == first->start && !openvoice(v, first)) {
      m.to = INT_MAX;
      return;
    }
  }
  if (!(v == m.voiceat[size_t(m.to)])) m.to = INT_MAX;
}

}  // namespace

void decidelines(NotePart& part) {
  PartMemo& pm = memoof(part);
  if (part.layoutall || !pm.valid || pm.tacttype != part.tacttype) {
    part.layoutall = false;
    againall(part);
    return;
  }
  for (NoteLine* l : part.lines) {
    LineMemo& m = memoof(l);
    m.again = !unchanged(l, m);
    // Until a complete layout remembers it again: a pass that fails half
    // way leaves the line's fields neither old nor new.
    if (m.again) m.valid = false;
  }
}

void decideview(NotePart& part, const NoteViewOpts& opts) {
  PartMemo& pm = memoof(part);
  if (!pm.valid || pm.options != optionskey(opts)) againall(part);
}

bool layoutagain(const NoteLine* line) { return !line->memo || line->memo->again; }

bool tiedtones(NoteLine* line, std::vector<bool>& tones) {
  const LineMemo& m = memoof(line);
  if (!m.fields) return false;
  const LineMemo::Vec<LineMemo::Input>& old = m.inputs;
  NPElem* const* now = line->elems.begin();
  int no = int(old.size()), nn = line->elems.count();
  auto same = [](NPElem* e, const LineMemo::Input& in) {
    return e == in.elem && e->id == in.id && e->start == in.start && e->len == in.len && toneof(e) == in.tone &&
           tieof(e) == in.tie;
  };
  int p, q;
  commonends(line, m, same, p, q);
  tones.assign(128, false);
  auto add = [&tones](int tone) {
    if (tone < 0 || tone > 127) return false;
    tones[size_t(tone)] = true;
    return true;
  };
  for (int i = p; i < nn - q; ++i)
    if (now[i]->asnote() && !add(toneof(now[i]))) return false;
  // A rest has tone 0 in the memo: it only widens the set.
  for (int i = p; i < no - q; ++i)
    if (!add(old[size_t(i)].tone)) return false;
  return true;
}

void choosewindow(NoteLine* line) {
  LineMemo& m = memoof(line);
  findwindow(line, m);
  m.windowed = m.from != INT_MIN;
  m.inside.clear();
  if (m.windowed)
    for (NPElem* e : line->elems)
      if (m.inwindow(e)) m.inside.push_back(e);
}

void keepbars(NoteLine* line) {
  NotePart* part = line->part;
  for (int i = line->tempelems.count() - 1; i >= 0; --i) {
    part->forgetelem(line->tempelems.items[i]);
    part->changed();
  }
}

void renewbars(NoteLine* line) {
  NotePart* part = line->part;
  for (NPElem* bar : line->tempelems) {
    part->forgetelem(bar);
    part->registerelem(bar);
  }
}

void recordbeams(NoteLine* line, const mabo::TCntVec<NPNote*>& notes, int from, int to, int beamy, int step) {
  LineMemo& m = memoof(line);
  int first = m.beamstems.count();
  for (int k = from; k < to; ++k)
    if (notes.items[k]->stem != 0) m.beamstems.add(notes.items[k]);
  m.beams.push_back(LineMemo::Beams{first, m.beamstems.count(), beamy, step, notes.items[from]->barindex});
}

void replaybeams(LineSegmentItem* item, const NoteViewOpts& opts) {
  LineMemo& m = memoof(item->line);
  // The groups come system by system, as they were recorded, and a group
  // never leaves its bar, so never its system.
  while (m.replayed < m.beams.size()) {
    const LineMemo::Beams& b = m.beams[m.replayed];
    if (b.from >= b.to || m.beamstems.items[b.from]->segment != item->segment) break;
    item->addbeams(opts, m.beamstems, b.from, b.to, b.beamy, b.step);
    ++m.replayed;
  }
}

void keepbeams(LineSegmentItem* item, const NoteViewOpts& opts, bool before) {
  LineMemo& m = memoof(item->line);
  while (m.replayed < m.oldbeams.size()) {
    const LineMemo::Beams& b = m.oldbeams[m.replayed];
    // The window's old notes may be gone: only the bar is read.
    if (b.bar >= m.from && b.bar < m.to) {
      ++m.replayed;
      continue;
    }
    if ((before && b.bar >= m.to) || m.oldstems.items[b.from]->segment != item->segment) break;
    int first = m.beamstems.count();
    for (int k = b.from; k < b.to; ++k) m.beamstems.add(m.oldstems.items[k]);
    m.beams.push_back(LineMemo::Beams{first, m.beamstems.count(), b.beamy, b.step, b.bar});
    item->addbeams(opts, m.beamstems, first, m.beamstems.count(), b.beamy, b.step);
    ++m.replayed;
  }
}

void memorize(NotePart& part, const NoteViewOpts& opts) {
  PartMemo& pm = memoof(part);
  pm.valid = true;
  pm.tacttype = part.tacttype;
  pm.options = optionskey(opts);
  for (NoteLine* l : part.lines) {
    LineMemo& m = memoof(l);
    if (!m.again) continue;
    m.inputs.clear();
    m.inputs.reserve(size_t(l->elems.count()));
    for (NPElem* e : l->elems)
      m.inputs.push_back(LineMemo::Input{e, e->id, e->start, e->len, toneof(e), tieof(e), e->barindex});
    m.pr = l->pr;
    m.cleftype = l->cleftype;
    m.doctava = l->doctava;
    m.valid = true;
    m.fields = true;
    // Whoever runs a line's stage alone after this runs it whole.
    m.from = INT_MIN;
    m.to = INT_MAX;
    m.inside.clear();
    m.oldstems.clear();
    m.oldbeams.clear();
  }
  JoinMemo& j = pm.join;
  j.valid = true;
  j.lines.assign(part.lines.begin(), part.lines.end());
  j.longest = part.barlist.count() > 0 ? part.barlist.items[0]->line : nullptr;
}

bool mayjoinincrementally(NotePart& part) {
  PartMemo& pm = memoof(part);
  JoinMemo& j = pm.join;
  bool ok = pm.valid && j.valid && part.barlist.count() > 0 && part.barlist.items[0]->line == j.longest &&
            j.lines.size() == size_t(part.lines.count()) &&
            std::equal(j.lines.begin(), j.lines.end(), part.lines.begin());
  // A line start of another width changes every system.
  for (NoteLine* l : part.lines) {
    if (!ok) break;
    const LineMemo& m = memoof(l);
    if (m.again && (l->pr != m.pr || l->cleftype != m.cleftype || l->doctava != m.doctava)) ok = false;
  }
  j.valid = false;
  j.incremental = ok;
  return ok;
}

}  // namespace notes
