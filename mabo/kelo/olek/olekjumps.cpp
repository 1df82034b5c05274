// The routing of break, continue and return: makejump of every statement and
// the two jump makers. A jump matches a statement when their label texts are
// equal, an empty label equal only to an empty one, so a labelled loop passes
// unlabelled jumps outward.
#include "mabo/com/xerror.h"
#include "mabo/kelo/olek/olekparse.h"
#include "mabo/kelo/olek/olekstmtcode.h"

namespace kelo {

namespace {
const char* const UNIT = "olekjumps";

bool matches(const Jump& j, const P_Command* s) { return j.label == s->label; }
bool owncontinue(const Jump& j, const P_Command* s) { return j.kind == Jump::CONTINUE && matches(j, s); }
bool ownbreak(const Jump& j, const P_Command* s) { return j.kind == Jump::BREAK && matches(j, s); }
}  // namespace

// ---- makers ----

void BreakJumpMaker::popvalues(int n) { writer->polypop(n); }

void BreakJumpMaker::poptries(int n) {
  for (int i = 0; i < n; ++i) writer->poptry();
}

void BreakJumpMaker::poplocals(int n) { writer->removelocals(n); }
void BreakJumpMaker::callfinally(int label) { writer->callnear(label); }
void BreakJumpMaker::jumpto(int label) { writer->jmp(label); }

void ReturnJumpMaker::callfinally(int label) { writer->callnear(label); }

// ---- default routing ----

// A labelled break that names the statement lands right after it; past the
// outermost statement a break or continue has nowhere to go, and a return
// has nothing more to clean up.
void P_Command::makejump(Jump& jump, JumpMaker& maker, P_Command* from) {
  if (!label.isempty() && ownbreak(jump, this)) return maker.jumpto(takeendlabel(*jump.writer));
  if (enclosing) return enclosing->makejump(jump, maker, this);
  if (jump.kind != Jump::RETURN) compilefailed((string("Label not found:") + jump.label).cstr());
}

// ---- overrides ----

// The locals of the statements before the one the jump leaves through.
void P_Block::makejump(Jump& jump, JumpMaker& maker, P_Command* from) {
  int n = 0;
  if (commands)
    for (P_Command* c : commands->items) {
      if (c == from) break;
      n += c->localcount();
    }
  maker.poplocals(n);
  P_Command::makejump(jump, maker, from);
}

// The condition's variable is still there in the then statement; the else
// statement runs after it was removed.
void P_If::makejump(Jump& jump, JumpMaker& maker, P_Command* from) {
  maker.poplocals(cond->localcount());
  P_Command::makejump(jump, maker, from);
}

void P_IfElse::makejump(Jump& jump, JumpMaker& maker, P_Command* from) {
  if (from == then.get()) maker.poplocals(cond->localcount());
  P_Command::makejump(jump, maker, from);
}

// A continue tests the condition anew, which creates its variable again.
void P_While::makejump(Jump& jump, JumpMaker& maker, P_Command* from) {
  maker.poplocals(cond->localcount());
  if (owncontinue(jump, this)) return maker.jumpto(continuelabel);
  if (ownbreak(jump, this)) return maker.jumpto(takeendlabel(*jump.writer));
  P_Command::makejump(jump, maker, from);
}

void P_DoWhile::makejump(Jump& jump, JumpMaker& maker, P_Command* from) {
  if (owncontinue(jump, this)) return maker.jumpto(continuelabel);
  if (ownbreak(jump, this)) return maker.jumpto(takeendlabel(*jump.writer));
  P_Command::makejump(jump, maker, from);
}

// A continue keeps the initialisation's variable for the next pass.
void P_For::makejump(Jump& jump, JumpMaker& maker, P_Command* from) {
  if (owncontinue(jump, this)) return maker.jumpto(continuelabel);
  maker.poplocals(init->localcount());
  if (ownbreak(jump, this)) return maker.jumpto(takeendlabel(*jump.writer));
  P_Command::makejump(jump, maker, from);
}

// Leaving the loop drops the loop variable and the iterator.
void P_ForEach::makejump(Jump& jump, JumpMaker& maker, P_Command* from) {
  if (owncontinue(jump, this)) return maker.jumpto(continuelabel);
  maker.poplocals(1);
  maker.popvalues(1);
  if (ownbreak(jump, this)) return maker.jumpto(takeendlabel(*jump.writer));
  P_Command::makejump(jump, maker, from);
}

// The subject stays on the stack for the whole statement.
void P_Switch::makejump(Jump& jump, JumpMaker& maker, P_Command* from) {
  maker.popvalues(1);
  if (ownbreak(jump, this)) return maker.jumpto(takeendlabel(*jump.writer));
  P_Command::makejump(jump, maker, from);
}

void P_Select::makejump(Jump& jump, JumpMaker& maker, P_Command* from) {
  maker.popvalues(1);
  P_Command::makejump(jump, maker, from);
}

void P_Inspect::makejump(Jump& jump, JumpMaker& maker, P_Command* from) {
  maker.popvalues(1);
  P_Command::makejump(jump, maker, from);
}

void P_TryCatch::makejump(Jump& jump, JumpMaker& maker, P_Command* from) {
  if (from == guarded.get()) maker.poptries(1);
  if (from == handler.get()) maker.poplocals(1);
  P_Command::makejump(jump, maker, from);
}

// Leaving the finally block is refused: its return address, and on the
// exception path the raised object below it, would stay on the stack.
void P_TryFinally::makejump(Jump& jump, JumpMaker& maker, P_Command* from) {
  if (nearlabel <= 0) mabo::raiseassert(UNIT, "P_TryFinally::makejump", __LINE__, "nearlabel>0");
  if (from == final.get()) compilefailed("Jump out of finally block");
  if (from == guarded.get()) {
    maker.poptries(1);
    maker.callfinally(nearlabel);
  }
  P_Command::makejump(jump, maker, from);
}

}  // namespace kelo
