// Layout stage 10: flags and augmentation dots. A stemmed note below a
// quarter that no beam joins carries one flag per halving of 144 its length
// stays below; a note whose length is not a power-of-two value from 576
// down gets one dot, beside its head, moved into the space above when the
// head sits on a staff line.
#include "app/glyphs/viewopts.h"
#include "app/score/notepart.h"

namespace notes {

namespace {

// How many values of the sequence from (halving down to 0) lie above len,
// and the first one that does not. The sequence ends at 0: a negative
// length, below every value, counts none and stops at -1.
int halvingsabove(int len, int from, int* stop) {
  if (len < 0) {
    *stop = -1;
    return 0;
  }
  int count = 0, v = from;
  while (len < v) {
    ++count;
    v /= 2;
  }
  *stop = v;
  return count;
}

}  // namespace

void NoteLine::makeflags(const NoteViewOpts& opts) {
  for (NPElem* e : elems) {
    NPNote* n = e->asnote();
    if (!n) continue;
    int stop;
    if (n->len < QUARTERTICKS) {
      int flags = halvingsabove(n->len, QUARTERTICKS, &stop);
      if (n->stem != 0 && !n->beamed) n->flagcount += flags;
    }
    halvingsabove(n->len, WHOLETICKS, &stop);
    if (stop >= 0 && stop < n->len) {
      n->dot = true;
      n->doty = n->heady;
      if (n->steps % 2 == 0) n->doty -= opts.linehi2;  // on a line: into the space above
    }
  }
}

void NotePart::makeflags(const NoteViewOpts& opts) {
  for (NoteLine* l : lines) l->makeflags(opts);
  setstate(11);
}

}  // namespace notes
