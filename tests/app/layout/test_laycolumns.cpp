// Columns (layout stage 6) at u = 4: shared columns across lines, each as
// wide as its widest element, bar lines before the notes at their tick,
// columns of width 0, a score without elements.
#include <gtest/gtest.h>

#include <vector>

#include "app/glyphs/viewopts.h"
#include "app/layout/layout.h"
#include "tests/app/glyphtest.h"
#include "tests/app/scoretest.h"

using namespace notes;
using scoretest::addnote;
using scoretest::addpause;

namespace {

class Columns : public glyphtest::LayoutTest {
 protected:
  // column and column x of every element of the line, bar lines last
  void expectcolumns(NoteLine* l, const std::vector<std::vector<int>>& want) {
    mabo::TCntVec<NPElem*> all;
    l->getallelems(all);
    ASSERT_EQ(all.count(), int(want.size()));
    for (int i = 0; i < all.count(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(all.items[i]->start, want[i][0]);
      EXPECT_EQ(all.items[i]->column, want[i][1]);
      EXPECT_EQ(all.items[i]->columnx, want[i][2]);
      EXPECT_EQ(all.items[i]->x, want[i][2]);
    }
  }
};

TEST_F(Columns, LinesShareColumnsAtTheirWidestElement) {
  NoteLine* a = part->appendline();
  NoteLine* b = part->appendline();
  for (int i = 0; i < 4; ++i) addnote(a, 71, 144, 144 * i);  // 25 each
  addpause(b, 144);                                // 24
  addnote(b, 71, 288, 144);                           // 26
  addnote(b, 71, 144, 432);
  part->layout(&opts, 7);
  EXPECT_EQ(part->getstate(), 7);
  // start, column, column x
  expectcolumns(a, {{0, 0, 0}, {144, 1, 25}, {288, 2, 51}, {432, 3, 76}, {576, 4, 101}});
  expectcolumns(b, {{0, 0, 0}, {144, 1, 25}, {432, 3, 76}, {576, 4, 101}});
}

TEST_F(Columns, BarLineComesBeforeTheNoteAtItsTick) {
  NoteLine* a = part->appendline();
  for (int i = 0; i < 5; ++i) addnote(a, 71, 144, 144 * i);
  part->layout(&opts, 7);
  // The bar line at 576 is 4u wide.
  expectcolumns(a, {{0, 0, 0}, {144, 1, 25}, {288, 2, 50}, {432, 3, 75}, {576, 5, 116},
                    {576, 4, 100}, {1152, 6, 141}});
}

TEST_F(Columns, ColumnOfWidthZeroAddsNothing) {
  NoteLine* a = part->appendline();
  addpause(a, 100);  // no rest glyph: width 0
  addnote(a, 71, 44, 100);  // dotted: 25 and room for a flag (6) before its dot
  addnote(a, 71, 144, 144);
  part->layout(&opts, 7);
  expectcolumns(a, {{0, 0, 0}, {100, 1, 0}, {144, 2, 31}, {576, 3, 56}});
}

TEST_F(Columns, ScoreWithoutElements) {
  part->appendline();
  part->layout(&opts, 7);
  EXPECT_EQ(part->getstate(), 7);
  EXPECT_EQ(part->getline(0)->tempelems.count(), 0);
}

}  // namespace
