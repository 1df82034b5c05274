// Pools for small objects of one size that are made and dropped by the
// million (XML nodes, attribute records).
//
// SlotPool hands out slots of one size from runs of a little under 128 KB.
// A run is cut into 4 KB blocks aligned to 4 KB, each starting with a
// pointer to its run, so a freed slot finds its run at once. A run whose
// slots are all free goes back to the heap (one empty run is kept for the
// next object, or as many as the pool was made to keep), so a document that
// dies leaves its memory to everyone.
// One thread, like every counted object of the system.
//
// FixedPool<Size> is the pool a class routes its own operator new/delete
// through; a request of another size (a larger subclass) goes to the heap.
// BlockArena cuts objects of any size, one after another, from blocks laid
// out as the runs' (4 KB, aligned, headed by the owner), for a set of
// objects that are made together and mostly die together (one loaded
// document). A freed object only counts down; the arena's memory goes back
// at once when its last object has gone (its chunks kept, up to a bound,
// for the next arena), and FixedPool hands a slot of an arena back to it. ArenaBuffers lets a growable array's buffer begin in
// an arena too.
//
// Under AddressSanitizer both step aside: every object keeps a heap block
// of its own, so a use after free is still reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define MABO_POOLED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MABO_POOLED 0
#endif
#endif
#ifndef MABO_POOLED
#define MABO_POOLED 1
#endif

namespace mabo {

// The heap beneath the pools: malloc, raising XNoMemory when it fails, as
// every other block allocation does.
void* poolheapalloc(size_t n);
void poolheapfree(void* p) noexcept;

class SlotPool {
 public:
  static constexpr size_t BLOCK = 4096;
  static constexpr int BLOCKS = 30;  // per run
  // Room for the block's run pointer, keeping the slots aligned. A fixed
  // number: alignof(std::max_align_t) differs between translation units
  // of the 32-bit Windows build (8 or 16, by the order of the includes),
  // and the slots one unit counted per block then overran the block where
  // another unit cut them.
  static constexpr size_t HEADER = 16;
  static_assert(alignof(std::max_align_t) <= HEADER, "slots would be misaligned");

  // Constant: a static pool is ready before any code runs. It is never
  // destroyed, so objects freed late at exit still find it.
  // keep: the empty runs kept for later objects (at least one). Objects
  // that are all made and dropped again and again (a parse tree) keep
  // their runs, which the heap would otherwise give back to the system and
  // fault in anew every time.
  constexpr explicit SlotPool(size_t aslotsize, int akeep = 1)
      : slotsize(aslotsize < sizeof(void*) ? sizeof(void*) : aslotsize),
        perblock(int((BLOCK - HEADER) / slotsize)),
        keep(akeep < 1 ? 1 : akeep) {}
  SlotPool(const SlotPool&) = delete;
  SlotPool& operator=(const SlotPool&) = delete;

  void* alloc() {
    Run* r = avail;
    if (!r) r = newrun();
    void* p;
    if (Slot* s = r->free) {
      r->free = s->next;
      p = s;
    } else {
      p = carve(r);
    }
    if (r->live++ == 0) --empties;
    if (r->live == capacity()) unlink(r);
    return p;
  }

  void free(void* p) noexcept {
    if (!p) return;
    Run* r = reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t(BLOCK - 1))->run;
    Slot* s = static_cast<Slot*>(p);
    s->next = r->free;
    r->free = s;
    if (r->live-- == capacity()) link(r);
    if (r->live == 0 && ++empties > keep) release(r);
  }

  // Gives every empty run back, the kept one too.
  void trim() noexcept;

  size_t getslotsize() const { return slotsize; }
  int runcount() const { return runs; }

 private:
  struct Slot {
    Slot* next;
  };
  struct Run {
    Run* prev;  // the runs with free slots
    Run* next;
    Slot* free;
    char* blocks;  // the first of BLOCKS aligned blocks
    char* fresh;   // the rest of the block being cut up
    char* freshend;
    int cut;  // blocks begun
    int live;
    void* memory;
  };
  struct Block {
    Run* run;
  };

  int capacity() const { return BLOCKS * perblock; }
  void* carve(Run* r) {
    if (r->fresh == r->freshend) {
      char* b = r->blocks + size_t(r->cut++) * BLOCK;
      reinterpret_cast<Block*>(b)->run = r;
      r->fresh = b + HEADER;
      r->freshend = r->fresh + size_t(perblock) * slotsize;
    }
    void* p = r->fresh;
    r->fresh += slotsize;
    return p;
  }
  void link(Run* r) {
    r->prev = nullptr;
    r->next = avail;
    if (avail) avail->prev = r;
    avail = r;
  }
  void unlink(Run* r) {
    if (r->prev)
      r->prev->next = r->next;
    else
      avail = r->next;
    if (r->next) r->next->prev = r->prev;
  }
  Run* newrun();
  void release(Run* r) noexcept;

  size_t slotsize;
  int perblock;
  int keep;
  Run* avail = nullptr;
  int empties = 0;  // runs without a live slot
  int runs = 0;
};

class BlockArena {
 public:
  // False where the arena steps aside (sanitized builds): make gives null.
  static constexpr bool active = MABO_POOLED != 0;
  // Objects are aligned to this.
  static constexpr size_t ALIGN = 8;
  // Largest object an arena takes.
  static constexpr size_t MAXOBJECT = SlotPool::BLOCK - SlotPool::HEADER;

