// The parse tree of one script module: P_Node and the 110 node classes
// below it. This unit holds the root, the abstract bases, the visitor
// protocol and the walks over the tree; the node classes follow by kind in
// olektreeexpr.h, olektreestmt.h and olektreemodule.h.
//
// A node owns its children (PtrTo) and child lists (IObjArray), so deleting
// the P_Module deletes every node once. The parent, enclosing-command,
// owning-class and P_OperGet body pointers are not owned and never followed
// for deletion. forEachChild reports the children in a fixed order; that
// order decides the order in which nested functions and inline methods are
// collected and written.
//
// A constructor that takes a P_Id or P_String for a name copies the name and
// deletes the token node, unless the node is said to stay in the tree.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"
#include "mabo/com/rcobject.h"

namespace kelo {

using mabo::IObjArray;
using mabo::PtrTo;
using mabo::string;

class KLCWriter;  // the compiled-text writer of the script runtime
class Jump;       // a break, continue or return being routed outward
class JumpMaker;  // writes the cleanup and the jump while it is routed

class P_Node;
class P_Expr;
class P_Command;
class P_Block;
class P_Id;
class P_Defer;
class P_Index;
class P_DefOp;
class P_Call;
class P_Function;
class P_DefOpDef;
class P_IndexOpDef;
class P_Constructor;
class P_Class;
class P_Module;
class P_Params;
class P_StoreItems;
class P_SelectItems;
class P_InspectItems;
class P_SwitchItems;
class P_SwitchDefault;
class P_SwitchCase;
class P_SwitchCommand;
class P_SelectElse;
class P_InspectElse;
class P_VarDef;
class P_VarDefs;
class P_ModuleElem;
class P_ClassElem;
class P_Commands;
class P_ArgList;
class P_ModuleElems;
class P_ClassElems;
class P_FuncElems;
class P_ModuleName;
class P_Usings;
class P_Ancestor;
class P_GetPropSpec;
class P_SetPropSpec;
class P_OperGet;

// What the writers reach inline methods, nested functions and classes by.
class MethodToWrite {
 public:
  virtual void write_method(KLCWriter& w) = 0;

 protected:
  ~MethodToWrite() = default;
};

class ClassToWrite {
 public:
  virtual void write_class(KLCWriter& w) = 0;

 protected:
  ~ClassToWrite() = default;
};

// What a collection found; the tree owns the items.
typedef mabo::TCntVec<MethodToWrite*> MethodList;
typedef mabo::TCntVec<ClassToWrite*> ClassList;

// Called by forEachChild with each direct child and the node itself.
class ForEachAction {
 public:
  virtual void visit(P_Node* child, P_Node* parent) = 0;

 protected:
  ~ForEachAction() = default;
};

// Sets every child's parent, then walks on into the child.
class FillParentsAction : public ForEachAction {
 public:
  void visit(P_Node* child, P_Node* parent) override;
};

// Pre-order: the child's collectMethods runs before its own children are
// visited.
class FindMethodAction : public ForEachAction {
 public:
  explicit FindMethodAction(MethodList& l) : methods(l) {}
  void visit(P_Node* child, P_Node* parent) override;

  MethodList& methods;  // not owned
};

// ---- roots and abstract bases ----

class P_Node {
 public:
  P_Node() = default;
  P_Node(const P_Node&) = delete;
  P_Node& operator=(const P_Node&) = delete;
  virtual ~P_Node() = default;

  // A parse makes and drops a node or more per token: nodes come from pools
  // by size (the heap under AddressSanitizer, and for the largest).
  static void* operator new(size_t n);
  static void operator delete(void* p, size_t n) noexcept;

  virtual P_Defer* asDefer() { return nullptr; }
  virtual P_Index* asIndex() { return nullptr; }
  virtual P_DefOp* asDefOp() { return nullptr; }
  virtual P_Function* asFunction() { return nullptr; }
  virtual P_Id* asId() { return nullptr; }
  virtual P_Call* asCall() { return nullptr; }
  virtual P_DefOpDef* asDefOpDef() { return nullptr; }
  virtual P_IndexOpDef* asIndexOpDef() { return nullptr; }
  // The bases the parser's actions and the writers ask for, without
  // dynamic_cast.
  virtual P_Expr* asExpr() { return nullptr; }
  virtual P_Command* asCommand() { return nullptr; }
  virtual P_VarDef* asVarDef() { return nullptr; }
  virtual P_ModuleElem* asModuleElem() { return nullptr; }
  virtual P_ClassElem* asClassElem() { return nullptr; }
  virtual P_OperGet* asOperGet() { return nullptr; }
  // The text of a P_String, the name of a P_Id, else empty.
  virtual string getname() const { return string(); }
  // True for "this" (code 1) and "system" (code 0), whose members are read
  // and written directly.
  virtual bool pushcode(int& code) const { return false; }
  virtual void forEachChild(ForEachAction& action) {}
  virtual void collectMethods(MethodList& methods) {}
  // The nearest function of that name declared in the body of a function
  // around this node, or null; levels grows by one per function passed.
  virtual P_Function* lookupFunction(const string& name, int& levels);

