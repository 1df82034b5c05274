// Layout stage 4: ties. A note marked ligatura is tied to the next note of
// its tone in the line (the smallest later start, the first in list order
// among equals); the first note of a chain sounds for the whole chain and
// the later ones for 0. The next note of every tone is found once per line
// from the notes sorted by tone and start, and chains are walked without
// recursion, so long lines and long chains cost little.
#include <algorithm>

#include "app/layout/layout.h"
#include "app/score/laysort.h"

namespace notes {

namespace {

// The keys travel with the entry, so sorting reads no note.
struct TieEntry {
  int tone;
  int start;
  int index;  // in the line's list: breaks ties of equal start
  NPNote* note;
};

int comparetie(const TieEntry& a, const TieEntry& b) {
  if (a.tone != b.tone) return a.tone < b.tone ? -1 : 1;
  if (a.start != b.start) return a.start < b.start ? -1 : 1;
  return (a.index > b.index) - (a.index < b.index);
}

// By tone and start: the notes bucketed by tone in one pass when every tone
// is a MIDI key, each bucket in line order, which is start order for a line
// as the layout leaves it, so sorting a bucket is a check. Any other tone
// sorts the whole list.
void sortbytone(mabo::TCntVec<TieEntry>& notes) {
  int n = notes.count();
  bool keys = true;
  for (const TieEntry& t : notes)
    if (t.tone < 0 || t.tone > 127) keys = false;
  if (!keys) {
    layoutsort(notes.items, n, comparetie, false);  // no two equal
    return;
  }
  int first[129] = {};
  for (const TieEntry& t : notes) ++first[t.tone + 1];
  for (int i = 0; i < 128; ++i) first[i + 1] += first[i];
  int next[128];
  std::copy(first, first + 128, next);
  mabo::TCntVec<TieEntry> sorted;
  sorted.setcapa(n);
  for (int i = 0; i < n; ++i) sorted.add(TieEntry{});
  for (const TieEntry& t : notes) sorted.items[next[t.tone]++] = t;
  for (int tone = 0; tone < 128; ++tone)
    layoutsort(sorted.items + first[tone], first[tone + 1] - first[tone], comparetie, false);
  notes.swap(sorted);
}

// Backwards through each tone of notes (sorted by tone and start): give
// gets each note's candidate, the first note of the next greater start.
template <class Give>
void eachcandidate(const mabo::TCntVec<TieEntry>& notes, Give give) {
  NPNote* nextstart = nullptr;  // first note of the smallest start above the current one
  NPNote* samestart = nullptr;  // first note of the current start
  for (int i = notes.count() - 1; i >= 0; --i) {
    const TieEntry& t = notes.items[i];
    bool newtone = i == notes.count() - 1 || notes.items[i + 1].tone != t.tone;
    if (newtone) {
      nextstart = nullptr;
      samestart = nullptr;
    } else if (notes.items[i + 1].start != t.start) {
      nextstart = samestart;
    }
    samestart = t.note;
    give(t, nextstart);
  }
}

}  // namespace

void NPNote::resetties() {
  soundlen = len;
  tiednext = nullptr;
  tieresolved = false;
  tiecandidate = nullptr;
}

void NPNote::resolveties() {
  if (tieresolved) return;
  // The chain from here to its end, or to a note resolved before.
  mabo::TCntVec<NPNote*> chain;
  NPNote* n = this;
  n->tieresolved = true;
  chain.add(n);
  while (n->ligatura && n->tiecandidate && !n->tiecandidate->tieresolved) {
    n = n->tiecandidate;
    n->tieresolved = true;
    chain.add(n);
  }
  // From the end, as resolving the successor first would.
  for (int i = chain.count() - 1; i >= 0; --i) {
    NPNote* c = chain.items[i];
    if (!c->ligatura || !c->tiecandidate) continue;
    NPNote* next = c->tiecandidate;
    c->tiednext = next;
    c->soundlen = next->soundlen + c->len;
    next->soundlen = 0;
  }
}

void NoteLine::resolveties() {
  // After an edit only the tones it touched, when the memo tells which.
  std::vector<bool> tones;
  std::vector<std::pair<int, NPNote*>> touched;
  mabo::TCntVec<TieEntry> notes;
  if (tiedtones(this, tones, touched)) {
    // Few notes: each takes its candidate at once.
    for (const auto& [pos, n] : touched) {
      n->resetties();
      notes.add(TieEntry{int(n->tone), n->start, pos, n});
    }
    sortbytone(notes);
    eachcandidate(notes, [](const TieEntry& t, NPNote* next) { t.note->tiecandidate = next; });
    for (const auto& t : touched) t.second->resolveties();
    return;
  }
  notes.setcapa(elems.count());
  int pos = 0;
  for (NPElem* e : elems) {
    if (NPNote* n = e->asnote()) {
      n->resetties();
      notes.add(TieEntry{int(n->tone), n->start, pos, n});
    }
    ++pos;
  }
  sortbytone(notes);
  // Backwards through each tone: the candidate is the first of the next
  // greater start. Kept by line position and given to the notes in line
  // order, which walks memory forwards instead of jumping from tone to tone.
  mabo::TCntVec<NPNote*> candidates;
  candidates.setcapa(elems.count());
  for (int i = 0; i < elems.count(); ++i) candidates.add(nullptr);
  eachcandidate(notes, [&candidates](const TieEntry& t, NPNote* next) { candidates.items[t.index] = next; });
  for (int i = 0; i < elems.count(); ++i)
    if (NPNote* n = elems[i]->asnote()) n->tiecandidate = candidates.items[i];
  for (NPElem* e : elems)
    if (NPNote* n = e->asnote()) n->resolveties();
}

void NotePart::resolveties() {
  for (NoteLine* l : lines)
    if (layoutagain(l)) l->resolveties();
  setstate(5);
}

}  // namespace notes
