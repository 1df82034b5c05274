#include "mabo/com/varlist.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace mabo {

namespace {

uintptr_t* bufferword(VarRecord** p) { return reinterpret_cast<uintptr_t*>(p) - 1; }

}  // namespace

void* VarRecordsBase::reallocbuffer(VarRecord** p, size_t n) {
  if (n > SIZE_MAX - sizeof(uintptr_t)) return nullptr;
  uintptr_t* word = p ? bufferword(p) : nullptr;
  uintptr_t* got;
  if (word && *word != 0) {
    got = static_cast<uintptr_t*>(std::malloc(n + sizeof(uintptr_t)));
    if (!got) return nullptr;
    size_t had = *word >> 1;
    std::memcpy(got + 1, p, had < n ? had : n);
    BlockArena::dropobject(word);
  } else {
    got = static_cast<uintptr_t*>(std::realloc(word, n + sizeof(uintptr_t)));
    if (!got) return nullptr;
  }
  *got = 0;
  return got + 1;
}

void VarRecordsBase::freebuffer(VarRecord** p) noexcept {
  if (!p) return;
  uintptr_t* word = bufferword(p);
  if (*word != 0)
    BlockArena::dropobject(word);
  else
    std::free(word);
}

void VarList::reservein(BlockArena* arena, int n) {
  size_t bytes = size_t(n) * sizeof(VarRecord*);
  if (!arena || items || n <= 0 || bytes + sizeof(uintptr_t) > BlockArena::MAXOBJECT) {
    if (n > getcapa()) setcapa(n);
    return;
  }
  auto* word = static_cast<uintptr_t*>(arena->alloc(bytes + sizeof(uintptr_t)));
  *word = (uintptr_t(bytes) << 1) | 1;
  items = reinterpret_cast<VarRecord**>(word + 1);
  capa = n;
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
