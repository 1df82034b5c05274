#include "app/score/elemlist.h"

#include "app/score/npelem.h"

namespace notes {

namespace {

int lowbit(int i) { return i & -i; }

}  // namespace

void ElemList::add(NPElem* e) {
  e->slot = slots.count();
  slots.add(e);
  ++live;
  if (counts.count() > 0) {
    // The new slot's entry sums itself and the entries it covers.
    int p = slots.count(), v = 1;
    for (int q = p - 1; q > p - lowbit(p); q -= lowbit(q)) v += counts.items[q];
    counts.add(v);
  }
}

void ElemList::remove(NPElem* e) {
  int s = e->slot;
  if (!contains(e)) return;
  slots.items[s] = nullptr;
  e->slot = -1;
  --live;
  for (int p = s + 1; p < counts.count(); p += lowbit(p)) --counts.items[p];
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
    // The entries of the slots left cover none of those trimmed.
    if (counts.count() > 0) counts.eraselast(counts.count() - slots.count() - 1);
  } else {
    ++inner;
  }
  if (live == 0) {
    slots.eraselast(slots.count());
    counts.eraselast(counts.count());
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
  if (index < 0 || index >= live) mabo::raiseindex(index, live, "elemlist", "ElemList::item", __LINE__);
  if (inner == 0) return slots.items[first + index];
  // Closing costs a pass over the slots, paid for by the removals that
  // made more gaps than elements.
  if (inner > live) {
    close();
    return slots.items[index];
  }
  if (counts.count() == 0) makecounts();
  return slots.items[slotof(index)];
}

void ElemList::appendto(mabo::TCntVec<NPElem*>& list) const {
  for (NPElem* e : *this) list.add(e);
}

void ElemList::forget() {
  slots.eraselast(slots.count());
  counts.eraselast(counts.count());
  first = inner = live = 0;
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
  counts.eraselast(counts.count());
  first = inner = 0;
}

void ElemList::makecounts() const {
  int n = slots.count();
  counts.eraselast(counts.count());
  counts.add(0);
  for (int i = 0; i < n; ++i) counts.add(slots.items[i] ? 1 : 0);
  for (int i = 1; i <= n; ++i)
    if (i + lowbit(i) <= n) counts.items[i + lowbit(i)] += counts.items[i];
}

int ElemList::slotof(int index) const {
  // Down the tree: the longest run of slots from the start holding at most
  // index elements ends just before the wanted slot.
  int n = slots.count(), pos = 0, left = index + 1;
  int step = 1;
  while (step * 2 <= n) step *= 2;
  for (; step > 0; step /= 2)
    if (pos + step <= n && counts.items[pos + step] < left) {
      pos += step;
      left -= counts.items[pos];
    }
  return pos;
}

}  // namespace notes
