// The layout dispatcher: the states reached, stages never repeated, the
// restart after a stage that ends in state 0, repair from a layout stopped
// with options, the notifications of stage 2; the element orderings; a
// repaired score that saves the same after loading and repairing again; and
// loaded scores, damaged or not, that lose nothing at their first layout.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/glyphs/viewopts.h"
#include "app/layout/layout.h"
#include "mabo/com/rng.h"
#include "mabo/com/sorting.h"
#include "mabo/com/utils.h"
#include "tests/app/glyphtest.h"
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

// Whatever a first layout would take out of a loaded score (a third voice,
// a length or a line past the ticks it can hold), the load has taken out
// and counted, so a full layout with view options keeps every element.
class LoadedLayout : public glyphtest::LayoutTest {
 protected:
  // Loads the node into a new score and lays it out in full.
  void loadandlayout(const mabo::XMLNode& n) {
    part = new NotePart;
    part->load(n);
    kept = elemcount();
    mabotest::cleardiagnostics();
    part->completelayout(opts);
  }
  int elemcount() const {
    int n = 0;
    for (NoteLine* l : part->lines) n += l->elems.count();
    return n;
  }
  void expectnothinglost() {
    EXPECT_EQ(part->getstate(), 12);
    EXPECT_EQ(elemcount(), kept);
    EXPECT_EQ(mabotest::diagnostics(), "");
  }

  int kept = 0;
};

mabo::XMLNode lineofelems(const std::string& elems, const char* tacttype = "4/4") {
  mabo::XMLNode n;
  n.parse(mabo::fmtstr("<?xml version=\"1.0\"?>\n<notepart tacttype=\"%s\"><lines><line><elems>%s</elems></line>"
                       "</lines></notepart>",
                       tacttype, elems.c_str())
              .cstr());
  return n;
}

// A first note of a damaged length used to push every later note of its
// line to the last int tick, where the chord stage destroyed them one by
// one: the length is cut to the maxima and the line reads as written.
TEST_F(LoadedLayout, ExampleWithADamagedFirstLength) {
  for (const char* len : {"99999999999", "2147483647"}) {
    SCOPED_TRACE(len);
    mabo::XMLNode n;
    n.load(MABO_DATA_DIR "/scores/example.xml");
    n["lines"][0]["elems"][0].setvar("len", len);
    loadandlayout(n);
    expectnothinglost();
    EXPECT_EQ(part->loadrepairs, 1);
    NoteLine* melody = part->getline(0);
    EXPECT_EQ(melody->elems[0]->len, MAXNOTETICKS);
    for (int i = 1; i < melody->elems.count(); ++i)
      EXPECT_LT(melody->elems[i - 1]->start, melody->elems[i]->start) << i;
  }
}

TEST_F(LoadedLayout, LinesLoseNothingAtTheirFirstLayout) {
  struct {
    const char* name;
    const char* elems;
    int repairs;
  } cases[] = {
      // The rest is a third voice; re-timing the others from the file's
      // starts would take out the 6-tick note too.
      {"a third voice among long notes",
       "<note ton=\"44\" len=\"1000\" start=\"3634\" ligatura=\"0\"/><note ton=\"54\" len=\"324\" start=\"3634\" "
       "ligatura=\"0\"/><pause len=\"540\" start=\"3958\"/><note ton=\"67\" len=\"375\" start=\"3958\" "
       "ligatura=\"0\"/><note ton=\"48\" len=\"6\" start=\"4837\" ligatura=\"0\"/><note ton=\"46\" len=\"72\" "
       "start=\"4837\" ligatura=\"0\"/>",
       1},
      {"three lengths at one tick",
       "<note ton=\"60\" len=\"288\"/><note ton=\"62\" len=\"144\"/><note ton=\"64\" len=\"72\"/>"
       "<note ton=\"65\" len=\"144\" start=\"144\"/>",
       1},
      {"two damaged lengths and a chord after them",
       "<note ton=\"60\" len=\"2147483647\"/><pause len=\"99999999999\" start=\"1\"/>"
       "<note ton=\"64\" len=\"144\" start=\"2\"/><note ton=\"67\" len=\"144\" start=\"2\"/>",
       2},
      {"a damaged length in a second voice",
       "<note ton=\"60\" len=\"576\"/><note ton=\"64\" len=\"2147483647\"/><note ton=\"67\" len=\"144\" "
       "start=\"576\"/>",
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loadandlayout(lineofelems(c.elems));
    expectnothinglost();
    EXPECT_EQ(part->loadrepairs, c.repairs);
  }
}

// Random lines of ordinary lengths with gaps and overlaps between their
// starts: about one in thirty lost a note at its first layout.
TEST_F(LoadedLayout, RandomLinesLoseNothingAtTheirFirstLayout) {
  const char* TACTS[] = {"4/4", "3/4", "2/4", "6/8"};
  mabo::Rng rng(20261216);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    std::string elems;
    int t = 0;
    for (int k = 10 + rng.next(40); k > 0; --k) {
      int step = rng.next(3);
      if (step == 1) t += 1 + rng.next(1000);
      if (step == 2) t -= rng.next(300);
      int len = 1 + rng.next(2000);
      if (rng.next(5) == 0)
        elems += mabo::fmtstr("<pause len=\"%d\" start=\"%d\"/>", len, t).cstr();
      else
        elems += mabo::fmtstr("<note ton=\"%d\" len=\"%d\" start=\"%d\"/>", 40 + rng.next(40), len, t).cstr();
    }
    loadandlayout(lineofelems(elems, TACTS[rng.next(4)]));
    expectnothinglost();
  }
}

}  // namespace
