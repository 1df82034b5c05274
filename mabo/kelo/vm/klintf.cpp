/*
 * Reads interfaces from their text form and sends script calls to their methods. Interface::load
 * reads a header of key and value lines and then, up to the END line, the methods: native ones
 * bound to a handler the runtime finds by name, and internal ones that carry their own Code. link
 * adds the included interfaces' methods whose names are not there yet. A call looks up the
 * positions of the name's methods through a map and a small table of recent lookups, then tries
 * those methods in order until one accepts. A call-site cache keeps the positions, a built-in
 * number operator and a plain field accessor, so that a repeated call skips the search while site,
 * name, interface, method count and generation still agree.
 */
#include "mabo/kelo/vm/klintf.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <typeinfo>

#include "mabo/com/strcom.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"
#include "mabo/kelo/olek/klcwords.h"
#include "mabo/kelo/vm/klcode.h"
#include "mabo/kelo/vm/klobj.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

namespace {

const char* const UNIT = "mabo/kelo/klintf";

// Names of methods and interfaces are read at most 255 characters long.
void copyname(char (&dst)[256], const char* src) {
  int n = mabo::safestrlen(src);
  // A null source gives a null end; the length is cut to klc::MAXNAME before copying.
  mabo::strcopyrange(dst, src, src ? src + (n < klc::MAXNAME ? n : klc::MAXNAME) : nullptr);
}

// A method name on its line: up to the next blank (names hold none).
mabo::string readname(gram::TextCursor& c) {
  const char* start = c.cur;
  while (*c.cur && !gram::blanks(*c.cur)) ++c.cur;
  return mabo::string(start, int(c.cur - start));
}

// The rest of the line, the line feed consumed, trailing codes 1-32 cut.
mabo::string restofline(gram::TextCursor& c) {
  const char* start = c.cur;
  while (*c.cur && *c.cur != '\n') ++c.cur;
  const char* end = c.cur;
  // The line feed is consumed only when present; at the end of the text the cursor stays on the
  // terminator.
  if (*c.cur) ++c.cur;
  while (end > start && gram::blanks(end[-1])) --end;
  return mabo::string(start, int(end - start));
}

// Set by setnumberoperators; while classify is null, no method counts as a built-in operator.
NumberOperators numberoperators;

// The first method of the positions, when it is a built-in operator.
int firstnumberoperator(const mabo::TRCArray<Method>& methods, const std::vector<int32_t>* at) {
  // Only the first position counts: when a script method comes first, this gives 0 even if a later
  // method of the name is a native operator.
  auto* native = at && !at->empty() ? dynamic_cast<NativeMethod*>(methods.items[(*at)[0]]) : nullptr;
  return native && numberoperators.classify ? numberoperators.classify(native->handler) : 0;
}

}  // namespace

// ---- methods ----

Method::Method(Runtime* rt) : nameptr(name), runtime(rt) { name[0] = 0; }

void Method::setname(const char* text) { copyname(name, text); }

void NativeMethod::load(gram::TextCursor& c) {
  klcline::skipcomments(c);
  setname(readname(c).cstr());
  klcline::skipspaces(c);
  const char* at = c.cur;
  mabo::string sub = restofline(c);
  // A handler name of 256 or more characters is refused before it is looked up.
  if (sub.length() >= 256) mabo::raiseerror<mabo::XMemoryOverwrited>(UNIT, "NativeMethod::load", __LINE__);
  handler = runtime->findsub(sub.cstr());
  if (!handler) {
    mabo::string msg("Unknown native sub:'");
    msg << sub << "'";
    // The error points at the start of the handler name, not at the cursor, which is already past
    // the line.
    gram::TextCursor(at).error(msg);
  }
}

bool NativeMethod::call(klObject*, Interpreter* ip, int argc) {
  // A method without a handler refuses, so the next method of the name may take the call.
  if (!handler) return false;
  // The library's own out-of-memory error, reported where it happens: no
  // allocation a native makes ends the process.
  try {
    return handler(ip, argc);
  } catch (const std::bad_alloc&) {
    mabo::raiseerror<mabo::XNoMemory>(UNIT, "NativeMethod::call", __LINE__);
  }
}

