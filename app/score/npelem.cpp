// Elements: registration with the score, the line's active values, copies
// and the pitch change of a note. Metrics and drawing are in npdraw.cpp.
#include "app/score/npelem.h"

#include <cstdlib>

#include "app/score/notepart.h"
#include "mabo/com/pool.h"
#include "mabo/com/pooled.h"

using mabo::string;

namespace notes {

bool isheadlen(int len) {
  return (len > 0 && len <= QUARTERTICKS) || len == DOTTEDQUARTERTICKS || len == HALFTICKS ||
         len == DOTTEDHALFTICKS || len == WHOLETICKS;
}

int headlen(int len) {
  if (len <= QUARTERTICKS || isheadlen(len)) return len;
  if (len > WHOLETICKS) return WHOLETICKS;
  static const int heads[] = {QUARTERTICKS, DOTTEDQUARTERTICKS, HALFTICKS, DOTTEDHALFTICKS, WHOLETICKS};
  // From the shorter end, and only a strictly nearer head replaces: a tie
  // keeps the shorter.
  int best = heads[0];
  for (int h : heads)
    if (std::abs(h - len) < std::abs(best - len)) best = h;
  return best;
}

bool isdotted(int len) {
  if (len < 0) return false;
  int v = WHOLETICKS;
  while (len < v) v /= 2;
  return v < len;
}

// ---- memory ----

namespace {

// The pools of the kinds' sizes, one pool per size (kinds of one size on a
// platform share it); any other size (a kind of a test) goes to the heap
// through the pool of notes.
constexpr size_t NOTESIZE = sizeof(NPNote), PAUSESIZE = sizeof(NPPause), CLEFSIZE = sizeof(NPClef),
                 MARKSIZE = sizeof(NPTmpTakt);

}  // namespace

void* NPElem::operator new(size_t n) {
  if (n == PAUSESIZE) return mabo::FixedPool<PAUSESIZE>::alloc(n);
  if (n == CLEFSIZE) return mabo::FixedPool<CLEFSIZE>::alloc(n);
  if (n == MARKSIZE) return mabo::FixedPool<MARKSIZE>::alloc(n);
  return mabo::FixedPool<NOTESIZE>::alloc(n);
}

void NPElem::operator delete(void* p, size_t n) noexcept {
  mabo::prefetchnext(p, n);
  if (n == PAUSESIZE) return mabo::FixedPool<PAUSESIZE>::free(p, n);
  if (n == CLEFSIZE) return mabo::FixedPool<CLEFSIZE>::free(p, n);
  if (n == MARKSIZE) return mabo::FixedPool<MARKSIZE>::free(p, n);
  mabo::FixedPool<NOTESIZE>::free(p, n);
}

// ---- registration ----

NPElem::NPElem(NoteLine* aline) : line(aline) {
  if (line) {
    part = line->part;
    part->registerelem(this);
  }
}

void NPElem::leave(bool listed) {
  if (part && part->closing) {
    // The score, its lists and its lines all go: the links are only
    // dropped, so the list's end does not reach the neighbours.
    next = prev = nullptr;
    part = nullptr;
    line = nullptr;
    return;
  }
  if (part) part->unregisterelem(this);
  part = nullptr;
  if (NoteLine* l = line) {
    line = nullptr;
    if (listed) l->elems.remove(this);
    l->changed();
  }
}

// ---- the line's values at the element's start ----

// A detached element reads as one on a new, empty line.
int NPElem::getactivepr() const { return line ? line->getactivepr(start) : 0; }
int NPElem::getactivevelocity() const { return line ? line->getactivevelocity(start) : 127; }
Tone NPElem::getcleftone() const { return line ? line->getcleftone(start) : Tone(11, 1); }
string NPElem::getactivecleftype() const { return line ? line->getactivecleftype(start) : string("violin"); }
string NPElem::gettacttype() const { return line ? line->gettacttype(start) : string("4/4"); }

// ---- kinds ----

NPNote::NPNote(NoteLine* line) : NPElem(line) { clearmarks(); }

NPElem* NPNote::clone(NoteLine* toline) const {
  NPNote* n = new NPNote(toline);
  n->start = start;
  n->len = len;
  n->kindorder = kindorder;
  n->tone = tone;
  n->ligatura = ligatura;
  return n;
}

void NPNote::changepr() {
  int key = getactivepr();
  Tone ref = getcleftone();
  // Tones stay MIDI keys: a step past 0..127 is not taken.
  if (tone < 127 && countnoteline(tone + 1, key, ref) == steps)
    tone = tone + 1;
  else if (tone > 0 && countnoteline(tone - 1, key, ref) == steps)
    tone = tone - 1;
  if (part) part->changed();
}

NPPause::NPPause(NoteLine* line) : NPElem(line) { clearmarks(); }

NPElem* NPPause::clone(NoteLine* toline) const {
  NPPause* p = new NPPause(toline);
  p->start = start;
  p->len = len;
  p->kindorder = kindorder;
  return p;
}

NPClef::NPClef(NoteLine* line) : NPElem(line) {
  clearmarks();
  kindorder = KINDCLEF;
}

NPTmpTakt::NPTmpTakt(NoteLine* aline, int astart, int abarindex) : NPElem(nullptr) {
  line = aline;
  if (line) {
    part = line->part;
    part->numberbar(this);
  }
  clearmarks();
  barindex = abarindex;
  kindorder = KINDBAR;
  start = astart;
}

}  // namespace notes
