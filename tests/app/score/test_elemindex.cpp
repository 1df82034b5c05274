// The elements of a score by id: the same answers as a map under random
// insertions, replacements and erasures, with ids close together and far
// apart (negative ones among them, as a wrapped counter gives), runs of
// slots that wrap round the end of the table, and a table that grows and
// shrinks again.
#include "app/score/elemindex.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "app/score/npelem.h"

using namespace notes;

TEST(ElemIndex, AgreesWithAMapUnderRandomEdits) {
  std::mt19937 rng(7);
  auto pickid = [&] {
    switch (rng() % 3) {
      case 0: return int(rng() % 24);
      case 1: return int(rng() % 12) * 64 - 640;
      default: return int(rng() % 12) * 1000003 + 63;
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
      for (int k = 0; k < 3 * 12; ++k) {
        int probe = k < 12 ? k * 2 : k < 24 ? (k - 12) * 64 - 640 : (k - 24) * 1000003 + 63;
        auto it = model.find(probe);
        ASSERT_EQ(index.find(probe), it == model.end() ? nullptr : it->second) << step << " id " << probe;
      }
      for (auto& [id, elem] : model) ASSERT_EQ(index.find(id), elem) << step << " id " << id;
  }
  index.clear();
  EXPECT_EQ(index.size(), 0u);
  EXPECT_EQ(index.find(0), nullptr);
}