InternalMethod::InternalMethod(Runtime* rt)
    : Method(rt), code(nullptr), mincount(0), maxcount(0), fieldname(nullptr), setter(false) {}

InternalMethod::~InternalMethod() { delete code; }

void InternalMethod::load(gram::TextCursor& c) {
  setname(readname(c).cstr());
  klcline::skipspaces(c);
  if (!gram::digits(*c.cur)) c.error("Integer expected");
  mincount = klcline::readdigits(c);
  klcline::skipspaces(c);
  // The maximum count is optional: "2" alone means exactly two arguments.
  maxcount = gram::digits(*c.cur) ? klcline::readdigits(c) : mincount;
  klcline::skipline(c);
  delete code;
  // Nulled before the new Code is made, so that a throwing constructor leaves no pointer the
  // destructor would delete twice.
  code = nullptr;
  code = new Code(runtime);
  code->load(c);
  // Runs on every load, so a reloaded method loses an accessor shape it no longer has.
  findfield();
}

// Each opcode is tested before its operands are read: the code ends with
// END, so no word past it is read.
void InternalMethod::findfield() {
  fieldname = nullptr;
  const Instruction* w = code->start();
  if (code->words.count() == 0) return;
  // Getter shape, words [PUSHTHIS, GETPROP, name, DORET, 1] with no arguments; the name is word 2.
  if (mincount == 0 && maxcount == 0 && w[0] == OP_PUSHTHIS && w[1] == OP_GETPROP && w[3] == OP_DORET && w[4] == 1) {
    fieldname = reinterpret_cast<const char*>(w[2]);
    setter = false;
  } else if (mincount == 1 && maxcount == 1 && w[0] == OP_PUSHPARAM && w[1] == 0 && w[2] == OP_PUSHTHIS &&
             w[3] == OP_SETPROP && w[5] == OP_POP && w[6] == OP_DORET && w[7] == 1) {
    fieldname = reinterpret_cast<const char*>(w[4]);
    setter = true;
  }
}

// The code would push two values at most and enter a frame; it finds the
// field as getprop does, and setprop would replace its value.
bool InternalMethod::callfield(Interpreter* ip, int argc) {
  // A method without an accessor shape, or a call with the wrong count, refuses here, and the
  // caller then runs the code.
  if (argc != (setter ? 1 : 0) || !fieldname) return false;
  klObject* self = ip->getthis(argc);
  // Only an object whose exact class is klInstance qualifies. When the stacks could not take what
  // the code would push, this refuses, so the overflow is raised by the real run.
  if (typeid(*self) != typeid(klInstance) || ip->depth() + 2 >= Interpreter::VALUESTACKSIZE ||
      ip->framew - ip->framestack >= Interpreter::FRAMESTACKSIZE)
    return false;
  NamedVar* field = static_cast<klInstance*>(self)->props.findnamedvar(fieldname);
  // A missing field or a field with no value is left to the code, which reports or handles it as
  // getprop does.
  if (!field || !field->value) return false;
  // With argc 0, "this" alone is replaced by a new reference to the field's value.
  if (!setter) return nativeresult::result(ip, 0, field->value->addref());
  field->setvalue(ip->getparams(1)[0]);
  // The argument's slot stays on the stack as the call's one result, as pushresult would leave it.
  ip->dopop(1);  // "this"; the argument is the result
  return true;
}

bool InternalMethod::call(klObject* obj, Interpreter* ip, int argc) {
  if (!code || argc < mincount || argc > maxcount) return false;
  // Returns as soon as the frame is entered; the body runs later, when the loop continues at code.
  ip->enter(obj, code->start(), argc, nameptr, code);
  return true;
}

// ---- creators ----

klObject* InstanceCreator::createfor(Runtime* rt, Interface* intf) { return create(rt, intf->name); }

klObject* StdInstanceCreator::create(Runtime* rt, const char* interfacename) {
  return new klInstance(rt, interfacename);
}

klObject* StdInstanceCreator::createfor(Runtime* rt, Interface* intf) { return new klInstance(rt, intf); }

// ---- interfaces ----

