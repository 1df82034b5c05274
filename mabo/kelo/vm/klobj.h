// The script object model: klObject, the header and the virtual operations of
// every value a script can hold; klInstance, an object of a script class with
// named properties (a Namespace of NamedVar records) and joined objects; and
// klCodeAddress, the return position of a near call.
//
// Objects are reference-counted: a new object carries one reference for its
// maker, every holder takes one with addref and gives it back with release.
// Cycles are left to the runtime's collector (mabo/ext/garbcol.h), which sees
// what an object holds through countrefs, markrefs and droprefs. A release
// that reaches 0 while another object is being destroyed only queues the
// object: the outermost destruction frees the queue in a loop, so a long
// chain of objects never recurses on the native stack.
#pragma once

#include <cstdint>

#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"
#include "mabo/com/rcobject.h"
#include "mabo/ext/garbcol.h"
#include "mabo/kelo/vm/klpool.h"

namespace kelo {

class Interface;
class Interpreter;
struct CallSiteCache;
class Runtime;

// One word of compiled code: an opcode, an operand or a pointer.
typedef intptr_t Instruction;

inline constexpr uint32_t ACTIVEOBJ = 0x34F683DE;
inline constexpr uint32_t DELETEDOBJ = 0x6A08B244;

class klObject {
 public:
  // Finds the interface (the empty name is "Interface.empty"); an unknown
  // name raises MError "Interface not found:%s" before the object is listed.
  klObject(Runtime* rt, const char* interfacename);
  // With the interface already found: the values the interpreter makes
  // most often skip the search by name.
  klObject(Runtime* rt, Interface* iface);
  klObject(const klObject&) = delete;
  klObject& operator=(const klObject&) = delete;

  virtual klObject* getprop(const char* name);  // borrowed, null when absent
  virtual bool setprop(const char* name, klObject* value);
  virtual bool initprop(const char* name, klObject* value);
  virtual bool assignprop(const char* name, klObject* value);
  virtual bool hasprop(const char* name);
  virtual bool deleteprops(int n);
  virtual const Instruction* codeaddress();
  // flags: METHODBIT asks for a method, else a property; JOINEDBIT also
  // searches the joined objects. Other bits are ignored.
  virtual klObject* findmember(int flags, const char* name, klObject* origin);
  virtual bool join(klObject* obj);
  virtual bool isjoined(klObject* obj);
  virtual mabo::string tostring();
  virtual mabo::string typestr();
  virtual int32_t toint();
  virtual double tofloat();
  // Collector traversals: report every held reference through gccount,
  // gcmark and gcunref, the same references in all three.
  virtual void countrefs();
  virtual void markrefs();
  virtual void droprefs();
  // Assertion failures are thrown, so destructors may throw.
  virtual ~klObject() noexcept(false);
  // The native class, as messages name it ("kelo::klInstance").
  virtual const char* classname() const;

  static constexpr int METHODBIT = 1;
  static constexpr int JOINEDBIT = 2;

  klObject* addref();
  void release();
  // False only for the runtime's null object.
  bool tobool() const;
  // Raises XAssertionFailed unless this is a live object; func names the
  // operation in the message.
  void checklive(const char* func, int line) const;

  // Calls a method found by name with the object and its arguments on the
  // interpreter's stack; false when no method takes the call.
  bool trycallmethod(Interpreter* ip, const char* name, int argc);
  // The same for a caller that keeps the record of its last lookup (a call
  // instruction at site, or a native calling back once per item).
  bool trycallmethod(Interpreter* ip, const char* name, int argc, const Instruction* site, CallSiteCache& cache);
  // Calls a script method from native code; MError when no method takes it.
  mabo::RefBase<klObject> callmethod(const char* name, klObject** args, int argc);

  // Collector steps applied to each referenced object (null is skipped).
  static void gccount(klObject* obj);
  static void gcmark(klObject* obj);
  static void gcunref(klObject* obj);

  // Ends the life of an object whose count reached 0 (release and the
  // collector); queues it instead while another destruction runs.
  static void destroy(klObject* obj);
  static int gcoffset();

