// The notes and rests of one staff line, in insertion order, with removal
// in constant time wherever the element stands: every element knows its
// slot, and removing it leaves a gap instead of moving the elements after
// it (a line of 131k notes deleted from the front took 43 s by erasing).
// Gaps at either end are trimmed at once; gaps inside are closed in one
// pass by the next read by index or walk, so readers always see the
// elements without gaps.
#pragma once

#include "mabo/com/arrays.h"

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
  NPElem* item(int index) const;
  NPElem* operator[](int index) const { return item(index); }
  NPElem* const* begin() const {
    close();
    return slots.items + first;
  }
  NPElem* const* end() const { return begin() + live; }
  // Appends the elements, in order, to a list of the caller's.
  void appendto(mabo::TCntVec<NPElem*>& list) const;

 private:
  // Closes the gaps inside and moves the elements to the front of slots.
  void close() const;

  mutable mabo::TCntVec<NPElem*> slots;  // null: a gap
  mutable int first = 0;                  // slots before it are gaps
  mutable int inner = 0;                  // gaps between first and the end
  int live = 0;
};

}  // namespace notes
