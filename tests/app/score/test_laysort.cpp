// The layout's sort: ascending in every case; with heaporder exactly the
// heap sort's result, whatever equal items the list holds; without it the
// merge, which keeps equal items in their order.
#include "app/score/laysort.h"
#include "mabo/com/rng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using notes::layoutsort;

namespace {

struct Item {
  int key;
  int tag;  // where the item stood: tells equal keys apart
};

int comparekey(Item a, Item b) { return (a.key > b.key) - (a.key < b.key); }

std::vector<Item> items(const std::vector<int>& keys) {
  std::vector<Item> r;
  for (int i = 0; i < int(keys.size()); ++i) r.push_back(Item{keys[i], i});
  return r;
}

std::vector<int> tags(const std::vector<Item>& v) {
  std::vector<int> r;
  for (const Item& i : v) r.push_back(i.tag);
  return r;
}

// Sorts the keys both ways and checks each against its reference.
void check(const std::vector<int>& keys) {
  std::vector<Item> heap = items(keys), exact = items(keys), merged = items(keys);
  mabo::heapsort(heap.data(), int(heap.size()), comparekey);
  layoutsort(exact.data(), int(exact.size()), comparekey, true);
  EXPECT_EQ(tags(exact), tags(heap));
  layoutsort(merged.data(), int(merged.size()), comparekey, false);
  for (size_t i = 1; i < merged.size(); ++i) {
    ASSERT_LE(merged[i - 1].key, merged[i].key);
    if (merged[i - 1].key == merged[i].key) {
      EXPECT_LT(merged[i - 1].tag, merged[i].tag);
    }
  }
  EXPECT_EQ(merged.size(), keys.size());
}

}  // namespace

TEST(LayoutSort, HandPickedLists) {
  const std::vector<std::vector<int>> cases = {
      {},
      {5},
      {1, 2, 3, 4},           // in order
      {4, 3, 2, 1},           // backwards: one run per item
      {1, 2, 2, 3},           // in order with equal neighbours
      {3, 1, 2, 1, 3},        // equal items in different runs
      {1, 3, 5, 2, 4, 6},     // two runs, as a line's elements and bar lines
      {1, 5, 9, 2, 6, 3, 7, 4, 8},
      {2, 2, 2, 2, 2, 2, 2},  // all equal
      // One item appended to a list in order, as an insertion's check
      // makes it: first, between, equal to a neighbour, equal to another.
      {2, 4, 6, 8, 1},
      {2, 4, 6, 8, 5},
      {2, 4, 6, 8, 4},
      {2, 4, 6, 8, 2},
      {2, 4, 4, 8, 5},
      {2, 3},
      {3, 2},
  };
  for (const std::vector<int>& keys : cases) {
    SCOPED_TRACE(testing::PrintToString(keys));
    check(keys);
  }
}

TEST(LayoutSort, GeneratedListsMatchTheHeapSort) {
  // Lengths up to 60, keys from narrow ranges (many equal) to wide ones,
  // and lists made of a few ascending runs.
  mabo::Rng rng(12345);
  auto next = [&rng](int n) { return rng.next(n); };
  for (int round = 0; round < 300; ++round) {
    int n = next(61), range = round % 3 == 0 ? 4 : round % 3 == 1 ? 50 : 100000;
    std::vector<int> keys;
    for (int i = 0; i < n; ++i) keys.push_back(next(range));
    if (round % 5 == 0) {
      int cut = n > 0 ? next(n) : 0;
      std::sort(keys.begin(), keys.begin() + cut);
      std::sort(keys.begin() + cut, keys.end());
    } else if (round % 5 == 1 && n > 1) {
      std::sort(keys.begin(), keys.end() - 1);
    }
    SCOPED_TRACE(testing::PrintToString(keys));
    check(keys);
  }
}
