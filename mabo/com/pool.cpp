#include "mabo/com/pool.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "mabo/com/xerror.h"

namespace mabo {

void* poolheapalloc(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) raiseerror<XNoMemory>("pool", "poolheapalloc", __LINE__);
  return p;
}

void poolheapfree(void* p) noexcept { std::free(p); }

SlotPool::Run* SlotPool::newrun() {
  // The run's own record, room to align the first block, the blocks.
  void* mem = poolheapalloc(sizeof(Run) + BLOCK - 1 + size_t(BLOCKS) * BLOCK);
  Run* r = new (mem) Run;
  uintptr_t first = (reinterpret_cast<uintptr_t>(mem) + sizeof(Run) + BLOCK - 1) & ~uintptr_t(BLOCK - 1);
  r->blocks = reinterpret_cast<char*>(first);
  r->fresh = r->freshend = nullptr;
  r->free = nullptr;
  r->cut = 0;
  r->live = 0;
  r->memory = mem;
  link(r);
  ++runs;
  ++empties;
  return r;
}

void SlotPool::release(Run* r) noexcept {
  unlink(r);
  --runs;
  --empties;
  poolheapfree(r->memory);
}

void SlotPool::trim() noexcept {
  for (Run* r = avail; r;) {
    Run* next = r->next;
    if (r->live == 0) release(r);
    r = next;
  }
}

BlockArena* BlockArena::make(size_t chunkbytes) {
  if constexpr (!active) return nullptr;
  size_t n = chunkbytes / SlotPool::BLOCK;
  if (n < 1) n = 1;
  if (n > 4096) n = 4096;
  void* mem = poolheapalloc(sizeof(BlockArena));
  return new (mem) BlockArena(int(n));
}

// Chunks of arenas that have gone, kept for the next ones up to a bound: a
// document replaced by another of its size (a help page set again) takes
// the memory the last one left, where fresh memory from the system costs
// a page fault per 4 KB (and far more under Wine).
namespace {
struct Spare {
  BlockArena::Chunk* list = nullptr;
  size_t bytes = 0;
};
constinit Spare spare;
constexpr size_t SPAREBYTES = size_t(32) << 20;
size_t chunkbytes(int nblocks) { return size_t(nblocks) * SlotPool::BLOCK; }
}  // namespace

void BlockArena::trimspare() noexcept {
  while (Chunk* c = spare.list) {
    spare.list = c->next;
    poolheapfree(c);
  }
  spare.bytes = 0;
}

size_t BlockArena::sparebytes() { return spare.bytes; }

void BlockArena::newblock() {
  Chunk* c = chunks;
  if (!c || c->cut == c->nblocks) {
    c = nullptr;
    for (Chunk** at = &spare.list; *at; at = &(*at)->next)
      if ((*at)->nblocks == perchunk) {
        c = *at;
        *at = c->next;
        spare.bytes -= chunkbytes(perchunk);
        break;
      }
    if (!c) {
      // The chunk's record, room to align the first block, the blocks.
      void* mem = poolheapalloc(sizeof(Chunk) + SlotPool::BLOCK - 1 + size_t(perchunk) * SlotPool::BLOCK);
      c = new (mem) Chunk;
      uintptr_t first =
          (reinterpret_cast<uintptr_t>(mem) + sizeof(Chunk) + SlotPool::BLOCK - 1) & ~uintptr_t(SlotPool::BLOCK - 1);
      c->blocks = reinterpret_cast<char*>(first);
      c->nblocks = perchunk;
    }
    c->cut = 0;
    c->next = chunks;
    chunks = c;
    ++nchunks;
  }
  char* b = c->blocks + size_t(c->cut++) * SlotPool::BLOCK;
  // Tagged: a pool's run pointer is even.
  *reinterpret_cast<uintptr_t*>(b) = reinterpret_cast<uintptr_t>(this) | 1;
  fresh = b + SlotPool::HEADER;
  freshend = b + SlotPool::BLOCK;
}

void BlockArena::toolarge() { raiseerror<XNoMemory>("pool", "BlockArena::alloc", __LINE__); }

void BlockArena::destroy() noexcept {
  for (Chunk* c = chunks; c;) {
    Chunk* next = c->next;
    if (spare.bytes + chunkbytes(c->nblocks) <= SPAREBYTES) {
      c->next = spare.list;
      spare.list = c;
      spare.bytes += chunkbytes(c->nblocks);
    } else {
      poolheapfree(c);
    }
    c = next;
  }
  this->~BlockArena();
  poolheapfree(this);
}

namespace {

uintptr_t* bufferword(void* items) { return static_cast<uintptr_t*>(items) - 1; }

}  // namespace

void* ArenaBuffers::reallocbuffer(void* items, size_t n) {
  if (n > SIZE_MAX - sizeof(uintptr_t)) return nullptr;
  uintptr_t* word = items ? bufferword(items) : nullptr;
  uintptr_t* got;
  if (word && *word != 0) {
    got = static_cast<uintptr_t*>(std::malloc(n + sizeof(uintptr_t)));
    if (!got) return nullptr;
    size_t had = *word >> 1;
    std::memcpy(got + 1, items, had < n ? had : n);
    BlockArena::dropobject(word);
  } else {
    got = static_cast<uintptr_t*>(std::realloc(word, n + sizeof(uintptr_t)));
    if (!got) return nullptr;
  }
  *got = 0;
  return got + 1;
}

void ArenaBuffers::freebuffer(void* items) noexcept {
  if (!items) return;
  uintptr_t* word = bufferword(items);
  if (*word != 0)
    BlockArena::dropobject(word);
  else
    std::free(word);
}

void* ArenaBuffers::make(BlockArena* arena, size_t n) {
  if (!arena || n == 0 || n > BlockArena::MAXOBJECT - sizeof(uintptr_t)) return nullptr;
  auto* word = static_cast<uintptr_t*>(arena->alloc(n + sizeof(uintptr_t)));
  *word = (uintptr_t(n) << 1) | 1;
  return word + 1;
}

}  // namespace mabo
