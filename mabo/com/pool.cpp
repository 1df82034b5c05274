#include "mabo/com/pool.h"

#include <cstdlib>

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

}  // namespace mabo
