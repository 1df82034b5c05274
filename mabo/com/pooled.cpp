#include "mabo/com/pooled.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "mabo/com/pool.h"

namespace mabo {

namespace {

// The pools' classes: 16 bytes << c for c in 0..CLASSES-1.
constexpr int CLASSES = 8;
constexpr size_t MAXCLASS = size_t(16) << (CLASSES - 1);

// The class of a block of n bytes; CLASSES past the largest.
int classof(size_t n) {
  if (n <= 16) return 0;
  if (n > MAXCLASS) return CLASSES;
  return std::bit_width(n - 1) - 4;
}

// The room a block of n bytes asked for has: its class's, or only n
// where the pools step aside.
size_t classroom(size_t n) { return n > MAXCLASS || !FixedPool<16>::active ? n : size_t(16) << classof(n); }

// The pool of a class. Blocks come straight from the pools (no arena
// hands them out), so they go straight back.
SlotPool& poolof(int c) {
  switch (c) {
    case 0: return FixedPool<16>::get();
    case 1: return FixedPool<32>::get();
    case 2: return FixedPool<64>::get();
    case 3: return FixedPool<128>::get();
    case 4: return FixedPool<256>::get();
    case 5: return FixedPool<512>::get();
    case 6: return FixedPool<1024>::get();
    default: return FixedPool<2048>::get();
  }
}

}  // namespace

void* PoolBuffers::reallocbuffer(void* items, size_t n) {
  if (n > SIZE_MAX - sizeof(size_t)) return nullptr;
  size_t need = n + sizeof(size_t);
  size_t* word = items ? static_cast<size_t*>(items) - 1 : nullptr;
  if (word && classroom(*word) == classroom(need)) {
    *word = need;
    return items;
  }
  // A failure raises XNoMemory here, the old buffer untouched.
  auto* got = static_cast<size_t*>(pooledalloc(need));
  *got = need;
  if (word) {
    size_t had = *word - sizeof(size_t);
    std::memcpy(got + 1, items, had < n ? had : n);
    pooledfree(word, *word);
  }
  return got + 1;
}

void PoolBuffers::freebuffer(void* items) noexcept {
  if (!items) return;
  size_t* word = static_cast<size_t*>(items) - 1;
  pooledfree(word, *word);
}

void* pooledalloc(size_t n) {
  int c = classof(n);
  if (!FixedPool<16>::active || c == CLASSES) return poolheapalloc(n);
  return poolof(c).alloc();
}

void pooledfree(void* p, size_t n) noexcept {
  if (!p) return;
  int c = classof(n);
  if (!FixedPool<16>::active || c == CLASSES)
    poolheapfree(p);
  else {
    prefetchnext(p, size_t(16) << c);
    poolof(c).free(p);
  }
}

}  // namespace mabo
