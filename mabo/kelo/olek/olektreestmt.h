// Statement nodes of the parse tree, the parts of select, inspect and switch
// statements, variable definitions, and their lists.
//
// A statement that contains others links itself as their enclosing command
// when it is built, for the statements present then; jumps are routed
// outward along these links. Statements appended later (to a function body
// through addfunccommand) keep a null enclosing pointer.
#pragma once

#include "mabo/kelo/olek/olektreeexpr.h"

namespace kelo {

// ---- statements ----

class P_ExprCom : public P_Command {
 public:
  explicit P_ExprCom(P_Expr* e) : expr(e) {}
  void writeCode(KLCWriter& w) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> expr;
};

class P_If : public P_Command {
 public:
  // Built out of line, where, per the header, it links itself as the enclosing command of the
  // statements it holds; like every statement here that holds others except P_Directly, it also
  // overrides makejump.
  P_If(P_VarExpr* cond, P_Command* then);
  void writeCode(KLCWriter& w) override;
  void makejump(Jump& jump, JumpMaker& maker, P_Command* from) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_VarExpr> cond;
  PtrTo<P_Command> then;
};

class P_IfElse : public P_Command {
 public:
  P_IfElse(P_VarExpr* cond, P_Command* then, P_Command* otherwise);
  void writeCode(KLCWriter& w) override;
  void makejump(Jump& jump, JumpMaker& maker, P_Command* from) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_VarExpr> cond;
  PtrTo<P_Command> then;
  PtrTo<P_Command> otherwise;
};

class P_For : public P_Command {
 public:
  // init is a P_VarExpr, so the loop head may be a P_IdVarExpr declaring a local, while test and
  // step are plain expressions.
  P_For(P_VarExpr* init, P_Expr* test, P_Expr* step, P_Command* body);
  void writeCode(KLCWriter& w) override;
  void makejump(Jump& jump, JumpMaker& maker, P_Command* from) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_VarExpr> init;
  PtrTo<P_Expr> test;
  PtrTo<P_Expr> step;
  PtrTo<P_Command> body;
  // Starts at -1, meaning no continue label number yet; P_ForEach, P_While and P_DoWhile start
  // theirs the same way.
  int32_t continuelabel = -1;
};

// "for" "(" var "in" collection ")" body; deletes the P_Id of var.
class P_ForEach : public P_Command {
 public:
  // Keeps only the variable's text in var; the collection and body stay nodes.
  P_ForEach(P_Id* var, P_Expr* collection, P_Command* body);
  void writeCode(KLCWriter& w) override;
  void makejump(Jump& jump, JumpMaker& maker, P_Command* from) override;
  void forEachChild(ForEachAction& a) override;

