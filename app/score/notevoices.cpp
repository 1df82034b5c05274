// The two-voice rule: one pass sets the starts of every run of equal start
// and length one after another; a shorter run that starts with a longer one
// runs during it as the second voice, and the first entry that would make a
// third is taken out before the pass starts again.
#include "app/score/notevoices.h"

#include <algorithm>
#include <vector>

#include "app/score/laysort.h"
#include "mabo/com/utils.h"

namespace notes {

namespace {

int compareentry(const VoiceEntry* a, const VoiceEntry* b) {
  if (a->start != b->start) return a->start < b->start ? -1 : 1;
  return (a->pitch > b->pitch) - (a->pitch < b->pitch);
}

// The end of the run (equal start and length) that begins at i.
int runend(const mabo::TCntVec<VoiceEntry*>& s, int i) {
  int j = i + 1;
  while (j < s.count() && s.items[j]->start == s.items[i]->start && s.items[j]->len == s.items[i]->len) ++j;
  return j;
}

void setstarts(const mabo::TCntVec<VoiceEntry*>& s, int from, int to, int64_t t) {
  for (int x = from; x < to; ++x) s.items[x]->start = clampint(t);
}

// One pass over the entries from the tick t; the index in s of the entry to
// take out, or -1 when the pass went through (then run gets its end).
int retimepass(const mabo::TCntVec<VoiceEntry*>& s, int64_t t, VoiceRun& run) {
  int n = s.count();
  bool open = false;
  for (int i = 0; i < n;) {
    int j = runend(s, i);
    int next = j;
    open = false;
    if (j < n && s.items[j]->start == s.items[i]->start) {
      int64_t room = s.items[i]->len;
      if (s.items[j]->len > room) return j;
      int64_t t2 = t;
      int k = j;
      while (k < n) {
        room -= s.items[k]->len;
        if (room < 0) break;
        int m = runend(s, k);
        if (m < n && s.items[m]->start == s.items[k]->start) return m;
        setstarts(s, k, m, t2);
        t2 += s.items[k]->len;
        k = m;
      }
      open = k == n && room > 0;
      next = k;
    }
    setstarts(s, i, j, t);
    t += s.items[i]->len;
    i = next;
  }
  run.end = t;
  run.open = open;
  return -1;
}

}  // namespace

void voicecheck(mabo::TCntVec<VoiceEntry>& entries, mabo::TCntVec<int>& takenout, VoiceRun* run) {
  VoiceRun whole;
  VoiceRun& r = run ? *run : whole;
  r.distinct = true;
  // Every taking out restarts with one entry fewer, so this ends.
  for (;;) {
    mabo::TCntVec<VoiceEntry*> s;
    for (VoiceEntry& e : entries)
      if (e.len != 0) s.add(&e);
    layoutsort(s.items, s.count(), compareentry, true);
    if (run)
      for (int i = 1; i < s.count() && r.distinct; ++i)
        if (compareentry(s.items[i - 1], s.items[i]) == 0) r.distinct = false;
    int out = retimepass(s, r.from, r);
    if (out < 0) return;
    takenout.add(s.items[out]->tag);
    entries.erase(int(s.items[out] - entries.items));
  }
}

bool crossesbar(int64_t barstart, int64_t start, int64_t len, int64_t barlen) {
  return barstart + barlen < start + len;
}

int64_t shifttobar(int64_t barstart, int64_t start, int64_t, int64_t barlen) { return barstart + barlen - start; }

void entervoice(VoiceState& v, int64_t len) {
  if (v.voice) {
    v.remaining -= len;
    if (v.remaining < 0) v.voice = false;
  }
}

bool openvoice(VoiceState& v, int64_t len) {
  if (v.voice) return false;
  v.voice = true;
  v.remaining = len;
  return true;
}

namespace {

// The chord stage's order: start, length descending, pitch.
int comparechord(const VoiceEntry* a, const VoiceEntry* b) {
  if (a->start != b->start) return a->start < b->start ? -1 : 1;
  if (a->len != b->len) return a->len > b->len ? -1 : 1;
  return (a->pitch > b->pitch) - (a->pitch < b->pitch);
}

// Drops the entries whose tags are marked.
void dropmarked(mabo::TCntVec<VoiceEntry>& entries, const std::vector<char>& marked) {
  int kept = 0;
  for (const VoiceEntry& e : entries)
    if (!marked[size_t(e.tag)]) entries.items[kept++] = e;
  entries.eraselast(entries.count() - kept);
}

// The bar-line pass over re-timed entries: s gets those with a length in
// the chord stage's order, their starts moved as the pass moves them. The
// pass keeps that order: what starts later never moves before what starts
// earlier, and what starts together moves together.
void placebars(mabo::TCntVec<VoiceEntry>& placed, int barlen, mabo::TCntVec<VoiceEntry*>& s) {
  for (VoiceEntry& e : placed)
    if (e.len != 0) s.add(&e);
  layoutsort(s.items, s.count(), comparechord, true);
  if (barlen <= 0) return;
  BarRun bars;
  bars.barlen = barlen;
  int bar = 0;
  for (VoiceEntry* e : s) bars.step(e->start, e->len, bar, [](int, int) {});
}

// Marks what the chord stage would destroy over s (placebars), adding the
// tags to thirds. It destroys the first entry of a group that would begin a
// third voice and walks the line again with the same starts; the groups
// before it are as they were, so the walk goes on from there.
bool markchordthirds(const mabo::TCntVec<VoiceEntry*>& s, std::vector<char>& marked, mabo::TCntVec<int>& thirds) {
  bool found = false;
  VoiceState v{false, 0};
  int n = s.count();
  for (int i = 0; i < n;) {
    const VoiceEntry* first = s.items[i];
    int j = i + 1;
    while (j < n && s.items[j]->start == first->start && s.items[j]->len == first->len) ++j;
    entervoice(v, first->len);
    for (; j < n && s.items[j]->start == first->start; ++j) {
      if (openvoice(v, first->len)) break;
      marked[size_t(s.items[j]->tag)] = 1;
      thirds.add(s.items[j]->tag);
      found = true;
    }
    i = j;
  }
  return found;
}

}  // namespace

void settleline(mabo::TCntVec<VoiceEntry>& entries, int barlen, int64_t lasttick, mabo::TCntVec<int>& thirds,
                mabo::TCntVec<int>& past) {
  int tags = 0;
  for (const VoiceEntry& e : entries) tags = std::max(tags, e.tag + 1);
  std::vector<char> marked(size_t(tags), 0);
  // Every round takes at least one entry out, so this ends.
  for (;;) {
    mabo::TCntVec<VoiceEntry> timed = entries;
    mabo::TCntVec<int> out;
    voicecheck(timed, out);
    mabo::TCntVec<VoiceEntry> placed = timed;
    mabo::TCntVec<VoiceEntry*> s;
    placebars(placed, barlen, s);
    // What ends past the end goes first: re-timing may have held it at the
    // last tick, all at one, where the voice rules would find third voices
    // that are none. The rest is asked again without it.
    bool beyond = false;
    for (const VoiceEntry* e : s)
      if (int64_t(e->start) + e->len > lasttick) {
        marked[size_t(e->tag)] = 1;
        past.add(e->tag);
        beyond = true;
      }
    if (beyond) {
      dropmarked(entries, marked);
      continue;
    }
    if (out.count() > 0) {
      // The line then holds the starts the layout's re-timing leaves.
      for (int tag : out) thirds.add(tag);
      entries = timed;
      continue;
    }
    if (!markchordthirds(s, marked, thirds)) return;
    // The layout lays the line out again from the starts its bar pass left.
    entries = placed;
    dropmarked(entries, marked);
  }
}

mabo::TCntVec<VoiceEntry> voiceentries(const ElemList& elems) {
  mabo::TCntVec<VoiceEntry> r;
  int i = 0;
  for (NPElem* e : elems) r.add(VoiceEntry{e->start, e->len, e->getpitch(), i++});
  return r;
}

mabo::TCntVec<int> NoteLine::thirdvoices(NPElem* extra) const {
  mabo::TCntVec<VoiceEntry> entries = voiceentries(elems);
  if (extra) entries.add(VoiceEntry{extra->start, extra->len, extra->getpitch(), elems.count()});
  mabo::TCntVec<int> out;
  voicecheck(entries, out);
  return out;
}

void writeremoval(const char* who, const NoteLine* line, NPElem* e, const char* what) {
  mabo::string text = mabo::fmtstr("%s: line %d: ", who, line->part->indexof(line));
  if (NPNote* n = e->asnote())
    text << mabo::fmtstr("note tone %d", int(n->tone));
  else
    text << "pause";
  text << mabo::fmtstr(" start %d len %d: %s\n", e->start, e->len, what);
  mabo::errwrite(text.cstr());
}

void NoteLine::takeout(NPElem* e, const char* who, const char* why) {
  writeremoval(who, this, e, mabo::fmtstr("%s, taken out of the line", why).cstr());
  elems.remove(e);
  part->forgetelem(e);
  // Without its links the destructor reports nothing.
  e->part = nullptr;
  e->line = nullptr;
  delete e;
}

}  // namespace notes
