// Flags and dots (layout stage 10) at u = 4, on scores laid out in full:
// flag counts by length, stem and beam, dots and their height, and notes of
// negative length, which end the walk with neither.
//
// Treble staff: G4 lies 2 steps below the middle line, A4 1, H4 0, C5 -1,
// D5 -2. A dot sits at the head's height, 4 higher when the head is on a
// staff line (even steps).
#include <gtest/gtest.h>

#include <climits>

#include "app/glyphs/viewopts.h"
#include "app/layout/layout.h"
#include "tests/app/glyphtest.h"
#include "tests/app/scoretest.h"

using namespace notes;
using scoretest::addnote;

namespace {

class Flags : public glyphtest::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    line = part->appendline();
  }

  NoteLine* line = nullptr;
};

struct FlagCase {
  int tone;
  int len;
  int flags;
  bool dot;
  int doty;  // compared when dotted
};

TEST_F(Flags, ByLengthAlone) {
  const FlagCase cases[] = {
      {67, 72, 1, false, 0},   {67, 108, 1, true, 4},  {67, 54, 2, true, 4},  {67, 36, 2, false, 0},
      {67, 35, 3, true, 4},    {67, 18, 3, false, 0},  {67, 9, 4, false, 0},  {67, 4, 5, false, 0},
      {67, 2, 6, false, 0},    {67, 1, 7, false, 0},   {67, 0, 8, false, 0},  {67, 143, 1, true, 4},
      {67, 144, 0, false, 0},  {69, 216, 0, true, 4},  {71, 216, 0, true, -4}, {72, 432, 0, true, -4},
      {74, 216, 0, true, -12}, {67, 288, 0, false, 0}, {67, 576, 0, false, 0}, {67, 720, 0, true, 4},
      {67, -72, 0, false, 0},  {67, INT_MIN, 0, false, 0},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.len);
    part = new NotePart;
    NPNote* n = addnote(part->appendline(), c.tone, c.len, 0);
    part->completelayout(opts);
    ASSERT_EQ(part->getstate(), 12);
    EXPECT_EQ(n->flagcount, c.flags);
    EXPECT_EQ(n->dot, c.dot);
    if (c.dot) {
      EXPECT_EQ(n->doty, c.doty);
    }
  }
}

// Only the stem a chord carries has flags, and a beamed note has none.
TEST_F(Flags, StemsAndBeams) {
  NPNote* low = addnote(line, 64, 72, 0);
  NPNote* high = addnote(line, 67, 72, 0);
  NPNote* q = addnote(line, 67, 144, 72);
  addnote(line, 67, 144, 216);
  // Each starts off a multiple of twice its length: no group begins there.
  NPNote* a = addnote(line, 67, 108, 360);
  NPNote* b = addnote(line, 67, 36, 468);
  NPNote* c = addnote(line, 67, 72, 504);
  NPNote* d = addnote(line, 67, 72, 576);
  NPNote* e = addnote(line, 67, 72, 648);
  part->completelayout(opts);
  ASSERT_EQ(part->getstate(), 12);
  EXPECT_EQ(low->flagcount, 1);
  EXPECT_EQ(high->flagcount, 0);
  EXPECT_EQ(q->flagcount, 0);
  EXPECT_EQ(a->flagcount, 1);
  EXPECT_TRUE(a->dot);
  EXPECT_EQ(b->flagcount, 2);
  EXPECT_EQ(c->flagcount, 1);
  EXPECT_FALSE(a->beamed || b->beamed || c->beamed);
  EXPECT_TRUE(d->beamed && e->beamed);
  EXPECT_EQ(d->flagcount + e->flagcount, 0);
}

// A dot goes right of the flags of its note: a flag on an up stem hangs
// right of the head (6 wide from x 17), so the dot moves from 21 to 27; on
// a down stem the flag (7 wide from x 8) ends before the head does.
TEST_F(Flags, TheDotStandsPastTheFlag) {
  struct {
    int tone, len;
    int flags, dotx;
  } cases[] = {{67, 108, 1, 27}, {67, 54, 2, 27}, {77, 108, 1, 21}, {67, 216, 0, 21}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.len);
    part = new NotePart;
    NPNote* n = addnote(part->appendline(), c.tone, c.len, 0);
    part->completelayout(opts);
    EXPECT_EQ(n->flagcount, c.flags);
    EXPECT_TRUE(n->dot);
    EXPECT_EQ(n->dotx, c.dotx);
  }
}

}  // namespace
