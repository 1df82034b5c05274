#include "mabo/kelo/vm/klobj.h"

#include <bit>
#include <cinttypes>
#include <cstddef>
#include <cstring>
#include <exception>
#include <new>

#include "mabo/com/strcom.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"
#include "mabo/kelo/vm/klintf.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

namespace {

const char* const UNIT = "mabo/kelo/klobj";

// The object whose destructors run now, and the objects whose count reached
// 0 meanwhile, waiting for their turn in that order: a queue threaded
// through their records' worknext, which only a collector's marking uses.
// The records stay listed until their destructor unlinks them, so queueing
// writes to nothing but the object and the last one queued.
klObject* dying = nullptr;
mabo::GC_Data* deathrow = nullptr;
mabo::GC_Data** deathrowend = &deathrow;

klObject* objectofrecord(mabo::GC_Data* rec) {
  return reinterpret_cast<klObject*>(reinterpret_cast<char*>(rec) - klObject::gcoffset());
}

}  // namespace

// ---- klObject ----

klObject::klObject(Runtime* rt, const char* interfacename)
    : intf(nullptr), runtime(rt), objcheck(0), refcnt(1) {
  intf = rt->findinterface(interfacename);
  objcheck = ACTIVEOBJ;
  rt->getcollector()->link(&gcdata);
}

klObject::klObject(Runtime* rt, Interface* iface) : intf(iface), runtime(rt), objcheck(ACTIVEOBJ), refcnt(1) {
  rt->getcollector()->link(&gcdata);
}

klObject::~klObject() noexcept(false) {
  // destroy() marks the object DELETEDOBJ before its destructors run; any
  // other destruction must find it live.
  if (this != dying) checklive("klObject::~klObject", __LINE__);
  objcheck = DELETEDOBJ;
  gcdata.unlink();
}

void klObject::checklive(const char* func, int line) const {
  if (isnullpointer(this)) mabo::raiseassert(UNIT, func, line, "this");
  if (objcheck == DELETEDOBJ) mabo::raiseassert(UNIT, func, line, "objcheck!=DELETEDOBJ");
  if (objcheck != ACTIVEOBJ) mabo::raiseassert(UNIT, func, line, "objcheck==ACTIVEOBJ");
}

