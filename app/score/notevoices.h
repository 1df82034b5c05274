// The two-voice rule of a staff line: at most two voices sound at one tick,
// and whatever would make a third is taken out. Loading, copying and
// inserting ask the rule before they change a line, and the layout's
// re-timing stage (layretime.cpp) applies it; it lives alone in voicecheck.
// The bar-line pass (BarRun) and the chord stage's voice state (entervoice,
// openvoice) live here too, so that loading can find, with the layout's own
// code, everything a first layout of a line would take out (settleline).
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

// Whether an element starting at start with length len ends after the bar
// that begins at barstart; one ending on the bar line does not.
bool crossesbar(int64_t barstart, int64_t start, int64_t len, int64_t barlen);
// How far the element must move to begin the next bar.
int64_t shifttobar(int64_t barstart, int64_t start, int64_t len, int64_t barlen);

// The bar-line pass of a line (laybars.cpp) between two elements. step takes
// the elements in comparestartkindlen order: it moves start, sets bar and
// calls newbar (start, index) for each bar line passed; close ends the
// line with its closing bar line.
struct BarRun {
  int64_t barlen = 0;
  int64_t shift = 0;
  int64_t barstart = 0;
  int bars = 0;
  bool pending = false;
  // The start, before moving, of the last element of a length, and where it
  // went: the elements starting with it go there too. Otherwise a second
  // element longer than a bar would be pushed a bar further than the first,
  // splitting a chord, and the next layout would find other starts again.
  bool grouped = false;
  int groupstart = 0;
  int groupto = 0;

  template <class NewBar>
  void step(int& start, int len, int& bar, NewBar newbar) {
    // An element without length never moves: it stands where it was put.
    int64_t eshift = len == 0 ? 0 : shift;
    while (start + eshift - barstart >= barlen) passbar(newbar);
    if (len != 0) {
      if (grouped && start == groupstart) {
        start = groupto;
      } else {
        if (crossesbar(barstart, start + shift, len, barlen)) shift += shifttobar(barstart, start + shift, len, barlen);
        grouped = true;
        groupstart = start;
        start = groupto = clampint(start + shift);
      }
    }
    while (start - barstart >= barlen) passbar(newbar);
    // Standing still, one without length may lie behind a bar the elements
    // before it were pushed past: it belongs to the bar its tick is in,
    // where it is drawn and where its accidentals count.
    bar = len != 0 ? bars : start < 0 ? 0 : int(start / barlen);
    pending = true;
  }
  template <class NewBar>
  void close(NewBar newbar) {
    if (pending) passbar(newbar);
  }
  template <class NewBar>
  void passbar(NewBar newbar) {
    pending = false;
    barstart += barlen;
    newbar(clampint(barstart), bars);
    ++bars;
  }
};

// The chord stage's voice rule (laychords.cpp), group by group in (start,
// length descending) order: whether a second voice runs, and how much of
// the first voice's length it has left.
struct VoiceState {
  bool voice;
  int64_t remaining;
  // Outside a voice what remains is never read.
  bool operator==(const VoiceState& o) const { return voice == o.voice && (!voice || remaining == o.remaining); }
};
// The state as a group of length len enters, and as it leaves when the next
// group starts with it (false: that one is a third voice).
void entervoice(VoiceState& v, int64_t len);
bool openvoice(VoiceState& v, int64_t len);

// What the first layout of a line would take out of it, found before it
// runs: re-timing's third voices; then, on the re-timed starts moved by the
// bar-line pass, what the chord stage would destroy as a third voice and
// what would end past lasttick. Whatever is found leaves entries and the
// check starts again on the rest, until a layout would take nothing out;
// the tags go to thirds and past, in the order found. entries ends with the
// starts the line must hold for that: those given, unless re-timing took
// something out (then those it left) or the chord stage would (then those
// the bar-line pass left, from which the layout starts again).
// barlen 0: a time signature without bars, where nothing moves.
void settleline(mabo::TCntVec<VoiceEntry>& entries, int barlen, int64_t lasttick, mabo::TCntVec<int>& thirds,
                mabo::TCntVec<int>& past);

// One line written to "stderr" for an element a load or the layout removes
// from its line: who removes it, the line's position, kind, tone, start and length,
// and what became of it.
void writeremoval(const char* who, const NoteLine* line, NPElem* e, const char* what);

// The entries of a line's elements, in the line's order, tagged with their
// index.
mabo::TCntVec<VoiceEntry> voiceentries(const ElemList& elems);

}  // namespace notes
