// Free lists of fixed-size blocks for the objects a running script makes and
// drops most: numbers, instances, call-frame locals and their properties,
// and the buffers of their small arrays. Allocation takes the first free
// block, or carves a new one from a large chunk, and freeing puts it back:
// several times cheaper than the heap, and without the heap's header per
// block. Blocks are kept for reuse, never returned. One thread uses the VM,
// so the lists need no lock. Builds with AddressSanitizer use the heap, so
// it still sees every use after free.
//
// Memory per script object matters as much as speed: a tree of small
// instances is mostly instances, their records and their two small arrays,
// so an instance holds its first records and buffers itself (one block,
// read and freed together), and beyond those its arrays grow through exact
// small sizes (smallcapa) with buffers in size classes of 1, 2, 4 and 9
// items.
#pragma once

#include <cstddef>
#include <new>

namespace kelo {

// Blocks of Size bytes, each at a multiple of Align.
template <size_t Size, size_t Align = alignof(std::max_align_t)>
class BlockPool {
 public:
  static void* get(size_t n) {
#ifndef __SANITIZE_ADDRESS__
    if (n == Size) {
      if (Free* f = head) {
        head = f->next;
        return f;
      }
      return carve();
    }
#endif
    return ::operator new(n);
  }
  static void put(void* p, size_t n) {
#ifndef __SANITIZE_ADDRESS__
    if (n == Size) {
      Free* f = static_cast<Free*>(p);
      f->next = head;
      head = f;
      return;
    }
#endif
    ::operator delete(p);
  }

 private:
  struct Free {
    Free* next;
  };
  static_assert(Size >= sizeof(Free) && Align >= alignof(Free));
  static constexpr size_t STEP = (Size + Align - 1) / Align * Align;
  static constexpr size_t CHUNK = STEP * 512;
  static void* carve() {
    if (rest == end) {
      rest = static_cast<char*>(::operator new(CHUNK));
      end = rest + CHUNK;
    }
    void* p = rest;
    rest += STEP;
    return p;
  }
  static inline Free* head = nullptr;
  static inline char* rest = nullptr;
  static inline char* end = nullptr;
};

// The capacity an array of an instance (its properties or joined objects)
// takes when it is full at count items: first (1 or 2), then 2, 4 and 9
// exactly, then 0 for the array's own growth. Most instances hold one or
// two of each.
inline int smallcapa(int count, int first) {
  return count < first ? first : count < 2 ? 2 : count < 4 ? 4 : count < 9 ? 9 : 0;
}

// The buffer policy of the arrays every instance holds (its properties and
// joined objects): a buffer of up to 9 items comes from the pool of its
// size class (1, 2, 4 or 9 pointers), a larger one from the heap. Each
// buffer is preceded by its size, which freeing needs and the array does
// not pass. The first buffer lives in the instance itself (InlineBuffer),
// marked by INLINEBIT in its size: freeing leaves it, and a growth past it
// moves the items to a pooled one.
struct SmallBuffers {
  static constexpr size_t INLINEBIT = 1;
  // Out of line (klobj.cpp): the arrays that call them are inlined into the
  // interpreter's loop, which needs them only when a buffer is full.
  static void* reallocbuffer(void* p, size_t n);
  static void freebuffer(void* p) noexcept;
};

// Room for N items inside the owner of an array with SmallBuffers, laid out
// as a pooled buffer is: the size, then the items. start() marks it and
// gives the items for the array's adoptbuffer.
template <class T, int N>
struct InlineBuffer {
  T* start() {
    size = N * sizeof(T) | SmallBuffers::INLINEBIT;
    return items;
  }
  size_t size;
  T items[N];
};

// An array policy Items with its buffers from SmallBuffers.
template <class Items>
struct SmallBuffered : Items, SmallBuffers {};

}  // namespace kelo

// Class-level allocation through the pool of the class's own size; objects
// of larger derived classes take the heap.
#define KELO_POOLED(T)                                                                  \
  static void* operator new(size_t n) { return kelo::BlockPool<sizeof(T)>::get(n); }    \
  static void operator delete(void* p, size_t n) { kelo::BlockPool<sizeof(T)>::put(p, n); }
