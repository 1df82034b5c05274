// The instruction handlers of the interpreter, one per opcode. Each moves ip
// itself; one that raises does nothing further (the raise has moved ip to
// a handler, or thrown). Operands that address stack slots are checked
// against the occupied stack, and a push that would fill it raises
// "Stack overflow".
#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klintf.h"
#include "mabo/kelo/vm/klrt.h"
#include "mabo/kelo/vm/klvalues.h"

namespace kelo {

namespace {

const char* const UNIT = "mabo/kelo/klint";

enum { ADD, MUL, DIV, SUB, MOD, EQ, NEQ, GT, LT, GE, LE, SET, INIT, ASSIGN };

}  // namespace

void Interpreter::empty() {
  Instruction code = *ip;
  mabo::string msg("Calling of empty instruction:");
  msg << (code >= 0 && code < OPCODECOUNT ? instrset[code].mnemonic : "?");
  mabo::raiseerrormsg<mabo::XError>(UNIT, "Interpreter::empty", __LINE__, msg.cstr());
}

// ---- calls and returns ----

void Interpreter::cm() {
  const char* name = opname(1);
  int argc = opint(2);
  need(argc >= 0 && basew - basestack > argc, "Interpreter::cm", __LINE__, "basew-basestack>ip[2].i");
  const Instruction* site = ip;
  ip += 3;  // an entered method returns to the next instruction
  klObject* obj = basew[-1];
  if (argc == 1 && *ip == OP_PUSHLOCALS) {
    if (klNumber* into = recyclable(name)) return recycle(obj, name, site, into);
  }
  if (!callat(obj, name, argc, site)) raiseerror(methoderrortext(obj, name, argc));
}

// The call of cm with resultinto set. When the result went there, the
// variable already holds it: the assignment is done but for its own
// setvalue, which would change nothing.
void Interpreter::recycle(klObject* obj, const char* name, const Instruction* site, klNumber* into) {
  resultinto = into;
  bool taken;
  try {
    taken = callat(obj, name, 1, site);
  } catch (...) {
    resultinto = nullptr;
    throw;
  }
  resultinto = nullptr;
  if (!taken) return raiseerror(methoderrortext(obj, name, 1));
  if (ip == site + 3 && basew[-1] == into && hasroom(1)) {
    dopop(1);
    ip += 8;
  }
}

// "x = a op b" is written "cm op:* 1; pushlocals; find <mask> x; assignprop x;
// pop; pop". When x is an own variable of the frame whose number nothing
// else holds but the operands on the stack, which are read first, that
// number is about to be dropped: the operator may put its result there
// instead of making a new one. ip is at the pushlocals (the caller tested).
klNumber* Interpreter::recyclable(const char* name) {
  if (!(ip[1] == OP_FIND && ip[4] == OP_ASSIGNPROP && ip[6] == OP_POP && ip[7] == OP_POP)) return nullptr;
  if (!operatorname(name)) return nullptr;
  if ((opint(2) & klObject::METHODBIT) || !sametext(opname(3), opname(5)) || framew == framestack) return nullptr;
  klInstance* locals = framew[-1].locals;
  NamedVar* own = locals ? locals->props.findnamedvar(opname(3)) : nullptr;
  klObject* v = own ? own->value : nullptr;
  if (!v || v->objcheck != ACTIVEOBJ || typeid(*v) != typeid(klNumber)) return nullptr;
  if (v->refcnt != 1 + (basew[-1] == v) + (basew[-2] == v)) return nullptr;
  return static_cast<klNumber*>(v);
}

void Interpreter::xcm() {
  const char* name = opname(1);
  int argc = opint(2);
  need(argc >= 0 && basew - basestack > argc, "Interpreter::xcm", __LINE__, "basew-basestack>ip[2].i");
  const Instruction* site = ip;
  ip += 3;
  klObject* obj = basew[-1];
  if (callat(obj, name, argc, site))
    clearmissing();
  else
    pushmissing(obj, name, "method", argc, basew - argc - 1);
}

// Here, beside its most frequent caller, doret.
inline void Interpreter::leave(CallFrame* frame) {
  klInstance* locals = frame->locals;
  klObject* self = frame->self;
  frame->locals = nullptr;
  frame->self = nullptr;
  if (locals) {
    locals->empty();
    locals->runtime->keeplocals(locals);
  }
  if (self) self->release();
}

void Interpreter::doret() {
  CallFrame* f = frame("Interpreter::doret", __LINE__);
  int n = opint(1);
  need(n >= 0, "Interpreter::doret", __LINE__, "ip[1].i>=0");
  need(n <= basew - f->argbase, "Interpreter::doret", __LINE__, "ip[1].i<=basew-argbase");
  framew = f;
  tryw = f->trylevel;
  // The kept values go down to the argument base, the rest above them.
  klObject** keep = basew - n;
  int drop = int(keep - f->argbase);
  if (n == 1) {  // the usual one result: the others move up a place
    klObject* r = *keep;
    klObject** b = f->argbase;
    // A receiver and up to two arguments by hand: a loop becomes a call.
    switch (drop) {
      case 3:
        b[3] = b[2];
        [[fallthrough]];
      case 2:
        b[2] = b[1];
        [[fallthrough]];
      case 1:
        b[1] = b[0];
        break;
      default:
        for (klObject** p = keep; p > b; --p) *p = p[-1];
    }
    *b = r;
  } else {
    std::rotate(f->argbase, keep, basew);
  }
  // dopop's releases, top down, without its check: drop lies in the frame.
  while (drop-- > 0) (*--basew)->release();
  const Instruction* ret = f->retip;
  leave(f);
  clearmissing();
  ip = ret;
}

void Interpreter::dropframe(CallFrame* frame) { leave(frame); }

void Interpreter::callnear() {
  if (!hasroom(1)) return overflow();
  putvalue(new klCodeAddress(runtime, ip + 2));
  ip += opint(1);
}

void Interpreter::retnear() {
  need(basew > basestack, "Interpreter::retnear", __LINE__, "basew>basestack");
  const Instruction* pos = basew[-1]->codeaddress();
  if (!pos) return raiseerror(mabo::string("retnear:bad stack"));
  dopop(1);
  ip = pos;
}

void Interpreter::yield() {
  savedip = ip + 1;
  ip = nullptr;
}

// ---- jumps ----

void Interpreter::jmp() { ip += opint(1); }

void Interpreter::condjmp() {
  need(basew > basestack, "Interpreter::condjmp", __LINE__, "basew>basestack");
  bool t = basew[-1] != runtime->getnull();
  dopop(1);
  ip += t ? opint(1) : 2;
}

void Interpreter::condnotjmp() {
  need(basew > basestack, "Interpreter::condnotjmp", __LINE__, "basew>basestack");
  bool t = basew[-1] != runtime->getnull();
  dopop(1);
  ip += t ? 2 : opint(1);
}

void Interpreter::jx() {
  if (missing) {
    ip += opint(1);
  } else {
    missw = missstack;
    ip += 2;
  }
  missing = 0;
}

void Interpreter::jnx() {
  if (missing) {
    ip += 2;
  } else {
    missw = missstack;
    ip += opint(1);
  }
  missing = 0;
}

// ---- the value stack ----

void Interpreter::pop() {
  need(basew > basestack, "Interpreter::pop", __LINE__, "basew>basestack");
  dopop(1);
  ip += 1;
}

void Interpreter::polypop() {
  dopop(opint(1));
  ip += 2;
}

void Interpreter::pushobj() {
  if (!hasroom(1)) return overflow();
  putvalue(reinterpret_cast<klObject*>(ip[1])->addref());
  ip += 2;
}

void Interpreter::pushthis() {
  CallFrame* f = frame("Interpreter::pushthis", __LINE__);
  if (!hasroom(1)) return overflow();
  putvalue(f->self->addref());
  ip += 1;
}

// The compiler reads a variable as "pushlocals; find <mask> x; getprop x" and
// assigns one as "pushlocals; find <mask> x; assignprop x; pop; pop". Such a
// run is done here at once: the same searches, results, counts and errors as
// one instruction at a time, without the locals' trips over the stack, and a
// property of the frame's own locals is found by one lookup. A jump may land
// inside a run: only its first word starts it. A frame's locals are always a
// plain klInstance (enter or localsof makes them).
void Interpreter::pushlocals() {
  CallFrame* f = frame("Interpreter::pushlocals", __LINE__);
  if (!hasroom(1)) return overflow();
  klInstance* locals = localsof(f);
  if (locals && ip[1] == OP_FIND) {
    int mask = opint(2);
    const char* name = opname(3);
    if (ip[4] == OP_GETPROP && sametext(name, opname(5))) return readvariable(locals, mask, name);
    if (ip[4] == OP_ASSIGNPROP && ip[6] == OP_POP && ip[7] == OP_POP && basew > basestack && sametext(name, opname(5)))
      return assignvariable(locals, mask, name);
  }
  putvalue(locals->addref());
  ip += 1;
}

// The object holding the variable, as find finds it, when the locals' own
// properties (looked at first, unless find asks for a method) do not hold
// it. Null when nothing does: then the stack and ip are as find leaves them
// and its error is raised. A later failed step likewise leaves what its
// single instruction would.
klObject* Interpreter::variableowner(klInstance* locals, int mask, const char* name) {
  klObject* owner = nullptr;
  if (mask & klObject::METHODBIT)
    owner = locals->findmember(mask, name, nullptr);
  else if (mask & klObject::JOINEDBIT)  // the rest of the locals' findmember
    for (klObject* j : locals->joined)
      if ((owner = j->findmember(mask, name, locals)) != nullptr) break;
  if (!owner) {
    putvalue(locals->addref());
    ip += 1;
    notfound(name, locals);
  }
  return owner;
}

void Interpreter::readvariable(klInstance* locals, int mask, const char* name) {
  NamedVar* own = mask & klObject::METHODBIT ? nullptr : locals->props.findnamedvar(name);
  if (own && own->value) {
    putvalue(own->value->addref());
    ip += 6;
    return;
  }
  klObject* owner = own ? locals : variableowner(locals, mask, name);
  if (!owner) return;
  klObject* p = owner->getprop(name);
  if (!p) {
    putvalue(owner->addref());
    ip += 4;
    return notfound(name, owner);
  }
  putvalue(p->addref());
  ip += 6;
}

void Interpreter::assignvariable(klInstance* locals, int mask, const char* name) {
  klObject* value = basew[-1];
  if (NamedVar* own = mask & klObject::METHODBIT ? nullptr : locals->props.findnamedvar(name)) {
    own->setvalue(value);
  } else {
    klObject* owner = variableowner(locals, mask, name);
    if (!owner) return;
    if (!owner->assignprop(name, value)) {
      putvalue(owner->addref());
      ip += 4;
      mabo::string msg("Property cannot be assigned:");
      msg << name;
      return raiseerror(msg);
    }
  }
  dopop(1);
  ip += 8;
}

void Interpreter::pushnull() {
  if (!hasroom(1)) return overflow();
  putvalue(runtime->getnull()->addref());
  ip += 1;
}

void Interpreter::pushsys() {
  if (!hasroom(1)) return overflow();
  putvalue(runtime->getsystem()->addref());
  ip += 1;
}

void Interpreter::pushparam() {
  CallFrame* f = frame("Interpreter::pushparam", __LINE__);
  int n = opint(1);
  need(n >= 0, "Interpreter::pushparam", __LINE__, "ip[1].i>=0");
  need(f->argbase + n < basew, "Interpreter::pushparam", __LINE__, "argbase+ip[1].i<basew");
  if (!hasroom(1)) return overflow();
  putvalue(f->argbase[n]->addref());
  ip += 2;
}

void Interpreter::dup() {
  int n = opint(1);
  need(n > 0, "Interpreter::dup", __LINE__, "ip[1].i>0");
  need(n <= basew - basestack, "Interpreter::dup", __LINE__, "ip[1].i<=basew-basestack");
  if (!hasroom(1)) return overflow();
  putvalue(basew[-n]->addref());
  ip += 2;
}

// Both positions of xchg and move lie in the occupied stack.
void Interpreter::needpositions(const char* func, int a, int b) const {
  need(a > 0, func, __LINE__, "ip[1].i>0");
  need(a <= basew - basestack, func, __LINE__, "ip[1].i<=basew-basestack");
  need(b > 0, func, __LINE__, "ip[2].i>0");
  need(b <= basew - basestack, func, __LINE__, "ip[2].i<=basew-basestack");
}

void Interpreter::xchg() {
  int a = opint(1), b = opint(2);
  needpositions("Interpreter::xchg", a, b);
  std::swap(basew[-a], basew[-b]);
  ip += 3;
}

void Interpreter::move() {
  int a = opint(1), b = opint(2);
  needpositions("Interpreter::move", a, b);
  klObject** pa = basew - a;
  klObject** pb = basew - b;
  if (b < a)  // towards the top: the values between move one deeper
    std::rotate(pa, pa + 1, pb + 1);
  else if (a < b)  // deeper: the values between move one towards the top
    std::rotate(pb, pa, pa + 1);
  ip += 3;
}

// ---- objects and properties ----

void Interpreter::co() {
  if (!hasroom(1)) return overflow();
  putvalue(interfaceat(ip)->createinstance());
  ip += 2;
}

// The object and, depth first, its joined objects, a line each; empty at
// the origin of the search.
mabo::string Interpreter::searchedin(klObject* obj, klObject* origin) const {
  mabo::string t;
  if (obj == origin) return t;
  if (!origin) origin = obj;
  t << objectdescription(obj) << "\n";
  if (klInstance* inst = dynamic_cast<klInstance*>(obj))
    for (klObject* j : inst->joined) t << searchedin(j, origin);
  return t;
}

void Interpreter::notfound(const char* name, klObject* obj) {
  mabo::string msg("Property not found:");
  msg << name << ",Searched in:\n" << searchedin(obj, nullptr);
  raiseerror(msg);
}

void Interpreter::getprop() {
  need(basew - basestack >= 1, "Interpreter::getprop", __LINE__, "1<=basew-basestack");
  klObject* o = basew[-1];
  klObject* p = o->getprop(opname(1));
  if (!p) return notfound(opname(1), o);
  replacetop(p->addref());
  ip += 2;
}

void Interpreter::xgetprop() {
  need(basew - basestack >= 1, "Interpreter::xgetprop", __LINE__, "1<=basew-basestack");
  klObject* o = basew[-1];
  if (klObject* p = o->getprop(opname(1))) {
    replacetop(p->addref());
    clearmissing();
  } else {
    pushmissing(o, opname(1), "property", 0, nullptr);
  }
  ip += 2;
}

void Interpreter::setlike(const char* func, int op) {
  need(basew - basestack >= 2, func, __LINE__, "2<=basew-basestack");
  klObject* o = basew[-1];
  klObject* v = basew[-2];
  const char* name = opname(1);
  bool ok = op == SET ? o->setprop(name, v) : op == INIT ? o->initprop(name, v) : o->assignprop(name, v);
  if (!ok) {
    mabo::string msg(op == SET    ? "Property cannot be set:"
                     : op == INIT ? "Property cannot be initialized:"
                                  : "Property cannot be assigned:");
    msg << name;
    return raiseerror(msg);
  }
  ip += 2;
}

void Interpreter::setprop() { setlike("Interpreter::setprop", SET); }
void Interpreter::initprop() { setlike("Interpreter::initprop", INIT); }
void Interpreter::assignprop() { setlike("Interpreter::assignprop", ASSIGN); }

void Interpreter::deleteprops() {
  need(basew - basestack >= 1, "Interpreter::deleteprops", __LINE__, "1<=basew-basestack");
  if (!basew[-1]->deleteprops(opint(1))) return raiseerror(mabo::string("Properties cannot be deleted"));
  ip += 2;
}

void Interpreter::find() {
  need(basew - basestack >= 1, "Interpreter::find", __LINE__, "1<=basew-basestack");
  klObject* o = basew[-1];
  klObject* s = o->findmember(opint(1), opname(2), nullptr);
  if (!s) return notfound(opname(2), o);
  replacetop(s->addref());
  ip += 3;
}

void Interpreter::join() {
  need(basew - basestack >= 2, "Interpreter::join", __LINE__, "2<=basew-basestack");
  klObject* o = basew[-1];
  klObject* j = basew[-2];
  if (o == j) {
    mabo::string msg("Join the same names:\n");
    msg << objectdescription(o);
    return raiseerror(msg);
  }
  if (o->join(j)) {
    ip += 1;
    return;
  }
  mabo::string msg("Join names error or cycle:\nImported:\n");
  msg << searchedin(j, nullptr) << "Importing:\n" << objectdescription(o);
  if (framew > framestack) {
    const CallFrame* f = framew - 1;
    msg << "\nLocals:" << objectdescription(f->locals) << "\nThis:" << objectdescription(f->self);
  }
  raiseerror(msg);
}

// ---- raising ----

void Interpreter::raise() {
  need(basew > basestack, "Interpreter::raise", __LINE__, "basew>basestack");
  if (tryw == trystack) throw InterpretException(basew[-1]->tostring());  // it stays on the stack
  klObject* e = *--basew;
  doraise();
  *basew++ = e;
}

void Interpreter::xraise() { raiseerror(missingtext()); }

void Interpreter::pushtry() {
  if (tryw - trystack >= TRYSTACKSIZE) return overflow();
  *tryw++ = TryRecord{basew, framew, ip + opint(1), localcount()};
  ip += 2;
}

void Interpreter::poptry() {
  need(tryw > trystack, "Interpreter::poptry", __LINE__, "tryw>trystack");
  --tryw;
  ip += 1;
}

// ---- arithmetic and comparisons: the top value is the left operand ----

void Interpreter::arith(const char* func, int op) {
  need(basew - basestack >= 2, func, __LINE__, "2<=basew-basestack");
  double l = basew[-1]->tofloat();
  double r = basew[-2]->tofloat();
  if (op == DIV && std::fabs(r) < 1e-7) return raiseerror(mabo::string("fdiv:Divide by zero"));
  double v = op == ADD ? l + r : op == MUL ? l * r : op == DIV ? l / r : l - r;
  klObject* result = makenumber(v, runtime);
  dopop(1);
  replacetop(result);
  ip += 1;
}

void Interpreter::fadd() { arith("Interpreter::fadd", ADD); }
void Interpreter::fmul() { arith("Interpreter::fmul", MUL); }
void Interpreter::fdiv() { arith("Interpreter::fdiv", DIV); }
void Interpreter::fsub() { arith("Interpreter::fsub", SUB); }

// In 64 bits: -2147483648 by -1 does not trap, and the remainder takes the
// sign of the left operand.
void Interpreter::intarith(const char* func, int op) {
  need(basew - basestack >= 2, func, __LINE__, "2<=basew-basestack");
  int64_t l = basew[-1]->toint();
  int64_t r = basew[-2]->toint();
  if (r == 0) return raiseerror(mabo::string(op == DIV ? "idiv:Divide by zero" : "imod:Divide by zero"));
  klObject* result = makenumber(double(op == DIV ? l / r : l % r), runtime);
  dopop(1);
  replacetop(result);
  ip += 1;
}

void Interpreter::idiv() { intarith("Interpreter::idiv", DIV); }
void Interpreter::imod() { intarith("Interpreter::imod", MOD); }

void Interpreter::compare(const char* func, int op) {
  need(basew - basestack >= 2, func, __LINE__, "2<=basew-basestack");
  double l = basew[-1]->tofloat();
  double r = basew[-2]->tofloat();
  bool t = op == EQ ? l == r : op == NEQ ? l != r : op == GT ? l > r : op == LT ? l < r : op == GE ? l >= r : l <= r;
  dopop(1);
  replacetop(makebool(t, runtime));
  ip += 1;
}

void Interpreter::feq() { compare("Interpreter::feq", EQ); }
void Interpreter::fneq() { compare("Interpreter::fneq", NEQ); }
void Interpreter::fgt() { compare("Interpreter::fgt", GT); }
void Interpreter::flt() { compare("Interpreter::flt", LT); }
void Interpreter::fget() { compare("Interpreter::fget", GE); }
void Interpreter::flet() { compare("Interpreter::flet", LE); }

void Interpreter::testeq() {
  need(basew - basestack >= 2, "Interpreter::testeq", __LINE__, "2<=basew-basestack");
  bool same = basew[-1] == basew[-2];
  dopop(1);
  replacetop(makebool(same, runtime));
  ip += 1;
}

void Interpreter::faddc() {
  need(basew - basestack >= 1, "Interpreter::faddc", __LINE__, "1<=basew-basestack");
  replacetop(makenumber(basew[-1]->tofloat() + *reinterpret_cast<const double*>(ip[1]), runtime));
  ip += 2;
}

void Interpreter::fmulc() {
  need(basew - basestack >= 1, "Interpreter::fmulc", __LINE__, "1<=basew-basestack");
  replacetop(makenumber(basew[-1]->tofloat() * *reinterpret_cast<const double*>(ip[1]), runtime));
  ip += 2;
}

// The texts from the top value down.
void Interpreter::cat() {
  int n = opint(1);
  need(n >= 0, "Interpreter::cat", __LINE__, "ip[1].i>=0");
  need(n <= basew - basestack, "Interpreter::cat", __LINE__, "ip[1].i<=basew-basestack");
  if (n == 0 && !hasroom(1)) return overflow();
  mabo::string t;
  for (int i = 1; i <= n; ++i) t << basew[-i]->tostring();
  klObject* s = makestring(t, runtime);
  dopop(n);
  putvalue(s);
  ip += 2;
}

}  // namespace kelo