  P_Node* parent = nullptr;  // not owned; null until fillparents
};

class P_Expr : public P_Node {
 public:
  P_Expr* asExpr() override { return this; }
  virtual void writeCode(KLCWriter& w);  // abstract
};

class P_Command : public P_Node {
 public:
  P_Command* asCommand() override { return this; }
  virtual void writeCode(KLCWriter& w);  // abstract
  // Locals this statement declares in its block.
  virtual int localcount() const { return 0; }
  // Writes this statement's cleanup for a jump leaving it through `from`
  // and passes the jump outward.
  virtual void makejump(Jump& jump, JumpMaker& maker, P_Command* from);
  // Labels the statement with the identifier's name; deletes the P_Id.
  void setlabel(P_Id* id);
  // The label placed right after the statement's code, taken the first time
  // a labelled break is routed to the statement.
  int32_t takeendlabel(KLCWriter& w);
  // Its label line, when a break took it; else nothing.
  void writeendlabel(KLCWriter& w);

  // The statement that directly contains this one, linked when that
  // statement's node is built; not owned.
  P_Command* enclosing = nullptr;
  string label;
  int32_t endlabel = -1;
};

// A condition: an expression, or "var" x "=" expression.
class P_VarExpr : public P_Node {
 public:
  virtual void writeCode(KLCWriter& w);  // abstract
  virtual int localcount() const { return 0; }
};

class P_VarDef : public P_Node {
 public:
  explicit P_VarDef(const string& n) : name(n) {}
  P_VarDef* asVarDef() override { return this; }
  // target: 2 locals, 1 fields of this.
  virtual void writeCode(KLCWriter& w, int target);  // abstract

  string name;
};

class P_ModuleElem : public P_Node {
 public:
  P_ModuleElem* asModuleElem() override { return this; }
  virtual void writeCode(KLCWriter& w) {}
  virtual void writeMembers(KLCWriter& w) {}
  virtual void collectClasses(ClassList& classes) {}
  virtual void writeCreateClasses(KLCWriter& w) {}
  virtual void writeMakeIsList(KLCWriter& w) {}
  virtual void writeHeader(KLCWriter& w) {}
};

class P_ClassElem : public P_ModuleElem {
 public:
  P_ClassElem* asClassElem() override { return this; }
  virtual P_Constructor* asConstructor() { return nullptr; }
};

class P_SwitchItem : public P_Node {
 public:
  virtual P_SwitchDefault* asDefault() { return nullptr; }
  virtual P_SwitchCase* asCase() { return nullptr; }
  virtual P_SwitchCommand* asSwitchCommand() { return nullptr; }
  // A statement item makes the switch its statement's enclosing command.
  virtual void setOwner(P_Command* owner) {}
};

// ++ and --; opname is "inc" or "dec".
class P_UnaryModify : public P_Expr {
 public:
  P_UnaryModify(P_Expr* operand, const string& name);
  virtual bool isprefix() const = 0;
  void writeCode(KLCWriter& w) override;
  void forEachChild(ForEachAction& a) override;

  string opname;
  PtrTo<P_Expr> operand;
};

// An inline method: names itself "@inline" + the next unique number + ":" +
// the module name when built.
class P_CommonComExpr : public P_Expr, public MethodToWrite {
 public:
  P_CommonComExpr();
  // The inline method as a value.
  void writeCode(KLCWriter& w) override;
  void collectMethods(MethodList& methods) override;

  string methodid;
};

class P_Return : public P_Command {};

class P_BreakContinue : public P_Command {
 public:
  explicit P_BreakContinue(P_Id* target);  // null: no label; deletes the P_Id
  // Routes the jump outward from here, then writes the end label.
  void writeCode(KLCWriter& w) override;
  virtual int jumpkind() const = 0;

  string target;
};

// ---- walks and names ----

// Sets the parent of every node below the module; the module's stays null.
void fillparents(P_Module* module);
// Appends every method to write below start (start itself not asked).
void findmethods(P_Node* start, MethodList& methods);
// The procedure name: "a::b" for b declared in a's body, the plain name for
// a function of a module or class body; computed once and kept.
string qualifiedname(P_Function* f);
// The function whose body declares n (the asFunction of n's grandparent).
P_Function* grandparentasfunction(const P_Node* n);
// The sum of localcount over the statements.
int countlocals(P_Commands* commands);
// collectClasses of every element, in order.
void collectelementclasses(P_ModuleElems* elements, ClassList& classes);

}  // namespace kelo
