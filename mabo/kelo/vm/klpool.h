// Free lists of fixed-size blocks for the objects a running script makes and
// drops most: numbers, call-frame locals and their properties. Allocation
// takes the first free block and freeing puts it back, which is several
// times cheaper than the heap. Blocks are kept for reuse, never returned.
// One thread uses the VM, so the lists need no lock. Builds with
// AddressSanitizer use the heap, so it still sees every use after free.
#pragma once

#include <cstddef>
#include <new>

namespace kelo {

template <size_t Size>
class BlockPool {
 public:
  static void* get(size_t n) {
#ifndef __SANITIZE_ADDRESS__
    if (n == Size && head) {
      Free* f = head;
      head = f->next;
      return f;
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
  static inline Free* head = nullptr;
};

}  // namespace kelo

// Class-level allocation through the pool of the class's own size; objects
// of larger derived classes take the heap.
#define KELO_POOLED(T)                                                                  \
  static void* operator new(size_t n) { return kelo::BlockPool<sizeof(T)>::get(n); }    \
  static void operator delete(void* p, size_t n) { kelo::BlockPool<sizeof(T)>::put(p, n); }
