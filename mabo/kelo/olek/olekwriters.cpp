// The writing operations of the abstract node bases: every concrete node
// writes its own code, so reaching one of these is an internal error that
// names the node's class.
#include "mabo/com/xerror.h"
#include "mabo/kelo/olek/olekparse.h"

namespace kelo {

namespace {
const char* const UNIT = "olekwriters";
}  // namespace

void P_Expr::writeCode(KLCWriter&) { mabo::raiseabstract(UNIT, "P_Expr::writeCode", __LINE__, this); }
void P_Command::writeCode(KLCWriter&) { mabo::raiseabstract(UNIT, "P_Command::writeCode", __LINE__, this); }
void P_VarExpr::writeCode(KLCWriter&) { mabo::raiseabstract(UNIT, "P_VarExpr::writeCode", __LINE__, this); }
void P_VarDef::writeCode(KLCWriter&, int) { mabo::raiseabstract(UNIT, "P_VarDef::writeCode", __LINE__, this); }

}  // namespace kelo
