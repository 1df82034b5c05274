/*
 * Runs loaded code on four fixed-size stacks: values, each slot holding one reference, call frames
 * made by enter, try records unwound by doraise, and records of missing members used only for
 * error texts. runloop calls threaded until ip is null, turning a ScriptError into a script raise;
 * run adds the call stack to any MException's text. A frame entered at the start of a code with a
 * plain prologue starts without locals, and localsof builds them on first need by replaying the
 * prologue steps already taken. The dispatch table is shared by every interpreter and filled by
 * the first one made.
 */
#include "mabo/kelo/vm/klint.h"

#include "mabo/com/msystem.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"
#include "mabo/kelo/vm/klcode.h"
#include "mabo/kelo/vm/klintf.h"
#include "mabo/kelo/vm/klrt.h"
#include "mabo/kelo/vm/klvalues.h"

namespace kelo {

namespace {

const char* const UNIT = "mabo/kelo/klint";

// A value on an element of the state dump.
void describe(mabo::XMLNode n, klObject* v) {
  if (!v) return;
  mabo::string text = describedtext(v);
  text.replaceall("\n", "\\n");
  n.setvar("tostring", text);
  n.setvarint("refcnt", v->refcnt);
  n.setvar("typestr", v->typestr());
  n.setvar("ctype", v->classname());
  n.setvar("interface", v->intf->name);
}

void describeprops(mabo::XMLNode n, const Namespace& props) {
  // One "var" child per variable, in the order props yields them.
  for (NamedVar* v : props) {
    mabo::XMLNode var = n.add("var");
    var.setvar("name", v->name);
    describe(var.add("value"), v->value);
  }
}

}  // namespace

int Interpreter::nesting = 0;
Interpreter::Handler Interpreter::dispatch[OPCODECOUNT];
bool Interpreter::dispatchfilled = false;

Interpreter::Interpreter()
    : basestack(new klObject*[VALUESTACKSIZE]),
      basew(basestack),
      framestack(new CallFrame[FRAMESTACKSIZE]),
      framew(framestack),
      trystack(new TryRecord[TRYSTACKSIZE]),
      tryw(trystack),
      missstack(new MissingRecord[MISSSTACKSIZE]),
      missw(missstack),
      ip(nullptr),
      runtime(nullptr),
      savedip(nullptr),
      suspended(0),
      errorflag(0),
      missing(0),
      resultinto(nullptr) {
  // The table is static, so only the first interpreter fills it.
  if (!dispatchfilled) filldispatch();
}

// END, label and the two closing codes keep empty: they never reach a loop
// through loaded code.
void Interpreter::filldispatch() {
  // Any opcode not assigned below runs the empty handler.
  for (Handler& h : dispatch) h = &handler<&Interpreter::empty>;
  dispatch[OP_CM] = &handler<&Interpreter::cm>;
  dispatch[OP_XCM] = &handler<&Interpreter::xcm>;
  dispatch[OP_JMP] = &handler<&Interpreter::jmp>;
  dispatch[OP_CONDJMP] = &handler<&Interpreter::condjmp>;
  dispatch[OP_CONDNOTJMP] = &handler<&Interpreter::condnotjmp>;
  dispatch[OP_POP] = &handler<&Interpreter::pop>;
  dispatch[OP_PUSHOBJ] = &handler<&Interpreter::pushobj>;
  dispatch[OP_DORET] = &handler<&Interpreter::doret>;
  dispatch[OP_CO] = &handler<&Interpreter::co>;
  dispatch[OP_GETPROP] = &handler<&Interpreter::getprop>;
  dispatch[OP_SETPROP] = &handler<&Interpreter::setprop>;
  dispatch[OP_INITPROP] = &handler<&Interpreter::initprop>;
  dispatch[OP_ASSIGNPROP] = &handler<&Interpreter::assignprop>;
  dispatch[OP_DELETEPROPS] = &handler<&Interpreter::deleteprops>;
  dispatch[OP_XGETPROP] = &handler<&Interpreter::xgetprop>;
  dispatch[OP_JX] = &handler<&Interpreter::jx>;
  dispatch[OP_JNX] = &handler<&Interpreter::jnx>;
  dispatch[OP_PUSHTHIS] = &handler<&Interpreter::pushthis>;
  dispatch[OP_PUSHNULL] = &handler<&Interpreter::pushnull>;
  dispatch[OP_PUSHSYS] = &handler<&Interpreter::pushsys>;
  dispatch[OP_PUSHLOCALS] = &handler<&Interpreter::pushlocals>;
  dispatch[OP_RAISE] = &handler<&Interpreter::raise>;
  dispatch[OP_XRAISE] = &handler<&Interpreter::xraise>;
  dispatch[OP_XCHG] = &handler<&Interpreter::xchg>;
  dispatch[OP_POLYPOP] = &handler<&Interpreter::polypop>;
  dispatch[OP_PUSHPARAM] = &handler<&Interpreter::pushparam>;
  dispatch[OP_PUSHTRY] = &handler<&Interpreter::pushtry>;
  dispatch[OP_POPTRY] = &handler<&Interpreter::poptry>;
  dispatch[OP_DUP] = &handler<&Interpreter::dup>;
  dispatch[OP_MOVE] = &handler<&Interpreter::move>;
  dispatch[OP_FIND] = &handler<&Interpreter::find>;
  dispatch[OP_JOIN] = &handler<&Interpreter::join>;
  dispatch[OP_CALLNEAR] = &handler<&Interpreter::callnear>;
  dispatch[OP_RETNEAR] = &handler<&Interpreter::retnear>;
  dispatch[OP_FADD] = &handler<&Interpreter::fadd>;
  dispatch[OP_FMUL] = &handler<&Interpreter::fmul>;
  dispatch[OP_FDIV] = &handler<&Interpreter::fdiv>;
  dispatch[OP_FSUB] = &handler<&Interpreter::fsub>;
  dispatch[OP_IDIV] = &handler<&Interpreter::idiv>;
  dispatch[OP_IMOD] = &handler<&Interpreter::imod>;
  dispatch[OP_CAT] = &handler<&Interpreter::cat>;
  dispatch[OP_TESTEQ] = &handler<&Interpreter::testeq>;
  dispatch[OP_FEQ] = &handler<&Interpreter::feq>;
  dispatch[OP_FNEQ] = &handler<&Interpreter::fneq>;
  dispatch[OP_FGT] = &handler<&Interpreter::fgt>;
  dispatch[OP_FLT] = &handler<&Interpreter::flt>;
  dispatch[OP_FGET] = &handler<&Interpreter::fget>;
  dispatch[OP_FLET] = &handler<&Interpreter::flet>;
  dispatch[OP_FADDC] = &handler<&Interpreter::faddc>;
  dispatch[OP_FMULC] = &handler<&Interpreter::fmulc>;
  dispatch[OP_YIELD] = &handler<&Interpreter::yield>;
  dispatchfilled = true;
}

Interpreter::~Interpreter() {
  // Values are released newest first, then frames dropped newest first, each release or drop under
  // guarded, before the stacks themselves are freed.
  while (basew > basestack) {
    klObject* o = *--basew;
    guarded([o] { o->release(); });
  }
  while (framew > framestack) {
    CallFrame* f = --framew;
    guarded([this, f] { dropframe(f); });
  }
  delete[] missstack;
  delete[] trystack;
  delete[] framestack;
  delete[] basestack;
}

// ---- values ----

void Interpreter::pushresult(klObject* result, int argc) {
  try {
    // The receiver and the argc arguments are popped, for argc 2 three values; if a release
    // throws, the result's reference is given up too before rethrowing.
    dopop(argc + 1);
  } catch (...) {
    result->release();
    throw;
  }
  pushnew(result);
}

void Interpreter::dopop(int cnt) {
  // A negative count or more values than the stack holds is an assertion failure.
  if (cnt < 0 || basew - basestack < cnt) mabo::raiseassert(UNIT, "Interpreter::dopop", __LINE__, "basew-basestack>=cnt");
  while (cnt-- > 0) {
    klObject* o = *--basew;
    o->release();
  }
}

void Interpreter::push(klObject* obj) {
  // push adds a reference for the stack; on overflow the caller's reference is untouched, whereas
  // pushnew, which takes over the caller's reference, releases it instead.
  if (!hasroom(1)) {
    seterror(mabo::string("Stack overflow"));
    return;
  }
  *basew++ = obj->addref();
}

void Interpreter::pushnew(klObject* obj) {
  if (!hasroom(1)) {
    obj->release();
    seterror(mabo::string("Stack overflow"));
    return;
  }
  *basew++ = obj;
}

// Takes over v's reference; the new value is in place before the old one is released.
void Interpreter::replacetop(klObject* v) {
  klObject* old = basew[-1];
  basew[-1] = v;
  old->release();
}

// ---- running ----

void Interpreter::run() {
  try {
    runloop();
  } catch (mabo::MException& e) {
    mabo::string text = e.getmessage();
    text << callstacktext();
    throw mabo::MError(text);
  }
  // The outermost method returned: nothing is left to resume.
  if (framew == framestack) savedip = nullptr;
}

void Interpreter::runloop() {
  // A pending suspension stores ip for resume and stops before any word runs.
  if (suspended) {
    savedip = ip;
    ip = nullptr;
    suspended = 0;
    return;
  }
  while (ip) {
    try {
      threaded();
    } catch (ScriptError& e) {
      raiseerror(e.text);
    }
  }
}

void Interpreter::resume() {
  ip = savedip;
  savedip = nullptr;
  run();
}

// ---- calls ----

void Interpreter::enter(klObject* self, const Instruction* code, int argc, const char* methodname,
                        const Code* loaded) {
  // The receiver and argc arguments must be on the stack: argbase[0..argc-1] are the arguments and
  // argbase[argc] the receiver, the order callmethod pushes them in.
  if (basew - basestack <= argc) mabo::raiseassert(UNIT, "Interpreter::enter", __LINE__, "basew-basestack>argc");
  if (framew - framestack >= FRAMESTACKSIZE) {
    overflow();
    return;
  }
  // Only an entry at the code's first word can be lazy; lazy 0 means no prologue step has been
  // replayed yet.
  bool lazy = loaded && loaded->prologue >= 0 && code == loaded->start();
  CallFrame* f = framew;
  f->retip = ip;
  f->self = self->addref();
  f->locals = lazy ? nullptr : self->runtime->takelocals();
  f->lazy = lazy ? 0 : -1;
  f->methodname = methodname;
  f->argbase = basew - argc - 1;
  f->trylevel = tryw;
  f->code = loaded;
  ++framew;
  ip = code;
}

namespace {

// A call instruction's lookup records, by its address.
CallSiteCache& sitecache(const Instruction* site) {
  // Different sites hashing to the same index share one record.
  static CallSiteCache records[256];
  uintptr_t k = reinterpret_cast<uintptr_t>(site);
  return records[((k >> 3) ^ (k >> 11)) & 255];
}

}  // namespace

// The interface a co instruction names, found by name the first time and
// kept for the site while no interface or code has been made or deleted
// since (a site's address may be reused only after its code is deleted).
Interface* Interpreter::interfaceat(const Instruction* site) {
  struct Record {
    const Instruction* site = nullptr;
    const Runtime* rt = nullptr;
    uint32_t generation = 0;
    Interface* intf = nullptr;
  };
  static Record records[64];
  uintptr_t k = reinterpret_cast<uintptr_t>(site);
  Record& r = records[((k >> 3) ^ (k >> 9)) & 63];
  // A hit needs the same site, runtime and generation; a miss looks the name in word 1 up and
  // overwrites the slot, so two co sites on one slot keep replacing each other.
  if (r.site == site && r.rt == runtime && r.generation == Interface::generation) return r.intf;
  Interface* found = runtime->findinterface(reinterpret_cast<const char*>(site[1]));
  r = Record{site, runtime, Interface::generation, found};
  return found;
}

bool Interpreter::callat(klObject* obj, const char* name, int argc, const Instruction* site) {
  return obj->trycallmethod(this, name, argc, site, sitecache(site));
}

bool klObject::trycallmethod(Interpreter* ip, const char* name, int argc, const Instruction* site,
                             CallSiteCache& cache) {
  if (isnullpointer(this) || objcheck != ACTIVEOBJ) checklive("klObject::trycallmethod", __LINE__);
  NestingGuard guard;
  return intf->callmethod(name, ip, argc, site, cache);
}

bool klObject::trycallmethod(Interpreter* ip, const char* name, int argc) {
  if (isnullpointer(this) || objcheck != ACTIVEOBJ) checklive("klObject::trycallmethod", __LINE__);
  NestingGuard guard;
  return intf->callmethod(name, ip, argc);
}

// A fresh interpreter per call: arguments then receiver are pushed, a failed dispatch raises
// MError with methoderrortext, and the result is taken from the top of the stack.
mabo::RefBase<klObject> klObject::callmethod(const char* name, klObject** args, int argc) {
  Interpreter ip;
  ip.runtime = runtime;
  for (int i = 0; i < argc; ++i) ip.push(args[i]);
  ip.push(this);
  if (!trycallmethod(&ip, name, argc)) throw mabo::MError(methoderrortext(this, name, argc));
  ip.run();
  return mabo::RefBase<klObject>(ip.top());
}

// ---- raising ----

void Interpreter::seterror(const mabo::string& message) {
  // errorflag marks the raise as made by the interpreter itself, as on stack overflow.
  errorflag = 1;
  raiseerror(message);
}

void Interpreter::raiseerror(const mabo::string& message) {
  // With nothing to catch it the exception object would only give its text.
  if (tryw == trystack) throw InterpretException(message);
  raiseobject(makeexception(message, runtime));
}

// Takes over the exception's reference; with no try record it is released after its text is taken,
// also when tostring throws.
void Interpreter::raiseobject(klObject* exception) {
  if (tryw == trystack) {
    mabo::string text;
    try {
      text = exception->tostring();
    } catch (...) {
      exception->release();
      throw;
    }
    exception->release();
    throw InterpretException(text);
  }
  doraise();
  *basew++ = exception;  // the try level left the reserved slot free
}

void Interpreter::doraise() {
  need(tryw > trystack, "Interpreter::doraise", __LINE__, "tryw>trystack");
  // The innermost try record is used; frames entered after it are dropped.
  TryRecord* r = --tryw;
  while (framew > r->framelevel) {
    --framew;
    dropframe(framew);
  }
  // As when the blocks are left normally, their variables go.
  if (framew > framestack) {
    // This may make a lazy frame's locals now; locals added since the try began are popped, for a
    // record of 3 and 5 now, 2.
    klInstance* locals = localsof(framew - 1);
    if (locals && locals->props.count() > r->localcount) locals->props.popnamedvars(locals->props.count() - r->localcount);
  }
  ip = r->handler;
  // Whatever lies above the level goes, a loop's iterator as well.
  while (basew > r->valuelevel) {
    klObject* o = *--basew;
    o->release();
  }
  // The records name values that may be gone now.
  clearmissing();
}

int32_t Interpreter::localcount() const {
  // This too makes a lazy frame's locals, so a count taken for a try record is of real locals.
  klInstance* locals = framew > framestack ? localsof(framew - 1) : nullptr;
  return locals ? locals->props.count() : 0;
}

klInstance* Interpreter::localsof(CallFrame* f) const {
  if (f->lazy < 0) return f->locals;
  int done = f->lazy;
  // The frame is marked made before takelocals, so a throw there does not replay the prologue
  // twice.
  f->lazy = -1;
  klInstance* locals = f->locals = f->self->runtime->takelocals();
  // Step 1 of the replay is SCOPE, the join of "this"; each further step k + 1 joins argument k or
  // makes prologue variable k from its argument slot: lazy 3 with no joins joins "this" and makes
  // variables 0 and 1.
  if (done > 0) locals->addjoined(f->self);
  for (int k = 0; k + 1 < done && f->code->joins; ++k) locals->addjoined(f->argbase[k]);
  for (int k = 0; k + 1 < done && !f->code->joins; ++k) {
    const Step& p = f->code->prologuestep(k);
    locals->props.initnamedvar(p.text, f->argbase[p.slot]);
  }
  return locals;
}

// ---- missing members ----

void Interpreter::pushmissing(klObject* obj, const char* name, const char* kind, int argc, klObject** argbase) {
  // The shift keeps records in age order; the newest always goes at the top.
  if (missw - missstack >= MISSSTACKSIZE) {  // full: the oldest record goes
    for (MissingRecord* r = missstack; r + 1 < missw; ++r) r[0] = r[1];
    --missw;
  }
  *missw++ = MissingRecord{obj, name, kind, argc, argbase};
  missing = 1;
}

mabo::string Interpreter::missingtext() {
  mabo::string t("XError:symbol not found\n");
  const MissingRecord* oldest = nullptr;
  // Records are written newest first and all are consumed; the argument lines come from the
  // oldest.
  while (missw > missstack) {
    const MissingRecord* r = --missw;
    t << "interface=" << r->obj->intf->name << ";type=" << r->obj->classname() << ";" << r->kind << "=" << r->name
      << "\n";
    oldest = r;
  }
  missing = 0;
  if (oldest) {
    t << "Arguments(" << mabo::inttostr(oldest->argc) << ")\n";
    // Only while the arguments still lie on the stack.
    if (oldest->argbase && oldest->argbase + oldest->argc <= basew)
      for (int i = 0; i < oldest->argc; ++i) t << objectdescription(oldest->argbase[i]) << "\n";
  }
  return t;
}

// ---- descriptions ----

mabo::string Interpreter::callstack() const {
  mabo::string t;
  // Newest frame first, one line per frame.
  for (const CallFrame* f = framew; f > framestack;) {
    --f;
    t << (f->self ? f->self->intf->name : "") << " ... " << f->methodname << "\n";
  }
  return t;
}

namespace {
const char* const CALLSTACKHEAD = "\nCallStack:\n";
}  // namespace

void showscripterror(const mabo::MException& e) {
  mabo::string text = e.getmessage();
  mabo::errwrite(text.cstr());
  // The error stream gets the whole text; the system's error display gets only the part before the
  // call stack head.
  int at = text.find(CALLSTACKHEAD);
  if (mabo::MSystem::systemobject) mabo::MSystem::systemobject->showerror(at < 0 ? text : mabo::string(text.cstr(), at));
}

mabo::string Interpreter::callstacktext() const {
  mabo::string t(CALLSTACKHEAD);
  t << callstack();
  return t;
}

void Interpreter::statexml(mabo::XMLNode node) const {
  node.setname("interpret_state");
  mabo::string cs = callstack();
  cs.replaceall("\n", ";");
  node.setvar("callstack", cs);
  node.setvarint("tryhi", int(tryw - trystack));
  mabo::XMLNode locals = node.add("locals");
  if (framew > framestack) {
    CallFrame* f = framew - 1;
    // localsof may build a lazy frame's locals as a side effect of the dump.
    if (klInstance* own = localsof(f)) describeprops(locals, own->props);
    if (klInstance* self = dynamic_cast<klInstance*>(f->self)) describeprops(node.add("this.fields"), self->props);
  }
  mabo::XMLNode stack = node.add("basestack");
  // The slot just below the innermost try's value level is tagged "item.trytop".
  klObject** trytop = tryw > trystack ? tryw[-1].valuelevel - 1 : nullptr;
  for (klObject** p = basestack; p < basew; ++p) describe(stack.add(p == trytop ? "item.trytop" : "item"), *p);
}

// ---- result values ----

klObject* makenull(Runtime* rt) { return rt->getnull()->addref(); }

klObject* makebool(bool v, Runtime* rt) {
  // True is the system object and false the null object, each with a new reference.
  return v ? static_cast<klObject*>(rt->getsystem())->addref() : rt->getnull()->addref();
}

klObject* makenumber(double v, Runtime* rt) { return new klNumber(v, rt); }

klObject* makestring(const mabo::string& text, Runtime* rt) { return new klString(text, rt); }

klObject* makemultiindex(const mabo::TCntVec<int32_t>& ints, Runtime* rt) {
  klMultiIndex* m = new klMultiIndex(rt);
  try {
    // If copying the integers throws, the new object is released before rethrowing.
    m->ints = ints;
  } catch (...) {
    m->release();
    throw;
  }
  return m;
}

klObject* makeexception(const mabo::string& text, Runtime* rt) {
  klException* e = new klException(rt);
  e->setmessage(text);
  return e;
}

}  // namespace kelo
