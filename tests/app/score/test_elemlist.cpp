// The element list of a line: the same elements in the same order as a
// plain vector under random additions, removals, reads by index and walks,
// and reads by index after removals that move no element, so that deleting
// in random order with a read between deletions stays linear.
#include "app/score/elemlist.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "app/score/npelem.h"

using namespace notes;

namespace {

// Detached notes: the list only reads and writes their slots.
struct Elems {
  explicit Elems(int n) {
    for (int i = 0; i < n; ++i) owned.emplace_back(new NPNote(nullptr));
  }
  NPElem* operator[](size_t i) const { return owned[i].get(); }
  std::vector<std::unique_ptr<NPElem>> owned;
};

void expectsame(const ElemList& list, const std::vector<NPElem*>& model) {
  ASSERT_EQ(list.count(), int(model.size()));
  for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(list.item(int(i)), model[i]) << i;
}

}  // namespace

TEST(ElemList, AgreesWithAVectorUnderRandomEdits) {
  Elems pool(3000);
  std::mt19937 rng(3);
  ElemList list;
  std::vector<NPElem*> model, spare;
  for (size_t i = 0; i < pool.owned.size(); ++i) spare.push_back(pool[i]);
  for (int step = 0; step < 12000; ++step) {
    int what = int(rng() % 10);
    if ((what < 4 || model.empty()) && !spare.empty()) {
      NPElem* e = spare.back();
      spare.pop_back();
      list.add(e);
      model.push_back(e);
    } else if (what < 8 && !model.empty()) {
      // Mostly inside, sometimes at either end.
      size_t i = what == 7 ? (rng() % 2 ? 0 : model.size() - 1) : rng() % model.size();
      list.remove(model[i]);
      EXPECT_FALSE(list.contains(model[i]));
      spare.push_back(model[i]);
      model.erase(model.begin() + long(i));
    } else if (what == 8 && !model.empty()) {
      size_t i = rng() % model.size();
      ASSERT_EQ(list.item(int(i)), model[i]) << step;
      ASSERT_EQ(list.find(model[i]), int(i)) << step;
    } else {
      std::vector<NPElem*> walked(list.begin(), list.end());
      ASSERT_EQ(walked, model) << step;
    }
    ASSERT_EQ(list.count(), int(model.size())) << step;
  }
  expectsame(list, model);
  EXPECT_THROW(list.item(list.count()), mabo::XIndexError);
  EXPECT_THROW(list.item(-1), mabo::XIndexError);
}

// Every element keeps its slot until a walk or until the gaps outnumber the
// elements: deleting 2,000 elements in random order, each found by a read
// by index and followed by another read, renumbers no more elements than
// were deleted.
TEST(ElemList, ReadsByIndexBetweenRemovalsMoveFewElements) {
  const int N = 2000;
  Elems pool(N);
  ElemList list;
  std::vector<NPElem*> model;
  for (int i = 0; i < N; ++i) {
    list.add(pool[size_t(i)]);
    model.push_back(pool[size_t(i)]);
  }
  std::mt19937 rng(9);
  long moved = 0;
  std::vector<int> before;
  while (!model.empty()) {
    before.clear();
    for (NPElem* m : model) before.push_back(m->slot);
    size_t i = rng() % model.size();
    NPElem* e = list.item(int(i));
    ASSERT_EQ(e, model[i]);
    list.remove(e);
    before.erase(before.begin() + long(i));
    model.erase(model.begin() + long(i));
    if (model.empty()) break;
    size_t j = rng() % model.size();
    ASSERT_EQ(list.item(int(j)), model[j]);
    for (size_t k = 0; k < model.size(); ++k) moved += model[k]->slot != before[k];
  }
  EXPECT_LE(moved, N);
}

TEST(ElemList, ForgetEmptiesWithoutReadingTheElements) {
  Elems e(6);
  ElemList list;
  for (int i = 0; i < 6; ++i) list.add(e[i]);
  list.remove(e[2]);
  list.remove(e[0]);
  list.forget();
  EXPECT_EQ(list.count(), 0);
  EXPECT_FALSE(list.contains(e[3]));
  EXPECT_EQ(list.begin(), list.end());
  list.add(e[4]);
  list.add(e[1]);
  expectsame(list, {e[4], e[1]});
}
