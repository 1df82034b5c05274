// klStore, klStoreIterator, klRefStore and their natives. A key taken as
// text is the argument's text, so the Number 2 and the String "2" name one
// entry and null names the empty key. No native here raises: a missing key
// and an iterator past the end give null.
#include "mabo/kelo/std/klstore.h"

#include <typeinfo>

#include "mabo/kelo/std/klarray.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"
#include "mabo/kelo/vm/klvalues.h"

namespace kelo {

// ---- klStore ----

klStore::klStore(Runtime* rt, const char* interfacename) : klInstance(rt, interfacename) {}

const char* klStore::classname() const { return "kelo::klStore"; }

// When the slot still holds, the value goes straight into the cached entry with no lookup;
// otherwise the key is set by name, and the entry and the current shape are recorded so that later
// calls take the fast path until the Store's names change.
void klStore::set(StoreSlot& slot, klObject* value) {
  if (holds(slot)) return slot.var->setvalue(value);
  props.setnamedvar(slot.key, value);
  slot.var = props.findnamedvar(slot.key);
  // The shape is read after setnamedvar, so a key that was just appended is already covered by it
  // and the next holds() succeeds.
  slot.shape = props.shape;
}

void klStore::setnumber(StoreSlot& slot, double value) {
  if (holds(slot)) {
    klObject* old = slot.var->value;
    // The old Number is overwritten only when this entry holds its sole reference, it is still
    // active, and its exact type is klNumber (typeid rejects subclasses). Otherwise a script that
    // still holds the old Number would see it change.
    if (old && old->refcnt == 1 && old->objcheck == ACTIVEOBJ && typeid(*old) == typeid(klNumber)) {
      static_cast<klNumber*>(old)->value = value;
      return;
    }
  }
  // makenumber returns one reference. It is released on both paths, which leaves the entry's own
  // reference as the only one, and the catch keeps a throwing set from leaking it.
  klObject* n = makenumber(value, runtime);
  try {
    set(slot, n);
  } catch (...) {
    n->release();
    throw;
  }
  n->release();
}

klStore* makestore(Runtime* rt) { return new klStore(rt); }

// ---- StoreAccess ----

int StoreAccess::getint(const char* key, int deflt) const {
  klObject* v = store ? store->get(key) : nullptr;
  return v ? v->toint() : deflt;
}

bool StoreAccess::getbool(const char* key, bool deflt) const {
  klObject* v = store ? store->get(key) : nullptr;
  return v ? v->tobool() : deflt;
}

void StoreAccess::setnumber(const char* key, double value) {
  if (!store) return;
  // The new Number's reference is dropped once set has stored it.
  klObject* n = makenumber(value, store->runtime);
  store->set(key, n);
  n->release();
}

// ---- klStoreIterator ----

klStoreIterator::klStoreIterator(klStore* s, Runtime* rt, const char* interfacename)
    : klObject(rt, interfacename), position(0), store(s) {
  // The iterator keeps the Store alive for as long as it lives, unless the collector drops the
  // reference first.
  store->addref();
}

klStoreIterator::~klStoreIterator() {
  // The field is nulled before the release, so nothing reached during that release finds a pointer
  // to a Store that is being freed.
  klStore* s = store;
  store = nullptr;
  if (s) s->release();
}

void klStoreIterator::countrefs() { gccount(store); }
void klStoreIterator::markrefs() { gcmark(store); }

// After gcunref the field is null, so the destructor skips its release and the reference is not
// given up twice.
void klStoreIterator::droprefs() {
  gcunref(store);
  store = nullptr;
}

const char* klStoreIterator::classname() const { return "kelo::klStoreIterator"; }

// ---- klRefStore ----

RefStoreItem::RefStoreItem(klObject* k, klObject* v) : key(k->addref()), value(v->addref()) {}

// Same nulling order as the iterator's destructor.
RefStoreItem::~RefStoreItem() {
  klObject* k = key;
  klObject* v = value;
  key = value = nullptr;
  if (k) k->release();
  if (v) v->release();
}

void RefStoreItem::setvalue(klObject* v) {
  // When v is already the current value, taking the new reference first keeps the count from
  // reaching zero in between.
  v->addref();
  klObject* old = value;
  value = v;
  old->release();
}

klRefStore::klRefStore(Runtime* rt, const char* interfacename) : klObject(rt, interfacename) {}

klRefStore::~klRefStore() { items.clear(); }

void klRefStore::countrefs() {
  for (RefStoreItem* item : items) {
    gccount(item->key);
    gccount(item->value);
  }
}

void klRefStore::markrefs() {
  for (RefStoreItem* item : items) {
    gcmark(item->key);
    gcmark(item->value);
  }
}

// The entries go with their references forgotten: nothing is released.
void klRefStore::droprefs() {
  for (RefStoreItem* item : items) {
    gcunref(item->key);
    gcunref(item->value);
    // With both fields null, RefStoreItem's destructor releases nothing.
    item->key = item->value = nullptr;
  }
  items.clear();
}

const char* klRefStore::classname() const { return "kelo::klRefStore"; }

// This is a linear scan that compares pointers. Two distinct String objects with the text "a" are
// two different keys.
int klRefStore::find(klObject* key) const {
  for (int i = 0; i < items.count(); ++i)
    if (items.items[i]->key == key) return i;
  return -1;
}

void klRefStore::set(klObject* key, klObject* value) {
  int i = find(key);
  // Null is recognised by identity with the runtime's null object. Absent key plus null does
  // nothing, absent plus a value appends, present plus null erases, and present plus a value
  // replaces the value in place.
  bool remove = value == runtime->getnull();
  if (i < 0) {
    if (!remove) items.add(new RefStoreItem(key, value));
  } else if (remove) {
    items.erase(i);
  } else {
    items.items[i]->setvalue(value);
  }
}

namespace {

using nativeresult::result;
using nativeresult::none;
// A borrowed value (null pointer or not) as a result.
bool valueor(Interpreter* ip, int argc, klObject* v) { return v ? result(ip, argc, v->addref()) : none(ip, argc); }

// The cast is unchecked. It is only called after acceptnative has accepted this as the expected
// type.
klStore* store(Interpreter* ip, int argc) { return static_cast<klStore*>(ip->getthis(argc)); }
klRefStore* refstore(Interpreter* ip, int argc) { return static_cast<klRefStore*>(ip->getthis(argc)); }

bool getkey(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klStore, AnyArg>(ip, argc);
  if (!a) return false;
  // get returns a borrowed value, so valueor adds the reference that the result takes over.
  return valueor(ip, argc, store(ip, argc)->get(a[0]->tostring().cstr()));
}

// Stores the second argument under the first; the value itself is the result
// when wanted, else null.
bool setkey(Interpreter* ip, int argc, bool givevalue) {
  klObject** a = acceptnative<klStore, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  klObject* v = a[1];
  store(ip, argc)->set(a[0]->tostring().cstr(), v);
  // The Store took its own reference in set. The result needs another one.
  return givevalue ? result(ip, argc, v->addref()) : none(ip, argc);
}

}  // namespace

namespace natives {

bool StoreIterator_moveNext(Interpreter* ip, int argc) {
  if (!acceptnative<klStoreIterator>(ip, argc)) return false;
  // There is no bound check here. getValue checks the position against the count at every read, so
  // a Store that shrinks yields null instead of reading past its end.
  static_cast<klStoreIterator*>(ip->getthis(argc))->position++;
  return none(ip, argc);
}

bool StoreIterator_getValue(Interpreter* ip, int argc) {
  if (!acceptnative<klStoreIterator>(ip, argc)) return false;
  klStoreIterator* it = static_cast<klStoreIterator*>(ip->getthis(argc));
  // For example, with 3 keys positions 0 to 2 give keys and position 3 gives null. A key added
  // during the walk is appended and is reached later.
  if (!it->store || it->position < 0 || it->position >= it->store->count()) return none(ip, argc);
  // The key is handed out as a new String, not as the Store's own text.
  return result(ip, argc, makestring(it->store->keyat(it->position), ip->runtime));
}

bool Store_op_get_prop(Interpreter* ip, int argc) { return getkey(ip, argc); }

bool Store_op_set_prop(Interpreter* ip, int argc) { return setkey(ip, argc, false); }

bool Store_op_new(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  return result(ip, argc, makestore(ip->runtime));
}

bool Store_op_get_index(Interpreter* ip, int argc) { return getkey(ip, argc); }

// Index assignment yields the assigned value, while property assignment yields null.
bool Store_op_set_index(Interpreter* ip, int argc) { return setkey(ip, argc, true); }

bool Store_getIterator(Interpreter* ip, int argc) {
  if (!acceptnative<klStore>(ip, argc)) return false;
  // The constructor takes the iterator's reference to the Store.
  return result(ip, argc, new klStoreIterator(store(ip, argc), ip->runtime));
}

bool RefStore_op_get_index(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klRefStore, AnyArg>(ip, argc);
  if (!a) return false;
  klRefStore* r = refstore(ip, argc);
  int i = r->find(a[0]);
  // The entry keeps its reference, and addref gives the result its own.
  return i < 0 ? none(ip, argc) : result(ip, argc, r->items.items[i]->value->addref());
}

bool RefStore_op_set_index(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klRefStore, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  klObject* v = a[1];
  refstore(ip, argc)->set(a[0], v);
  // The assigned value is the result even when it was null and the entry was removed.
  return result(ip, argc, v->addref());
}

bool RefStore_op_new(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  return result(ip, argc, new klRefStore(ip->runtime));
}

bool RefStore_get_keys(Interpreter* ip, int argc) {
  if (!acceptnative<klRefStore>(ip, argc)) return false;
  klRefStore* store = refstore(ip, argc);
  return result(ip, argc, fillarray(ip->runtime, [store](klArray* keys) {
                  // Each call fills a fresh Array with the keys in the order of the entries.
                  for (RefStoreItem* item : store->items) keys->items.add(item->key);
                }));
}

}  // namespace natives

}  // namespace kelo
