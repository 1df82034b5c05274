// Buffers from the pools by size class (pool.h), for the many short lists
// of one document that live and die with it (a score's lines, rows and the
// layout's memo of each line): freeing one touches its slot and its
// block's header, not the heap's bookkeeping, and buffers made one after
// another lie side by side, so a document of many short lists closes
// without a trip through the heap for each.
//
// pooledalloc takes up to 2 KB from the pool of the next power of two (16
// bytes at least), larger blocks from the heap; pooledfree takes the size
// asked for. PoolAllocator gives them to standard containers, PoolBuffers
// to growable arrays (PooledCntVec, PooledObjArray).
#pragma once

#include <cstddef>
#include <limits>
#include <new>

#include "mabo/com/arrays.h"

namespace mabo {

void* pooledalloc(size_t n);
void pooledfree(void* p, size_t n) noexcept;

// The buffer of a growable array from the classes (an array's policy takes
// reallocbuffer and freebuffer from here): a word before the first
// item holds the size asked for, so items are aligned to a word. A buffer
// that grows within its class stays where it is.
struct PoolBuffers {
  static void* reallocbuffer(void* items, size_t n);
  static void freebuffer(void* items) noexcept;
};

// Asks the memory for p, ahead of a read. Never faults, whatever p is.
inline void prefetch(const void* p) {
#if defined(__GNUC__)
  __builtin_prefetch(p);
#endif
}

// Blocks of a pool made one after another lie one after another, and a
// document that goes frees them in about that order: each free asks for
// the block of its size a few places on, so such a walk finds the next
// blocks in cache (also those of a document far larger than the caches).
inline void prefetchnext(const void* p, size_t size) { prefetch(static_cast<const char*>(p) + 8 * size); }

template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  constexpr PoolAllocator(const PoolAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    if (n > std::numeric_limits<size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(pooledalloc(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { pooledfree(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

template <class T>
struct PooledCntVecBase : TCntVecBase<T>, PoolBuffers {};
template <class T>
struct PooledObjArrayBase : IObjArrayBase<T>, PoolBuffers {};

// TCntVec and IObjArray with pooled buffers.
template <class T>
class PooledCntVec : public MemoryArray<T, PooledCntVecBase<T>> {};
template <class T>
class PooledObjArray : public MemoryArray<T*, PooledObjArrayBase<T>> {};

}  // namespace mabo
