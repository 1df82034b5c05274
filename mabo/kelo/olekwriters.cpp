// The writing operations of the parse tree that have no body yet: the code
// writer brings them. Until then each raises an internal error naming the
// operation and the node's class, so that nothing is ever silently left out
// of a compiled module.
#include <typeinfo>

#include "mabo/com/xerror.h"
#include "mabo/kelo/olekparse.h"

namespace kelo {

namespace {
const char* const UNIT = "olekwriters";

[[noreturn]] void notwritten(const char* func, int line, const P_Node* self) {
  mabo::raiseerrormsg<mabo::XAssertionFailed>(UNIT, func, line, "no code writer for this node", &typeid(*self));
}
}  // namespace

// ---- abstract in the bases ----

void P_Expr::writeCode(KLCWriter&) { mabo::raiseabstract(UNIT, "P_Expr::writeCode", __LINE__, this); }
void P_Command::writeCode(KLCWriter&) { mabo::raiseabstract(UNIT, "P_Command::writeCode", __LINE__, this); }
void P_VarExpr::writeCode(KLCWriter&) { mabo::raiseabstract(UNIT, "P_VarExpr::writeCode", __LINE__, this); }
void P_VarDef::writeCode(KLCWriter&, int) { mabo::raiseabstract(UNIT, "P_VarDef::writeCode", __LINE__, this); }

// ---- bodies still to come ----

void P_Command::makejump(Jump&, JumpMaker&, P_Command*) { notwritten("P_Command::makejump", __LINE__, this); }

}  // namespace kelo
