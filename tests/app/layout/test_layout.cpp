// The layout dispatcher: the states reached, stages never repeated, the
// restart after a stage that ends in state 0, repair from a layout stopped
// with options, the notifications of stage 2; the element orderings; and a
// repaired score that saves the same after loading and repairing again.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/glyphs/viewopts.h"
#include "app/layout/layout.h"
#include "mabo/com/rng.h"
#include "mabo/com/sorting.h"
#include "tests/app/scoretest.h"

using namespace notes;
using scoretest::addnote;
using scoretest::addpause;
using scoretest::RecordingViewer;

namespace {

// Counts every stage run and fills 5..11 with stages that only step on;
// stage 8 may end in state 0 a given number of times.
int runs[12];
int chordzeros = 0;
LayoutStage saved[12];

template <int S>
void counted(NotePart& part, const NoteViewOpts* opts) {
  ++runs[S];
  if (S == 8 && chordzeros > 0) {
    --chordzeros;
    part.setstate(0);
    return;
  }
  if (saved[S]) {
    saved[S](part, opts);
    return;
  }
  EXPECT_NE(opts, nullptr) << "stage " << S << " without options";
  part.setstate(S + 1);
}

class Dispatcher : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 12; ++i) {
      saved[i] = layoutstages[i];
      runs[i] = 0;
    }
    chordzeros = 0;
    LayoutStage all[12] = {counted<0>, counted<1>, counted<2>, counted<3>, counted<4>,  counted<5>,
                           counted<6>, counted<7>, counted<8>, counted<9>, counted<10>, counted<11>};
    for (int i = 0; i < 12; ++i) layoutstages[i] = all[i];
  }
  void TearDown() override {
    for (int i = 0; i < 12; ++i) layoutstages[i] = saved[i];
  }
  std::vector<int> counts() const { return std::vector<int>(runs, runs + 12); }
  void resetcounts() {
    for (int& r : runs) r = 0;
  }

  NotePart part;
  NoteViewOpts opts;
};

const std::vector<int> ONCE0TO4 = {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
const std::vector<int> ONCE5TO11 = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1};
const std::vector<int> NONE = std::vector<int>(12, 0);

TEST_F(Dispatcher, RepairThenDrawingRunsEveryStageOnce) {
  part.appendline();
  part.repair();
  EXPECT_EQ(part.getstate(), 5);
  EXPECT_EQ(counts(), ONCE0TO4);
  resetcounts();
  part.completelayout(opts);
  EXPECT_EQ(part.getstate(), 12);
  EXPECT_EQ(counts(), ONCE5TO11);
  resetcounts();
  part.completelayout(opts);  // state 12: nothing
  part.repair();              // target 5 from 12: nothing
  EXPECT_EQ(part.getstate(), 12);
  EXPECT_EQ(counts(), NONE);
}

TEST_F(Dispatcher, StatesOutsideTheStagesReturnAtOnce) {
  for (int s : {12, 13, -1, INT_MIN, INT_MAX}) {
    part.setstate(s);
    part.repair();
    part.layout(&opts, 0);
    EXPECT_EQ(part.getstate(), s);
  }
  EXPECT_EQ(counts(), NONE);
  part.setstate(3);
  part.layout(nullptr, 3);  // already there
  EXPECT_EQ(counts(), NONE);
}

TEST_F(Dispatcher, AStageEndingInZeroLaysOutAgain) {
  chordzeros = 1;
  part.completelayout(opts);
  EXPECT_EQ(part.getstate(), 12);
  EXPECT_EQ(counts(), (std::vector<int>{2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1}));
}

// A layout with options that stopped on an error leaves a state 6..11;
// repair must not run those stages without options, so it starts over.
TEST_F(Dispatcher, RepairFromAStoppedLayoutStartsOver) {
  for (int s = 6; s <= 11; ++s) {
    resetcounts();
    part.setstate(s);
    part.repair();
    EXPECT_EQ(part.getstate(), 5);
    EXPECT_EQ(counts(), ONCE0TO4) << s;
  }
  // Without options nothing beyond 5 runs, whatever the target.
  resetcounts();
  part.layout(nullptr, 12);
  EXPECT_EQ(part.getstate(), 5);
  EXPECT_EQ(counts(), NONE);
}

