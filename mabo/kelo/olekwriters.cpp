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

void P_IncludeModule::writeCode(KLCWriter&) { notwritten("P_IncludeModule::writeCode", __LINE__, this); }
void P_IncludeModule::writeHeader(KLCWriter&) { notwritten("P_IncludeModule::writeHeader", __LINE__, this); }
void P_ElemCommand::writeCode(KLCWriter&) { notwritten("P_ElemCommand::writeCode", __LINE__, this); }
void P_Import::writeCode(KLCWriter&) { notwritten("P_Import::writeCode", __LINE__, this); }
void P_FldDef::writeCode(KLCWriter&) { notwritten("P_FldDef::writeCode", __LINE__, this); }
void P_Readonly::writeCode(KLCWriter&) { notwritten("P_Readonly::writeCode", __LINE__, this); }
void P_Readonly::writeMembers(KLCWriter&) { notwritten("P_Readonly::writeMembers", __LINE__, this); }
void P_Readwrite::writeMembers(KLCWriter&) { notwritten("P_Readwrite::writeMembers", __LINE__, this); }
void P_Property::writeMembers(KLCWriter&) { notwritten("P_Property::writeMembers", __LINE__, this); }
void P_Function::writeMembers(KLCWriter&) { notwritten("P_Function::writeMembers", __LINE__, this); }
void P_Function::write_method(KLCWriter&) { notwritten("P_Function::write_method", __LINE__, this); }
void P_Class::writeCreateClasses(KLCWriter&) { notwritten("P_Class::writeCreateClasses", __LINE__, this); }
void P_Class::writeMakeIsList(KLCWriter&) { notwritten("P_Class::writeMakeIsList", __LINE__, this); }
void P_Class::write_class(KLCWriter&) { notwritten("P_Class::write_class", __LINE__, this); }

}  // namespace kelo