  mabo::GC_Data gcdata;
  Interface* intf;
  Runtime* runtime;
  uint32_t objcheck;
  int32_t refcnt;
};

// A null test the compiler cannot drop on the grounds that this is never null.
inline bool isnullpointer(const void* p) {
#ifdef __GNUC__
  asm("" : "+r"(p));
#endif
  return p == nullptr;
}

// Inline: every stack push and pop changes a count. Only a failed check
// leaves the fast path, and checklive then raises the full assertion.
inline klObject* klObject::addref() {
  if (isnullpointer(this) || objcheck != ACTIVEOBJ) checklive("klObject::addref", __LINE__);
  ++refcnt;
  return this;
}

inline void klObject::release() {
  if (isnullpointer(this) || objcheck != ACTIVEOBJ) checklive("klObject::release", __LINE__);
  if (refcnt-- == 1) destroy(this);
}

// The object's text for a description; an object that has none (an Array
// that holds itself) gives the text of the error that says so.
mabo::string describedtext(klObject* obj);
// "<text>:<interface>:<class>;<identity>", the object as error texts name it.
mabo::string objectdescription(klObject* obj);
// "XError:<description>,method=<name>,parcnt=<argc>\n".
mabo::string methoderrortext(klObject* obj, const char* name, int argc);

// One property: its name (of any length) and its value, which holds one
// reference (null only after the collector dropped it).
class NamedVar {
 public:
  NamedVar(const char* n, klObject* v);
  // The name's buffer is shared, not copied.
  NamedVar(const mabo::string& n, klObject* v);
  KELO_POOLED(NamedVar)
  NamedVar(const NamedVar&) = delete;
  NamedVar& operator=(const NamedVar&) = delete;
  ~NamedVar();

  // The new value's reference is taken before the old one goes.
  void setvalue(klObject* v);

  mabo::string name;
  klObject* value;
};

// The properties of an instance in creation order; names compare exactly.
// Each change to the set of names, and each change to its instance's joined
// objects, gives it a new shape: a number no namespace had before. A cached
// scope search that finds the shapes it saw finds the same names and joins.
// The array's other ways of changing it are closed, so none can skip that.
// Its buffer, as that of the joined objects, comes from the small-buffer
// pool: most instances hold a few records. The first two records and a
// buffer for two live in the namespace itself, beside their instance: an
// object of a small class is one block, made, read and freed together.
// The namespace makes and frees its records itself; the array only holds
// them.
//
// Emptied as a call's locals are, the records stay past the end, valueless
// and out of every search, and the next names added take them: the same
// method called again declares the same names in the same order, so a call
// neither makes nor frees a record.
class Namespace : public mabo::MemoryArray<NamedVar*, SmallBuffered<mabo::TCntVecBase<NamedVar*>>> {
  typedef mabo::MemoryArray<NamedVar*, SmallBuffered<mabo::TCntVecBase<NamedVar*>>> RecordArray;
  typedef mabo::Array<NamedVar*> Items;

 public:
  Namespace() { adoptbuffer(room.start(), ROOMITEMS); }
  Namespace(const Namespace&) = delete;
  Namespace& operator=(const Namespace&) = delete;
  ~Namespace() override;

  // A record goes in place while the buffer has room: every call's locals
  // come this way. A kept record in its place goes.
  void add(NamedVar* v) {
    // A full buffer holds no kept record.
    if (Items::count < getcapa() || smallroom()) {
      if (kept > 0) {
        --kept;
        freerecord(Items::items[Items::count]);
      }
      Items::items[Items::count++] = v;
    } else {
      RecordArray::add(v);
    }
    renew();
  }
  // A new last record, a kept one where there is one.
  void addrecord(const mabo::string& name, klObject* value) {
    if (kept == 0) return addnew(name, value);
    NamedVar* r = Items::items[Items::count];
    if (r->name.getbuf() != name.getbuf()) r->name = name;
    r->setvalue(value);
    ++Items::count;
    --kept;
    renew();
  }
  void clear() {
    if (kept > 0) dropkept();
    for (int k = 0; k < Items::count; ++k) freerecord(Items::items[k]);
    Items::count = 0;
    renew();
  }
  void eraselast(int n) {
    if (kept > 0) dropkept();
    if (n >= 0 && n <= Items::count)
      for (int k = Items::count - n; k < Items::count; ++k) freerecord(Items::items[k]);
    RecordArray::eraselast(n);  // raises for a count out of range, which freed nothing
    renew();
  }
  // Releases the values in order and keeps the records for the next names.
  // The count goes first: a value's destruction that reached this namespace
  // would find it empty, not holding records on their way out.
  void empty() {
    int n = Items::count;
    Items::count = 0;
    kept += n;
    for (int k = 0; k < n; ++k) {
      NamedVar* r = Items::items[k];
      klObject* v = r->value;
      r->value = nullptr;
      if (v) v->release();
    }
    renew();
  }
  void renew() { shape = ++lastshape; }

