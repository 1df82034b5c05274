// Incremental layout: which lines a pass lays out again, and how the lines
// it keeps take part in the stages that join all lines. A line is kept when
// its elements (the same ones, in the same order, with the starts, lengths,
// tones and ties its last complete layout left) and its key, clef and
// octave are unchanged, the time signature is the same and the view options
// are those of that layout. Comparing the inputs themselves, rather than
// trusting edits to say what they touched, catches every road into a line:
// the editor, scripts, loading and direct writes.
//
// A line laid out again redoes its re-timing and bar lines from a bar
// before the first element an edit touched, where nothing runs on into
// that bar, to one after the last where the line goes on as it did (moved
// by whole bars), or to its end; it keeps its other bar lines, numbered
// anew. Where that cannot be shown (an element longer than a bar or without
// length, two sharing start and pitch, a third voice taken out) they are
// redone whole. Its ties are redone only for the tones an edit touched (a
// tie joins notes of one tone), and the stages after them (metrics,
// accidentals, chords, beams, flags, reach) only in a window of bars: from
// the bar of the first element that differs from the last complete layout
// to that of the last, and on to the line's end where the chords' voices
// leave the window otherwise. Accidentals, chords, beams and flags never
// reach across a bar line, so outside the window the elements keep their
// fields and the beams are drawn as recorded.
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

// Whether e is the input's element (its address and its id) with the same
// start, length, tone and tie; with bar, in the same bar too. The same
// element is of the same kind, so no virtual call asks it.
bool sameinput(NPElem* e, const LineMemo::Input& in, bool bar) {
  if (e != in.elem || e->id != in.id || e->start != in.start || e->len != in.len) return false;
  if (bar && e->barindex != in.bar) return false;
  if (!in.note) return true;
  auto* n = static_cast<NPNote*>(e);
  return int(n->tone) == in.tone && n->ligatura == in.tie;
}