Interface::Interface(Runtime* rt) : runtime(rt), linked(false), autocreate(false), loaded(false) {
  name[0] = 0;
  // Changes the value callmethod compares, so a call-site cache filled before this no longer
  // matches.
  ++generation;
}

Interface::~Interface() { ++generation; }

void Interface::setname(const char* text) { copyname(name, text); }

Method* Interface::findmethod(const char* methodname) const {
  for (Method* m : methods)
    if (mabo::strequal(m->name, methodname)) return m;
  return nullptr;
}

void Interface::load(gram::TextCursor& c) {
  if (loaded) {
    mabo::string msg("Interface allready loaded:");
    msg << name;
    throw mabo::MError(msg);
  }
  // Set before anything is read, so a load that fails part-way still counts as done and a retry
  // raises.
  loaded = true;
  mabo::Strings initprocvalues;
  readheader(c, initprocvalues);
  klcline::skipcomments(c);
  if (!mabo::strbegins(klc::BEGIN, c.cur)) c.error(mabo::fmtstr("'%s' expected", klc::BEGIN));
  klcline::skipline(c);
  readmethods(c);
  for (const mabo::string& v : initprocvalues) {
    int comma = v.find(klc::INITPROCSEP);
    if (comma < 0) {
      mabo::string msg("Bad initproc format:");
      msg << v;
      throw mabo::MError(msg);
    }
    InitProcDef d;
    // For a value whose separator is at index 5, the name is its first 5 characters (at most
    // MAXNAME) and the priority is read from index 6 on; text that is no number gives priority 0.
    mabo::string procname(v, 0, comma < klc::MAXNAME ? comma : klc::MAXNAME);
    mabo::safestrcpy(d.name, procname.cstr());
    d.priority = int32_t(std::atol(v.cstr() + comma + 1));
    d.intf = this;
    initprocs.add(d);
  }
}

void Interface::readheader(gram::TextCursor& c, mabo::Strings& initprocvalues) {
  for (;;) {
    klcline::skipcomments(c);
    // The header ends at the BEGIN line, or at the end of the text, which then fails on the BEGIN
    // check.
    if (!*c.cur || mabo::strbegins(klc::BEGIN, c.cur)) return;
    // The key: up to '=', at most 255 characters, not trimmed.
    const char* start = c.cur;
    while (*c.cur && *c.cur != klc::HEADERSEP && *c.cur != '\n' && c.cur - start < klc::MAXNAME) ++c.cur;
    // A key longer than klc::MAXNAME or a line without the separator raises here.
    if (*c.cur != klc::HEADERSEP) gram::raiseexpected(klc::HEADERSEP, c.cur);
    mabo::string key(start, int(c.cur - start));
    ++c.cur;
    // The value: up to the line feed, at most 4095 characters.
    start = c.cur;
    while (*c.cur && *c.cur != '\n' && c.cur - start < klc::MAXVALUE) ++c.cur;
    // A value longer than klc::MAXVALUE, or a last line without a line feed, raises.
    if (*c.cur != '\n') gram::raiseexpected('\n', c.cur);
    const char* end = c.cur++;
    while (end > start && gram::blanks(end[-1])) --end;
    mabo::string value(start, int(end - start));

    // Every key is compared in turn and an unknown key is ignored. CREATOR is looked up at once,
    // while CREATORAS waits for resolvecreator.
    if (key == klc::INITPROC) initprocvalues.add(value);
    if (key == klc::CREATOR) creator = runtime->findcreator(value.cstr());
    if (key == klc::CREATORAS) creatoras = value;
    if (key == klc::INCLUDE) includenames.addcopy(value.cstr());
    if (key == klc::AUTOCREATE) autocreate = std::atol(value.cstr()) != 0;
    if (key == klc::USELIB) runtime->uselib(value.cstr());
    if (key == klc::USEMOD) runtime->usemod(value.cstr());
    if (key == klc::REQUIRE) requirenames.addcopy(value.cstr());
  }
}

