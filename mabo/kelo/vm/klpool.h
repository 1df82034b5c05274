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
// so the arrays of an instance grow through exact small sizes (smallcapa)
// and their buffers come in size classes of 1, 2, 4 and 9 items.
#pragma once

#include <cstddef>
#include <cstring>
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
// not pass.
struct SmallBuffers {
  static void* reallocbuffer(void* p, size_t n) {
    if (p && sizeclass(n) == bytes(p)) return p;  // the same block serves
    void* q = allocate(n);
    if (!q) return nullptr;
    if (p) {
      size_t had = bytes(p);
      std::memcpy(q, p, had < n ? had : n);
      freebuffer(p);
    }
    return q;
  }
  static void freebuffer(void* p) noexcept {
    Header* h = static_cast<Header*>(p) - 1;
    switch (h->size) {
      case PTR:
        return Pool<PTR>::put(h, sizeof(Header) + PTR);
      case 2 * PTR:
        return Pool<2 * PTR>::put(h, sizeof(Header) + 2 * PTR);
      case 4 * PTR:
        return Pool<4 * PTR>::put(h, sizeof(Header) + 4 * PTR);
      case SMALLBYTES:
        return Pool<SMALLBYTES>::put(h, sizeof(Header) + SMALLBYTES);
      default:
        ::operator delete(h, std::nothrow);
    }
  }

 private:
  static constexpr size_t PTR = sizeof(void*);
  // The first growth of an array of pointers makes room for 9 (arrays.h).
  static constexpr size_t SMALLBYTES = 9 * PTR;
  struct Header {
    size_t size;
  };
  // Pointer-aligned: a buffer holds pointers only.
  template <size_t Bytes>
  using Pool = BlockPool<sizeof(Header) + Bytes, alignof(Header)>;
  static size_t bytes(void* p) { return (static_cast<Header*>(p) - 1)->size; }
  // The bytes of the block for n; n itself for the heap.
  static size_t sizeclass(size_t n) {
    return n <= PTR ? PTR : n <= 2 * PTR ? 2 * PTR : n <= 4 * PTR ? 4 * PTR : n <= SMALLBYTES ? SMALLBYTES : n;
  }
  template <size_t Bytes>
  static Header* take() {
    return static_cast<Header*>(Pool<Bytes>::get(sizeof(Header) + Bytes));
  }
  // Null when there is no memory, as realloc gives.
  static void* allocate(size_t n) {
    size_t c = sizeclass(n);
    Header* h;
    if (c <= SMALLBYTES) {
      try {
        h = c == PTR ? take<PTR>() : c == 2 * PTR ? take<2 * PTR>() : c == 4 * PTR ? take<4 * PTR>() : take<SMALLBYTES>();
      } catch (std::bad_alloc&) {
        return nullptr;
      }
    } else {
      h = static_cast<Header*>(::operator new(sizeof(Header) + n, std::nothrow));
      if (!h) return nullptr;
    }
    h->size = c;
    return h + 1;
  }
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
