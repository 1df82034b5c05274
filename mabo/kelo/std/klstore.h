// Associative containers for scripts. klStore maps texts to values: it is an
// ordinary instance whose named properties are its entries, so scripts reach
// them through the property instructions as well as through the natives,
// and natives hand callables a fresh Store as a record of named arguments
// ("value" and "index", "left" and "right"). Keys are kept whole and compared
// exactly; a new key goes last and a replaced value keeps its place.
// klStoreIterator walks the keys, reading their count afresh at every step.
// klRefStore maps objects to values by identity; storing null removes an
// entry. The iterator and the RefStore show what they hold to the
// collector, so cycles through them are collected.
#pragma once

#include <cstdint>

#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"
#include "mabo/kelo/vm/klobj.h"

namespace kelo {

// A native's hold on one key of a Store it fills once per item: the entry
// found last, used while the Store's names are as they were then (a shape
// is never shared, so it also names the Store). The script the native calls
// may add, delete or join: the next fill then looks the key up again.
struct StoreSlot {
  explicit StoreSlot(const char* k) : key(k) {}
  const char* key;
  uint64_t shape = 0;
  NamedVar* var = nullptr;
};

class klStore : public klInstance {
 public:
  // "Store.instance": the interface comes with the standard prelude.
  explicit klStore(Runtime* rt, const char* interfacename = "Store.instance");
  const char* classname() const override;

  // The value under key, borrowed; null when there is none.
  klObject* get(const char* key) const { return props.getnamedvar(key); }
  // Stores value (a new reference) under key: the old value is released,
  // or the key is appended.
  void set(const char* key, klObject* value) { props.setnamedvar(key, value); }
  // set(slot.key, value), by the slot's entry when it is still valid.
  void set(StoreSlot& slot, klObject* value);
  // A new Number under the slot's key. The Number it replaces is written
  // over instead when only this entry holds it: nobody can tell.
  void setnumber(StoreSlot& slot, double value);
  // The slot's entry is valid.
  bool holds(const StoreSlot& slot) const { return slot.shape == props.shape; }
  int count() const { return props.count(); }
  const mabo::string& keyat(int i) const { return props.items[i]->name; }
};

// A new empty Store of the runtime, one reference for the caller.
klStore* makestore(Runtime* rt);

// Options a native reads from a script Store and results it writes back,
// made on the stack over the Store argument. Without a store (null) every
// read gives its default and every write does nothing. A key that is
// present counts whatever its value: an option stored as null reads as
// false and as 0.
class StoreAccess {
 public:
  explicit StoreAccess(klStore* s) : store(s) {}

  // The value's integer (klObject::toint) when the key is present.
  int getint(const char* key, int deflt) const;
  // The value's truth (all but the script null) when the key is present.
  bool getbool(const char* key, bool deflt) const;
  // Stores a new Number under the key.
  void setnumber(const char* key, double value);

  klStore* store;  // borrowed; may be null
};

class klStoreIterator : public klObject {
 public:
  klStoreIterator(klStore* store, Runtime* rt, const char* interfacename = "StoreIterator.instance");
  ~klStoreIterator() override;
  void countrefs() override;
  void markrefs() override;
  void droprefs() override;
  const char* classname() const override;

  int32_t position;  // only ever incremented
  klStore* store;    // one reference; null once the collector dropped it
};

// One entry of a RefStore: both objects hold a reference for as long as the
// entry lives (null once the collector dropped them).
class RefStoreItem {
 public:
  RefStoreItem(klObject* k, klObject* v);
  ~RefStoreItem();
  RefStoreItem(const RefStoreItem&) = delete;
  RefStoreItem& operator=(const RefStoreItem&) = delete;

  // The new value's reference is taken before the old one goes.
  void setvalue(klObject* v);

  klObject* key;
  klObject* value;
};

class klRefStore : public klObject {
 public:
  explicit klRefStore(Runtime* rt, const char* interfacename = "RefStore.instance");
  ~klRefStore() override;
  // Each entry's key, then its value.
  void countrefs() override;
  void markrefs() override;
  void droprefs() override;
  const char* classname() const override;

  // The position of the entry whose key is that very object, or -1.
  int find(klObject* key) const;
  // Null removes the entry (nothing when absent); anything else replaces
  // the value or appends an entry.
  void set(klObject* key, klObject* value);

  mabo::IObjArray<RefStoreItem> items;
};

}  // namespace kelo
