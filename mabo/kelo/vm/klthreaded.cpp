// The run loop over the derived form of compiled code (Code::steps): each
// instruction start has a record that says how it runs, dispatched by
// address. The fused operations do in one step what their words would do,
// with the same results, counts and releases; where one of their checks
// fails they leave everything as it was and the original word runs, so every
// error, call stack and stack layout is that of the words.
#include <cmath>
#include <typeinfo>

#include "mabo/com/utils.h"
#include "mabo/kelo/vm/klcode.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klintf.h"
#include "mabo/kelo/vm/klrt.h"
#include "mabo/kelo/vm/klvalues.h"

// An operator's common path is copied into each fused operation whole; a
// lazy frame's variables are found out of line.
#ifdef __GNUC__
#define KELO_ALWAYSINLINE inline __attribute__((always_inline))
#define KELO_NOINLINE __attribute__((noinline))
#else
#define KELO_ALWAYSINLINE inline
#define KELO_NOINLINE
#endif

namespace kelo {

// The frame's own variable of the record's name. In a loop the locals keep
// their shape, and the record found last is theirs; in a new call of the
// method the slot where it was found last holds it, its name the same text.
// Else the texts are compared.
inline NamedVar* Interpreter::ownvariable(klInstance* locals, Step& s) {
  const Namespace& props = locals->props;
  if (props.shape == s.shape) return s.record;
  int n = props.count();
  NamedVar* v = s.slot < n ? props.items[s.slot] : nullptr;
  if (!v || v->name.cstr() != s.name) {
    v = nullptr;
    for (int k = 0; !v && k < n; ++k)
      if (sametext(props.items[k]->name.cstr(), s.name)) {
        s.slot = k;
        v = props.items[k];
      }
    if (!v) return nullptr;
  }
  s.shape = props.shape;
  s.record = v;
  return v;
}

void Step::missed(uint16_t to) {
  if (++misses < MAXMISSES) return;
  kind = to;
  misses = 0;
}

namespace {

// The index of the first record of the name, or -1.
int recordof(const Namespace& props, const char* name) {
  for (int k = 0; k < props.count(); ++k)
    if (sametext(props.items[k]->name.cstr(), name)) return k;
  return -1;
}

// One object of find's depth-first search for a property, recorded into
// the path: 1 found, 0 not there, -1 a search the path cannot stand for (a
// chain back to the locals, an object other than an instance, too long).
int searchrecorded(klObject* obj, klInstance* origin, const char* name, ScopePath& p) {
  if (obj == origin || p.seen == ScopePath::MAXSEEN) return -1;
  klInstance* inst = typeid(*obj) == typeid(klInstance) ? static_cast<klInstance*>(obj) : dynamic_cast<klInstance*>(obj);
  if (!inst) return -1;
  p.objects[p.seen] = inst;
  p.shapes[p.seen++] = inst->props.shape;
  int k = recordof(inst->props, name);
  if (k >= 0) {
    p.slot = k;
    return 1;
  }
  for (klObject* j : inst->joined)
    if (int r = searchrecorded(j, origin, name, p)) return r;
  return 0;
}

}  // namespace

// The record that find and getprop (or assignprop) would reach through the
// joined objects of the locals (origin; null for a lazy frame's, which are
// "this" alone), which do not hold the name themselves; null when the
// site's path does not stand for the search and none can be recorded: the
// words then search.
NamedVar* Interpreter::scopevariable(klObject* const* joined, int count, klInstance* origin, Step& s) {
  if (!(s.mask & klObject::JOINEDBIT)) return nullptr;
  ScopePath* p = s.path;
  if (p && p->seen > 0 && count >= p->tops) {
    bool same = true;
    for (int k = 0; same && k < p->tops; ++k) same = joined[k] == p->top[k];
    for (int k = 0; same && k < p->seen; ++k) same = p->objects[k]->props.shape == p->shapes[k] && p->objects[k] != origin;
    if (same) return p->objects[p->seen - 1]->props.items[p->slot];
  }
  // Else, found last in the first joined object's own records: a field of
  // "this", a new object at every constructor call. The search looks there
  // right after the locals, and a namespace holds a name once, so the
  // record of that name at the slot is what it would find, whatever the
  // object.
  if (p && p->seen == 1 && count > 0) {
    klObject* j = joined[0];
    if (j != origin && typeid(*j) == typeid(klInstance)) {
      const Namespace& props = static_cast<klInstance*>(j)->props;
      if (p->slot < props.count() && sametext(props.items[p->slot]->name.cstr(), s.name)) return props.items[p->slot];
    }
  }
  if (!p) p = s.path = new ScopePath;
  p->tops = p->seen = 0;
  for (int k = 0; k < count; ++k) {
    klObject* j = joined[k];
    if (p->tops == ScopePath::MAXTOP) break;
    p->top[p->tops++] = j;
    if (int r = searchrecorded(j, origin, s.name, *p)) {
      if (r > 0) return p->objects[p->seen - 1]->props.items[p->slot];
      break;
    }
  }
  p->seen = 0;
  return nullptr;
}

// A lazy frame's argument slot that holds the site's variable, or null. The
// names are the code's one text per spelling.
inline klObject** Interpreter::lazyargument(const CallFrame* f, const Step& s) const {
  for (int k = 0; k + 1 < f->lazy && k < f->code->prologue; ++k) {
    const Step& p = f->code->prologuestep(k);
    if (p.name == s.name) return f->argbase + p.slot;
  }
  return nullptr;
}

// The record a read or an assignment of the site's variable reaches from
// the frame's locals, or null where the words are to search.
KELO_ALWAYSINLINE NamedVar* Interpreter::localvariable(klInstance* locals, Step& s) {
  NamedVar* v = ownvariable(locals, s);
  return v ? v : scopevariable(locals->joined.items, locals->joined.count(), locals, s);
}

namespace {

// A lazy frame's locals join "this" first: a name that is no argument is
// searched there first. Where the site's path found it among the fields of
// "this" and they keep their shape, that record holds it: the check of
// scopevariable's path, for its first joined object.
KELO_ALWAYSINLINE NamedVar* selffield(const CallFrame* f, const Step& s) {
  const ScopePath* p = s.path;
  if (!p || p->seen != 1 || p->top[0] != f->self) return nullptr;
  const Namespace& props = p->objects[0]->props;
  return props.shape == p->shapes[0] ? props.items[p->slot] : nullptr;
}

}  // namespace

KELO_ALWAYSINLINE NamedVar* Interpreter::variable(CallFrame* f, Step& s) {
  if (f->locals) return localvariable(f->locals, s);
  if (f->lazy > 0 && s.param < 0)
    if (NamedVar* v = selffield(f, s)) return v;
  return lazyvariable(f, s);
}

// The value a read of the site's variable finds, or null. Past the
// prologue a lazy frame has done every step of it (lazy > 0), and its
// sites' arguments are in their slots.
KELO_ALWAYSINLINE klObject* Interpreter::readvalue(CallFrame* f, Step& s) {
  if (!f->locals) {
    if (f->lazy > 0) {
      if (s.param >= 0) return f->argbase[s.param];
      if (NamedVar* v = selffield(f, s)) return v->value;
    }
    return lazyvalue(f, s);
  }
  NamedVar* v = localvariable(f->locals, s);
  return v ? v->value : nullptr;
}

// A lazy frame's variable: its locals join "this" and an inline method's
// joined arguments, and an argument has no record until the locals are
// made.
KELO_NOINLINE NamedVar* Interpreter::lazyvariable(CallFrame* f, Step& s) {
  if (f->lazy < 0) return nullptr;
  if (f->lazy > 0 && f->code->joins) {
    klObject* joined[1 + Code::MAXLAZYJOINS];
    joined[0] = f->self;
    for (int k = 1; k < f->lazy; ++k) joined[k] = f->argbase[k - 1];
    return scopevariable(joined, f->lazy, nullptr, s);
  }
  if (f->lazy > 0 && !lazyargument(f, s)) return scopevariable(&f->self, 1, nullptr, s);
  return localvariable(localsof(f), s);
}

KELO_NOINLINE klObject* Interpreter::lazyvalue(CallFrame* f, Step& s) {
  if (f->lazy > 0)
    if (klObject** a = lazyargument(f, s)) return *a;
  NamedVar* v = lazyvariable(f, s);
  return v ? v->value : nullptr;
}

// A site whose variable is seldom found by the fused operation runs its
// words from then on.
inline bool Interpreter::readfused(Step& s) {
  klObject* v = framew > framestack && hasroom(1) ? readvalue(framew - 1, s) : nullptr;
  if (!v) {
    s.missed(OP_PUSHLOCALS);
    return false;
  }
  putvalue(v->addref());
  ip += 6;
  return true;
}

inline bool Interpreter::assignfused(Step& s) {
  NamedVar* v = framew > framestack && basew > basestack && hasroom(1) ? variable(framew - 1, s) : nullptr;
  if (!v) {
    s.missed(OP_PUSHLOCALS);
    return false;
  }
  v->setvalue(basew[-1]);
  (*--basew)->release();
  ip += 8;
  return true;
}

namespace {

// A live object of exactly klNumber.
inline bool plainnumber(klObject* o) { return !isnullpointer(o) && o->objcheck == ACTIVEOBJ && klNumber::is(o); }

inline double valueof(klObject* o) { return static_cast<klNumber*>(o)->value; }

// A number instruction's result on two numbers, as its handler computes it;
// NORESULT where the handler raises. It calls no method, so the error flag
// stays as it is.
inline int evaluatedirect(int op, double l, double r, double* out) {
  if (op == OPDIV && std::fabs(r) < 1e-7) return NORESULT;
  if (op == OPMOD) {
    int64_t a = mabo::roundint(l), b = mabo::roundint(r);
    if (b == 0) return NORESULT;
    *out = double(a % b);
    return NUMBERRESULT;
  }
  return evaluatenumbers(op, l, r, out);
}

}  // namespace

// What the operator site offers first on the interface now.
void Interpreter::renewoperator(Step& s, Interface* intf) {
  s.numberop = intf->numberoperator(s.operation);
  s.intf = intf;
  s.count = intf->methods.count();
  s.generation = Interface::generation;
}

// self (op) arg for the operator site s, when both are plain numbers whose
// interface still offers the built-in operator first; a native could not be
// called past the nesting limit, so neither is this. NORESULT, having
// changed nothing, where the call is to run. A direct site (a number
// instruction) never records an interface, so it takes the way of a
// changed one, and the operator methods' path has no test of its own for
// it; past the nesting limit its instruction runs, with the same result.
KELO_ALWAYSINLINE int Interpreter::operatenumbers(Step& s, klObject* self, klObject* arg, double* out) {
  if (nesting >= MAXNESTING || !plainnumber(self) || !plainnumber(arg)) return NORESULT;
  Interface* intf = self->intf;
  if (intf != s.intf || intf->methods.count() != s.count || s.generation != Interface::generation) {
    if (s.direct) return evaluatedirect(s.numberop, valueof(self), valueof(arg), out);
    renewoperator(s, intf);
  }
  int kind = evaluatenumbers(s.numberop, valueof(self), valueof(arg), out);
  if (kind != NORESULT) errorflag = 0;  // as the native clears it
  return kind;
}

// The operator of the site on the two top values.
inline int Interpreter::operatefused(Step& s, double* out) {
  if (basew - basestack < 2) return NORESULT;
  return operatenumbers(s, basew[-1], basew[-2], out);
}

inline bool Interpreter::pushoperated(Step& s) {
  double v;
  int kind = operatefused(s, &v);
  if (kind == NORESULT) return false;
  klObject* result = kind == NUMBERRESULT ? makenumber(v, runtime) : makebool(v != 0, runtime);
  (*--basew)->release();
  replacetop(result);
  ip += s.oplength;
  return true;
}

// An operator's result into the variable. Its number is written over when
// the variable is its one holder: nobody can tell it from a new one. A
// constant of the code is held by the code as well, so never written over.
inline void Interpreter::store(NamedVar* var, int kind, double v) {
  klObject* old = var->value;
  if (kind == NUMBERRESULT && !isnullpointer(old) && old->refcnt == 1 && old->objcheck == ACTIVEOBJ &&
      klNumber::is(old)) {
    static_cast<klNumber*>(old)->value = v;
    return;
  }
  klObject* result = kind == NUMBERRESULT ? makenumber(v, runtime) : makebool(v != 0, runtime);
  var->setvalue(result);
  result->release();
}

// The variable may be the frame's own or one that the scope search finds.
// The operands go first: a number they held may then have one holder left.
inline bool Interpreter::operateinto(Step& s) {
  NamedVar* var = framew > framestack ? variable(framew - 1, s) : nullptr;
  if (!var) {
    s.missed(Step::OPERATE);
    return false;
  }
  double v;
  int kind = operatefused(s, &v);
  if (kind == NORESULT) return false;
  droptwo();
  store(var, kind, v);
  ip += s.oplength + 8;
  return true;
}

// Only null is false: a number result always passes.
inline bool Interpreter::branchfused(Step& s) {
  double v;
  int kind = operatefused(s, &v);
  if (kind == NORESULT) return false;
  bool t = kind == NUMBERRESULT || v != 0;
  droptwo();
  ip += t == s.jumpiftrue ? s.distance : s.oplength + 2;
  return true;
}

// The two operands of a COMPUTE step, where the words would push them: the
// argument first, the receiver on top, with room for both. An operand is a
// constant or a variable that READ would find with a value.
inline bool Interpreter::operands(Step& s, CallFrame*& f, klObject*& arg, klObject*& self) {
  if (framew == framestack || !hasroom(2)) return false;
  f = framew - 1;
  auto value = [&](Step& r) -> klObject* { return r.constant ? r.constant : readvalue(f, r); };
  return (arg = value(s)) != nullptr && (self = value(s.after(s.second))) != nullptr;
}

// Each COMPUTE kind in full: sharing more of them costs the loop a tenth
// more instructions, as the compiler then inlines less.
KELO_NOINLINE bool Interpreter::compute(Step& s) {
  CallFrame* f;
  klObject *arg, *self;
  double v;
  if (!operands(s, f, arg, self)) return false;
  int kind = operatenumbers(s.after(s.third), self, arg, &v);
  if (kind == NORESULT) return false;
  putvalue(kind == NUMBERRESULT ? makenumber(v, runtime) : makebool(v != 0, runtime));
  ip += s.length;
  return true;
}

KELO_NOINLINE bool Interpreter::computeinto(Step& s) {
  CallFrame* f;
  klObject *arg, *self;
  double v;
  if (!operands(s, f, arg, self)) return false;
  Step& op = s.after(s.third);
  NamedVar* var = variable(f, op);
  int kind = var ? operatenumbers(op, self, arg, &v) : NORESULT;
  if (kind == NORESULT) return false;
  store(var, kind, v);
  ip += s.length;
  return true;
}

KELO_ALWAYSINLINE bool Interpreter::computebranch(Step& s) {
  CallFrame* f;
  klObject *arg, *self;
  double v;
  if (!operands(s, f, arg, self)) return false;
  Step& op = s.after(s.third);
  int kind = operatenumbers(op, self, arg, &v);
  if (kind == NORESULT) return false;
  bool t = kind == NUMBERRESULT || v != 0;
  ip += t == op.jumpiftrue ? s.distance : s.length;
  return true;
}

// A method's locals join "this" first, an inline method's its context and
// its arguments next. Locals that only their frame holds are in no object's
// joined chain and are no argument, so the join cannot make a cycle and
// join's tests would pass.
inline bool Interpreter::joinfused(klObject* obj, int length) {
  if (framew == framestack || !hasroom(2)) return false;
  klInstance* locals = framew[-1].locals;
  if (!locals || locals->refcnt != 1 || locals == obj || isnullpointer(obj) || obj->objcheck != ACTIVEOBJ) return false;
  locals->addjoined(obj);
  ip += length;
  return true;
}

// The frame's argument i, or null where pushparam would fail.
inline klObject* Interpreter::argument(int i) const {
  if (framew == framestack || i < 0 || framew[-1].argbase + i >= basew) return nullptr;
  return framew[-1].argbase[i];
}

// The first steps of a lazy frame's prologue are only counted: the join of
// "this" at the code's start, then each argument, in order, at its place.
inline bool Interpreter::lazyprologue(Step& s, klObject* value, int length) {
  CallFrame* f = framew - 1;
  int done = f->lazy;
  bool next = done == 0 ? ip == f->code->start() : done <= f->code->lazysteps() && &s == &f->code->lazystep(done - 1);
  if (!next || isnullpointer(value) || value->objcheck != ACTIVEOBJ) return false;
  f->lazy = done + 1;
  ip += length;
  return true;
}

// "this" joined first (SCOPE).
inline bool Interpreter::scopefused(Step& s) {
  if (framew == framestack || !hasroom(2)) return false;
  if (framew[-1].lazy >= 0 && lazyprologue(s, framew[-1].self, Code::SCOPEWORDS)) return true;
  localsof(framew - 1);
  return joinfused(framew[-1].self, Code::SCOPEWORDS);
}

// An inline method's argument joined to its locals (JOINPARAM).
inline bool Interpreter::joinparamfused(Step& s) {
  klObject* obj = argument(s.slot);
  if (framew == framestack || !hasroom(2)) return false;
  if (framew[-1].lazy > 0 && lazyprologue(s, obj, Code::JOINWORDS)) return true;
  return joinfused(obj, Code::JOINWORDS);
}

// An argument or a constant becomes a new variable of the frame.
inline bool Interpreter::initfused(Step& s, klObject* value) {
  if (framew == framestack || !hasroom(2)) return false;
  if (framew[-1].lazy > 0 && lazyprologue(s, value, Code::PARAMWORDS)) return true;
  klInstance* locals = localsof(framew - 1);
  if (!locals || isnullpointer(value) || value->objcheck != ACTIVEOBJ || !locals->props.initnamedvar(s.text, value))
    return false;
  ip += 7;
  return true;
}

// A call (cm, or xcm when tolerant) whose receiver has the interface, table
// count and generation of the site's last look goes to the name's first
// method at once, as the lookup would; when it refuses, the others are
// offered the call in table order. Where the call instruction has more to
// do (an operator's result that may go into the variable, a receiver that
// is not alive, the nesting limit) or the general call a faster way, the
// instruction runs instead.
inline bool Interpreter::calldirect(Step& s, bool tolerant) {
  int argc = int(ip[2]);
  if (argc < 0 || basew - basestack <= argc || nesting >= MAXNESTING) return false;
  klObject* obj = basew[-1];
  if (isnullpointer(obj) || obj->objcheck != ACTIVEOBJ) return false;
  Interface* intf = obj->intf;
  const char* name = opname(1);
  if (intf != s.intf || intf->methods.count() != s.count || s.generation != Interface::generation) {
    s.positions = intf->methodpositions(name);
    // cm may let an operator's result go into the variable that takes it.
    bool into = !tolerant && argc == 1 && ip[3] == OP_PUSHLOCALS && operatorname(name);
    s.callee = into ? nullptr : intf->directcallee(s.positions);
    s.intf = intf;
    s.count = intf->methods.count();
    s.generation = Interface::generation;
  }
  if (!s.callee) return false;
  // A native may run this site again and renew its record.
  Method* callee = s.callee;
  const std::vector<int32_t>* at = s.positions;
  int count = s.count;
  ip += 3;  // an entered method returns to the next instruction
  resultinto = nullptr;
  bool taken;
  {
    NestingGuard guard;
    taken = callee->call(obj, this, argc) || intf->callpositions(at, 1, count, name, this, argc);
  }
  if (tolerant) {
    if (taken)
      clearmissing();
    else
      pushmissing(obj, name, "method", argc, basew - argc - 1);
  } else if (!taken) {
    raiseerror(methoderrortext(obj, name, argc));
  }
  return true;
}

// The plain words the loop does itself: their usual case, with the checks
// of their handlers; false, having changed nothing, where the handler is to
// run and raise.
inline bool Interpreter::pushed(klObject* v, int length) {
  if (!hasroom(1) || isnullpointer(v)) return false;
  putvalue(v->addref());
  ip += length;
  return true;
}

inline bool Interpreter::dropped(int n, int length) {
  if (n < 0 || basew - basestack < n) return false;
  while (n-- > 0) (*--basew)->release();
  ip += length;
  return true;
}

// condjmp (jumpiftrue) or condnotjmp: only null is false.
inline bool Interpreter::popjump(bool jumpiftrue) {
  if (basew == basestack) return false;
  bool t = basew[-1] != runtime->getnull();
  (*--basew)->release();
  ip += t == jumpiftrue ? ip[1] : 2;
  return true;
}

// Each operation goes to its label by address. A fused operation that fails
// its checks has changed nothing, and its first word runs instead.
void Interpreter::threaded() {
  static void* labels[Step::KINDCOUNT];
  if (!labels[0]) {
    for (void*& l : labels) l = &&word;
    labels[OP_CM] = &&cm;
    labels[OP_XCM] = &&xcm;
    labels[OP_JMP] = &&jmp;
    labels[OP_CONDJMP] = &&condjmp;
    labels[OP_CONDNOTJMP] = &&condnotjmp;
    labels[OP_POP] = &&pop;
    labels[OP_PUSHOBJ] = &&pushobj;
    labels[OP_DORET] = &&doret;
    labels[OP_GETPROP] = &&getprop;
    labels[OP_INITPROP] = &&initprop;
    labels[OP_PUSHTHIS] = &&pushthis;
    labels[OP_PUSHNULL] = &&pushnull;
    labels[OP_PUSHLOCALS] = &&pushlocals;
    labels[OP_XCHG] = &&xchg;
    labels[OP_POLYPOP] = &&polypop;
    labels[OP_PUSHPARAM] = &&pushparam;
    labels[OP_DUP] = &&dup;
    labels[OP_FIND] = &&find;
    labels[OP_JOIN] = &&join;
    labels[OP_TESTEQ] = &&testeq;
    labels[Step::READ] = &&read;
    labels[Step::ASSIGN] = &&assign;
    labels[Step::OPERATE] = &&operate;
    labels[Step::OPERATEINTO] = &&operateinto;
    labels[Step::BRANCH] = &&branch;
    labels[Step::SCOPE] = &&scope;
    labels[Step::JOINPARAM] = &&joinparam;
    labels[Step::INITPARAM] = &&initparam;
    labels[Step::INITCONST] = &&initconst;
    labels[Step::COMPUTE] = &&compute;
    labels[Step::COMPUTEINTO] = &&computeinto;
    labels[Step::COMPUTEBRANCH] = &&computebranch;
  }
  // The code whose records are in use. A code is deleted only when nothing
  // runs in it, and one that takes its place is entered through a frame.
  uintptr_t base = 0;
  size_t size = 0;
  Step* steps = nullptr;
  Step* s;
  const Instruction* was;
// An operation that stays in its code and ends on an instruction start goes
// on to that instruction's record at once; any other goes through next.
#define KELO_ONWARD     \
  {                     \
    s += ip - was;      \
    goto* labels[s->kind]; \
  }
#define KELO_FUSED(call, fallback) \
  was = ip;                        \
  if (call) KELO_ONWARD            \
  fallback;                        \
  goto next;
// Else the first operand runs as its own step.
#define KELO_COMPUTE(call)      \
  was = ip;                     \
  if (call) KELO_ONWARD         \
  s->missed(s->plain);          \
  goto* labels[s->plain];
next:
  if (!ip) return;
  {
    size_t at = (uintptr_t(ip) - base) / sizeof(Instruction);
    if (at >= size) {
      const Code* c = framew > framestack ? framew[-1].code : nullptr;
      at = c ? size_t(ip - c->start()) : 0;
      if (!c || ip < c->start() || at >= size_t(c->words.count())) {
        size = 0;
        dispatch[*ip](this);
        goto next;
      }
      base = uintptr_t(c->start());
      size = size_t(c->words.count());
      steps = c->steps.data();
    }
    s = steps + at;
  }
  goto* labels[s->kind];
word:
  dispatch[*ip](this);
  goto next;
cm:
  if (!calldirect(*s, false)) cm();
  goto next;
xcm:
  if (!calldirect(*s, true)) xcm();
  goto next;
jmp:
  was = ip;
  ip += ip[1];
  KELO_ONWARD
condjmp:
  KELO_FUSED(popjump(true), condjmp())
condnotjmp:
  KELO_FUSED(popjump(false), condnotjmp())
pop:
  KELO_FUSED(dropped(1, 1), pop())
polypop:
  KELO_FUSED(dropped(int(ip[1]), 2), polypop())
pushobj:
  KELO_FUSED(pushed(reinterpret_cast<klObject*>(ip[1]), 2), pushobj())
pushthis:
  KELO_FUSED(framew > framestack && pushed(framew[-1].self, 1), pushthis())
pushnull:
  KELO_FUSED(pushed(runtime->getnull(), 1), pushnull())
pushparam:
  KELO_FUSED(pushed(argument(int(ip[1])), 2), pushparam())
dup:
  KELO_FUSED(ip[1] > 0 && ip[1] <= basew - basestack && pushed(basew[-ip[1]], 2), dup())
doret:
  doret();
  goto next;
getprop:
  getprop();
  goto next;
initprop:
  initprop();
  goto next;
pushlocals:
  pushlocals();
  goto next;
xchg:
  xchg();
  goto next;
find:
  find();
  goto next;
join:
  join();
  goto next;
testeq:
  testeq();
  goto next;
read:
  KELO_FUSED(readfused(*s), pushlocals())
assign:
  KELO_FUSED(assignfused(*s), pushlocals())
// A direct site's word is its number instruction.
operate:
  KELO_FUSED(pushoperated(*s), s->direct ? dispatch[*ip](this) : cm())
operateinto:
  KELO_FUSED(operateinto(*s), s->direct ? dispatch[*ip](this) : cm())
branch:
  KELO_FUSED(branchfused(*s), s->direct ? dispatch[*ip](this) : cm())
scope:
  KELO_FUSED(scopefused(*s), pushthis())
joinparam:
  KELO_FUSED(joinparamfused(*s), pushparam())
initparam:
  KELO_FUSED(initfused(*s, argument(s->slot)), pushparam())
initconst:
  KELO_FUSED(initfused(*s, s->constant), pushobj())
compute:
  KELO_COMPUTE(compute(*s))
computeinto:
  KELO_COMPUTE(computeinto(*s))
computebranch:
  KELO_COMPUTE(computebranch(*s))
#undef KELO_COMPUTE
#undef KELO_FUSED
#undef KELO_ONWARD
}

}  // namespace kelo
