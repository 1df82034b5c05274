// Keyboard-cursor queries and moves on the laid-out score of hitscore.h.
// Columns and x inside the systems (worked out there; the line start has
// column -1 at x 0, 30 wide):
//   system 0 (y 0):   row 0: 0 @38, 1 @63, 2 @88 (the rest, 24 wide),
//                     3 @112, bar 4 @137 (16 wide); row 1: 0 @38, bar 4 @137
//   system 1 (y 192): row 0: 5 @46, 6 @71, 7 @96, 8 @121, bar 9 @146;
//                     row 1: the line start only
// The score x is 16 (the left margin) + the system x; a row is 96 high.
#include <gtest/gtest.h>

#include <algorithm>

#include "mabo/com/xerror.h"
#include "tests/app/hitscore.h"

using namespace notes;

namespace {

class Cursor : public hitscore::LaidOut {
 protected:
  void SetUp() override {
    LaidOut::SetUp();
    build();
  }
};

TEST_F(Cursor, LineQueries) {
  struct {
    int column, next, prev, start;
  } cases[] = {
      {-1, 0, -1, 1009}, {0, 1, -1, 0}, {2, 3, 1, 288}, {3, 5, 2, 432},
      {4, 5, 3, 1009},  // only a bar line has it: one after the last start
      {8, -1, 7, 1008}, {100, -1, 8, 1009},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(treble->nextcolumn(c.column), c.next);
    EXPECT_EQ(treble->prevcolumn(c.column), c.prev);
    EXPECT_EQ(treble->getcolumnstart(c.column), c.start);
  }
  EXPECT_EQ(treble->maxstart(), 1008);
  EXPECT_EQ(bass->maxstart(), 0);
  EXPECT_EQ(bass->getcolumnstart(1), 1);
  // An empty line.
  NoteLine* empty = part->appendline();
  EXPECT_EQ(empty->maxstart(), 0);
  EXPECT_EQ(empty->getcolumnstart(0), 1);
  EXPECT_EQ(empty->nextcolumn(-5), -1);
  EXPECT_EQ(empty->prevcolumn(5), -1);
}

TEST_F(Cursor, RowAndSystemQueries) {
  LineSegment* s0 = part->systems.item(0);
  LineSegment* s1 = part->systems.item(1);
  EXPECT_TRUE(row(0, 1)->hascolumns());
  EXPECT_FALSE(row(1, 1)->hascolumns());
  struct {
    int system, line, x, column;
  } nearest[] = {
      {0, 1, 63, 0},  {0, 1, 100, 4},  // nearer the bar line
      {0, 1, 10, -1},                  // the line start's own -1
      {0, 1, 19, -1},                  // as near the line start as the note: the first wins
      {1, 0, 84, 7},  {1, 0, 83, 6},   // 71 and 96 around 83.5
      {1, 1, 500, -1},
  };
  for (auto& c : nearest) EXPECT_EQ(row(c.system, c.line)->nearestcolumn(c.x), c.column) << c.x;

  EXPECT_TRUE(s0->hascolumn(4));
  EXPECT_TRUE(s0->hascolumn(-1));
  EXPECT_FALSE(s0->hascolumn(5));
  struct {
    LineSegment* s;
    int column, x;
  } xs[] = {
      {s0, 2, 88}, {s0, 4, 137}, {s0, -1, 0},
      {s0, 5, 153},  // after the last column: the bar line's right edge
      {s0, 6, -1}, {s1, 5, 46}, {s1, 10, 162}, {s1, 3, -1},
  };
  for (auto& c : xs) EXPECT_EQ(c.s->getcolumnx(c.column, opts), c.x) << c.s->index << " " << c.column;
}

TEST_F(Cursor, ScoreQueries) {
  // The lines' own notes and rests only: bar 9 does not count.
  EXPECT_EQ(part->maxcolumn(), 8);
  EXPECT_EQ(part->segmentofcolumn(4), part->systems.item(0));
  EXPECT_EQ(part->segmentofcolumn(5), part->systems.item(1));
  EXPECT_EQ(part->segmentofcolumn(10), nullptr);
  // End: the system's largest column, one more on the last system.
  EXPECT_EQ(part->segmentendcolumn(0, 1), 4);
  EXPECT_EQ(part->segmentendcolumn(1, 6), 10);
  EXPECT_EQ(part->segmentendcolumn(0, 12), 12);

  struct {
    int line, column, x, y;
  } pos[] = {
      {0, 2, 104, 0}, {1, 2, 104, 96}, {1, 6, 87, 288},
      {0, 10, 178, 192},  // the append position after the last system
      {0, 11, -1, -1},
  };
  for (auto& c : pos) EXPECT_EQ(part->getcursorpos(c.line, c.column, opts), aws::Point(c.x, c.y)) << c.column;
  EXPECT_EQ(part->maxcolumn() + 1, 9);
  // After an edit the systems are the old layout's: nothing holds a column.
  part->changed();
  EXPECT_EQ(part->getcursorpos(0, 2, opts), aws::Point(-1, -1));
  EXPECT_EQ(part->segmentofcolumn(2), nullptr);
  EXPECT_EQ(part->segmentendcolumn(0, 2), 2);
}

// The score's column queries read the laid-out systems, halving over them;
// on scores of many systems and lines of several voices, before and after
// edits, they must answer as walks of every line and system do.
TEST_F(Cursor, ColumnQueriesAnswerAsWalksOfTheWholeScore) {
  rebuild();
  NoteLine* third = part->appendline();
  const int lens[] = {72, 144, 288, 144, 72, 72};
  for (int i = 0; i < 60; ++i) {
    scoretest::addnote(treble, 60 + i % 9, lens[i % 6], 1152 + 72 * i);
    if (i % 4 == 0) scoretest::addpause(bass, 288, 288 * i);
    if (i % 7 == 3) scoretest::addnote(third, 48 + i % 5, 576, 576 * i);
  }
  for (int round = 0; round < 3; ++round) {
    layout();
    ASSERT_GE(part->systems.count(), 10);
    int walked = -1;
    for (NoteLine* l : part->lines) walked = std::max(walked, l->maxcolumn());
    EXPECT_EQ(part->maxcolumn(), walked);
    for (int column = -1; column <= walked + 3; ++column) {
      LineSegment* first = nullptr;
      for (LineSegment* s : part->systems)
        if (!first && s->hascolumn(column)) first = s;
      ASSERT_EQ(part->segmentofcolumn(column), first) << column;
    }
    // Edits: a note out of the middle, one at the end, a line emptied.
    delete treble->elems.item(treble->elems.count() / 2);
    scoretest::addnote(third, 50, 144, 100000);
    if (round == 1) third->clear();
  }
}

struct MoveCase {
  int line, column, d;
  int toline, tocolumn;
};

TEST_F(Cursor, LineMoves) {
  const MoveCase cases[] = {
      {0, 1, 1, 1, 0},   // down in the system: the bass note is nearest x 63
      {0, 3, 1, 1, 4},   // x 112: the bar line is nearer
      {1, 0, -1, 0, 0},  // up
      {1, 2, 1, 0, 7},   // down from the last line: line 0 of the next system, x 88
      {0, 7, -1, 1, 4},  // up from line 0: the last line of the system before, x 96
      {0, 2, -1, 0, 2},  // up on the first system's line 0: nothing
      {1, 9, 1, 1, 9},   // down on the last system's last line: nothing
      // Down into a row without columns in this system: none below and no
      // later system has one, so the cursor stays.
      {0, 6, 1, 0, 6},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.line << "," << c.column << " by " << c.d);
    int line = c.line, column = c.column;
    part->moveline(line, column, c.d, opts);
    EXPECT_EQ(line, c.toline);
    EXPECT_EQ(column, c.tocolumn);
  }
  // Several moves: down, down into system 1 at x 38 (column 5), then the
  // bass row there has nothing, so the third move stays.
  int line = 0, column = 1;
  part->movelines(line, column, 3, opts);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(column, 5);
  part->movelines(line, column, -2, opts);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(column, 0);
  part->movelines(line, column, 0, opts);
  EXPECT_EQ(column, 0);
}

TEST_F(Cursor, MovingDownSkipsToALaterSystemWithColumns) {
  addthirdsystem();
  int line = 0, column = 6;
  part->moveline(line, column, 1, opts);
  // The bass row of system 1 has no column; system 2's first row has, and
  // its nearest column to x 71 is 11.
  EXPECT_EQ(line, 0);
  EXPECT_EQ(column, 11);
}

TEST_F(Cursor, OnlyStepsOfOneScrollOverSystems) {
  int line = 0, column = 2;
  try {
    part->scrolllineoversegment(line, column, 2, opts);
    FAIL();
  } catch (const mabo::XAssertionFailed& e) {
    EXPECT_EQ(e.message, "Podminka:dline==-1 || dline==1;Soubor:notepart;\nFunkce:NotePart::scrolllineoversegment;\n"
                         "Radka:721\n");
  }
  EXPECT_EQ(line, 0);
  EXPECT_EQ(column, 2);
  // Not laid out: the moves change nothing.
  part->changed();
  part->movelineinsegment(line, column, 1, opts);
  part->scrolllineoversegment(line, column, -1, opts);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(column, 2);
}

}  // namespace
