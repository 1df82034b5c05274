/*
 * Item-list bookkeeping for klHasItems and the value behaviour of klArray. The collector walks the
 * items through countrefs and markrefs, and droprefs lets it break cycles without a second release
 * of any item.
 */
#include "mabo/kelo/klarray.h"

namespace kelo {

// ---- klHasItems ----

klHasItems::klHasItems(Runtime* rt, const char* interfacename) : klObject(rt, interfacename) {}

klHasItems::~klHasItems() { items.clear(); }

void klHasItems::countrefs() {
  for (klObject* o : items) gccount(o);
}

void klHasItems::markrefs() {
  for (klObject* o : items) gcmark(o);
}

void klHasItems::droprefs() {
  for (klObject* o : items) gcunref(o);
  // The count is zeroed directly after the unrefs so that the destructor's clear finds no items
  // and releases nothing again.
  static_cast<mabo::Array<klObject*>&>(items).count = 0;
}

void klHasItems::assign(klHasItems* target, klHasItems* source) {
  if (target == source) {
    target->items.clear();
    return;
  }
  target->items.clear();
  for (klObject* o : source->items) target->items.add(o);
}

// ---- klArray ----

klArray::klArray(Runtime* rt, const char* interfacename) : klHasItems(rt, interfacename) {}

mabo::string klArray::tostring() {
  mabo::TBufStringWriter<1024> out;
  // An empty array gives the empty string.
  for (klObject* o : items) out << o->tostring() << '\n';
  return out.getstring();
}

int32_t klArray::toint() { return items.count(); }

double klArray::tofloat() { return items.count(); }

const char* klArray::classname() const { return "kelo::klArray"; }

void klArray::addobjects(klArray* array, klObject* const* objects, int n) {
  for (int i = 0; i < n; ++i) array->items.add(objects[i]);
}

}  // namespace kelo
