// The staged layout of a score. NotePart::layout runs the stages one after
// another, each chosen by the score's layout state (0..12, 12 complete):
//   0 numberlines, 1 retime (layretime.cpp), 2 cleartemporary,
//   3 makebars (laybars.cpp), 4 resolveties (layties.cpp),
//   5..11 the stages that need view options: 5 countprivdata
//   (laymetrics.cpp), 6 makecolumns (laycolumns.cpp), 7 makesegments
//   (laysystems.cpp), 8 makechords (laychords.cpp), 9 makebeams
//   (laybeams.cpp), 10 makeflags (layflags.cpp), 11 makenearpr
//   (layaccid.cpp).
// The stage functions are members of NotePart and NoteLine (notepart.h);
// this unit holds what the stages share: the dispatch table, the element
// orderings and the incremental layout's memos. The voice check that
// re-timing applies, the bar arithmetic and the chord stage's voice state
// are the score's own rules (notevoices.h), which loading applies too.
#pragma once

#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/score/notepart.h"
#include "app/score/notevoices.h"
#include "mabo/com/arrays.h"
#include "mabo/com/pooled.h"

namespace notes {

// One layout stage; opts is null for a layout without view options.
using LayoutStage = void (*)(NotePart& part, const NoteViewOpts* opts);

// The stage run in each state 0..11. Stages that need view options sit at
// 5..11; an empty entry is a stage not built yet, and a layout stops before
// it, as it stops before any of them when it has no options.
extern LayoutStage layoutstages[12];

// Orderings for mabo::heapsort: negative, zero or positive, built from
// comparisons so that no key difference can overflow.
int comparestartpitch(NPElem* a, NPElem* b);     // start, then pitch
int comparestartlenpitch(NPElem* a, NPElem* b);  // start, length descending, pitch
int comparestartkind(NPElem* a, NPElem* b);      // start, then kind order
int comparestartkindlen(NPElem* a, NPElem* b);   // start, kind order, length descending

// Over the notes [from, to) (only those with a stem when stemmed): the
// index of the note farther from the middle line of the one with the most
// steps and the one with the fewest (the first of equals each; on equal
// distance the one with the fewest steps); the other goes to other when
// given. -1 for both when no note counts.
int chordextremes(const mabo::TCntVec<NPNote*>& notes, int from, int to, int* other, bool stemmed);
// Gives the chord [from, to), lowest first, one stem: on the first note
// when it goes up, else on the last. Every note becomes a chord member with
// stem 0 and the note at the other end of the stem as its far note; then
// the stem note gets the stem.
void setchordstem(const mabo::TCntVec<NPNote*>& notes, int from, int to, int stem);
// Turns the chord's stem the other way (that of its last stemmed note).
void flipchordstem(const mabo::TCntVec<NPNote*>& notes, int from, int to);
// Puts the heads of the chord [from, to), lowest first, on the sides of its
// stem (layheads.cpp): a head a second from one on the usual side goes to
// the other side.
void placeheads(const mabo::TCntVec<NPNote*>& notes, int from, int to);

// A note that does not start on a multiple of twice its length begins no
// beam group.
bool misaligned(const NPNote* n);

// The line that joins the staves of one system at the left margin.
class NotePartBeginLine : public NotePartElem {
 public:
  NotePartBeginLine(NotePart* part, int y) : NotePartElem(part), y(y) {}
  void draw(aws::Canvas canvas, const NoteViewOpts& opts) override;

