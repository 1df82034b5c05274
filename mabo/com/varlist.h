// VarList: an ordered list of name/value text pairs (XML attributes,
// translation tables, property rows). Lookups scan from the front and the
// first record with the name wins; names compare byte for byte.
#pragma once

#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"
#include "mabo/com/pool.h"
#include "mabo/com/rcobject.h"

namespace mabo {

class VarRecord {
 public:
  VarRecord(const string& n, const string& v) : name(n), value(v) {}
  VarRecord(string&& n, string&& v) : name(static_cast<string&&>(n)), value(static_cast<string&&>(v)) {}
  // Every XML attribute is a record: they come from a pool of their own.
  static void* operator new(size_t n) { return FixedPool<sizeof(VarRecord)>::alloc(n); }
  static void operator delete(void* p, size_t n) noexcept { FixedPool<sizeof(VarRecord)>::free(p, n); }
  // From an arena when one is given (a document being read).
  static void* operator new(size_t n, BlockArena* arena) {
    return arena ? arena->alloc(n) : FixedPool<sizeof(VarRecord)>::alloc(n);
  }
  static void operator delete(void* p, BlockArena*) noexcept { FixedPool<sizeof(VarRecord)>::free(p, sizeof(VarRecord)); }
  bool isname(const string& text) const { return name == text; }

  string name;
  string value;
};

// The records' array is owning, like IObjArray's; its buffer may begin in
// an arena.
struct VarRecordsBase : IObjArrayBase<VarRecord>, ArenaBuffers {};

class VarList : public RCObject, public MemoryArray<VarRecord*, VarRecordsBase> {
  typedef MemoryArray<VarRecord*, VarRecordsBase> Records;

 public:
  VarList() = default;
  // Room for n records, from arena when one is given; the list must have
  // no buffer yet.
  void reservein(BlockArena* arena, int n);

  VarRecord* find(const string& name) const;
  string get(const string& name) const;
  string get(const char* name) const { return get(string(name)); }
  int indexof(const string& name) const;
  // Changes the first record with the name in place, or appends one.
  void set(const string& name, const string& value);
  void setint(const string& name, int value);
  void setbool(const string& name, bool value);
  // Appends without looking for the name.
  void add(const string& name, const string& value);
  using Records::add;
  void erase(const string& name);
  using Records::erase;
  // Becomes a copy of other (sharing its strings); the copy is made before
  // the own records go, so assigning a list to itself changes nothing.
  void assign(const VarList& other);
};

}  // namespace mabo
