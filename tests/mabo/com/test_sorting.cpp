/*
 * Tests that mabo::heapsort orders items in place by a three-way comparator. The first test sorts
 * pointers to records at many sizes, with keys that repeat often and keys that rarely repeat. It
 * checks the keys against std::sort and checks the record ids, so every record comes out exactly
 * once. The second test covers input that is already ordered, a descending comparator and a
 * negative count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "mabo/com/arrays.h"
#include "mabo/com/sorting.h"
#include "support/testsupport.h"

namespace {
struct Rec {
  int key;
  int id;
};
// The comparator subtracts keys, which stays within int here because keys are below 1000000.
int bykey(const Rec* a, const Rec* b) { return a->key - b->key; }
}  // namespace

TEST(Sorting, HeapSortAgreesWithAReferenceSort) {
  std::mt19937 rng(12345);
  for (int n : {0, 1, 2, 3, 4, 5, 7, 8, 16, 17, 100, 1000}) {
    // A range of 3 forces long runs of equal keys; a range of 1000000 makes most keys distinct.
    for (int range : {3, 1000000}) {
      std::vector<Rec> recs(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) recs[size_t(i)] = {int(rng() % unsigned(range)), i};
      mabo::TCntVec<Rec*> ptrs;
      for (auto& r : recs) ptrs.add(&r);
      mabo::heapsort(ptrs.items, ptrs.count(), bykey);

      std::vector<int> got, want;
      for (Rec* p : ptrs) got.push_back(p->key);
      for (auto& r : recs) want.push_back(r.key);
      std::sort(want.begin(), want.end());
      EXPECT_EQ(got, want) << n;
      // Every item exactly once.
      std::vector<int> ids;
      for (Rec* p : ptrs) ids.push_back(p->id);
      std::sort(ids.begin(), ids.end());
      // After sorting, the ids must be exactly 0 to n-1, so no pointer was lost or duplicated.
      for (int i = 0; i < n; ++i) ASSERT_EQ(ids[size_t(i)], i);
    }
  }
}

TEST(Sorting, OrderedInputsAndDescendingComparators) {
  std::vector<int> asc{1, 2, 3, 4, 5, 6}, desc{6, 5, 4, 3, 2, 1};
  auto up = [](int a, int b) { return a - b; };
  auto down = [](int a, int b) { return b - a; };
  std::vector<int> v = desc;
  mabo::heapsort(v.data(), int(v.size()), up);
  EXPECT_EQ(v, asc);
  mabo::heapsort(v.data(), int(v.size()), up);
  EXPECT_EQ(v, asc);
  mabo::heapsort(v.data(), int(v.size()), down);
  EXPECT_EQ(v, desc);
  mabo::heapsort(v.data(), -1, up);  // a count below 2 does nothing
  EXPECT_EQ(v, desc);
}