void Interface::readmethods(gram::TextCursor& c) {
  for (;;) {
    klcline::skipcomments(c);
    if (mabo::strbegins(klc::END, c.cur)) {
      klcline::skipline(c);
      return;
    }
    // In the table before it is read: a method that fails to read stays.
    if (mabo::strbegins(klc::SUB, c.cur)) {
      InternalMethod* m = new InternalMethod(runtime);
      methods.add(m);
      c.cur += std::strlen(klc::SUB);
      klcline::skipspaces(c);
      m->load(c);
    } else if (mabo::strbegins(klc::NATIVE, c.cur)) {
      NativeMethod* m = new NativeMethod(runtime);
      methods.add(m);
      c.cur += std::strlen(klc::NATIVE);
      klcline::skipspaces(c);
      m->load(c);
    } else {
      // Any line other than END, SUB or NATIVE stops the load.
      c.error("end,native or sub expected");
    }
  }
}

void Interface::link() {
  // Names are resolved only here, so the named interfaces must exist when link runs.
  for (char* n : includenames) included.add(runtime->findinterface(n));
  for (int j = 0; j < included.count(); ++j) {
    Interface* inc = included.items[j];
    // Skipped when another include already brings its methods; the same
    // interface named twice is merged once (its second pass adds nothing).
    bool covered = false;
    for (int k = 0; k < included.count() && !covered; ++k)
      covered = included.items[k] != inc && included.items[k]->derivesfrom(inc);
    if (covered) continue;
    int n = inc->methods.count();
    for (int i = 0; i < n; ++i) {
      Method* m = inc->methods.items[i];
      // A name hasmethod already reports, whether the interface's own or from an earlier include,
      // is not replaced: the first one wins.
      if (!hasmethod(m->name)) methods.add(m);
    }
  }
}

bool Interface::derivesfrom(const Interface* other) const {
  // Recursive over the includes; an interface counts as deriving from itself.
  if (this == other) return true;
  for (const Interface* i : included)
    if (i->derivesfrom(other)) return true;
  return false;
}

// True when each include name matches the name of some interface in the list; an interface with no
// includes always passes.
bool Interface::includesin(const mabo::TCntVec<Interface*>& list) const {
  for (const char* n : includenames) {
    bool found = false;
    for (const Interface* i : list)
      if (mabo::strequal(i->name, n)) {
        found = true;
        break;
      }
    if (!found) return false;
  }
  return true;
}

bool Interface::resolvecreator() {
  // False both when a creator is already set and, below, when the named interface has none yet, so
  // the caller may try again after others resolve.
  if (creator) return false;
  if (creatoras.isempty()) {
    creator = runtime->defaultcreator;
    return true;
  }
  Interface* other = runtime->findinterface(creatoras.cstr());
  if (!other->creator) return false;
  creator = other->creator;
  return true;
}

klObject* Interface::createinstance() {
  if (!creator) mabo::raiseassert(UNIT, "Interface::createinstance", __LINE__, "creator");
  klObject* obj = creator->createfor(runtime, this);
  try {
    for (const InitProcDef& d : initprocs) runtime->addinitproc(obj, d.name, d.priority);
  } catch (...) {
    obj->release();
    throw;
  }
  return obj;
}

void setnumberoperators(const NumberOperators& ops) { numberoperators = ops; }

int numberremainder(double l, double r, double* out) {
  int32_t b = mabo::roundint(r);
  // A right side that is 0, or that roundint turns into 0, gives NORESULT and leaves out
  // untouched.
  if (r == 0 || b == 0) return NORESULT;
  *out = double(mabo::intremainder(mabo::roundint(l), b));
  return NUMBERRESULT;
}

int Interface::numberoperator(const char* methodname) { return firstnumberoperator(methods, positions(methodname)); }