  // A new arena whose blocks come in chunks of about chunkbytes (at least
  // one block); the caller holds it until drop.
  static BlockArena* make(size_t chunkbytes);
  BlockArena(const BlockArena&) = delete;
  BlockArena& operator=(const BlockArena&) = delete;

  // n bytes (at most MAXOBJECT); each object counts until it is dropped.
  void* alloc(size_t n) {
    if (n > MAXOBJECT) toolarge();
    n = (n + ALIGN - 1) & ~(ALIGN - 1);
    if (size_t(freshend - fresh) < n) newblock();
    void* p = fresh;
    fresh += n;
    ++live;
    return p;
  }
  // Gives back the caller's hold.
  void drop() noexcept {
    if (--live == 0) destroy();
  }

  // Whether p lies in an arena (and not in a pool's run); p must be a slot
  // of a pool or of an arena.
  static bool owns(const void* p) { return (header(p) & 1) != 0; }
  // Gives back an object of an arena.
  static void dropobject(void* p) noexcept { of(header(p))->drop(); }
  // The owner of p's block: objects of one arena have the same.
  static uintptr_t ownerof(const void* p) { return header(p); }
  // Gives back n objects of the arena owner stands for (an arena's owner).
  static void dropobjects(uintptr_t owner, int64_t n) noexcept {
    BlockArena* a = of(owner);
    a->live -= n;
    if (a->live == 0) a->destroy();
  }

  int64_t livecount() const { return live; }
  int chunkcount() const { return nchunks; }
  // The chunks of arenas that have gone are kept (up to 32 MB) for the
  // next arena with chunks of their size; these give them back.
  static void trimspare() noexcept;
  static size_t sparebytes();

  struct Chunk {
    Chunk* next;
    char* blocks;  // the first aligned block
    int nblocks;
    int cut;
  };

 private:
  explicit BlockArena(int ablocks) : perchunk(ablocks) {}
  ~BlockArena() = default;
  static BlockArena* of(uintptr_t owner) { return reinterpret_cast<BlockArena*>(owner & ~uintptr_t(1)); }
  static uintptr_t header(const void* p) {
    return *reinterpret_cast<const uintptr_t*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t(SlotPool::BLOCK - 1));
  }
  void newblock();
  [[noreturn]] static void toolarge();
  void destroy() noexcept;

  char* fresh = nullptr;
  char* freshend = nullptr;
  int64_t live = 1;  // the maker's hold
  Chunk* chunks = nullptr;
  int perchunk;
  int nchunks = 0;
};

// The buffer of a growable array that may begin in an arena (a read
// document's lists). A word before the first item tells where it lives: 0
// on the heap, or the buffer's size in bytes shifted left by one plus 1 in
// an arena. A buffer that grows or shrinks moves to the heap. An array's
// policy takes reallocbuffer and freebuffer from here.
struct ArenaBuffers {
  static void* reallocbuffer(void* items, size_t n);
  static void freebuffer(void* items) noexcept;
  // Room for n bytes of items from arena; null when there is no arena or
  // the buffer does not fit one of its blocks.
  static void* make(BlockArena* arena, size_t n);
  // Whether the buffer (not null) lies in the arena owner stands for.
  static bool isin(const void* items, uintptr_t owner) {
    const uintptr_t* word = static_cast<const uintptr_t*>(items) - 1;
    return *word != 0 && BlockArena::ownerof(word) == owner;
  }
};

// A walk through objects cut from an arena one after another (a read
// document in document order) goes through memory in order, but in steps
// the processor does not foresee (node, list, records, texts, next node):
// it is asked for a stretch ahead of each object visited.
class ArenaReadahead {
 public:
  void at(const void* p) {
    auto here = reinterpret_cast<uintptr_t>(p);
    // Far from the stretch asked for (another chunk, an object made later):
    // start again from here.
    if (here + DISTANCE < next || here > next) next = here;
    for (uintptr_t to = here + DISTANCE; next < to; next += LINE) prefetch(next);
  }

 private:
  static constexpr uintptr_t LINE = 64, DISTANCE = SlotPool::BLOCK;
  static void prefetch(uintptr_t a) {
#if defined(__GNUC__)
    __builtin_prefetch(reinterpret_cast<const void*>(a));
#endif
  }
  uintptr_t next = 0;
};

template <size_t Size>
class FixedPool {
  static_assert(Size <= SlotPool::BLOCK - SlotPool::HEADER, "too large for a pool slot");

 public:
  // False where the pool steps aside (sanitized builds).
  static constexpr bool active = MABO_POOLED != 0;

  static void* alloc(size_t n) {
    if constexpr (active) {
      if (n == Size) return pool.alloc();
    }
    return poolheapalloc(n);
  }
  static void free(void* p, size_t n) noexcept {
    if constexpr (active) {
      if (n == Size && p) {
        if (BlockArena::owns(p)) return BlockArena::dropobject(p);
        return pool.free(p);
      }
    }
    poolheapfree(p);
  }
  static SlotPool& get() { return pool; }

 private:
  static constinit inline SlotPool pool{Size};
};

}  // namespace mabo