// The real stages: a score without lines passes through every stage that
// is built without work (all of them: state 12, the layout complete).
TEST(Layout, WithOptionsRunsEveryStageBuilt) {
  int built = 0;
  while (built < 12 && layoutstages[built]) ++built;
  NotePart part;
  NoteViewOpts opts;
  part.completelayout(opts);
  EXPECT_EQ(part.getstate(), built);
}

// Stage 2 deletes each old bar line through its destructor: every viewer
// hears of each one, in state 0, and the stage still ends in state 3.
TEST(Layout, ClearingOldBarLinesTellsTheViewers) {
  NotePart part;
  NoteLine* a = part.appendline();
  NoteLine* b = part.appendline();
  for (int i = 0; i < 3; ++i) addnote(a, 60, 576, 576 * i);
  addpause(b, 144, 0);
  part.repair();
  ASSERT_EQ(a->tempelems.count() + b->tempelems.count(), 4);
  RecordingViewer v1("v1"), v2("v2");
  part.addviewer(&v1);
  part.addviewer(&v2);
  part.numberlines();
  part.retime();
  part.cleartemporary();
  EXPECT_EQ(part.getstate(), 3);
  EXPECT_EQ(v1.states, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(v2.changes(), 4);
  EXPECT_EQ(a->tempelems.count(), 0);
  EXPECT_EQ(b->tempelems.count(), 0);
  // Making the bar lines tells no one.
  part.makebars();
  EXPECT_EQ(v1.changes(), 4);
  EXPECT_EQ(part.getstate(), 4);
}

TEST(Layout, NumberLines) {
  NotePart part;
  for (int i = 0; i < 3; ++i) part.appendline();
  part.exchangelines(0, 2);
  part.numberlines();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(part.getline(i)->index, i);
  EXPECT_EQ(part.getstate(), 1);
}

// Each comparator against a table of pairs with the expected sign, with
// keys far apart so that a difference would overflow.
TEST(Orderings, Signs) {
  NotePart part;
  NoteLine* l = part.appendline();
  auto note = [&](int start, int len, int tone) { return static_cast<NPElem*>(addnote(l, tone, len, start)); };
  NPElem* low = note(INT_MIN, 144, 60);
  NPElem* high = note(INT_MAX, 144, 60);
  NPElem* shortn = note(0, 72, 60);
  NPElem* longn = note(0, 288, 60);
  NPElem* lowtone = note(0, 144, 40);
  NPElem* rest = addpause(l, 144, 0);
  NPElem* bar = new NPTmpTakt(l, 0, 0);
  l->tempelems.add(bar);
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (auto cmp : {comparestartpitch, comparestartlenpitch, comparestartkind, comparestartkindlen}) {
    EXPECT_EQ(sign(cmp(low, high)), -1);
    EXPECT_EQ(sign(cmp(high, low)), 1);
    EXPECT_EQ(sign(cmp(low, low)), 0);
  }
  EXPECT_EQ(sign(comparestartpitch(lowtone, rest)), -1);       // a rest after the notes
  EXPECT_EQ(sign(comparestartpitch(shortn, longn)), 0);        // length is no key
  EXPECT_EQ(sign(comparestartlenpitch(longn, shortn)), -1);    // longer first
  EXPECT_EQ(sign(comparestartlenpitch(lowtone, rest)), -1);
  EXPECT_EQ(sign(comparestartkind(bar, rest)), -1);            // bar line first
  EXPECT_EQ(sign(comparestartkind(shortn, longn)), 0);
  EXPECT_EQ(sign(comparestartkindlen(longn, shortn)), -1);
  EXPECT_EQ(sign(comparestartkindlen(bar, longn)), -1);
}

TEST(Orderings, HeapSortOfAChord) {
  NotePart part;
  NoteLine* l = part.appendline();
  NPElem* rest = addpause(l, 144, 0);
  NPElem* hi = addnote(l, 67, 144, 0);
  NPElem* lo = addnote(l, 60, 144, 0);
  NPElem* later = addnote(l, 50, 144, 144);
  mabo::TCntVec<NPElem*> s;
  l->elems.appendto(s);
  mabo::heapsort(s.items, s.count(), comparestartpitch);
  EXPECT_EQ(std::vector<NPElem*>(s.begin(), s.end()), (std::vector<NPElem*>{lo, hi, rest, later}));
}

std::string savedtext(const NotePart& p) {
  mabo::XMLNode n;
  p.save(n);
  mabo::sFile f = mabotest::testfolder().join("repaired.xml");
  n.save(f.cstr());
  return mabotest::getfile(f);
}

TEST(Layout, RepairedScoreSavesTheSameAfterLoadAndRepair) {
  NotePart part;
  part.tacttype = "3/4";
  NoteLine* a = part.appendline();
  addnote(a, 60, 144, 10)->ligatura = true;
  addnote(a, 60, 288, 500);
  addnote(a, 64, 576, 600);
  addnote(a, 62, 144, 600);
  addpause(a, 216, 2000);
  NoteLine* b = part.appendline();
  addnote(b, 48, 432, 0);
  addnote(b, 50, 432, 7);
  addnote(b, 52, 72, 9);
  part.repair();
  std::string first = savedtext(part);

  NotePart again;
  mabo::XMLNode n;
  part.save(n);
  again.load(n);
  again.repair();
  EXPECT_EQ(savedtext(again), first);
  part.changed();
  part.repair();
  EXPECT_EQ(savedtext(part), first);
}

// A score laid out once keeps its starts when it is laid out again, and
// saved, loaded and laid out again it saves the same text: the starts the
// layout writes are a fixed point of the layout.
void expectstable(NotePart& part) {
  part.repair();
  std::string once = savedtext(part);
  part.changed();
  part.repair();
  EXPECT_EQ(savedtext(part), once);
  NotePart reloaded;
  mabo::XMLNode n;
  part.save(n);
  reloaded.load(n);
  reloaded.repair();
  EXPECT_EQ(savedtext(reloaded), once);
}

TEST(Layout, LayingOutAgainChangesNothing) {
  struct Case {
    const char* tacttype;
    std::vector<scoretest::ElemSpec> elems;
  } cases[] = {
      {"2/4", {{60, 432, 0}, {64, 432, 0}}},
      {"3/4", {{60, 576, 0}, {64, 576, 0}, {67, 576, 0}, {60, 144, 576}}},
      {"6/8", {{60, 144, 0}, {62, 576, 144}, {65, 576, 144}}},
      {"2/4", {{60, 432, 0}, {scoretest::REST, 432, 0}, {62, 144, 432}}},
      {"4/4", {{60, 432, 0}, {62, 432, 432}, {64, 144, 432}, {65, 144, 576}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tacttype);
    NotePart part;
    part.tacttype = c.tacttype;
    std::vector<NPElem*> made = scoretest::addelems(part.appendline(), c.elems);
    part.repair();
    // Whatever started together still does.
    for (size_t i = 1; i < made.size(); ++i) {
      if (c.elems[i].start == c.elems[0].start) {
        EXPECT_EQ(made[i]->start, made[0]->start) << i;
      }
    }
    expectstable(part);
  }
}

TEST(Layout, RandomScoresAreStable) {
  const char* TACTS[] = {"4/4", "3/4", "2/4", "6/8"};
  const int NOTELENS[] = {36, 72, 108, 144, 216, 288, 432, 576};
  const int RESTLENS[] = {36, 72, 144, 288, 576};
  mabo::Rng rng(12345);
  auto rnd = [&rng](int n) { return rng.next(n); };
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    NotePart part;
    part.tacttype = TACTS[rnd(4)];
    for (int li = 0; li < 2; ++li) {
      NoteLine* l = part.appendline();
      int t = 0;
      for (int k = 0; k < 25; ++k) {
        t += rnd(3) == 0 ? 0 : 72 * rnd(4);
        int count = rnd(4) == 0 ? 2 + rnd(2) : 1;
        int len = NOTELENS[rnd(8)];
        for (int i = 0; i < count; ++i) {
          if (rnd(6) == 0)
            addpause(l, RESTLENS[rnd(5)], t);
          else
            addnote(l, 55 + rnd(20), len, t)->ligatura = rnd(8) == 0;
        }
      }
    }
    expectstable(part);
  }
}

// Negative lengths from a script or a hand-made line: every stage ends.
TEST(Layout, NegativeLengthsEnd) {
  for (const char* tact : {"4/4", "5/4"}) {
    NotePart part;
    part.tacttype = tact;
    NoteLine* l = part.appendline();
    addnote(l, 60, -144, 0)->ligatura = true;
    addnote(l, 60, 144, 0);
    addnote(l, 60, -576, 300);
    addnote(l, 62, INT_MIN, 0);
    addpause(l, -1, 5);
    addnote(l, 60, 288, 1000);
    part.repair();
    EXPECT_EQ(part.getstate(), 5);
  }
}

}  // namespace
