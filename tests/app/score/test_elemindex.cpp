// The elements of a score by id: the same answers as a map under random
// insertions, replacements and erasures, with ids that crowd onto the same
// slots, runs that wrap round the end of the table, and a table that grows
// and shrinks again.
#include "app/score/elemindex.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "app/score/npelem.h"

using namespace notes;

TEST(ElemIndex, AgreesWithAMapUnderRandomEdits) {
  // Ids from a narrow band and from multiples of 64 (one slot of a table of
  // 16, 32 or 64), negative ones among them, as a wrapped counter gives.
  std::mt19937 rng(7);
  auto pickid = [&] {
    switch (rng() % 3) {
      case 0: return int(rng() % 200);
      case 1: return int(rng() % 40) * 64 - 640;
      default: return int(rng() % 40) * 64 + 63;
    }
  };
  std::vector<std::unique_ptr<NPElem>> made;
  ElemIndex index;
  std::map<int, NPElem*> model;
  for (int step = 0; step < 40000; ++step) {
    // Long stretches of insertions and of erasures, so the table grows and
    // shrinks.
    bool inserting = (step / 5000) % 2 == 0 ? rng() % 4 != 0 : rng() % 4 == 0;
    int id = pickid();
    if (inserting) {
      made.emplace_back(new NPNote(nullptr));
      made.back()->id = id;
      index.insert(made.back().get());
      model[id] = made.back().get();
    } else {
      auto it = model.find(id);
      if (it == model.end()) continue;
      // An element that no longer holds its id takes nothing out.
      NPNote other(nullptr);
      other.id = id;
      index.erase(&other);
      index.erase(it->second);
      model.erase(it);
    }
    ASSERT_EQ(index.size(), model.size()) << step;
    if (step % 97 == 0)
      for (int probe = -700; probe < 2700; ++probe) {
        auto it = model.find(probe);
        ASSERT_EQ(index.find(probe), it == model.end() ? nullptr : it->second) << step << " id " << probe;
      }
  }
  index.clear();
  EXPECT_EQ(index.size(), 0u);
  EXPECT_EQ(index.find(0), nullptr);
}
