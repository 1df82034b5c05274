#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "mabo/com/pool.h"
#include "mabo/com/pooled.h"
#include "mabo/com/varlist.h"
#include "mabo/com/xml.h"
#include "support/testsupport.h"

#if defined(__SANITIZE_ADDRESS__)
// The failed-allocation test asks for more than the heap can give.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

using mabo::SlotPool;
using mabo::XMLDataNode;
using mabo::XMLNode;

namespace {

// Slots per run for a slot size, as the pool cuts them.
int perrun(size_t size) { return SlotPool::BLOCKS * int((SlotPool::BLOCK - SlotPool::HEADER) / size); }

}  // namespace

TEST(SlotPool, SlotsAreDistinctAlignedAndReused) {
  for (size_t size : {size_t(1), size_t(16), size_t(24), size_t(112), size_t(1000)}) {
    SlotPool pool(size);
    size_t slot = pool.getslotsize();
    EXPECT_GE(slot, sizeof(void*)) << size;
    int n = perrun(slot) * 2 + 5;  // into a third run
    std::vector<char*> got;
    for (int i = 0; i < n; ++i) {
      char* p = static_cast<char*>(pool.alloc());
      std::memset(p, 0x5a, slot);  // the whole slot is ours
      got.push_back(p);
    }
    EXPECT_EQ(pool.runcount(), 3) << size;
    std::vector<char*> sorted = got;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i + 1 < sorted.size(); ++i) ASSERT_GE(sorted[i + 1] - sorted[i], ptrdiff_t(slot)) << size;
    // Aligned as an object of the size can need: to its lowest set bit.
    size_t align = std::min<size_t>(slot & (~slot + 1), alignof(std::max_align_t));
    for (char* p : got) EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u) << size;

    // A freed slot is the next one handed out.
    pool.free(got[7]);
    EXPECT_EQ(pool.alloc(), got[7]);

    // Freed in any order, the runs go back to the heap but one.
    std::shuffle(got.begin(), got.end(), std::mt19937(int(size)));
    for (char* p : got) pool.free(p);
    EXPECT_EQ(pool.runcount(), 1) << size;
    pool.trim();
    EXPECT_EQ(pool.runcount(), 0) << size;
    pool.free(nullptr);
  }
}

TEST(SlotPool, OnlyEmptyRunsAreGivenBack) {
  SlotPool pool(64);
  int per = perrun(64);
  std::vector<void*> runs[3];
  for (auto& r : runs)
    for (int i = 0; i < per; ++i) r.push_back(pool.alloc());
  ASSERT_EQ(pool.runcount(), 3);
  // One empty run is kept, the next one goes.
  for (void* p : runs[1]) pool.free(p);
  EXPECT_EQ(pool.runcount(), 3);
  for (void* p : runs[0]) pool.free(p);
  EXPECT_EQ(pool.runcount(), 2);
  // A run with one live slot stays, and still serves its own free slots.
  for (int i = 1; i < per; ++i) pool.free(runs[2][i]);
  EXPECT_EQ(pool.runcount(), 2);
  std::set<void*> again;
  for (int i = 0; i < 2 * per - 1; ++i) again.insert(pool.alloc());
  EXPECT_EQ(int(again.size()), 2 * per - 1);
  EXPECT_EQ(pool.runcount(), 2);
  EXPECT_EQ(again.count(runs[2][0]), 0u);  // the live slot is never handed out twice
  for (void* p : again) pool.free(p);
  pool.free(runs[2][0]);
  pool.trim();
  EXPECT_EQ(pool.runcount(), 0);
}

// Nodes and attribute records come from pools (not under AddressSanitizer):
// a node made where another died starts as blank as a node in fresh memory.
// A pool made to keep empty runs gives back only those beyond that number.
TEST(SlotPool, KeepsAsManyEmptyRunsAsAskedFor) {
  SlotPool pool(64, 3);
  int per = perrun(64);
  std::vector<void*> got;
  for (int i = 0; i < per * 4; ++i) got.push_back(pool.alloc());
  ASSERT_EQ(pool.runcount(), 4);
  for (void* p : got) pool.free(p);
  EXPECT_EQ(pool.runcount(), 3);
  // The kept runs serve the next objects without new ones.
  got.clear();
  for (int i = 0; i < per * 3; ++i) got.push_back(pool.alloc());
  EXPECT_EQ(pool.runcount(), 3);
  for (void* p : got) pool.free(p);
  pool.trim();
  EXPECT_EQ(pool.runcount(), 0);
}