  int y;          // the system's top
  int span = -1;  // from the first row's top to the last's; -1: rows rowhi apart
};

// Incremental layout (layincr.cpp). A line's own stages (re-timing, bars,
// ties, metrics, chord spacing and accidentals, stems, beams, flags) read
// nothing of the other lines, so a line whose elements and settings are
// those its last complete layout started from keeps what those stages made;
// the stages that join the lines (columns, systems, the rows' spacing) redo
// only what the lines laid out again changed (JoinMemo). What one pass of a
// line's stages made is the same whatever the pass, so the result is that
// of a full layout.
//
// A score has a memo per line, a dozen small arrays each: their buffers
// come from pools by size (as the memo itself does, memoof), so a score of
// many short lines closes without a trip through the heap for each.
struct LineMemo {
  template <class T>
  using Vec = std::vector<T, mabo::PoolAllocator<T>>;
  // One element as the last complete layout left it.
  struct Input {
    NPElem* elem;
    int id;  // a new element may take a dead one's address, never its id
    int start, len, tone;
    bool tie;
    int bar;
    bool note;
  };
  // The chord stage's voice state where a bar begins (laychords.cpp).
  using Voice = VoiceState;
  // One beam group of the line's rows: its stems beamstems[from, to).
  struct Beams {
    int from, to, beamy, step;
    int bar;
  };
  bool valid = false;  // the inputs are those of the line's laid-out fields
  bool again = true;   // this pass runs the line's own stages
  // Every element of the inputs is longer than 0 and not longer than a bar
  // (so no group of the voice rule runs over a bar line inside), and no two
  // share start and pitch: re-timing may then start where a bar begins (set
  // for the inputs by memorize from what this pass's re-timing found).
  bool plain = false, nextplain = false;
  int barcount = 0;  // the line's bar lines in the last complete layout
  // This pass re-timed the line from a bar on and kept its other bar lines:
  // stage 3 gives it barsnow of them.
  bool spliced = false;
  int barsnow = 0;
  // Stage 3 kept the line's bar lines with their columns (barskept); stage
  // 6 then kept the columns of its elements before the changed stretch.
  bool barskept = false, keptcolumns = false;
  size_t keptprefix = 0;  // the positions before the window, in column order, hold the same elements as before
  // How the last pass re-timed the line: from bar retimedfrom (-1: whole),
  // to the line's end or up to where the rest moved by moved bars.
  int retimedfrom = -1;
  bool retimedtoend = false;
  int moved = 0;
  // From re-timing in a window that moved nothing but what the edit touched,
  // until the window of stage 5: the list's first knownhead and last
  // knowntail elements are the inputs' in place, bars too (-1: unknown).
  int knownhead = -1, knowntail = -1;
  // The same stretch kept for memorize: the inputs outside it stay.
  int splicehead = -1, splicetail = -1;
  // The elements' fields are those the inputs were laid out to: set by a
  // complete layout, cleared when a pass starts laying the line out again.
  bool fields = false;
  // This pass's stages 5..10 redo the elements of the bars [from, to) only:
  // those outside start, last and sound as they did, in the same bars.
  int from = INT_MIN, to = INT_MAX;
  bool inwindow(const NPElem* e) const { return e->barindex >= from && e->barindex < to; }
  Vec<NPElem*> inside;  // with a window, its elements in line order
  // f on each element of the window, or of the whole line without one, in
  // line order.
  template <class F>
  void redo(const ElemList& elems, F f) const {
    if (from == INT_MIN)
      for (NPElem* e : elems) f(e);
    else
      for (NPElem* e : inside) f(e);
  }
  bool windowed = false;  // the last pass that laid the line out again had a window
  // With a window: the first head elements and the last tail ones of the
  // line are those of the last layout's count elements, in place.
  int head = 0, tail = 0, count = 0;
  Vec<Voice> voiceat;  // per bar
  // No two of the line's elements with a length share start, length and
  // pitch. Where two do, the line's sorts order them as a heap sort of the
  // whole line does, which no window repeats: such a line is redone whole.
  bool distinct = false;
  Vec<Input> inputs;
  mabo::string pr, cleftype, doctava;
  Vec<NPElem*> bytime;  // its elements and bar lines in column order
  // What the columns read of each of bytime: the next pass compares a line
  // laid out again with it to find the columns it changed.
  struct Key {
    int start, kindorder, wi;
  };
  Vec<Key> keys;
  // How far each element draws above and below the middle line, and
  // whether it drew a tie then.
  Vec<std::pair<int, int>> reach;
  Vec<char> tied;
  mabo::TCntVec<NPNote*> beamstems;
  Vec<Beams> beams;
  size_t replayed = 0;  // beam groups given to the rows so far in this pass
  // A line laid out again in a window: the groups of the last layout, those
  // outside the window drawn again and kept, in bar order with the new.
  mabo::TCntVec<NPNote*> oldstems;
  Vec<Beams> oldbeams;
};

// The joining stages (columns, systems, rows) after a complete layout. A
// pass that lays some lines out again compares their columns with those
// they had: the columns outside the changed stretch keep their widths, so
// they only move by what the stretch gained, and the systems are broken
// again from the one holding the stretch until a system closes on a bar
// line where one closed before, past the stretch; from there on the breaks
// are those of the last layout, and the systems are kept, moved.
struct JoinMemo {
  struct Column {
    int start, kindorder, x, wi;
  };
  bool valid = false;  // the fields below are those of the last complete layout
  std::vector<NoteLine*> lines;
  NoteLine* longest = nullptr;  // the line of the bar list
  std::vector<Column> columns;
  std::vector<int> closing;  // per system: its closing bar line in the bar list
  int barcount = 0;          // in the bar list
  // This pass: whether it joins incrementally; the columns it changed start
  // at column from; the systems [madefrom, madeto) are new.
  bool incremental = false;
  int from = 0;
  int madefrom = 0, madeto = 0;
  int dx = 0;    // how far the columns past the changed stretch moved
  int tail = 0;  // the first column past the stretch
};

struct PartMemo {
  bool valid = false;
  mabo::string tacttype;
  std::vector<intptr_t> options;  // the view options of the last layout
  JoinMemo join;
};

// Stage 0: which lines this pass lays out again (all after invalidate or a
// new time signature); stage 5: all of them when the view options differ.
void decidelines(NotePart& part);
void decideview(NotePart& part, const NoteViewOpts& opts);
// Whether this pass runs the line's own stages.
bool layoutagain(const NoteLine* line);
// Stage 4, for a line laid out again: whether only the notes of some tones
// need their ties resolved again (set in tones), as the notes of every
// other tone are those, at the starts and lengths, the last complete
// layout tied. A tie only joins notes of one tone.
// notes gets the notes of those tones, with their places in the line, in
// line order.
bool tiedtones(NoteLine* line, std::vector<bool>& tones, std::vector<std::pair<int, NPNote*>>& notes);
// Stage 5, for a line laid out again: the bars whose elements this pass
// redoes, from the first element that differs from the last complete
// layout's to the last one, and on to the end where the chords' voice state
// leaves the window other than it was.
void choosewindow(NoteLine* line);
// Stage 1 for a line laid out again: re-timing and bar lines only from a bar
// before the first element the edit touched to one after the last, where
// the line goes on as it did (moved by whole bars), or to its end; false,
// having changed nothing, when the line must be re-timed whole.
bool retimewindow(NoteLine* line);
// Stage 3 for a line re-timed in a window: its bar lines, kept and renewed
// as keepbars and renewbars do, as many as it has now.
bool splicedbars(const NoteLine* line);
void splicebars(NoteLine* line);
// Stage 2 for a line kept: its bar lines leave the score and tell the
// viewers, as their deletion would; stage 3 numbers them again, in order,
// so they take the ids new bar lines would.
void keepbars(NoteLine* line);
void renewbars(NoteLine* line);
// Stage 9: a beam group of a line laid out again, and the kept line's
// groups that fall into a row, drawn again at the row's x.
void recordbeams(NoteLine* line, const mabo::TCntVec<NPNote*>& notes, int from, int to, int beamy, int step);
void replaybeams(LineSegmentItem* item, const NoteViewOpts& opts);
// Stage 9 for a row of a line laid out again in a window: the last
// layout's groups of the row's bars before the window (before true) or
// after it, drawn and recorded again.
void keepbeams(LineSegmentItem* item, const NoteViewOpts& opts, bool before);
// Stage 11: what the lines laid out again were made from.
void memorize(NotePart& part, const NoteViewOpts& opts);
// The memos, made when missing.
LineMemo& memoof(NoteLine* line);
PartMemo& memoof(NotePart& part);
// Stage 6: whether this pass may join incrementally (the join memo is that
// of the last complete layout, the lines and their line starts are those it
// had); it also marks the memo stale until the pass completes.
bool mayjoinincrementally(NotePart& part);
// Stage 7 incrementally: the systems from the one holding the changed
// columns, then the elements into them. False when it could not, having
// changed nothing; the caller then breaks the whole score.
bool remakesegments(NotePart& part, const NoteViewOpts& opts);

}  // namespace notes
