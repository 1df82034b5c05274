// The code of every expression node and the procedures of inline methods.
// Each expression leaves exactly one value on the stack. Two-operand
// operators write the right operand first, so the left one is on top and
// acts as the receiver; the logical operators leave the system object or
// null and take both their labels before writing their operands.
#include "mabo/com/xerror.h"
#include "mabo/kelo/olek/klcwords.h"
#include "mabo/kelo/olek/olekcode.h"
#include "mabo/kelo/olek/olekparse.h"

namespace kelo {

namespace {
const char* const UNIT = "olekexprcode";

[[noreturn]] void notlvalue() { compilefailed("Assign to not lvalue"); }

int argcount(P_Params* list) { return list ? list->items.count() : 0; }

// The run-time scope search for a name from the running procedure's locals.
void readidentifier(KLCWriter& w, const string& name) {
  w.pushlocals();
  w.find(name);
  w.getprop(name);
}

// Whether the member access reads and writes the property itself ("this"
// and "system"), and with which push.
bool directmember(P_Defer* d, int& code) { return d->object->pushcode(code); }

// "keep": the copy of the new value (prefix) or of the old one (postfix)
// that an increment or decrement leaves.
void keepandincdec(KLCWriter& w, P_UnaryModify* u) {
  if (!u->isprefix()) w.dup(1);
  w.writeincdec(u->opname);
  if (u->isprefix()) w.dup(1);
}

// The k indexes and the object of an element access, then copies of them
// all for the getter: "dup k+1" written k + 1 times.
void indexwithcopies(KLCWriter& w, P_Index* x) {
  int k = argcount(x->args);
  writeexprs(x->args, w);
  x->object->writeCode(w);
  for (int i = 0; i <= k; ++i) w.dup(k + 1);
  w.cm("op:get:index", k);
}

// The operator applied to the old value on top with the value below it
// computed now; the old value stays the left operand.
void applyoperator(KLCWriter& w, P_Expr* value, const string& op) {
  value->writeCode(w);
  w.xchg(1, 2);
  w.writebinop(op);
}

// Both logical operators: the operands jump to A on `jumpvalue`, falling
// through leaves the other truth value.
void writelogical(KLCWriter& w, P_Expr* left, P_Expr* right, bool isor) {
  int a = w.newlabel();
  int b = w.newlabel();
  for (P_Expr* e : {left, right}) {
    e->writeCode(w);
    if (isor)
      w.condjmp(a);
    else
      w.condnotjmp(a);
  }
  if (isor) {
    w.pushnull();
    w.jmp(b);
    w.label(a);
    w.pushsys();
  } else {
    w.pushsys();
    w.jmp(b);
    w.label(a);
    w.pushnull();
  }
  w.label(b);
}
}  // namespace

// ---- literals and simple values ----

void P_Number::writeCode(KLCWriter& w) { w.pushnum(value); }
void P_String::writeCode(KLCWriter& w) { w.pushstr(text); }

void P_RegExp::writeCode(KLCWriter& w) {
  w.pushstr(pattern);
  w.pushsys();
  w.getprop("RegExp");
  w.cm("op:new", 1);
}

void P_PushNull::writeCode(KLCWriter& w) { w.pushnull(); }
void P_PushFalse::writeCode(KLCWriter& w) { w.pushnull(); }
void P_PushTrue::writeCode(KLCWriter& w) { w.pushsys(); }
void P_PushSys::writeCode(KLCWriter& w) { w.pushsys(); }
void P_PushThis::writeCode(KLCWriter& w) { w.pushthis(); }
void P_Id::writeCode(KLCWriter& w) { readidentifier(w, name); }
void P_ParExpr::writeCode(KLCWriter& w) { inner->writeCode(w); }

void P_InlineArray::writeCode(KLCWriter& w) {
  writeexprs(elements, w);
  w.pushsys();
  w.cm("createArray", argcount(elements));
}

// ---- member, element and accessor reads ----

void P_Defer::writeCode(KLCWriter& w) {
  int c;
  if (directmember(this, c)) {
    w.pushbycode(c);
    w.getprop(member);
    return;
  }
  object->writeCode(w);
  w.cm(string("get:") + member, 0);
}

void P_Index::writeCode(KLCWriter& w) {
  writeexprs(args, w);
  object->writeCode(w);
  w.cm("op:get:index", argcount(args));
}

void P_DefOp::writeCode(KLCWriter& w) {
  w.pushstr(name);
  object->writeCode(w);
  w.cm(string("op:get:") + kind, 1);
}

// ---- operators ----

void P_Operator::writeCode(KLCWriter& w) {
  right->writeCode(w);
  left->writeCode(w);
  w.writebinop(opname);
}

void P_Minus::writeCode(KLCWriter& w) {
  operand->writeCode(w);
  w.cm("op:minus", 0);
}

void P_TestEq::writeCode(KLCWriter& w) {
  right->writeCode(w);
  left->writeCode(w);
  w.testeq();
}

void P_Is::writeCode(KLCWriter& w) {
  right->writeCode(w);
  left->writeCode(w);
  w.cm("isInstanceOf", 1);
}

void P_Or::writeCode(KLCWriter& w) { writelogical(w, left, right, true); }
void P_And::writeCode(KLCWriter& w) { writelogical(w, left, right, false); }

void P_Not::writeCode(KLCWriter& w) {
  int a = w.newlabel();
  int b = w.newlabel();
  operand->writeCode(w);
  w.condjmp(a);
  w.pushsys();
  w.jmp(b);
  w.label(a);
  w.pushnull();
  w.label(b);
}

void P_CondExpr::writeCode(KLCWriter& w) {
  int a = w.newlabel();
  int b = w.newlabel();
  cond->writeCode(w);
  w.condnotjmp(a);
  iftrue->writeCode(w);
  w.jmp(b);
  w.label(a);
  iffalse->writeCode(w);
  w.label(b);
}

// ---- creation and method values ----

void P_New::writeCode(KLCWriter& w) {
  writeexprs(args, w);
  classexpr->writeCode(w);
  w.cm("op:new", argcount(args));
}

// The new store stays below each value while the value is stored under its
// key.
void P_NewStore::writeCode(KLCWriter& w) {
  w.pushsys();
  w.getprop("Store");
  w.cm("op:new", 0);
  if (!items) return;
  for (P_StoreItem* i : items->items) {
    i->value->writeCode(w);
    w.xchg(1, 2);
    w.setprop(i->key);
    w.xchg(1, 2);
    w.pop();
  }
}

void P_Detach::writeCode(KLCWriter& w) {
  object->writeCode(w);
  w.pushstr(method);
  writeexprs(args, w);
  w.pushsys();
  w.cm("createInterruptFunction", argcount(args) + 2);
}

void P_Delegate::writeCode(KLCWriter& w) {
  w.pushstr(name);
  expr->writeCode(w);
  w.pushsys();
  w.cm("createDelegate", 2);
}

void P_CommonComExpr::writeCode(KLCWriter& w) {
  w.pushlocals();
  w.pushthis();
  w.pushstr(methodid);
  w.pushsys();
  w.cm("createInlineMethod", 3);
}

// ---- calls ----

void P_Call::writeCode(KLCWriter& w) {
  int k = argcount(args);
  if (P_Defer* d = callee->asDefer()) {
    writeexprs(args, w);
    d->object->writeCode(w);
    w.cm(d->member, k);
    return;
  }
  if (P_Id* f = callee->asId()) {
    int levels = 0;
    if (P_Function* fn = lookupFunction(f->name, levels)) {
      // The declaring level's locals go along as the last argument.
      writeexprs(args, w);
      w.pushlocals();
      for (int i = 1; i < levels; ++i) w.getprop(klc::FUNCPARENTPROP);
      w.pushthis();
      w.cm(qualifiedname(fn), k + 1);
      return;
    }
    // A method of this first; else the value of that name, called.
    writeexprs(args, w);
    int l = w.newlabel();
    w.pushthis();
    w.xcm(f->name, k);
    w.jnx(l);
    w.pop();
    readidentifier(w, f->name);
    w.cm("op:call", k);
    w.label(l);
    return;
  }
  writeexprs(args, w);
  callee->writeCode(w);
  w.cm("op:call", k);
}

// ---- assignments ----

void P_Assign::writeCode(KLCWriter& w) {
  if (P_Defer* d = target->asDefer()) {
    int c;
    if (directmember(d, c)) {
      value->writeCode(w);
      w.pushbycode(c);
      w.setprop(d->member);
      w.pop();
      return;
    }
    value->writeCode(w);
    d->object->writeCode(w);
    w.cm(string("set:") + d->member, 1);
  } else if (P_Index* x = target->asIndex()) {
    writeexprs(x->args, w);
    value->writeCode(w);
    x->object->writeCode(w);
    w.cm("op:set:index", argcount(x->args) + 1);
  } else if (P_DefOp* a = target->asDefOp()) {
    w.pushstr(a->name);
    value->writeCode(w);
    a->object->writeCode(w);
    w.cm(string("op:set:") + a->kind, 2);
  } else if (P_Id* n = target->asId()) {
    value->writeCode(w);
    w.pushlocals();
    w.find(n->name);
    w.assignprop(n->name);
    w.pop();
  } else {
    notlvalue();
  }
}

void P_AssignOp::writeCode(KLCWriter& w) {
  if (P_Id* n = target->asId()) {
    w.pushlocals();
    w.find(n->name);
    w.dup(1);
    w.getprop(n->name);
    applyoperator(w, value, opname);
    w.xchg(1, 2);
    w.assignprop(n->name);
    w.pop();
  } else if (P_Defer* d = target->asDefer()) {
    int c;
    if (directmember(d, c)) {
      value->writeCode(w);
      w.pushbycode(c);
      w.getprop(d->member);
      w.writebinop(opname);
      w.pushbycode(c);
      w.assignprop(d->member);
      w.pop();
      return;
    }
    d->object->writeCode(w);
    w.dup(1);
    w.cm(string("get:") + d->member, 0);
    applyoperator(w, value, opname);
    w.xchg(1, 2);
    w.cm(string("set:") + d->member, 1);
  } else if (P_Index* x = target->asIndex()) {
    indexwithcopies(w, x);
    applyoperator(w, value, opname);
    w.xchg(1, 2);
    w.cm("op:set:index", argcount(x->args) + 1);
  } else if (P_DefOp* a = target->asDefOp()) {
    w.pushstr(a->name);
    a->object->writeCode(w);
    w.dup(2);
    w.dup(2);
    w.cm(string("op:get:") + a->kind, 1);
    applyoperator(w, value, opname);
    w.xchg(1, 2);
    w.cm(string("op:set:") + a->kind, 2);
  } else {
    notlvalue();
  }
}

// Every form leaves only the kept value; the setter's result is dropped.
void P_UnaryModify::writeCode(KLCWriter& w) {
  if (P_Defer* d = operand->asDefer()) {
    int c;
    if (directmember(d, c)) {
      w.pushbycode(c);
      w.getprop(d->member);
      keepandincdec(w, this);
      w.pushbycode(c);
      w.assignprop(d->member);
      w.polypop(2);
      return;
    }
    d->object->writeCode(w);
    w.dup(1);
    w.cm(string("get:") + d->member, 0);
    keepandincdec(w, this);
    w.xchg(2, 3);
    w.xchg(1, 2);
    w.cm(string("set:") + d->member, 1);
    w.pop();
  } else if (P_Id* n = operand->asId()) {
    w.pushlocals();
    w.find(n->name);
    w.dup(1);
    w.getprop(n->name);
    if (isprefix()) {
      w.writeincdec(opname);
      w.xchg(1, 2);
      w.assignprop(n->name);
      w.pop();
    } else {
      w.dup(1);
      w.writeincdec(opname);
      w.xchg(2, 3);
      w.xchg(1, 2);
      w.assignprop(n->name);
      w.polypop(2);
    }
  } else if (P_DefOp* a = operand->asDefOp()) {
    a->object->writeCode(w);
    w.pushstr(a->name);
    w.dup(1);
    w.dup(3);
    w.cm(string("op:get:") + a->kind, 1);
    keepandincdec(w, this);
    w.xchg(2, 4);
    w.xchg(1, 2);
    w.cm(string("op:set:") + a->kind, 2);
    w.pop();
  } else if (P_Index* x = operand->asIndex()) {
    int k = argcount(x->args);
    indexwithcopies(w, x);
    keepandincdec(w, this);
    // The kept value goes below the indexes and the object.
    w.move(2, k + 3);
    w.xchg(1, 2);
    w.cm("op:set:index", k + 1);
    w.pop();
  } else {
    notlvalue();
  }
}

// ---- inline-method procedures ----

namespace {
void startinline(KLCWriter& w, const string& id, const char* func, int line) {
  if (id.isempty()) mabo::raiseassert(UNIT, func, line, "mtdid!=\"\"");
  w.writesubstart(id, 2, 2);
  writeprologue(w);
}
}  // namespace

void P_ComExpr::write_method(KLCWriter& w) {
  startinline(w, methodid, "P_ComExpr::write_method", __LINE__);
  body->writeCode(w);
  w.writesubend();
}

void P_RetComExpr::write_method(KLCWriter& w) {
  startinline(w, methodid, "P_RetComExpr::write_method", __LINE__);
  body->writeCode(w);
  w.doret(1);
  w.writesubend();
}

}  // namespace kelo