bool unchanged(NoteLine* line, const LineMemo& m) {
  if (!m.valid || line->elems.count() != int(m.inputs.size())) return false;
  if (line->pr != m.pr || line->cleftype != m.cleftype || line->doctava != m.doctava) return false;
  const LineMemo::Input* in = m.inputs.data();
  for (NPElem* e : line->elems)
    if (!sameinput(e, *in++, false)) return false;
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
    m.splicehead = m.splicetail = -1;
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

// The changed stretch of the list, for stages after re-timing: as re-timing
// from a bar left it when that moved nothing outside it (bars are then the
// same outside too), else found again.
void changedrange(NoteLine* line, const LineMemo& m, bool bar, int& head, int& tail) {
  if (m.knownhead >= 0) {
    head = m.knownhead;
    tail = m.knowntail;
    return;
  }
  commonends(line, m, [bar](NPElem* e, const LineMemo::Input& in) { return sameinput(e, in, bar); }, head, tail);
}

// f (element, length) on the line's elements in the window, in line order:
// those the list shares with the inputs (m.head first and m.tail last, in
// the same bars) by the inputs, so that no element is read, the others by
// their own fields.
template <class F>
void eachinwindow(NoteLine* line, const LineMemo& m, F f) {
  NPElem* const* now = line->elems.begin();
  int nn = line->elems.count();
  const LineMemo::Input* in = m.inputs.data();
  auto inside = [&m](int bar) { return bar >= m.from && bar < m.to; };
  for (int i = 0; i < m.head; ++i)
    if (inside(in[i].bar)) f(now[i], in[i].len);
  for (int i = m.head; i < nn - m.tail; ++i)
    if (m.inwindow(now[i])) f(now[i], now[i]->len);
  for (int k = m.tail; k > 0; --k)
    if (inside(in[m.count - k].bar)) f(now[nn - k], in[m.count - k].len);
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
  int p, q;
  changedrange(line, m, true, p, q);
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
  eachinwindow(line, m, [&s](NPElem* e, int len) {
    if (len != 0) s.add(e);
  });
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
    entervoice(v, first->len);
    while (i < s.count() && s.items[i]->start == first->start && s.items[i]->len == first->len) ++i;
    if (i < s.count() && s.items[i]->start == first->start && !openvoice(v, first->len)) {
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

bool tiedtones(NoteLine* line, std::vector<bool>& tones, std::vector<std::pair<int, NPNote*>>& notes) {
  const LineMemo& m = memoof(line);
  if (!m.fields) return false;
  const LineMemo::Vec<LineMemo::Input>& old = m.inputs;
  NPElem* const* now = line->elems.begin();
  int no = int(old.size()), nn = line->elems.count();
  int p, q;
  changedrange(line, m, false, p, q);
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
  // Their notes, the unchanged ends read through the inputs.
  notes.clear();
  auto touched = [&tones](int tone) { return tone >= 0 && tone < 128 && tones[size_t(tone)]; };
  for (int i = 0; i < p; ++i)
    if (old[size_t(i)].note && touched(old[size_t(i)].tone)) notes.emplace_back(i, static_cast<NPNote*>(now[i]));
  for (int i = p; i < nn - q; ++i)
    if (NPNote* n = now[i]->asnote())
      if (touched(int(n->tone))) notes.emplace_back(i, n);
  for (int k = q; k > 0; --k) {
    const LineMemo::Input& in = old[size_t(no - k)];
    if (in.note && touched(in.tone)) notes.emplace_back(nn - k, static_cast<NPNote*>(now[nn - k]));
  }
  return true;
}

void choosewindow(NoteLine* line) {
  LineMemo& m = memoof(line);
  findwindow(line, m);
  m.knownhead = m.knowntail = -1;  // read last by the window
  m.windowed = m.from != INT_MIN;
  m.inside.clear();
  if (m.windowed) eachinwindow(line, m, [&m](NPElem* e, int) { m.inside.push_back(e); });
}

void keepbars(NoteLine* line) {
  NotePart* part = line->part;
  line->barsnumbered = false;
  for (int i = line->tempelems.count() - 1; i >= 0; --i) {
    part->forgetelem(line->tempelems.items[i]);
    part->changed();
  }
}

void renewbars(NoteLine* line) {
  NotePart* part = line->part;
  for (NPElem* bar : line->tempelems) part->numberbar(bar);
}

namespace {

// What re-timing and the bar-line pass of the last complete layout had done
// with the elements before a tick, read from its inputs. A layout of a line
// as that layout left it changes nothing, so a layout of the edited line
// does the same there: its state where the tick falls is this one.
struct Cut {
  bool any = false;
  int64_t maxend = INT64_MIN;  // the latest end, and the first and last start ending there
  int64_t firstatend = INT64_MAX, lastatend = INT64_MIN;
  int64_t maxstart = INT64_MIN;  // the latest start, and the earliest end starting there
  int64_t endatstart = INT64_MAX;
  int maxbar = 0;

  // One element, as add would take a Cut of it alone.
  void addone(int64_t start, int64_t end, int bar) {
    if (!any || end > maxend) {
      maxend = end;
      firstatend = lastatend = start;
    } else if (end == maxend) {
      firstatend = std::min(firstatend, start);
      lastatend = std::max(lastatend, start);
    }
    if (!any || start > maxstart) {
      maxstart = start;
      endatstart = end;
    } else if (start == maxstart) {
      endatstart = std::min(endatstart, end);
    }
    maxbar = any ? std::max(maxbar, bar) : bar;
    any = true;
  }
  void add(const Cut& o) {
    if (!o.any) return;
    if (!any || o.maxend > maxend) {
      maxend = o.maxend;
      firstatend = o.firstatend;
      lastatend = o.lastatend;
    } else if (o.maxend == maxend) {
      firstatend = std::min(firstatend, o.firstatend);
      lastatend = std::max(lastatend, o.lastatend);
    }
    if (!any || o.maxstart > maxstart) {
      maxstart = o.maxstart;
      endatstart = o.endatstart;
    } else if (o.maxstart == maxstart) {
      endatstart = std::min(endatstart, o.endatstart);
    }
    maxbar = any ? std::max(maxbar, o.maxbar) : o.maxbar;
    any = true;
  }
  // Whether the groups before tick end there, however the line goes on:
  // nothing runs over the tick, and the last group has no second voice or
  // one that filled its room. A second voice with room left takes in the
  // next group when it is short enough, whatever its start. (With no
  // element longer than a bar, no group crosses a bar line inside.)
  bool clean(int64_t tick) const {
    if (!any) return true;
    if (maxend > tick) return false;
    // The last group's first voice starts first among those ending last.
    int64_t first = firstatend;
    if (lastatend > first) return true;  // its second voice ends with it
    return maxstart == first && endatstart == maxend;  // only its first voice
  }
};

}  // namespace

bool splicedbars(const NoteLine* line) { return line->memo && line->memo->spliced; }

bool retimewindow(NoteLine* line) {
  LineMemo& m = memoof(line);
  m.spliced = false;
  m.retimedfrom = -1;
  m.knownhead = m.knowntail = -1;
  m.splicehead = m.splicetail = -1;
  int64_t barlen = tacttypelen(tacttypefromname(line->gettacttype(0)));
  if (!m.fields || !m.plain || barlen <= 0 || int64_t(m.barcount + 16) * barlen > INT32_MAX / 2) return false;
  // The elements the edit touched: between the longest equal head and tail
  // of the list, in the last layout and now.
  const LineMemo::Vec<LineMemo::Input>& old = m.inputs;
  NPElem* const* now = line->elems.begin();
  int no = int(old.size()), nn = line->elems.count();
  int p, q;
  changedrange(line, m, false, p, q);
  int64_t lo = INT64_MAX, hi = INT64_MIN;
  for (int i = p; i < nn - q; ++i) {
    if (now[i]->len <= 0 || now[i]->len > barlen) return false;
    lo = std::min<int64_t>(lo, now[i]->start);
    hi = std::max<int64_t>(hi, now[i]->start);
  }
  for (int i = p; i < no - q; ++i) {
    lo = std::min<int64_t>(lo, old[size_t(i)].start);
    hi = std::max<int64_t>(hi, old[size_t(i)].start);
  }
  if (lo > hi) {
    // Nothing re-timing reads changed: it would change nothing.
    m.knownhead = m.splicehead = p;
    m.knowntail = m.splicetail = q;
    m.spliced = true;
    m.barsnow = m.barcount;
    m.nextplain = true;
    m.retimedfrom = m.barcount;
    m.retimedtoend = true;
    m.moved = 0;
    return true;
  }
  if (lo < 0 || hi > INT32_MAX / 2) return false;
  // The bars where the window may begin (a few before the first touched)
  // and end (a few after the last), and the state before each.
  const int TRIES = 4;
  int64_t barlo = lo / barlen, barhi = hi / barlen + 1;
  int64_t cuts[2 * TRIES];
  int ncuts = 0;
  for (int64_t b = std::max<int64_t>(0, barlo - TRIES + 1); b <= barlo; ++b) cuts[ncuts++] = b;
  for (int64_t b = std::max(barhi, barlo + 1); b < barhi + TRIES; ++b) cuts[ncuts++] = b;
  Cut between[2 * TRIES + 1];  // the elements of the bars before cuts[0], between cuts[i - 1] and cuts[i], after
  // No element runs over a bar line: those before the bar before the first
  // cut end before every one in that bar and start before them, so they
  // change nothing of the state there but that there were some.
  int64_t neartick = (cuts[0] - 1) * barlen, lowtick = cuts[0] * barlen, hightick = cuts[ncuts - 1] * barlen;
  bool far = false;
  for (const LineMemo::Input& in : old) {
    int64_t start = in.start;
    if (in.len <= 0 || start < 0) return false;
    if (start < neartick) {
      if (start + in.len > neartick) return false;
      far = true;
      continue;
    }
    if (start >= hightick) {  // only whether there are any is read
      between[ncuts].any = true;
      continue;
    }
    int k = 0;
    if (start >= lowtick) {
      int64_t bar = start / barlen;
      while (k < ncuts && bar >= cuts[k]) ++k;
    }
    between[k].addone(start, start + in.len, in.bar);
  }
  if (far && !between[0].any) return false;
  Cut before[2 * TRIES];  // all elements before cuts[i]
  for (int i = 0; i < ncuts; ++i) {
    if (i > 0) before[i] = before[i - 1];
    before[i].add(between[i]);
  }
  int from = -1;
  for (int i = 0; i < ncuts && cuts[i] <= barlo; ++i)
    if (before[i].clean(cuts[i] * barlen)) from = i;
  if (from < 0) return false;
  int64_t t0 = cuts[from] * barlen;
  // The window ends at a clean cut past the edit with elements after it,
  // the first where the line goes on as before, or with the line.
  int tos[TRIES];
  int ntos = 0;
  for (int i = 0; i < ncuts; ++i) {
    if (cuts[i] < barhi) continue;
    Cut after;
    for (int k = i + 1; k <= ncuts; ++k) after.add(between[k]);
    if (!after.any) break;
    if (before[i].clean(cuts[i] * barlen)) tos[ntos++] = i;
  }
  const Cut& head = before[from];
  // Whether what moves stays among what the edit touched, so the stretch
  // of the list found above holds for the stages after this one.
  bool known = nn - q - p <= 64;
  auto touched = [&](NPElem* e) { return std::find(now + p, now + nn - q, e) != now + nn - q; };
  for (int attempt = 0;; ++attempt) {
    bool whole = attempt >= ntos;
    int to = whole ? -1 : tos[attempt];
    int64_t t1 = whole ? INT64_MAX : cuts[to] * barlen;
    // The window's elements, as re-timing sees them.
    std::vector<NPElem*> win;
    mabo::TCntVec<VoiceEntry> entries;
    auto take = [&](NPElem* e, int64_t start) {
      if (start >= t0 && start < t1) {
        entries.add(VoiceEntry{e->start, e->len, e->getpitch(), int(win.size())});
        win.push_back(e);
      }
    };
    // The list's unchanged ends by their inputs, so that no element
    // outside the window is read.
    for (int i = 0; i < p; ++i) take(now[i], old[size_t(i)].start);
    for (int i = p; i < nn - q; ++i) take(now[i], now[i]->start);
    for (int k = q; k > 0; --k) take(now[nn - k], old[size_t(no - k)].start);
    mabo::TCntVec<int> out;
    VoiceRun run;
    run.from = head.any ? head.maxend : 0;
    voicecheck(entries, out, &run);
    if (!run.distinct) return false;  // a heap sort of the whole line orders them
    // After taking an entry out the rule starts again with the starts it had
    // rewritten, which then sort among the others by where its first pass
    // began: only the whole line takes them as a full layout does.
    if (out.count() > 0) return false;
    // The bar lines from the cut on, from the state the last layout had.
    struct Placed {
      int start, len;
      NPElem* elem;
      int bar;
    };
    std::vector<Placed> placed;
    placed.reserve(size_t(entries.count()));
    for (const VoiceEntry& v : entries) placed.push_back(Placed{v.start, v.len, win[size_t(v.tag)], 0});
    layoutsort(placed.data(), int(placed.size()), [](const Placed& a, const Placed& b) {
      if (a.start != b.start) return a.start < b.start ? -1 : 1;
      return (a.len < b.len) - (a.len > b.len);
    }, false);
    BarRun bars;
    bars.barlen = barlen;
    bars.bars = head.any ? head.maxbar : 0;
    bars.barstart = int64_t(bars.bars) * barlen;
    bars.pending = head.any;
    auto count = [](int, int) {};
    for (Placed& c : placed) bars.step(c.start, c.len, c.bar, count);
    int64_t moved = 0;  // whole bars the rest of the line moves
    if (!whole) {
      // The line goes on as before, moved by whole bars, when the window
      // leaves the state the last layout had there, moved so.
      const Cut& tail = before[to];
      int64_t d = tail.any ? run.end + bars.shift - tail.maxend : 0;
      moved = bars.bars - tail.maxbar;
      if (run.open || !tail.any || !bars.pending || d != moved * barlen) continue;
    } else {
      bars.close(count);
    }
    if (moved != 0)
      for (NPElem* e : line->elems)
        if (e->start >= t1) {
          e->start = clampint(e->start + moved * barlen);
          e->barindex = clampint(e->barindex + moved);
        }
    if (moved != 0) known = false;
    for (const Placed& c : placed) {
      if (known && (c.elem->start != c.start || c.elem->barindex != c.bar) && !touched(c.elem)) known = false;
      c.elem->start = c.start;
      c.elem->barindex = c.bar;
    }
    if (known) {
      m.knownhead = m.splicehead = p;
      m.knowntail = m.splicetail = q;
    }
    m.spliced = true;
    m.barsnow = whole ? bars.bars : clampint(m.barcount + moved);
    m.nextplain = true;
    m.retimedfrom = int(cuts[from]);
    m.retimedtoend = whole;
    m.moved = int(moved);
    return true;
  }
}

void splicebars(NoteLine* line) {
  LineMemo& m = memoof(line);
  m.spliced = false;
  NotePart* part = line->part;
  int64_t barlen = tacttypelen(tacttypefromname(line->gettacttype(0)));
  auto& bars = line->tempelems;
  // Those past the count go without a word: keepbars told of them.
  while (bars.count() > m.barsnow) {
    int last = bars.count() - 1;
    NPElem* bar = bars.items[last];
    bars.items[last] = nullptr;
    bars.eraselast(1);
    bar->part = nullptr;
    bar->line = nullptr;
    delete bar;
  }
  // The others as new ones would be, in their order, so they take the ids
  // new ones would.
  for (int i = 0; i < bars.count(); ++i) {
    NPElem* bar = bars.items[i];
    bar->start = clampint(int64_t(i + 1) * barlen);
    bar->barindex = i;
    // The column stays: the columns stage keeps it where nothing changed.
    bar->raise = 0;
    bar->x = 0;
    bar->segment = nullptr;
    part->numberbar(bar);
  }
  for (int i = bars.count(); i < m.barsnow; ++i) line->addbar(clampint(int64_t(i + 1) * barlen), i);
  line->barcount = m.barsnow;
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
    auto input = [](NPElem* e) {
      NPNote* n = e->asnote();
      return LineMemo::Input{e, e->id, e->start, e->len, n ? int(n->tone) : 0, n && n->ligatura, e->barindex, !!n};
    };
    NPElem* const* now = l->elems.begin();
    int nn = l->elems.count(), no = int(m.inputs.size()), p = m.splicehead, q = m.splicetail;
    if (p >= 0 && p + q <= no && p + q <= nn) {
      // Re-timed in a window that moved nothing else: only the stretch
      // the edit touched is new.
      std::vector<LineMemo::Input> middle;
      for (int i = p; i < nn - q; ++i) middle.push_back(input(now[i]));
      m.inputs.erase(m.inputs.begin() + p, m.inputs.begin() + (no - q));
      m.inputs.insert(m.inputs.begin() + p, middle.begin(), middle.end());
    } else {
      m.inputs.clear();
      // Room for the edits to come, which only splice the stretch above.
      m.inputs.reserve(size_t(nn) + size_t(nn) / 8 + 8);
      for (int i = 0; i < nn; ++i) m.inputs.push_back(input(now[i]));
    }
    m.splicehead = m.splicetail = -1;
    m.pr = l->pr;
    m.cleftype = l->cleftype;
    m.doctava = l->doctava;
    m.plain = m.nextplain;
    m.barcount = l->barcount;
    m.knownhead = m.knowntail = -1;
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
