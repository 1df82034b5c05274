// The notes and rests of one staff line, in insertion order, with removal
// in constant time wherever the element stands: every element knows its
// slot, and removing it leaves a gap instead of moving the elements after
// it (a line of 131k notes deleted from the front took 43 s by erasing).
// Gaps at either end are trimmed at once. Gaps inside are closed in one
// pass by the next walk, so walkers always see the elements without gaps;
// a read by index finds its slot past them through counts of the elements
// per run of slots instead, as closing on every read made deleting in
// random order with a read between deletions quadratic.
#pragma once

#include "mabo/com/arrays.h"
#include "mabo/com/pooled.h"

namespace notes {

class NPElem;

class ElemList {
 public:
  ElemList() = default;
  ElemList(const ElemList&) = delete;
  ElemList& operator=(const ElemList&) = delete;

  int count() const { return live; }
  // At the end; the element must not be in a list.
  void add(NPElem* e);
  // Nothing when the element is not in this list.
  void remove(NPElem* e);
  bool contains(const NPElem* e) const;
  // The index among the elements, -1 when absent; a search, for tests and
  // rare callers, that never reads the element.
  int find(const NPElem* e) const;
  // In logarithmic time while gaps stay inside; the gaps are closed once
  // they outnumber the elements.
  NPElem* item(int index) const;
  NPElem* operator[](int index) const { return item(index); }
  NPElem* const* begin() const {
    close();
    return slots.items + first;
  }
  NPElem* const* end() const { return begin() + live; }
  // Appends the elements, in order, to a list of the caller's.
  void appendto(mabo::TCntVec<NPElem*>& list) const;
  // Empties the list without reading its elements (they are gone).
  void forget();

 private:
  // Closes the gaps inside and moves the elements to the front of slots.
  void close() const;
  // The counts from the slots as they are.
  void makecounts() const;
  // The slot of the element with this index, through the counts.
  int slotof(int index) const;

  mutable mabo::PooledCntVec<NPElem*> slots;  // null: a gap
  mutable int first = 0;                  // slots before it are gaps
  mutable int inner = 0;                  // gaps between first and the end
  int live = 0;
  // A Fenwick tree over the slots, kept only while there are gaps inside
  // (empty otherwise): counts[i] is the number of elements in the slots
  // i - (i & -i) .. i - 1, for i from 1 to the number of slots.
  mutable mabo::PooledCntVec<int> counts;
};

}  // namespace notes
