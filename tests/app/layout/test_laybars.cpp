// Bar lines (layout stage 3): element starts and bar indexes, the bar lines
// made and the bar counts for the worked cases, elements of length 0, a
// time signature without a bar length, and the score's bar list.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/layout/layout.h"
#include "tests/app/scoretest.h"

using namespace notes;
using scoretest::addnote;

namespace {

struct Item {
  int len;
  int start;
};

struct BarsCase {
  const char* name;
  const char* tacttype;
  std::vector<Item> items;
  std::vector<int> starts;
  std::vector<int> barindexes;
  std::vector<std::pair<int, int>> bars;  // start, bar index
};

const BarsCase CASES[] = {
    {"four quarters", "4/4", {{144, 0}, {144, 144}, {144, 288}, {144, 432}}, {0, 144, 288, 432}, {0, 0, 0, 0},
     {{576, 0}}},
    {"a dotted half crosses, later ones move along", "4/4", {{432, 0}, {432, 432}, {144, 864}}, {0, 576, 1008},
     {0, 1, 1}, {{576, 0}, {1152, 1}}},
    {"three dotted halves", "4/4", {{432, 0}, {432, 432}, {432, 864}}, {0, 576, 1152}, {0, 1, 2},
     {{576, 0}, {1152, 1}, {1728, 2}}},
    {"a whole note in 3/4 moves a whole bar", "3/4", {{144, 0}, {288, 144}, {576, 432}}, {0, 144, 864}, {0, 0, 2},
     {{432, 0}, {864, 1}, {1296, 2}}},
    // Elements starting together move together, also when longer than a
    // bar: a chord keeps one start.
    {"two whole notes together in 3/4", "3/4", {{576, 0}, {576, 0}}, {432, 432}, {1, 1}, {{432, 0}, {864, 1}}},
    {"a chord of dotted halves in 2/4", "2/4", {{432, 0}, {432, 0}}, {288, 288}, {1, 1}, {{288, 0}, {576, 1}}},
    {"a long note and a shorter one longer than a bar", "2/4", {{576, 0}, {432, 0}, {144, 576}}, {288, 288, 864},
     {1, 1, 3}, {{288, 0}, {576, 1}, {864, 2}, {1152, 3}}},
    {"ending on the bar line stays", "4/4", {{288, 0}, {288, 288}}, {0, 288}, {0, 0}, {{576, 0}}},
    {"starting on a bar line", "2/4", {{288, 0}, {144, 288}}, {0, 288}, {0, 1}, {{288, 0}, {576, 1}}},
    {"sorted by start first", "4/4", {{144, 600}, {144, 0}}, {600, 0}, {1, 0}, {{576, 0}, {1152, 1}}},
    {"length 0 is not moved and takes the current bar", "4/4", {{432, 0}, {432, 432}, {0, 900}}, {0, 576, 900},
     {0, 1, 1}, {{576, 0}, {1152, 1}}},
    // Not moved, it may lie behind the bar the elements before it were
    // pushed into: it is in the bar its tick is in.
    {"length 0 behind a pushed note is in its own bar", "3/4", {{576, 0}, {0, 239}, {144, 300}}, {432, 239, 864},
     {1, 0, 2}, {{432, 0}, {864, 1}, {1296, 2}}},
    {"no bar length: no bar lines, nothing moves", "5/4", {{576, 0}, {432, 576}}, {0, 576}, {0, 0}, {}},
    {"empty line", "4/4", {}, {}, {}, {}},
};

TEST(Bars, CrossesAndShift) {
  EXPECT_FALSE(crossesbar(0, 288, 288, 576));
  EXPECT_TRUE(crossesbar(0, 432, 288, 576));
  EXPECT_TRUE(crossesbar(576, 576, 720, 576));  // longer than a bar, already on a bar line
  EXPECT_EQ(shifttobar(0, 432, 288, 576), 144);
  EXPECT_EQ(shifttobar(576, 576, 720, 576), 576);
  EXPECT_TRUE(crossesbar(0, INT32_MAX, INT32_MAX, 576));  // no overflow
}

TEST(Bars, WorkedCases) {
  for (const BarsCase& c : CASES) {
    SCOPED_TRACE(c.name);
    NotePart part;
    part.tacttype = c.tacttype;
    NoteLine* l = part.appendline();
    std::vector<NPElem*> made;
    for (const Item& it : c.items) made.push_back(addnote(l, 60, it.len, it.start));
    int ids = part.idcounter;
    part.makebars();
    EXPECT_EQ(part.getstate(), 4);
    for (size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(made[i]->start, c.starts[i]) << i;
      EXPECT_EQ(made[i]->barindex, c.barindexes[i]) << i;
    }
    ASSERT_EQ(l->tempelems.count(), int(c.bars.size()));
    for (size_t i = 0; i < c.bars.size(); ++i) {
      NPElem* b = l->tempelems.items[i];
      EXPECT_EQ(b->start, c.bars[i].first) << i;
      EXPECT_EQ(b->barindex, c.bars[i].second) << i;
      EXPECT_EQ(b->kindorder, KINDBAR);
      EXPECT_EQ(part.getelembyid(b->id), b);  // registered: bar lines take ids
    }
    EXPECT_EQ(part.idcounter, ids + int(c.bars.size()));
    EXPECT_EQ(l->barcount, int(c.bars.size()));
    EXPECT_EQ(part.barcount, int(c.bars.size()));
    EXPECT_EQ(part.barlist.count(), int(c.bars.size()));
  }
}

// Stage 1 re-times elements of a length, so only the stored shift of an
// element of length 0 could pile up from pass to pass: it does not.
TEST(Bars, LengthZeroStaysOverRepeatedPasses) {
  NotePart part;
  NoteLine* l = part.appendline();
  addnote(l, 60, 432, 0);
  addnote(l, 62, 432, 432);
  NPNote* z = addnote(l, 64, 0, 900);
  for (int pass = 0; pass < 3; ++pass) {
    part.changed();
    part.repair();
    EXPECT_EQ(z->start, 900);
    EXPECT_EQ(l->elems[1]->start, 576);
  }
}

TEST(Bars, BarListFromTheFirstLongestLine) {
  struct {
    int wholes[3];
    int count;
    int from;
  } cases[] = {{{3, 5, 0}, 5, 1}, {{5, 5, 2}, 5, 0}, {{0, 0, 0}, 0, -1}};
  for (auto& c : cases) {
    NotePart part;
    for (int n : c.wholes) {
      NoteLine* l = part.appendline();
      for (int i = 0; i < n; ++i) addnote(l, 60, 576, 576 * i);
    }
    part.makebars();
    EXPECT_EQ(part.barcount, c.count);
    ASSERT_EQ(part.barlist.count(), c.count);
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(part.barlist.items[i], part.getline(c.from)->tempelems.items[i]);
  }
}

// The next pass deletes the old bar lines before it makes new ones.
TEST(Bars, EachPassReplacesTheBarLines) {
  NotePart part;
  NoteLine* l = part.appendline();
  addnote(l, 60, 576, 0);
  addnote(l, 60, 576, 576);
  part.repair();
  int first = l->tempelems.items[0]->id;
  part.changed();
  part.repair();
  ASSERT_EQ(l->tempelems.count(), 2);
  EXPECT_EQ(part.getelembyid(first), nullptr);
  EXPECT_EQ(l->tempelems.items[0]->id, first + 2);
}

}  // namespace
