// The two-voice rule of a staff line: at most two voices sound at one tick,
// and whatever would make a third is taken out. Loading, copying and
// inserting ask the rule before they change a line, and the layout's
// re-timing stage (layretime.cpp) applies it; it lives alone in voicecheck.
#pragma once

#include <cstdint>

#include "app/score/notepart.h"
#include "mabo/com/arrays.h"
#include "mabo/com/utils.h"

namespace notes {

// What re-timing knows of an element; tag names it for the caller.
struct VoiceEntry {
  int start;
  int len;
  int pitch;
  int tag;
};

// A re-timing that begins where a run of groups begins in a line (from:
// the tick the first group takes) and what it leaves: the tick after its
// last group, whether that group's second voice still had room when the
// entries ended (it would take in the next group of a longer list), and
// whether no two entries shared start and pitch, the only case in which
// the order of a sort is that of any other.
struct VoiceRun {
  int64_t from = 0;
  int64_t end = 0;
  bool open = false;
  bool distinct = true;
};

// Re-times the entries (in the line's order) as stage 1 re-times a line,
// at most two voices at one tick. The entries the rule takes out leave the
// list and their tags are appended to takenout, in the order taken; the
// starts of the others are rewritten. Entries of length 0 are kept as they
// are. With run, the first group starts at run->from and run gets the rest.
void voicecheck(mabo::TCntVec<VoiceEntry>& entries, mabo::TCntVec<int>& takenout, VoiceRun* run = nullptr);

// Starts and sums are worked out in 64 bits and held in the int range when
// stored, so no start or length from a file can overflow them.
using mabo::clampint;

// One line written to "stderr" for an element a load or the layout removes
// from its line: who removes it, the line's position, kind, tone, start and length,
// and what became of it.
void writeremoval(const char* who, const NoteLine* line, NPElem* e, const char* what);

// The entries of a line's elements, in the line's order, tagged with their
// index.
mabo::TCntVec<VoiceEntry> voiceentries(const ElemList& elems);

}  // namespace notes