  string var;
  PtrTo<P_Command> body;
  PtrTo<P_Expr> collection;
  int32_t continuelabel = -1;
};

class P_While : public P_Command {
 public:
  P_While(P_VarExpr* cond, P_Command* body);
  void writeCode(KLCWriter& w) override;
  void makejump(Jump& jump, JumpMaker& maker, P_Command* from) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_VarExpr> cond;
  PtrTo<P_Command> body;
  int32_t continuelabel = -1;
};

// "do" body "(" cond ")"
class P_DoWhile : public P_Command {
 public:
  // cond is a plain P_Expr, whereas P_While's condition is a P_VarExpr.
  P_DoWhile(P_Expr* cond, P_Command* body);
  void writeCode(KLCWriter& w) override;
  void makejump(Jump& jump, JumpMaker& maker, P_Command* from) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> cond;
  PtrTo<P_Command> body;
  int32_t continuelabel = -1;
};

class P_RetVoid : public P_Return {
 public:
  // P_RetVoid and P_RetValue share the P_Return base, while the two yield statements derive from
  // P_Command directly.
  void writeCode(KLCWriter& w) override;
};

class P_RetValue : public P_Return {
 public:
  explicit P_RetValue(P_Expr* e) : value(e) {}
  void writeCode(KLCWriter& w) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> value;
};

class P_YieldVoid : public P_Command {
 public:
  void writeCode(KLCWriter& w) override;
};

class P_YieldValue : public P_Command {
 public:
  explicit P_YieldValue(P_Expr* e) : value(e) {}
  void writeCode(KLCWriter& w) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> value;
};

// Deletes the P_Id of the exception variable.
class P_TryCatch : public P_Command {
 public:
  // The exception variable's name is kept as text in var; guarded and handler stay nodes.
  P_TryCatch(P_Command* guarded, P_Id* var, P_Command* handler);
  void writeCode(KLCWriter& w) override;
  void makejump(Jump& jump, JumpMaker& maker, P_Command* from) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Command> guarded;
  PtrTo<P_Command> handler;
  string var;
};

// Takes its near label (the finally block's) from uniquenumber when built.
// A try with catch and finally is this around a P_TryCatch.
class P_TryFinally : public P_Command {
 public:
  // A try with both catch and finally arrives here with guarded being a P_TryCatch, so a jump
  // routed outward meets both nodes' makejump.
  P_TryFinally(P_Command* guarded, P_Command* final);
  void writeCode(KLCWriter& w) override;
  void makejump(Jump& jump, JumpMaker& maker, P_Command* from) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Command> guarded;
  PtrTo<P_Command> final;
  // Has no default initializer, unlike continuelabel in the loops, because the constructor is what
  // sets it.
  int32_t nearlabel;
};

class P_Break : public P_BreakContinue {
 public:
  using P_BreakContinue::P_BreakContinue;
  // Break reports jump kind 1 and continue reports kind 2; everything else comes from the shared
  // P_BreakContinue base and its constructors.
  int jumpkind() const override { return 1; }
};

class P_Continue : public P_BreakContinue {
 public:
  using P_BreakContinue::P_BreakContinue;
  int jumpkind() const override { return 2; }
};

class P_Throw : public P_Command {
 public:
  explicit P_Throw(P_Expr* e) : value(e) {}
  void writeCode(KLCWriter& w) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> value;
};

// "directly" (mode 1) or "indirectly" (mode 0) before a statement.
class P_Directly : public P_Command {
 public:
  P_Directly(int mode, P_Command* command);
  void writeCode(KLCWriter& w) override;
  // Overridden out of line, as P_VarCommand's is, rather than inherited as P_Block's is.
  int localcount() const override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Command> command;
  // Uses the same 1 and 0 coding as P_DirectCommand, which sets the mode as an option instead of
  // for one statement.
  int32_t mode;
};

// "option directly" (mode 1) or "option indirectly" (mode 0).
class P_DirectCommand : public P_Command {
 public:
  // Holds only the mode and no statement, so it overrides neither forEachChild nor makejump.
  explicit P_DirectCommand(int m) : mode(m) {}
  void writeCode(KLCWriter& w) override;

