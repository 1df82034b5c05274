// Chord stems and two voices (layout stage 8) at u = 4 (stemlen 28), on
// scores laid out in full: stems, chord members, far notes, raise flags and
// stems fixed by the two-voice rule; the extremes of a chord; and a third
// voice that only the chord stage finds, destroyed as an edit and reported
// while the same layout call still completes.
//
// Treble staff, no key: steps are C4 6, E4 4, G4 2, A4 1, H4 0, C5 -1,
// D5 -2, F5 -4. A chord's stem is the distance between its outer heads
// plus 28, down when the head farther from the middle line lies above it.
#include <gtest/gtest.h>

#include <vector>

#include "app/glyphs/viewopts.h"
#include "app/layout/layout.h"
#include "tests/app/glyphtest.h"
#include "tests/app/scoretest.h"

using namespace notes;
using scoretest::addelems;
using scoretest::addnote;
using scoretest::REST;

namespace {

using In = scoretest::ElemSpec;

struct Out {
  int steps;
  int stem;
  bool chord;
  int far;  // index of the far note in the case, -1 for none
  int raise;
  bool fixed;
};

struct ChordCase {
  const char* name;
  std::vector<In> in;
  std::vector<Out> out;  // rests: only raise is compared
  const char* key = "";
};

using Chords = glyphtest::LayoutTest;

TEST_F(Chords, StemsChordsAndVoices) {
  const ChordCase cases[] = {
      {"chord up", {{64, 144, 0}, {67, 144, 0}}, {{4, 36, true, 1, 0, false}, {2, 0, true, 1, 0, false}}},
      {"chord down", {{74, 144, 0}, {77, 144, 0}}, {{-2, 0, true, 0, 0, false}, {-4, -36, true, 0, 0, false}}},
      {"equal distance: down from the higher head",
       {{67, 144, 0}, {74, 144, 0}},
       {{2, 0, true, 0, 0, false}, {-2, -44, true, 0, 0, false}}},
      {"both on the middle line (B flat and H in F major)",
       {{70, 144, 0}, {71, 144, 0}},
       {{0, 28, true, 1, 0, false}, {0, 0, true, 1, 0, false}},
       "-1"},
      {"whole notes: members without a stem",
       {{64, 576, 0}, {67, 576, 0}},
       {{4, 0, true, 0, 0, false}, {2, 0, true, 0, 0, false}}},
      {"a note and a rest", {{74, 144, 0}, {REST, 144, 0}}, {{-2, -28, true, 0, 0, false}, {0, 0, false, -1, 0, false}}},
      {"two rests", {{REST, 144, 0}, {REST, 144, 0}}, {{0, 0, false, -1, 0, false}, {0, 0, false, -1, 0, false}}},
      {"a single note keeps its stem", {{74, 144, 0}}, {{-2, -28, false, -1, 0, false}}},
      {"half against quarters, then the first voice again",
       {{64, 288, 0}, {69, 144, 0}, {71, 144, 144}, {74, 144, 288}},
       {{4, -28, false, -1, 0, true},
        {1, 28, false, -1, 1, true},
        {0, 28, false, -1, 1, true},
        {-2, -28, false, -1, 0, false}}},
      {"a chord against a chord",
       {{64, 288, 0}, {67, 288, 0}, {72, 144, 0}, {74, 144, 0}, {71, 144, 144}},
       {{4, 0, true, 0, 0, true},
        {2, -36, true, 0, 0, true},
        {-1, 32, true, 3, 1, false},
        {-2, 0, true, 3, 1, false},
        {0, 28, false, -1, 1, true}}},
  };
  for (const ChordCase& c : cases) {
    SCOPED_TRACE(c.name);
    part = new NotePart;
    NoteLine* l = part->appendline();
    l->pr = c.key;
    std::vector<NPElem*> e = addelems(l, c.in);
    part->completelayout(opts);
    ASSERT_EQ(part->getstate(), 12);
    for (size_t i = 0; i < e.size(); ++i) {
      SCOPED_TRACE(i);
      const Out& o = c.out[i];
      EXPECT_EQ(e[i]->raise, o.raise);
      NPNote* n = e[i]->asnote();
      if (!n) continue;
      EXPECT_EQ(n->steps, o.steps);
      EXPECT_EQ(n->stem, o.stem);
      EXPECT_EQ(n->chordmember, o.chord);
      EXPECT_EQ(n->farnote, o.far < 0 ? nullptr : e[o.far]);
      EXPECT_EQ(n->stemfixed, o.fixed);
    }
  }
}

// A relayout recomputes everything from the metrics: nothing of a chord
// survives once its notes no longer sound together.
TEST_F(Chords, NothingSurvivesAnEdit) {
  NoteLine* l = part->appendline();
  NPNote* a = addnote(l, 64, 288, 0);
  NPNote* b = addnote(l, 69, 144, 0);
  addnote(l, 67, 288, 0);
  part->completelayout(opts);
  EXPECT_TRUE(a->chordmember && a->stemfixed);
  delete b;
  a->start = 600;
  a->len = 144;
  part->changed();
  part->completelayout(opts);
  EXPECT_FALSE(a->chordmember || a->stemfixed);
  EXPECT_EQ(a->farnote, nullptr);
  EXPECT_EQ(a->stem, 28);
}

struct ExtremesCase {
  std::vector<int> steps;
  std::vector<int> stems;
  bool stemmed;
  int far, other;
};

TEST(ChordExtremes, FartherNoteAndTheOther) {
  const ExtremesCase cases[] = {
      {{}, {}, false, -1, -1},
      {{3}, {28}, false, 0, 0},
      {{2, 4, 4, -1}, {1, 1, 1, 1}, false, 1, 3},  // the first of equals
      {{-3, 3, -3}, {1, 1, 1}, false, 0, 1},       // equal distance: fewest steps
      {{5, 1, -2}, {0, 1, 1}, true, 2, 1},         // without a stem it does not count
      {{5, 1}, {0, 0}, true, -1, -1},
  };
  for (const ExtremesCase& c : cases) {
    std::vector<mabo::PtrTo<NPNote>> owned;
    mabo::TCntVec<NPNote*> notes;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      owned.emplace_back(new NPNote(nullptr));
      owned.back()->steps = c.steps[i];
      owned.back()->stem = c.stems[i];
      notes.add(owned.back().get());
    }
    int other = 99;
    EXPECT_EQ(chordextremes(notes, 0, notes.count(), &other, c.stemmed), c.far);
    EXPECT_EQ(other, c.other);
  }
}

