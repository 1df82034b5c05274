// klHasItems, the base of every script object that owns a list of counted
// references to other script objects (it releases them when destroyed and
// shows them to the cycle collector), and klArray, the script class Array:
// its item list and its value behaviour (text, number). The Array natives
// come with the Array class itself; other classes build result Arrays here.
#pragma once

#include <cstdint>

#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"
#include "mabo/kelo/klobj.h"

namespace kelo {

class klHasItems : public klObject {
 public:
  klHasItems(Runtime* rt, const char* interfacename);
  ~klHasItems() override;

  // One collector step per item, one per occurrence.
  void countrefs() override;
  void markrefs() override;
  // Gives up every item's reference without releasing it; the collector
  // destroys the items itself.
  void droprefs() override;

  // Empties target (its capacity stays), then appends every item of source
  // with a new reference; target and source may be the same, which leaves
  // it empty.
  static void assign(klHasItems* target, klHasItems* source);

  // Every item holds one reference; items are never null pointers.
  TObjectArray<klObject> items;
};

class klArray : public klHasItems {
 public:
  explicit klArray(Runtime* rt, const char* interfacename = "Array.instance");

  // Each item's text followed by a line feed.
  mabo::string tostring() override;
  int32_t toint() override;   // the item count
  double tofloat() override;  // the item count
  const char* classname() const override;

  // Appends the n objects in order, each with a new reference; n <= 0
  // appends nothing.
  static void addobjects(klArray* array, klObject* const* objects, int n);
};

}  // namespace kelo