const std::vector<int32_t>* Interface::positions(const char* methodname) {
  if (!methodname) methodname = "";
  // The map is rebuilt whenever the method count has changed; the recent table is cleared with it
  // because its entries point into the old map.
  if (indexedcount != methods.count()) {
    index.clear();
    for (Recent& r : recent) r = Recent();
    for (int i = 0; i < methods.count(); ++i) index[methods.items[i]->name].push_back(i);
    indexedcount = methods.count();
  }
  uintptr_t key = reinterpret_cast<uintptr_t>(methodname);
  // The slot comes from the bits of the name's pointer, not its text, so the same text at another
  // address takes another slot.
  Recent& r = recent[((key >> 4) ^ (key >> 10)) & (RECENTSLOTS - 1)];
  // A hit also needs the first method's name to still equal the text, which guards against a
  // reused pointer that now holds another name.
  if (r.name == methodname && r.positions && sametext(methods.items[r.positions->front()]->name, methodname))
    return r.positions;
  auto found = index.find(std::string_view(methodname));
  // An unknown name leaves the slot unchanged.
  if (found == index.end()) return nullptr;
  r.name = methodname;
  r.positions = &found->second;
  return r.positions;
}

bool Interface::callmethod(const char* methodname, Interpreter* ip, int argc) {
  // The stack must hold the argc arguments and "this" above them.
  if (argc < 0 || ip->depth() <= argc)
    mabo::raiseassert(UNIT, "Interface::callmethod", __LINE__, "basew-basestack>argc");
  return callpositions(positions(methodname), methodname, ip, argc);
}

bool Interface::callmethod(const char* methodname, Interpreter* ip, int argc, const Instruction* site,
                           CallSiteCache& cache) {
  if (argc < 0 || ip->depth() <= argc)
    mabo::raiseassert(UNIT, "Interface::callmethod", __LINE__, "basew-basestack>argc");
  if (cache.site == site && cache.name == methodname && cache.intf == this && cache.count == methods.count() &&
      cache.generation == generation) {
    // The native itself would take two plain numbers: run its operator at once.
    if (cache.numberop && argc == 1 && numberoperators.call(cache.numberop, ip)) return true;
    if (cache.field && cache.field->callfield(ip, argc)) return true;
    ip->resultinto = nullptr;  // for the built-in operator alone: a method may run scripts
    return callpositions(cache.positions, methodname, ip, argc);
  }
  ip->resultinto = nullptr;
  const std::vector<int32_t>* at = positions(methodname);
  // A name with no method leaves the cache as it was and the call is refused.
  if (at) {
    Method* first = at->empty() ? nullptr : methods.items[(*at)[0]];
    auto* internal = dynamic_cast<InternalMethod*>(first);
    cache = CallSiteCache{site,
                          methodname,
                          this,
                          methods.count(),
                          generation,
                          at,
                          firstnumberoperator(methods, at),
                          internal && internal->fieldname ? internal : nullptr};
  }
  return callpositions(at, methodname, ip, argc);
}

bool Interface::callpositions(const std::vector<int32_t>* at, const char* methodname, Interpreter* ip, int argc) {
  return callpositions(at, 0, methods.count(), methodname, ip, argc);
}

bool Interface::callpositions(const std::vector<int32_t>* at, size_t from, int count, const char* methodname,
                              Interpreter* ip, int argc) {
  klObject* obj = ip->getthis(argc);
  if (!at) return false;
  // Resuming at from > 0 starts the linear scan just after the method tried last.
  int next = from > 0 ? (*at)[from - 1] + 1 : 0;  // after the last method tried
  for (size_t k = from;; ++k) {
    // A refusing method may add methods to the table; then the rest is found by comparing names in
    // table order, not through the index.
    if (methods.count() != count) {
      // The table grew while a method refused (the index may be rebuilt):
      // read it afresh from there.
      for (int i = next; i < methods.count(); ++i) {
        Method* m = methods.items[i];
        if (mabo::strequal(m->name, methodname) && m->call(obj, ip, argc)) return true;
      }
      return false;
    }
    if (k >= at->size()) return false;
    int i = (*at)[k];
    next = i + 1;
    if (methods.items[i]->call(obj, ip, argc)) return true;
  }
}

Method* Interface::directcallee(const std::vector<int32_t>* at) {
  // The caller then takes the shortcut path: none for an unknown name, a built-in number operator
  // or a field accessor, which callmethod takes by its own shortcuts.
  if (!at || at->empty() || firstnumberoperator(methods, at)) return nullptr;
  Method* first = methods.items[(*at)[0]];
  auto* internal = dynamic_cast<InternalMethod*>(first);
  return internal && internal->fieldname ? nullptr : first;
}

}  // namespace kelo
