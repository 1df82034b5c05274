// Statement code and the routing of break, continue and return. Every
// statement's writeCode leaves the value stack as it found it; locals are
// properties of the running procedure's locals object, created by their
// declaration and removed by the block (or statement) that declared them.
//
// A jump is routed outward along the enclosing-command links, one statement
// at a time (P_Command::makejump): each statement it leaves writes its
// cleanup through the JumpMaker (drop the values it keeps on the stack, its
// try records, its locals, call its finally block), and the statement that
// takes the jump writes the jump itself. A return only calls the finally
// blocks it leaves, since "doret" drops everything else with the frame.
#pragma once

#include "mabo/kelo/olek/olekcode.h"
#include "mabo/kelo/olek/olektreestmt.h"

namespace kelo {

// The break, continue or return being routed.
class Jump {
 public:
  enum { BREAK = 1, CONTINUE = 2, RETURN = 3 };

  Jump(KLCWriter* w, int k, const string& l) : writer(w), kind(k), label(l) {}

  KLCWriter* writer;
  int kind = 0;
  string label;  // empty without a label and for a return
};

// Writes nothing: the operations a maker may write, in the order the
// statements call them.
class JumpMaker {
 public:
  virtual void popvalues(int n) {}
  virtual void poptries(int n) {}
  virtual void poplocals(int n) {}
  virtual void callfinally(int label) {}
  virtual void jumpto(int label) {}
};

// Break and continue: every cleanup, then the jump.
class BreakJumpMaker : public JumpMaker {
 public:
  explicit BreakJumpMaker(KLCWriter* w) : writer(w) {}
  void popvalues(int n) override;
  void poptries(int n) override;
  void poplocals(int n) override;
  void callfinally(int label) override;
  void jumpto(int label) override;

  KLCWriter* writer;
};

// Return: only the finally blocks it leaves.
class ReturnJumpMaker : public JumpMaker {
 public:
  explicit ReturnJumpMaker(KLCWriter* w) : writer(w) {}
  void callfinally(int label) override;

  KLCWriter* writer;
};

// writeCode of every statement of the list, in order (none for null).
void writecommands(P_Commands* commands, KLCWriter& w);

}  // namespace kelo
