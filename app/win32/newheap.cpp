// C++ allocations of the Windows program come from a heap of its own whose
// first megabytes are committed at start-up. Under Wine the C runtime's heap
// gives the memory of freed large blocks back to the system and faults it in
// again on the next layout's temporary arrays; this heap keeps it.
#include "app/win32/newheap.h"

#include <cstddef>
#include <new>

namespace notes {

HANDLE programheap() {
  // The first allocation may come before main, from a static's constructor.
  // Where the committed start cannot be had, the process heap serves.
  static HANDLE heap = [] {
    HANDLE h = HeapCreate(0, size_t(64) << 20, 0);
    return h ? h : GetProcessHeap();
  }();
  return heap;
}

}  // namespace notes

namespace {

void* allocate(std::size_t n) noexcept { return HeapAlloc(notes::programheap(), 0, n ? n : 1); }

void release(void* p) noexcept {
  if (p) HeapFree(notes::programheap(), 0, p);
}

}  // namespace

void* operator new(std::size_t n) {
  void* p = allocate(n);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
