// Sorting for scripts: the comparisons an Array sorts its own items with
// (by text, by a comparing object's "op:call", or by an InlineMethod that
// sees the two items in a Store), and klQuickSorter, which
// collects rows of text keys and answers their sorted order as a
// MultiIndex that Array.reOrder applies to any Array of the same length.
#pragma once

#include <cstdint>

#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"
#include "mabo/com/rcobject.h"
#include "mabo/com/sorting.h"
#include "mabo/kelo/std/klarray.h"
#include "mabo/kelo/std/klcaller.h"
#include "mabo/kelo/std/klstore.h"
#include "mabo/kelo/vm/klobj.h"

namespace kelo {

// a before b by the integer value of obj's "op:call"(a, b): negative
// means before, and a call that leaves nothing counts as equal.
struct ObjCmp {
  ObjCmp(klObject* o, Interpreter* ip) : obj(o), ip(ip) {}
  int operator()(klObject* a, klObject* b);

  mabo::RefBase<klObject> obj;
  Interpreter* ip;  // not owned
  LoopCaller caller;
};

// a before b by the integer value of f's "op:call" with a Store whose
// "left" is a and whose "right" is b, a fresh Store for every comparison.
// A Store that nobody kept and that holds just those two is filled again
// instead: no script can tell it from a fresh one.
struct InlCmp {
  InlCmp(klObject* f, Interpreter* ip) : inl(f), ip(ip) {}
  int operator()(klObject* a, klObject* b);

  mabo::RefBase<klObject> inl;
  Interpreter* ip;  // not owned; its Runtime makes the Stores
  LoopCaller caller;
  mabo::RefBase<klStore> store;  // the last comparison's
  StoreSlot left{"left"};
  StoreSlot right{"right"};

 private:
  bool reusable() const;
};

// Sorts the items ascending by cmp(a, b) on a private copy that holds a
// reference on every item; the copy replaces the items only when the sort
// completes. A comparison that throws leaves the Array as it was, and one
// that changes the Array can lose or double nothing.
template <class Cmp>
void sortitems(klArray* array, Cmp&& cmp) {
  if (array->items.count() < 2) return;
  TObjectArray<klObject> copy;
  copy._add(array->items, 0, array->items.count());
  mabo::heapsort(copy.begin(), copy.count(), [&cmp](klObject* a, klObject* b) { return cmp(a, b); });
  array->items.swap(copy);
}

// One pushed row: the texts of the objects pushed together, and its push
// position, set at the start of every sort.
struct QSItem {
  mabo::Strings keys;
  int32_t position = 0;
};

class klQuickSorter : public klObject {
 public:
  // "QuickSorter.instance".
  explicit klQuickSorter(Runtime* rt, const char* interfacename = "QuickSorter.instance");
  const char* classname() const override;

  // The push positions in sorted order: rows compare key by key over the
  // keys both have (without letter case); equal rows keep push order.
  mabo::TCntVec<int32_t> sortedpositions();

  mabo::IObjArray<QSItem> entries;  // in push order, owned
};

}  // namespace kelo
