// The two-voice rule: one pass sets the starts of every run of equal start
// and length one after another; a shorter run that starts with a longer one
// runs during it as the second voice, and the first entry that would make a
// third is taken out before the pass starts again.
#include "app/score/notevoices.h"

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

void NoteLine::takeout(NPElem* e, const char* who) {
  writeremoval(who, this, e, "a third voice, taken out of the line");
  elems.remove(e);
  part->forgetelem(e);
  // Without its links the destructor reports nothing.
  e->part = nullptr;
  e->line = nullptr;
  delete e;
}

}  // namespace notes