// Re-timing keeps at most two voices, so a third one can only appear when
// starts change after it ran; the chord stage destroys it as an edit of its
// line, writes one line to "stderr", and the same call lays out again.
TEST_F(Chords, AThirdVoiceIsDestroyedAndTheLayoutCompletes) {
  NoteLine* l = part->appendline();
  addnote(l, 64, 288, 0);
  addnote(l, 69, 144, 0);
  addnote(l, 71, 144, 144);
  NPNote* eighth = addnote(l, 72, 72, 288);
  int id = eighth->id;
  part->layout(&opts, 8);
  int barlines = l->tempelems.count();
  scoretest::RecordingViewer v;
  part->addviewer(&v);
  mabotest::cleardiagnostics();
  int before = part->getstate();
  eighth->start = 0;  // not an edit: only the chord stage sees it
  part->completelayout(opts);
  ASSERT_EQ(before, 8);
  EXPECT_EQ(part->getelembyid(id), nullptr);
  EXPECT_EQ(l->elems.count(), 3);
  EXPECT_EQ(mabotest::diagnostics(), "Layout: line 0: note tone 72 start 0 len 72: a third voice, destroyed\n");
  // The destruction, then each old bar line of the second pass.
  ASSERT_EQ(v.changes(), 1 + barlines);
  EXPECT_EQ(v.states[0], 0);
  EXPECT_EQ(part->getstate(), 12);
  EXPECT_EQ(l->elems[1]->raise, 1);
  EXPECT_EQ(part->systems.count(), 1);
  EXPECT_EQ(part->systems.items[0]->items.items[0]->elems.count(), 1 + 3 + barlines);
}

// A rest that starts with notes keeps clear of their heads (by at least 2),
// though listed first: a raised rest (the second voice, shorter than the
// notes) goes up, one as long as the notes the shorter way. The quarter rest spans y -12..12, raised 24
// higher; heads span 8 around their step (4 per step). And a click on a
// head finds the head, not the rest listed before it.
TEST_F(Chords, ARestThatStartsWithNotesKeepsClearOfTheirHeads) {
  struct {
    const char* name;
    std::vector<In> in;  // the rest first
    int lift;            // how far above the middle line the rest is drawn
  } cases[] = {
      // C6 (-36..-28) as the longer first voice: the raised rest goes above.
      {"RaisedOverAHighNote", {{REST, 144, 0}, {84, 288, 0}}, 12 + 36 + 2},
      // F5 (-20..-12) of the rest's length, so of its voice: 2 down rather
      // than 34 up.
      {"OneVoiceHighNote", {{REST, 144, 0}, {77, 144, 0}}, -2},
      // B4 (-4..4): 18 either way, down on the tie.
      {"OneVoiceMiddleNote", {{REST, 144, 0}, {71, 144, 0}}, -18},
      // A chord of D5 and A5 (-12..-4 and -28..-20): 10 down clears both,
      // up it would have to pass A5 too.
      {"Chord", {{REST, 144, 0}, {74, 144, 0}, {81, 144, 0}}, -10},
      // Clear already: the rest stays where its voice puts it.
      {"LowNote", {{REST, 144, 0}, {60, 288, 0}}, 24},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    part = new NotePart;
    NoteLine* l = part->appendline();
    std::vector<NPElem*> elems = addelems(l, c.in);
    part->completelayout(opts);
    ASSERT_EQ(part->getstate(), 12);
    ASSERT_EQ(l->elems.count(), int(c.in.size()));
    NPPause* rest = elems[0]->aspause();
    int lift = rest->getlift(opts);
    EXPECT_EQ(lift, c.lift);
    LineSegment* s = part->systems.item(0);
    for (size_t i = 1; i < elems.size(); ++i) {
      NPNote* n = elems[i]->asnote();
      if (n->start != rest->start) continue;
      EXPECT_TRUE(rest->boxbottom - lift + 2 <= n->boxtop || n->boxbottom + 2 <= rest->boxtop - lift) << n->tone;
      int x = opts.leftmargin + n->x + (n->left + n->right) / 2;
      int y = s->y + opts.midy + n->heady;
      EXPECT_EQ(part->elemat(x, y, opts), n) << n->tone;
    }
  }
}

}  // namespace
