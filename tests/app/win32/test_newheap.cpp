// The program's C++ allocations from its own heap: every form of new and
// delete, alignment, sizes from none to past the heap's large-block limit,
// contents kept while a vector grows, failure as the language asks, and
// blocks freed on another thread than the one that made them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "app/win32/newheap.h"

namespace {

bool ours(const void* p) { return HeapValidate(notes::programheap(), 0, p) != 0; }

TEST(NewHeap, EveryFormServesAlignedBlocksOfTheProgramHeap) {
  ASSERT_NE(notes::programheap(), nullptr);
  ASSERT_NE(notes::programheap(), GetProcessHeap());
  const std::size_t sizes[] = {0, 1, 15, 16, 100, 4096, 32 * 1024, 65536 + 3, 600 * 1024, 4 << 20};
  for (std::size_t n : sizes) {
    SCOPED_TRACE(n);
    void* a = ::operator new(n);
    char* b = new char[n + 1];
    void* c = ::operator new(n, std::nothrow);
    void* d = ::operator new[](n, std::nothrow);
    for (void* p : {a, static_cast<void*>(b), c, d}) {
      ASSERT_NE(p, nullptr);
      // What the system's heap guarantees, as the C runtime's new has it:
      // 8 bytes in a 32-bit process, 16 in a 64-bit one.
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % MEMORY_ALLOCATION_ALIGNMENT, 0u);
      EXPECT_TRUE(ours(p));
      EXPECT_GE(HeapSize(notes::programheap(), 0, p), n);
    }
    // Written to its last byte: the block holds what was asked.
    std::memset(b, 0x5a, n + 1);
    ::operator delete(a);
    delete[] b;
    ::operator delete(c, std::nothrow);
    ::operator delete[](d, std::nothrow);
  }
  ::operator delete(nullptr);
  delete[] static_cast<char*>(nullptr);
}

TEST(NewHeap, AGrowingVectorKeepsItsContents) {
  std::vector<std::uint32_t> v;
  for (std::uint32_t i = 0; i < 300000; ++i) v.push_back(i * 2654435761u);
  for (std::uint32_t i = 0; i < 300000; ++i) ASSERT_EQ(v[i], i * 2654435761u) << i;
  EXPECT_TRUE(ours(v.data()));
}

TEST(NewHeap, AnImpossibleSizeFailsAsTheLanguageAsks) {
  // Past any address space, 32-bit or 64-bit.
  std::size_t huge = SIZE_MAX - 65536;
  EXPECT_THROW(static_cast<void>(::operator new(huge)), std::bad_alloc);
  EXPECT_THROW(static_cast<void>(::operator new[](huge)), std::bad_alloc);
  EXPECT_EQ(::operator new(huge, std::nothrow), nullptr);
}

TEST(NewHeap, BlocksMadeOnOneThreadAreFreedOnAnother) {
  std::vector<std::unique_ptr<std::vector<int>>> made(64);
  std::thread maker([&] {
    for (std::size_t i = 0; i < made.size(); ++i) made[i] = std::make_unique<std::vector<int>>(i * 1000 + 1, int(i));
  });
  maker.join();
  std::thread freer([&] {
    for (std::size_t i = 0; i < made.size(); ++i) {
      ASSERT_EQ(made[i]->back(), int(i));
      made[i].reset();
    }
  });
  freer.join();
  EXPECT_NE(HeapValidate(notes::programheap(), 0, nullptr), 0) << "the heap is whole";
}

}  // namespace
