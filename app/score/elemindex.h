// The elements of a score by id: one table of open addressing with linear
// probing, twice as large as the elements it holds or more, so there is no
// allocation per element and the table goes in one piece (a node-based hash
// map made a close of a large score walk every node once more). Ids come one
// after another: taken as their own slots they would fill one long run that
// every erasure and every id past the table's size walks through, so they
// are scattered by Fibonacci hashing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace notes {

class NPElem;

class ElemIndex {
 public:
  ElemIndex() = default;
  ElemIndex(const ElemIndex&) = delete;
  ElemIndex& operator=(const ElemIndex&) = delete;
  ~ElemIndex() { clear(); }

  size_t size() const { return size_t(live); }
  bool empty() const { return live == 0; }
  // Null when no element has the id.
  NPElem* find(int id) const;
  // Under the element's id, in place of any element held under it.
  void insert(NPElem* e);
  // Takes the element's id out, only when the element itself holds it.
  void erase(const NPElem* e);
  // Empties the table and frees it.
  void clear();

 private:
  struct Slot {
    int id;
    NPElem* elem;  // null: empty
  };
  int home(int id) const { return int((uint32_t(id) * 2654435769u) >> shift); }
  // The slot holding the id, or the empty slot where it would go.
  int slotof(int id) const;
  void resize(int capacity);

  Slot* slots = nullptr;
  int mask = -1;  // capacity - 1, a power of two less one; -1 without slots
  int shift = 32;  // 32 - log2(capacity): the top bits of the product
  int live = 0;
};

}  // namespace notes