  int32_t mode;
};

class P_Select : public P_Command {
 public:
  // otherwise may be null when there is no else part; the items list pairs each value with its
  // statement.
  P_Select(P_Expr* subject, P_SelectItems* items, P_SelectElse* otherwise);
  void writeCode(KLCWriter& w) override;
  void makejump(Jump& jump, JumpMaker& maker, P_Command* from) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> subject;
  PtrTo<P_SelectItems> items;
  PtrTo<P_SelectElse> otherwise;  // may be null
};

class P_Inspect : public P_Command {
 public:
  // Has the same shape as P_Select, but each item holds a class expression where a select item
  // holds a value.
  P_Inspect(P_Expr* subject, P_InspectItems* items, P_InspectElse* otherwise);
  void writeCode(KLCWriter& w) override;
  void makejump(Jump& jump, JumpMaker& maker, P_Command* from) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> subject;
  PtrTo<P_InspectItems> items;
  PtrTo<P_InspectElse> otherwise;  // may be null
};

class P_Switch : public P_Command {
 public:
  // Has no separate else part; a default is one more item in the list, a P_SwitchDefault, so its
  // place among the cases is kept.
  P_Switch(P_Expr* subject, P_SwitchItems* items);
  void writeCode(KLCWriter& w) override;
  void makejump(Jump& jump, JumpMaker& maker, P_Command* from) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> subject;
  PtrTo<P_SwitchItems> items;
};

// "var" definitions in a block: locals.
class P_VarCommand : public P_Command {
 public:
  explicit P_VarCommand(P_VarDefs* defs);
  void writeCode(KLCWriter& w) override;
  int localcount() const override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_VarDefs> defs;
};

// Its own localcount is 0: a block removes its locals itself.
class P_Block : public P_Command {
 public:
  // The commands list is taken whole at construction; per the header, the statements present in it
  // then get this block as their enclosing command.
  explicit P_Block(P_Commands* commands);
  void writeCode(KLCWriter& w) override;
  void makejump(Jump& jump, JumpMaker& maker, P_Command* from) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Commands> commands;
};

// ---- parts of statements ----

class P_SelectItem : public P_Node {
 public:
  // Pairs one value with its statement; P_InspectItem has the same shape with a class expression.
  P_SelectItem(P_Expr* v, P_Command* c) : value(v), command(c) {}
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> value;
  PtrTo<P_Command> command;
};

class P_InspectItem : public P_Node {
 public:
  P_InspectItem(P_Expr* c, P_Command* cmd) : classexpr(c), command(cmd) {}
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> classexpr;
  PtrTo<P_Command> command;
};

class P_SelectElse : public P_Node {
 public:
  // The else part holds just its statement; P_InspectElse is the same with a different type.
  explicit P_SelectElse(P_Command* c) : command(c) {}
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Command> command;
};

class P_InspectElse : public P_Node {
 public:
  explicit P_InspectElse(P_Command* c) : command(c) {}
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Command> command;
};

class P_SwitchCase : public P_SwitchItem {
 public:
  explicit P_SwitchCase(P_Expr* v) : value(v) {}
  // Lets code holding a P_SwitchItem find a case without a cast; P_SwitchCommand and
  // P_SwitchDefault answer their own as-methods the same way.
  P_SwitchCase* asCase() override { return this; }
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> value;
};

class P_SwitchCommand : public P_SwitchItem {
 public:
  explicit P_SwitchCommand(P_Command* c) : command(c) {}
  P_SwitchCommand* asSwitchCommand() override { return this; }
  // Among the switch items, only P_SwitchCommand overrides setOwner, and it is the one that holds
  // a statement.
  void setOwner(P_Command* owner) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Command> command;
};

class P_SwitchDefault : public P_SwitchItem {
 public:
  // A default holds no data and no children; only its type marks it.
  P_SwitchDefault* asDefault() override { return this; }
};

class P_VarDefVoid : public P_VarDef {
 public:
  using P_VarDef::P_VarDef;
  // Unlike the other nodes' writeCode, this takes a target besides the writer, and P_VarDefInit
  // shares that signature.
  void writeCode(KLCWriter& w, int target) override;
};

class P_VarDefInit : public P_VarDef {
 public:
  // The name goes to the P_VarDef base and the initial value stays here; P_VarDefVoid has no value
  // at all.
  P_VarDefInit(const string& n, P_Expr* v) : P_VarDef(n), value(v) {}
  void writeCode(KLCWriter& w, int target) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> value;
};

// ---- statement lists ----

class P_SelectItems : public P_Node {
 public:
  void add(P_SelectItem* e) { items.add(e); }
  void forEachChild(ForEachAction& a) override;

  IObjArray<P_SelectItem> items;
};

class P_InspectItems : public P_Node {
 public:
  void add(P_InspectItem* e) { items.add(e); }
  void forEachChild(ForEachAction& a) override;

  IObjArray<P_InspectItem> items;
};

class P_SwitchItems : public P_Node {
 public:
  // A case after a default of the same switch is refused with the parse
  // error "Unexpected case"; the refused item stays the caller's.
  void add(P_SwitchItem* e);
  void forEachChild(ForEachAction& a) override;

  IObjArray<P_SwitchItem> items;
  // Starts false and marks the point after which add refuses cases. For example, adding a case, a
  // default, then a case leaves two items, and the third item stays with the caller.
  bool defaultseen = false;
};

class P_VarDefs : public P_Node {
 public:
  P_VarDefs() = default;
  // Starts the list with its first definition; further ones come through add.
  explicit P_VarDefs(P_VarDef* first) { add(first); }
  void add(P_VarDef* e) { items.add(e); }
  void forEachChild(ForEachAction& a) override;

  IObjArray<P_VarDef> items;
};

class P_Commands : public P_Node {
 public:
  void add(P_Command* e) { items.add(e); }
  void forEachChild(ForEachAction& a) override;

  // These are the statements a P_Block takes whole when it is built.
  IObjArray<P_Command> items;
};

}  // namespace kelo
