// Layout stage 10: flags and augmentation dots. A stemmed note below a
// quarter that no beam joins carries one flag per halving of 144 its length
// stays below; a note whose length is not a power-of-two value from 576
// down gets one dot, right of its chord's heads and of their flags, moved
// into the space above when the head sits on a staff line.
#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "app/glyphs/noteimages.h"
#include "app/glyphs/viewopts.h"
#include "app/layout/layout.h"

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
  const NoteImages& images = imagesof(opts);
  // The right edge of each flagged chord's flags, by the chord's start and
  // length: its dots, on every head, go past them.
  std::unordered_map<int64_t, int> flagright;
  auto chordkey = [](const NPNote* n) { return (int64_t(n->start) << 32) ^ uint32_t(n->len); };
  const LineMemo& m = memoof(this);
  m.redo(elems, [&](NPElem* e) {
    NPNote* n = e->asnote();
    if (!n || n->len >= QUARTERTICKS) return;
    int stop;
    int flags = halvingsabove(n->len, QUARTERTICKS, &stop);
    if (n->stem == 0 || n->beamed || flags == 0) return;
    n->flagcount += flags;
    const NoteImage* flag = n->stem > 0 ? images.prapdown : images.prapup;
    int edge = (n->stem > 0 ? n->right : n->left) + (flag ? flag->getscaledwi(opts) : 0);
    if (n->chordmember) flagright[chordkey(n)] = edge;
    n->dotx = std::max(n->headsright, edge) + opts.dotgap;
  });
  m.redo(elems, [&](NPElem* e) {
    NPNote* n = e->asnote();
    if (!n || !isdotted(n->len)) return;
    n->dot = true;
    n->doty = n->heady;
    if (n->steps % 2 == 0) n->doty -= opts.linehi2;  // on a line: into the space above
    int edge = n->headsright;
    if (n->flagcount > 0) edge = std::max(edge, n->dotx - opts.dotgap);
    if (n->chordmember) {
      auto it = flagright.find(chordkey(n));
      if (it != flagright.end()) edge = std::max(edge, it->second);
    }
    n->dotx = edge + opts.dotgap;
  });
}

void NotePart::makeflags(const NoteViewOpts& opts) {
  for (NoteLine* l : lines)
    if (layoutagain(l)) l->makeflags(opts);
  // Flags and dots are the last to be placed: the systems fit all that is
  // drawn now.
  fitsystems(opts);
  setstate(11);
}

}  // namespace notes