TEST(SlotPool, ReusedNodesAndRecordsStartBlank) {
  std::vector<uintptr_t> dead;
  {
    XMLNode doc;
    doc.parse("<?xml?><a x=\"1\" y=\"2\">t<b z=\"3\">u</b><c/></a>");
    for (int i = 0; i < doc.getcount(); ++i) dead.push_back(reinterpret_cast<uintptr_t>(doc.child(i).getnode()));
  }
  std::vector<XMLNode> fresh;
  bool reused = false;
  for (int i = 0; i < 64; ++i) {
    XMLNode n;
    XMLDataNode* d = n.getnode();
    reused = reused || std::find(dead.begin(), dead.end(), reinterpret_cast<uintptr_t>(d)) != dead.end();
    EXPECT_EQ(d->refcount, 1);
    EXPECT_EQ(d->parent, nullptr);
    EXPECT_EQ(d->data, nullptr);
    EXPECT_EQ(n.getname(), "");
    EXPECT_EQ(n.gettext(), "");
    EXPECT_EQ(n.varcount(), 0);
    EXPECT_EQ(n.getcount(), 0);
    n.setvar("k", "v");
    EXPECT_EQ(n.var("k"), "v");
    fresh.push_back(n);
  }
  EXPECT_EQ(reused, mabo::FixedPool<sizeof(XMLDataNode)>::active);

  // A larger subclass bypasses the pool both ways.
  struct Bigger : XMLDataNode {
    char extra[40] = {};
  };
  XMLDataNode* b = new Bigger;
  XMLNode hold(b);
  hold.add("child");
  EXPECT_EQ(hold.getcount(), 1);
}

// Mended: a failed allocation under the pools raised std::bad_alloc where
// every other block allocation raises XNoMemory.
TEST(SlotPool, FailedAllocationRaisesXNoMemory) {
  size_t huge = SIZE_MAX - 65536;  // refused at once, without trying
  EXPECT_THROW(mabo::FixedPool<sizeof(XMLDataNode)>::alloc(huge), mabo::XNoMemory);
  EXPECT_THROW(mabo::poolheapalloc(huge), mabo::XNoMemory);
}

// Blocks by size class: every size up to the largest class and past it
// is room of its own, aligned, kept whole while the block lives; a freed
// block of a class is that class's next one. The classes align to 16;
// blocks past them come from the heap, which guarantees two words (8 bytes
// in a 32-bit Windows process).
TEST(PoolAllocator, BlocksOfEverySizeHoldTheirBytesAndAreReused) {
  for (size_t n : {size_t(1), size_t(16), size_t(17), size_t(100), size_t(1024), size_t(2047), size_t(2048),
                   size_t(2049), size_t(10000)}) {
    std::vector<unsigned char*> got;
    for (int i = 0; i < 40; ++i) {
      auto* p = static_cast<unsigned char*>(mabo::pooledalloc(n));
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % (n <= 2048 && mabo::FixedPool<16>::active ? 16 : 2 * sizeof(void*)), 0u)
          << n;
      std::memset(p, i, n);
      got.push_back(p);
    }
    for (int i = 0; i < 40; ++i)
      ASSERT_TRUE(std::all_of(got[size_t(i)], got[size_t(i)] + n, [i](unsigned char c) { return c == i; })) << n;
    if (mabo::FixedPool<16>::active && n <= 2048) {
      mabo::pooledfree(got[3], n);
      EXPECT_EQ(mabo::pooledalloc(n), got[3]) << n;
    }
    for (unsigned char* p : got) mabo::pooledfree(p, n);
  }
  mabo::pooledfree(nullptr, 8);
}

// The containers that take their buffers from the classes grow, shrink and
// swap as any other.
TEST(PoolAllocator, ContainersGrowThroughTheClassesAndSwap) {
  std::vector<int, mabo::PoolAllocator<int>> a, b;
  for (int i = 0; i < 5000; ++i) a.push_back(i);  // past the largest class
  b.assign(a.begin(), a.begin() + 3);
  a.swap(b);
  ASSERT_EQ(a.size(), 3u);
  ASSERT_EQ(b.size(), 5000u);
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(b[size_t(i)], i);
  b.resize(10);
  b.shrink_to_fit();
  EXPECT_EQ(b.back(), 9);
  std::vector<std::pair<int, int>, mabo::PoolAllocator<std::pair<int, int>>> pairs(a.size(), {1, 2});
  EXPECT_EQ(pairs[2].second, 2);
  EXPECT_THROW(a.reserve(a.max_size() + 1), std::length_error);
}