void klObject::destroy(klObject* obj) {
  obj->objcheck = DELETEDOBJ;  // nothing may take it up again
  if (dying) {
    obj->gcdata.worknext = nullptr;
    *deathrowend = &obj->gcdata;
    deathrowend = &obj->gcdata.worknext;
    return;
  }
  // The outermost destruction: this object, then everything its destructors
  // let go of, one at a time. A failure does not stop the queue; the first
  // one is passed on when it is empty.
  std::exception_ptr failure;
  for (;;) {
    dying = obj;
    try {
      delete obj;
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
    dying = nullptr;
    mabo::GC_Data* next = deathrow;
    if (!next) break;
    deathrow = next->worknext;
    if (!deathrow) deathrowend = &deathrow;
    obj = objectofrecord(next);
  }
  if (failure) std::rethrow_exception(failure);
}

int klObject::gcoffset() {
  // The header is an ordinary non-virtual base layout; offsetof is exact.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  return int(offsetof(klObject, gcdata));
#pragma GCC diagnostic pop
}

bool klObject::tobool() const { return this != runtime->getnull(); }

klObject* klObject::getprop(const char*) { return nullptr; }
bool klObject::setprop(const char*, klObject*) { return false; }
bool klObject::initprop(const char*, klObject*) { return false; }
bool klObject::assignprop(const char*, klObject*) { return false; }
bool klObject::hasprop(const char*) { return false; }
bool klObject::deleteprops(int) { return false; }
const Instruction* klObject::codeaddress() { return nullptr; }

klObject* klObject::findmember(int flags, const char* name, klObject*) {
  return (flags & METHODBIT) && intf->respondsto(name) ? this : nullptr;
}

bool klObject::join(klObject*) { return false; }
bool klObject::isjoined(klObject*) { return false; }
mabo::string klObject::tostring() { return mabo::string(); }
mabo::string klObject::typestr() { return mabo::string("Object"); }
int32_t klObject::toint() { return 0; }
double klObject::tofloat() { return 0.0; }
void klObject::countrefs() {}
void klObject::markrefs() {}
void klObject::droprefs() {}
const char* klObject::classname() const { return "kelo::klObject"; }

void klObject::gccount(klObject* obj) {
  if (obj) ++obj->gcdata.inrefcnt;
}

void klObject::gcmark(klObject* obj) {
  if (obj) obj->runtime->getcollector()->mark(&obj->gcdata);
}

void klObject::gcunref(klObject* obj) {
  if (obj) --obj->refcnt;
}

mabo::string describedtext(klObject* obj) {
  try {
    return obj->tostring();
  } catch (ScriptError& e) {
    return e.text;
  }
}

// Built by concatenation: an object's text has no length limit.
mabo::string objectdescription(klObject* obj) {
  mabo::string r = describedtext(obj);
  r << ":" << obj->intf->name << ":" << obj->classname() << ";"
    << mabo::fmtstr("%" PRIdPTR, reinterpret_cast<intptr_t>(obj));
  return r;
}

mabo::string methoderrortext(klObject* obj, const char* name, int argc) {
  mabo::string r("XError:");
  r << objectdescription(obj) << ",method=" << name << ",parcnt=" << mabo::inttostr(argc) << "\n";
  return r;
}

// ---- small buffers ----

namespace {

// Each buffer is preceded by its size: its class, or its bytes on the heap.
struct BufferHeader {
  size_t size;
};
constexpr size_t PTR = sizeof(void*);
// The first growth of an array of pointers makes room for 9 (arrays.h).
constexpr size_t SMALLBYTES = 9 * PTR;
// Pointer-aligned: a buffer holds pointers only.
template <size_t Bytes>
using BufferPool = BlockPool<sizeof(BufferHeader) + Bytes, alignof(BufferHeader)>;

size_t buffersize(void* p) { return (static_cast<BufferHeader*>(p) - 1)->size; }
size_t bufferbytes(void* p) { return buffersize(p) & ~SmallBuffers::INLINEBIT; }

// The bytes of the block for n; n itself for the heap.
size_t sizeclass(size_t n) {
  return n <= PTR ? PTR : n <= 2 * PTR ? 2 * PTR : n <= 4 * PTR ? 4 * PTR : n <= SMALLBYTES ? SMALLBYTES : n;
}

template <size_t Bytes>
BufferHeader* takebuffer() {
  return static_cast<BufferHeader*>(BufferPool<Bytes>::get(sizeof(BufferHeader) + Bytes));
}

// Null when there is no memory, as realloc gives.
void* allocatebuffer(size_t n) {
  size_t c = sizeclass(n);
  BufferHeader* h;
  if (c <= SMALLBYTES) {
    try {
      h = c == PTR         ? takebuffer<PTR>()
          : c == 2 * PTR   ? takebuffer<2 * PTR>()
          : c == 4 * PTR   ? takebuffer<4 * PTR>()
                           : takebuffer<SMALLBYTES>();
    } catch (std::bad_alloc&) {
      return nullptr;
    }
  } else {
    h = static_cast<BufferHeader*>(::operator new(sizeof(BufferHeader) + n, std::nothrow));
    if (!h) return nullptr;
  }
  h->size = c;
  return h + 1;
}

}  // namespace

void* SmallBuffers::reallocbuffer(void* p, size_t n) {
  if (p) {  // the same block serves
    size_t had = buffersize(p);
    if (had & INLINEBIT ? n <= (had & ~INLINEBIT) : sizeclass(n) == had) return p;
  }
  void* q = allocatebuffer(n);
  if (!q) return nullptr;
  if (p) {
    size_t had = bufferbytes(p);
    std::memcpy(q, p, had < n ? had : n);
    freebuffer(p);
  }
  return q;
}

void SmallBuffers::freebuffer(void* p) noexcept {
  BufferHeader* h = static_cast<BufferHeader*>(p) - 1;
  if (h->size & INLINEBIT) return;  // its owner's own room
  switch (h->size) {
    case PTR:
      return BufferPool<PTR>::put(h, sizeof(BufferHeader) + PTR);
    case 2 * PTR:
      return BufferPool<2 * PTR>::put(h, sizeof(BufferHeader) + 2 * PTR);
    case 4 * PTR:
      return BufferPool<4 * PTR>::put(h, sizeof(BufferHeader) + 4 * PTR);
    case SMALLBYTES:
      return BufferPool<SMALLBYTES>::put(h, sizeof(BufferHeader) + SMALLBYTES);
    default:
      ::operator delete(h, std::nothrow);
  }
}

// ---- properties ----

namespace {

// Property names repeat: a call's locals get the same names from the same
// code every time. A few recent names, found by their address and confirmed
// by their text, lend their buffer, so a new property mostly copies nothing.
// The text stays until the next call: a record takes its copy at once.
const mabo::string& sharedname(const char* n) {
  struct Slot {
    const char* key = nullptr;
    mabo::string text;
  };
  static Slot slots[64];
  static const mabo::string none;
  if (!n) return none;
  uintptr_t k = reinterpret_cast<uintptr_t>(n);
  Slot& s = slots[((k >> 4) ^ (k >> 10)) & 63];
  if (s.key != n || !sametext(s.text.cstr(), n)) {
    s.text = mabo::string(n);
    s.key = n;
  }
  return s.text;
}

}  // namespace

NamedVar::NamedVar(const char* n, klObject* v) : NamedVar(sharedname(n), v) {}

NamedVar::NamedVar(const mabo::string& n, klObject* v) : name(n), value(v) {
  if (v) v->addref();
}

NamedVar::~NamedVar() {
  if (value) value->release();
}

void NamedVar::setvalue(klObject* v) {
  if (v) v->addref();
  klObject* old = value;
  value = v;
  if (old) old->release();
}

NamedVar* Namespace::findnamedvar(const char* name) const {
  for (NamedVar* v : *this)
    if (v->name.cstr() == name || sametext(v->name.cstr(), name)) return v;
  return nullptr;
}

klObject* Namespace::getnamedvar(const char* name) const {
  NamedVar* v = findnamedvar(name);
  return v ? v->value : nullptr;
}

void Namespace::setnamedvar(const char* name, klObject* value) {
  if (NamedVar* v = findnamedvar(name))
    v->setvalue(value);
  else
    addrecord(sharedname(name), value);
}

bool Namespace::initnamedvar(const char* name, klObject* value) {
  if (findnamedvar(name)) return false;
  addrecord(sharedname(name), value);
  return true;
}

Namespace::~Namespace() {
  if (Items::count > 0 || kept > 0) clear();
  // The room goes with the namespace, before the array would free it.
  if (Items::items == room.items) {
    Items::items = nullptr;
    capa = 0;
  }
}

void Namespace::addnew(const mabo::string& name, klObject* value) {
  NamedVar* r;
  if (recordsused != (1u << ROOMRECORDS) - 1) {
    unsigned k = unsigned(std::countr_one(recordsused));
    r = ::new (records + k * sizeof(NamedVar)) NamedVar(name, value);
    recordsused |= 1u << k;
  } else {
    r = new NamedVar(name, value);
  }
  add(r);
}

bool Namespace::assignnamedvar(const char* name, klObject* value) {
  NamedVar* v = findnamedvar(name);
  if (!v) return false;
  v->setvalue(value);
  return true;
}

bool Namespace::smallroom() {
  int c = smallcapa(count(), 2);
  if (c) setcapa(c);
  return c != 0;
}

void Namespace::dropkept() {
  int n = kept;
  kept = 0;
  for (int k = Items::count; k < Items::count + n; ++k) freerecord(Items::items[k]);
}

bool Namespace::popnamedvars(int n) {
  if (n < 0 || n > count()) return false;
  eraselast(n);
  return true;
}

// ---- klInstance ----

klInstance::klInstance(Runtime* rt, const char* interfacename) : klObject(rt, interfacename) {
  joined.adoptbuffer(joinedroom.start(), 1);
}
klInstance::klInstance(Runtime* rt, Interface* iface) : klObject(rt, iface) { joined.adoptbuffer(joinedroom.start(), 1); }

klInstance::~klInstance() {
  clear();
  if (joined.items == joinedroom.items) joined.items = nullptr;  // nothing for the array to free
}

bool klInstance::joinroom() {
  int c = smallcapa(joined.count(), 1);
  if (c) joined.setcapa(c);
  return c != 0;
}

void klInstance::clear() {
  joined.clear();
  props.clear();
}

klObject* klInstance::getprop(const char* name) { return props.getnamedvar(name); }

bool klInstance::setprop(const char* name, klObject* value) {
  props.setnamedvar(name, value);
  return true;
}

bool klInstance::initprop(const char* name, klObject* value) { return props.initnamedvar(name, value); }
bool klInstance::assignprop(const char* name, klObject* value) { return props.assignnamedvar(name, value); }
bool klInstance::hasprop(const char* name) { return props.hasnamedvar(name); }
bool klInstance::deleteprops(int n) { return props.popnamedvars(n); }

klObject* klInstance::findmember(int flags, const char* name, klObject* origin) {
  if (origin == this) return nullptr;  // a joined chain that led back here
  if (!origin) origin = this;
  if ((flags & METHODBIT) ? intf->respondsto(name) : props.hasnamedvar(name)) return this;
  if (!(flags & JOINEDBIT)) return nullptr;
  for (klObject* j : joined)
    if (klObject* found = j->findmember(flags, name, origin)) return found;
  return nullptr;
}

bool klInstance::join(klObject* obj) {
  if (obj->isjoined(this)) return false;  // it is this object or already holds it
  addjoined(obj);
  return true;
}

bool klInstance::isjoined(klObject* obj) {
  if (obj == this) return true;
  for (klObject* j : joined)
    if (j->isjoined(obj)) return true;
  return false;
}

// The joined objects count too: every module joins the system object, which
// holds the module as a global, and every instance joins its module; unseen,
// those references would keep all of it alive past the runtime.
void klInstance::countrefs() {
  for (NamedVar* v : props) gccount(v->value);
  for (klObject* j : joined) gccount(j);
}

void klInstance::markrefs() {
  for (NamedVar* v : props) gcmark(v->value);
  for (klObject* j : joined) gcmark(j);
}

void klInstance::droprefs() {
  for (NamedVar* v : props) {
    gcunref(v->value);
    v->value = nullptr;
  }
  props.clear();
  for (int i = 0; i < joined.count(); ++i) {
    gcunref(joined.items[i]);
    joined.items[i] = nullptr;
  }
  joined.clear();
  props.renew();
}

const char* klInstance::classname() const { return "kelo::klInstance"; }

// ---- klCodeAddress ----

klCodeAddress::klCodeAddress(Runtime* rt, const Instruction* pos) : klObject(rt, rt->emptyiface), position(pos) {}

klCodeAddress::~klCodeAddress() = default;

const Instruction* klCodeAddress::codeaddress() { return position; }

const char* klCodeAddress::classname() const { return "kelo::klCodeAddress"; }

}  // namespace kelo
