// The code of every statement, condition and variable definition. Labels are
// taken with newlabel in a fixed order per statement, so two compilations of
// one source give the same text; the routing of jumps is in olekjumps.cpp.
#include "mabo/kelo/olek/olekstmtcode.h"

#include "mabo/com/xerror.h"
#include "mabo/kelo/olek/olekparse.h"

namespace kelo {

namespace {
const char* const UNIT = "olekstmtcode";

// Local variables: the locals object; fields: this.
const int TOLOCALS = 2;

// The value on top becomes property name of the target object.
void initfromtop(KLCWriter& w, int target, const string& name) {
  w.pushbycode(target);
  w.initprop(name);
  w.polypop(2);
}

// The finally label is taken while parsing; a node without one is broken.
void checknearlabel(const P_TryFinally* t, const char* func, int line) {
  if (t->nearlabel <= 0) mabo::raiseassert(UNIT, func, line, "nearlabel>0");
}

P_Expr* itemvalue(P_SelectItem* i) { return i->value.get(); }
P_Expr* itemvalue(P_InspectItem* i) { return i->classexpr.get(); }

// Select and inspect: the subject stays on the stack, each item tests it with
// `test` (the subject the receiver, the item's value the argument), the first
// match runs and leaves.
template <class Items, class Else>
void writechoice(P_Command* self, KLCWriter& w, P_Expr* subject, Items* items, Else* otherwise, const char* test) {
  subject->writeCode(w);
  int e = w.newlabel();
  if (items)
    for (auto* item : items->items) {
      int l = w.newlabel();
      itemvalue(item)->writeCode(w);
      w.dup(2);
      w.cm(test, 1);
      w.condnotjmp(l);
      item->command->writeCode(w);
      w.jmp(e);
      w.label(l);
    }
  if (otherwise) otherwise->command->writeCode(w);
  w.label(e);
  w.pop();
  self->writeendlabel(w);
}
}  // namespace

// ---- end labels ----

int32_t P_Command::takeendlabel(KLCWriter& w) {
  if (endlabel < 0) endlabel = w.newlabel();
  return endlabel;
}

void P_Command::writeendlabel(KLCWriter& w) {
  if (endlabel >= 0) w.label(endlabel);
}

void writecommands(P_Commands* commands, KLCWriter& w) {
  if (!commands) return;
  for (P_Command* c : commands->items) c->writeCode(w);
}

// ---- variable definitions and conditions ----

void P_VarDefVoid::writeCode(KLCWriter& w, int target) {
  w.pushnull();
  initfromtop(w, target, name);
}

void P_VarDefInit::writeCode(KLCWriter& w, int target) {
  value->writeCode(w);
  initfromtop(w, target, name);
}

void P_VarCommand::writeCode(KLCWriter& w) {
  if (!defs) return;
  for (P_VarDef* d : defs->items) d->writeCode(w, TOLOCALS);
}

void P_SimpleVarExpr::writeCode(KLCWriter& w) { expr->writeCode(w); }

void P_IdVarExpr::writeCode(KLCWriter& w) {
  value->writeCode(w);
  w.pushlocals();
  w.initprop(name);
  w.pop();
}

// ---- simple statements ----

void P_ExprCom::writeCode(KLCWriter& w) {
  expr->writeCode(w);
  w.pop();
  writeendlabel(w);
}

void P_Throw::writeCode(KLCWriter& w) {
  value->writeCode(w);
  w.raise();
  writeendlabel(w);
}

// The yielded value stays for the caller that resumes the execution.
void P_YieldValue::writeCode(KLCWriter& w) {
  value->writeCode(w);
  w.yield();
}

void P_YieldVoid::writeCode(KLCWriter& w) {
  w.pushnull();
  w.yield();
}

// The finally blocks the return leaves run before the value is computed.
void P_RetValue::writeCode(KLCWriter& w) {
  Jump j(&w, Jump::RETURN, string());
  ReturnJumpMaker m(&w);
  makejump(j, m, this);
  value->writeCode(w);
  w.doret(1);
  writeendlabel(w);
}

void P_RetVoid::writeCode(KLCWriter& w) {
  Jump j(&w, Jump::RETURN, string());
  ReturnJumpMaker m(&w);
  makejump(j, m, this);
  w.pushnull();
  w.doret(1);
}

void P_BreakContinue::writeCode(KLCWriter& w) {
  Jump j(&w, jumpkind(), target);
  BreakJumpMaker m(&w);
  makejump(j, m, this);
  writeendlabel(w);
}

void P_DirectCommand::writeCode(KLCWriter& w) { w.directly = mode != 0; }

void P_Directly::writeCode(KLCWriter& w) {
  bool was = w.directly;
  w.directly = mode != 0;
  command->writeCode(w);
  w.directly = was;
  writeendlabel(w);
}

// An option statement inside the block ends with it.
void P_Block::writeCode(KLCWriter& w) {
  bool was = w.directly;
  int n = countlocals(commands);
  writecommands(commands, w);
  w.removelocals(n);
  writeendlabel(w);
  w.directly = was;
}

// ---- conditionals ----

void P_If::writeCode(KLCWriter& w) {
  cond->writeCode(w);
  int a = w.newlabel();
  w.condnotjmp(a);
  then->writeCode(w);
  w.label(a);
  w.removelocals(cond->localcount());
  writeendlabel(w);
}

// A variable of the condition is removed on both paths, before the else
// statement runs.
void P_IfElse::writeCode(KLCWriter& w) {
  int c = cond->localcount();
  cond->writeCode(w);
  int a = w.newlabel();
  w.condnotjmp(a);
  then->writeCode(w);
  int b = w.newlabel();
  w.removelocals(c);
  w.jmp(b);
  w.label(a);
  w.removelocals(c);
  otherwise->writeCode(w);
  w.label(b);
  writeendlabel(w);
}

// ---- loops ----

// A variable of the condition is created by every test, so it is removed
// after the body, before the next test, and when the test fails; jumps out
// of the body remove it as well (olekjumps.cpp). Without one the loop is the
// plain form.
void P_While::writeCode(KLCWriter& w) {
  int c = cond->localcount();
  continuelabel = w.newlabel();
  int t = w.newlabel();
  int e = w.newlabel();
  w.label(continuelabel);
  w.label(t);
  cond->writeCode(w);
  w.condnotjmp(e);
  body->writeCode(w);
  w.removelocals(c);
  w.jmp(t);
  w.label(e);
  w.removelocals(c);
  writeendlabel(w);
}

// A continue evaluates the condition like the end of the body does.
void P_DoWhile::writeCode(KLCWriter& w) {
  continuelabel = w.newlabel();
  int t = w.newlabel();
  w.label(t);
  body->writeCode(w);
  w.label(continuelabel);
  cond->writeCode(w);
  w.condjmp(t);
  writeendlabel(w);
}

// A variable of the initialisation lives until the loop ends.
void P_For::writeCode(KLCWriter& w) {
  continuelabel = w.newlabel();
  int t = w.newlabel();
  int e = w.newlabel();
  init->writeCode(w);
  w.pop();
  w.label(t);
  test->writeCode(w);
  w.condnotjmp(e);
  body->writeCode(w);
  w.label(continuelabel);
  step->writeCode(w);
  w.pop();
  w.jmp(t);
  w.label(e);
  w.removelocals(init->localcount());
  writeendlabel(w);
}

// The iterator stays on the stack for the whole loop; a null value ends it,
// so a null element ends it too.
void P_ForEach::writeCode(KLCWriter& w) {
  continuelabel = w.newlabel();
  int t = w.newlabel();
  int e = w.newlabel();
  collection->writeCode(w);
  w.cm("getIterator", 0);
  w.label(t);
  w.dup(1);
  w.cm("getValue", 0);
  w.dup(1);
  w.condnotjmp(e);
  w.pushlocals();
  w.initprop(var);
  w.polypop(2);
  body->writeCode(w);
  w.label(continuelabel);
  w.dup(1);
  w.cm("moveNext", 0);
  w.pop();
  w.removelocals(1);
  w.jmp(t);
  w.label(e);
  w.polypop(2);
  writeendlabel(w);
}

// ---- choices ----

void P_Select::writeCode(KLCWriter& w) { writechoice(this, w, subject.get(), items.get(), otherwise.get(), "op:eq"); }

void P_Inspect::writeCode(KLCWriter& w) {
  writechoice(this, w, subject.get(), items.get(), otherwise.get(), "isInstanceOf");
}

// One pending label N, the entry of the next case test. A case falls through
// past its test from the statements before it; statements before the first
// case are skipped; a value that matches no case goes on at the default
// label, else after the last statement.
void P_Switch::writeCode(KLCWriter& w) {
  subject->writeCode(w);
  int n = w.newlabel();
  bool pending = true;
  w.jmp(n);
  if (items)
    for (P_SwitchItem* item : items->items) {
      if (P_SwitchCommand* c = item->asSwitchCommand()) {
        c->command->writeCode(w);
      } else if (P_SwitchCase* c = item->asCase()) {
        int s = w.newlabel();
        w.jmp(s);
        w.label(n);
        n = w.newlabel();
        c->value->writeCode(w);
        w.dup(2);
        w.cm("op:eq", 1);
        w.condnotjmp(n);
        w.label(s);
      } else if (item->asDefault() && pending) {
        w.label(n);
        pending = false;
      }
    }
  if (pending) w.label(n);
  w.pop();
  writeendlabel(w);
}

// ---- exceptions ----

// The raised object, pushed at the handler, becomes the local `var`.
void P_TryCatch::writeCode(KLCWriter& w) {
  int h = w.newlabel();
  int e = w.newlabel();
  w.pushtry(h);
  guarded->writeCode(w);
  w.poptry();
  w.jmp(e);
  w.label(h);
  initfromtop(w, TOLOCALS, var);
  handler->writeCode(w);
  w.removelocals(1);
  w.label(e);
  writeendlabel(w);
}

// The finally block is a near subroutine called on both paths; on the
// exception path the raised object, still on the stack, is raised again.
void P_TryFinally::writeCode(KLCWriter& w) {
  checknearlabel(this, "P_TryFinally::writeCode", __LINE__);
  int h = w.newlabel();
  int e = w.newlabel();
  w.pushtry(h);
  guarded->writeCode(w);
  w.poptry();
  w.callnear(nearlabel);
  w.jmp(e);
  w.label(h);
  w.callnear(nearlabel);
  w.raise();
  w.label(nearlabel);
  final->writeCode(w);
  w.retnear();
  w.label(e);
  writeendlabel(w);
}

}  // namespace kelo
