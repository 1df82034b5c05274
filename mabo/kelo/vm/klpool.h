// Free lists of fixed-size blocks for the objects a running script makes and
// drops most: numbers, instances, call-frame locals and their properties,
// and the buffers of their small arrays. Allocation takes the first free
// block, or carves a new one from a large chunk, and freeing puts it back:
// several times cheaper than the heap, and without the heap's header per
// block. Blocks are kept for reuse, never returned. One thread uses the VM,
// so the lists need no lock. Builds with AddressSanitizer use the heap, so
// it still sees every use after free.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>

namespace kelo {

template <size_t Size>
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
  static_assert(Size >= sizeof(Free));
  static constexpr size_t ALIGN = alignof(std::max_align_t);
  static constexpr size_t STEP = (Size + ALIGN - 1) / ALIGN * ALIGN;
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

// The buffer policy of the arrays every instance holds (its properties and
// joined objects): a buffer of up to SMALL items comes from a pool, a larger
// one from the heap. Each buffer is preceded by its size, which freeing
// needs and the array does not pass.
struct SmallBuffers {
  static void* reallocbuffer(void* p, size_t n) {
    if (p && n <= SMALLBYTES && bytes(p) == SMALLBYTES) return p;  // the same block serves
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
    if (h->size <= SMALLBYTES)
      BlockPool<sizeof(Header) + SMALLBYTES>::put(h, sizeof(Header) + SMALLBYTES);
    else
      ::operator delete(h, std::nothrow);
  }

 private:
  // The first growth of an array of pointers makes room for 9 (arrays.h).
  static constexpr size_t SMALLBYTES = 9 * sizeof(void*);
  struct Header {
    size_t size;
  };
  static size_t bytes(void* p) { return (static_cast<Header*>(p) - 1)->size; }
  // Null when there is no memory, as realloc gives.
  static void* allocate(size_t n) {
    Header* h;
    if (n <= SMALLBYTES) {
      try {
        h = static_cast<Header*>(BlockPool<sizeof(Header) + SMALLBYTES>::get(sizeof(Header) + SMALLBYTES));
      } catch (std::bad_alloc&) {
        return nullptr;
      }
      h->size = SMALLBYTES;
    } else {
      h = static_cast<Header*>(::operator new(sizeof(Header) + n, std::nothrow));
      if (!h) return nullptr;
      h->size = n;
    }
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
