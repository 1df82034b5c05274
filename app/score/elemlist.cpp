#include "app/score/elemlist.h"

#include "app/score/npelem.h"

namespace notes {

void ElemList::add(NPElem* e) {
  e->slot = slots.count();
  slots.add(e);
  ++live;
}

void ElemList::remove(NPElem* e) {
  int s = e->slot;
  if (!contains(e)) return;
  slots.items[s] = nullptr;
  e->slot = -1;
  --live;
  if (s == first) {
    // Gaps at the front stay before first until the next closing; the
    // inner gaps that join them are at the front now.
    ++first;
    while (first < slots.count() && !slots.items[first]) {
      ++first;
      --inner;
    }
  } else if (s == slots.count() - 1) {
    slots.eraselast(1);
    while (slots.count() > first && !slots.items[slots.count() - 1]) {
      slots.eraselast(1);
      --inner;
    }
  } else {
    ++inner;
  }
  if (live == 0) {
    slots.eraselast(slots.count());
    first = inner = 0;
  }
}

bool ElemList::contains(const NPElem* e) const {
  int s = e->slot;
  return s >= first && s < slots.count() && slots.items[s] == e;
}

int ElemList::find(const NPElem* e) const {
  // By value alone: the pointer may name an element that is gone.
  close();
  for (int i = 0; i < live; ++i)
    if (slots.items[i] == e) return i;
  return -1;
}

NPElem* ElemList::item(int index) const {
  close();
  if (index < 0 || index >= live) mabo::raiseindex(index, live, "elemlist", "ElemList::item", __LINE__);
  return slots.items[index];
}

void ElemList::appendto(mabo::TCntVec<NPElem*>& list) const {
  for (NPElem* e : *this) list.add(e);
}

void ElemList::close() const {
  if (first == 0 && inner == 0) return;
  int to = 0;
  for (int i = first; i < slots.count(); ++i) {
    NPElem* e = slots.items[i];
    if (!e) continue;
    e->slot = to;
    slots.items[to++] = e;
  }
  slots.eraselast(slots.count() - to);
  first = inner = 0;
}

}  // namespace notes
