#include "app/score/elemindex.h"

#include <cstring>

#include "app/score/npelem.h"
#include "mabo/com/pool.h"

namespace notes {

namespace {

const int MINCAPACITY = 16;

}  // namespace

int ElemIndex::slotof(int id) const {
  int i = home(id);
  while (slots[i].elem && slots[i].id != id) i = (i + 1) & mask;
  return i;
}

NPElem* ElemIndex::find(int id) const {
  if (live == 0) return nullptr;
  return slots[slotof(id)].elem;
}

void ElemIndex::insert(NPElem* e) {
  // At most half full, so a probe ends soon.
  if (2 * (live + 1) > mask + 1) resize(mask < 0 ? MINCAPACITY : 2 * (mask + 1));
  Slot& s = slots[slotof(e->id)];
  if (!s.elem) ++live;
  s.id = e->id;
  s.elem = e;
}

void ElemIndex::erase(const NPElem* e) {
  if (live == 0) return;
  int i = slotof(e->id);
  if (slots[i].elem != e) return;
  // Backward shift: every entry after the gap that may not be found past
  // it moves into it, so no tombstones are left behind.
  for (int j = (i + 1) & mask; slots[j].elem; j = (j + 1) & mask) {
    int k = home(slots[j].id);
    // k lies cyclically in (i, j]: the entry is found from its home as it is.
    bool stays = i <= j ? (i < k && k <= j) : (i < k || k <= j);
    if (stays) continue;
    slots[i] = slots[j];
    i = j;
  }
  slots[i].elem = nullptr;
  --live;
  // A score that lost most of its elements gives the room back.
  if (live == 0)
    clear();
  else if (mask + 1 > MINCAPACITY && 8 * live < mask + 1)
    resize((mask + 1) / 2);
}

void ElemIndex::clear() {
  mabo::poolheapfree(slots);
  slots = nullptr;
  mask = -1;
  shift = 32;
  live = 0;
}

void ElemIndex::resize(int capacity) {
  Slot* old = slots;
  int oldcapacity = mask + 1;
  // XNoMemory when the heap refuses, as every array raises.
  slots = static_cast<Slot*>(mabo::poolheapalloc(sizeof(Slot) * size_t(capacity)));
  std::memset(static_cast<void*>(slots), 0, sizeof(Slot) * size_t(capacity));
  mask = capacity - 1;
  shift = 32;
  for (int c = capacity; c > 1; c /= 2) --shift;
  for (int i = 0; i < oldcapacity; ++i)
    if (old[i].elem) slots[slotof(old[i].id)] = old[i];
  mabo::poolheapfree(old);
}

}  // namespace notes
