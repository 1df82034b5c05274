// klHasItems, the base of every script object that owns a list of counted
// references to other script objects (it releases them when destroyed and
// shows them to the cycle collector), klArray, the script class Array (its
// item list, its value behaviour and its natives), and klArrayIterator, the
// cursor a for-each loop walks an Array with. Other classes build result
// Arrays here.
#pragma once

#include <cstdint>

#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"
#include "mabo/kelo/vm/klobj.h"
#include "mabo/kelo/vm/klpool.h"

namespace kelo {

class klHasItems : public klObject {
 public:
  klHasItems(Runtime* rt, const char* interfacename);
  klHasItems(Runtime* rt, Interface* iface);
  ~klHasItems() override;

  // One collector step per item, one per occurrence.
  void countrefs() override;
  void markrefs() override;
  // Gives up every item's reference without releasing it; the collector
  // destroys the items itself.
  void droprefs() override;

  // Empties target (its capacity stays), then appends every item of source
  // with a new reference. Assigning a list to itself leaves it unchanged.
  static void assign(klHasItems* target, klHasItems* source);

  // Removes item i (0 <= i < count) without releasing it: its reference
  // passes to the caller.
  klObject* take(int i);

  // The first position whose item x's "op:eq" accepts (x's method, called
  // with the item), re-reading the count at every step; -1 when none. A
  // call no method takes raises MError.
  static int search(klHasItems* owner, klObject* x);

  // Every item holds one reference; items are never null pointers.
  TObjectArray<klObject> items;
};

class klArray : public klHasItems {
 public:
  // "Array.instance".
  explicit klArray(Runtime* rt);
  klArray(Runtime* rt, const char* interfacename);
  KELO_POOLED(klArray)

  // Each item's text followed by a line feed. An Array whose text is being
  // made already (it holds itself) or nested past MAXTEXTDEPTH raises a
  // ScriptError instead: its text would never end, or the native stack would.
  mabo::string tostring() override;
  int32_t toint() override;   // the item count
  double tofloat() override;  // the item count
  const char* classname() const override;

  // Appends the n objects in order, each with a new reference; n <= 0
  // appends nothing.
  static void addobjects(klArray* array, klObject* const* objects, int n);

  static constexpr int MAXTEXTDEPTH = 1000;

 private:
  bool intext = false;  // its tostring is running
};

// A new Array ("Array.instance") that fill(array) fills; whatever fill
// throws, the Array is released and nothing is left.
template <class F>
klArray* fillarray(Runtime* rt, F fill) {
  klArray* array = new klArray(rt);
  try {
    fill(array);
  } catch (...) {
    array->release();
    throw;
  }
  return array;
}

// Appends o, whose new reference passes to the Array (released when the
// append throws).
inline void addmade(klArray* array, klObject* o) {
  try {
    array->items.add(o);
  } catch (...) {
    o->release();
    throw;
  }
  o->release();
}

// A new Array ("Array.instance") of n items: item(i) makes item i with a new
// reference, which passes to the Array. Whatever throws, nothing is left.
template <class F>
klArray* makearray(Runtime* rt, int n, F item) {
  return fillarray(rt, [n, &item](klArray* array) {
    for (int i = 0; i < n; ++i) addmade(array, item(i));
  });
}

// Reads the live array at every step: items appended after its creation are
// reached. It shows its array to the collector, so an Array that holds its
// own iterator is collected.
class klArrayIterator : public klObject {
 public:
  klArrayIterator(klArray* array, Runtime* rt, const char* interfacename = "ArrayIterator.instance");
  ~klArrayIterator() override;
  void countrefs() override;
  void markrefs() override;
  void droprefs() override;
  const char* classname() const override;

  klArray* array;    // one reference; null once the collector dropped it
  int32_t position;  // only ever incremented
};

}  // namespace kelo
