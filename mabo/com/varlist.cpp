/*
 * VarList's operations go through indexof's scan from the front, so with duplicate names find,
 * get, set and erase reach only the first record, and erasing it uncovers the next. Records are
 * owned by the list once added.
 */
#include "mabo/com/varlist.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace mabo {

void VarList::reservein(BlockArena* arena, int n) {
  // The arena buffer is taken only for a list with no buffer yet and n above zero; otherwise, or
  // when no buffer comes back, the capacity only grows.
  void* p = items || n <= 0 ? nullptr : ArenaBuffers::make(arena, size_t(n) * sizeof(VarRecord*));
  if (p)
    adoptbuffer(static_cast<VarRecord**>(p), n);
  else if (n > getcapa())
    setcapa(n);
}

VarRecord* VarList::find(const string& name) const {
  int i = indexof(name);
  return i < 0 ? nullptr : items[i];
}

string VarList::get(const string& name) const {
  VarRecord* r = find(name);
  return r ? r->value : string("");
}

int VarList::indexof(const string& name) const {
  for (int i = 0; i < count(); ++i)
    if (items[i]->isname(name)) return i;
  return -1;
}

void VarList::set(const string& name, const string& value) {
  VarRecord* r = find(name);
  if (r)
    r->value = value;
  else
    add(name, value);
}

void VarList::setint(const string& name, int value) { set(name, inttostr(value)); }

void VarList::setbool(const string& name, bool value) { set(name, string(value ? "1" : "0")); }

void VarList::add(const string& name, const string& value) {
  VarRecord* r = new VarRecord(name, value);
  // Until Records::add succeeds the list does not own the record, so it is deleted here if adding
  // throws.
  try {
    Records::add(r);
  } catch (...) {
    delete r;
    throw;
  }
}

void VarList::erase(const string& name) {
  int i = indexof(name);
  if (i >= 0) Records::erase(i);
}

void VarList::assign(const VarList& other) {
  if (&other == this) return;
  VarList copy;
  for (int i = 0; i < other.count(); ++i) copy.add(other.items[i]->name, other.items[i]->value);
  swap(copy);
}

}  // namespace mabo