  NamedVar* findnamedvar(const char* name) const;
  klObject* getnamedvar(const char* name) const;
  bool hasnamedvar(const char* name) const { return findnamedvar(name) != nullptr; }
  void setnamedvar(const char* name, klObject* value);
  bool initnamedvar(const char* name, klObject* value);
  // The same with a name whose text the record shares: a call's arguments
  // and constants become its variables this way.
  bool initnamedvar(const mabo::string& name, klObject* value) {
    if (Items::count > 0 && findnamedvar(name.cstr())) return false;
    addrecord(name, value);
    return true;
  }
  bool assignnamedvar(const char* name, klObject* value);
  // Removes the last n records, or nothing when there are fewer.
  bool popnamedvars(int n);
  // Records kept past the end.
  int keptcount() const { return kept; }

  // 64 bits: a run making a billion frames a minute never comes round.
  static inline uint64_t lastshape = 0;
  uint64_t shape = ++lastshape;

 private:
  // Room for one more record in a small buffer of exact size; false past
  // those, where the array grows as it does.
  bool smallroom();
  void addnew(const mabo::string& name, klObject* value);
  void dropkept();
  // Deletes a record, or ends it in its room here.
  void freerecord(NamedVar* r) {
    uintptr_t k = (reinterpret_cast<uintptr_t>(r) - reinterpret_cast<uintptr_t>(records)) / sizeof(NamedVar);
    if (k >= ROOMRECORDS) {
      delete r;
      return;
    }
    r->~NamedVar();
    recordsused &= ~(1u << k);
  }
  // Items [count, count + kept) of the buffer: records without a value.
  int32_t kept = 0;
  static constexpr int ROOMRECORDS = 2;
  static constexpr int ROOMITEMS = 2;
  // Bit k: records[k] holds a record.
  uint8_t recordsused = 0;
  InlineBuffer<NamedVar*, ROOMITEMS> room;
  alignas(NamedVar) unsigned char records[ROOMRECORDS * sizeof(NamedVar)];

  using RecordArray::_add;
  using RecordArray::_insert;
  using RecordArray::adoptbuffer;
  using RecordArray::constructitems;
  using RecordArray::destroyitems;
  using RecordArray::setcapa;
  using RecordArray::erase;
  using RecordArray::exchange;
  using RecordArray::pop;
  using RecordArray::quickerase;
  using RecordArray::reverse;
  using RecordArray::swap;
};

class klInstance : public klObject {
 public:
  klInstance(Runtime* rt, const char* interfacename);
  klInstance(Runtime* rt, Interface* iface);
  KELO_POOLED(klInstance)
  ~klInstance() override;

  klObject* getprop(const char* name) override;
  bool setprop(const char* name, klObject* value) override;
  bool initprop(const char* name, klObject* value) override;
  bool assignprop(const char* name, klObject* value) override;
  bool hasprop(const char* name) override;
  bool deleteprops(int n) override;
  klObject* findmember(int flags, const char* name, klObject* origin) override;
  bool join(klObject* obj) override;
  bool isjoined(klObject* obj) override;
  // Property values and joined objects.
  void countrefs() override;
  void markrefs() override;
  void droprefs() override;
  const char* classname() const override;

  // Releases the joined objects, then deletes the properties.
  void clear();
  // The same, keeping the records for the next names: a call frame's locals
  // are emptied this way when the frame is left.
  void empty() {
    joined.clear();
    props.empty();
  }
  // Appends to the joined objects without join's test; in place while the
  // buffer has room, as every call's locals join "this".
  void addjoined(klObject* obj) {
    typedef mabo::Array<klObject*> Items;
    if (joined.Items::count < joined.getcapa() || joinroom())
      RCItems::assignitem(joined.items + joined.Items::count++, obj);
    else
      joined.add(obj);
    props.renew();
  }

  Namespace props;
  typedef mabo::RCItems<klObject> RCItems;
  // Before the array, which reads its size when it goes.
  InlineBuffer<klObject*, 1> joinedroom;
  mabo::MemoryArray<klObject*, SmallBuffered<RCItems>> joined;

 private:
  // Room for one more joined object in a small buffer of exact size.
  bool joinroom();
};

class klCodeAddress : public klObject {
 public:
  klCodeAddress(Runtime* rt, const Instruction* pos);
  ~klCodeAddress() override;
  const Instruction* codeaddress() override;
  const char* classname() const override;

  const Instruction* position;
};

}  // namespace kelo
