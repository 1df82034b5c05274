// Ties (layout stage 4): successors and sounding lengths for hand-built
// lines, chains reached in any list order, and a long chain resolved
// without recursion.
#include <gtest/gtest.h>

#include <vector>

#include "app/layout/layout.h"
#include "tests/app/scoretest.h"

using namespace notes;
using scoretest::addnote;
using scoretest::addpause;

namespace {

struct Item {
  int tone;
  int len;
  int start;
  bool tied;
};

struct TieCase {
  const char* name;
  std::vector<Item> items;
  std::vector<int> successors;  // index in items, -1 none
  std::vector<int> sounding;
};

const TieCase CASES[] = {
    {"two notes", {{60, 144, 0, true}, {60, 144, 144, false}}, {1, -1}, {288, 0}},
    {"another tone is skipped", {{60, 144, 0, true}, {62, 144, 144, false}, {60, 144, 288, false}}, {2, -1, -1},
     {288, 144, 0}},
    {"a chain of three", {{60, 144, 0, true}, {60, 288, 144, true}, {60, 72, 432, false}}, {1, 2, -1},
     {504, 0, 0}},
    {"no later note of the tone", {{60, 144, 0, true}, {60, 144, 0, false}, {62, 144, 144, false}},
     {-1, -1, -1}, {144, 144, 144}},
    {"the first in list order among equal starts",
     {{60, 144, 0, true}, {60, 288, 288, false}, {60, 72, 288, false}},
     {1, -1, -1},
     {432, 0, 72}},
    {"the successor may come first in the list", {{60, 144, 288, false}, {60, 144, 0, true}}, {-1, 0}, {0, 288}},
    // The later link resolves first; the earlier note then adds what its
    // successor sounds by then.
    {"a chain met from its middle",
     {{60, 144, 144, true}, {60, 144, 0, true}, {60, 144, 288, false}},
     {2, 0, -1},
     {0, 432, 0}},
    {"an untied note is not followed", {{60, 144, 0, false}, {60, 144, 144, false}}, {-1, -1}, {144, 144}},
};

TEST(Ties, WorkedCases) {
  for (const TieCase& c : CASES) {
    SCOPED_TRACE(c.name);
    NotePart part;
    NoteLine* l = part.appendline();
    addpause(l, 144, 0);  // rests take no part
    std::vector<NPNote*> made;
    for (const Item& it : c.items) {
      NPNote* n = addnote(l, it.tone, it.len, it.start);
      n->ligatura = it.tied;
      made.push_back(n);
    }
    // Stale results of an earlier pass are reset first.
    made[0]->soundlen = 9999;
    made[0]->tieresolved = true;
    l->resolveties();
    for (size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(made[i]->tiednext, c.successors[i] < 0 ? nullptr : made[c.successors[i]]) << i;
      EXPECT_EQ(made[i]->soundlen, c.sounding[i]) << i;
      EXPECT_TRUE(made[i]->tieresolved) << i;
    }
  }
}

TEST(Ties, StageEndsInStateFive) {
  NotePart part;
  part.appendline();
  part.setstate(4);
  part.resolveties();
  EXPECT_EQ(part.getstate(), 5);
}

// Deep enough that resolving by recursion would run out of stack.
TEST(Ties, LongChainWithoutRecursion) {
  NotePart part;
  NoteLine* l = part.appendline();
  const int N = 60000;  // deleting the line afterwards costs the square of its size
  std::vector<NPNote*> made;
  for (int i = 0; i < N; ++i) {
    NPNote* n = addnote(l, 60, 1, N - 1 - i);  // listed from the end
    n->ligatura = true;
    made.push_back(n);
  }
  l->resolveties();
  EXPECT_EQ(made.back()->soundlen, N);
  EXPECT_EQ(made.front()->soundlen, 0);
  EXPECT_EQ(made.back()->tiednext, made[N - 2]);
  EXPECT_EQ(made.front()->tiednext, nullptr);
}

}  // namespace
