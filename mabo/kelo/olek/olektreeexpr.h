// Expression nodes of the parse tree, with the argument list and the Store
// literal's items that expressions hold.
#pragma once

#include "mabo/kelo/olek/olektree.h"

namespace kelo {

// ---- leaves ----

class P_Id : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  explicit P_Id(const string& n) : name(n) {}
  // Returns itself, so code holding only a P_Expr can reach the identifier's name through a typed
  // pointer; P_Defer, P_Index, P_Call and P_DefOp do the same for their own types.
  P_Id* asId() override { return this; }
  // Gives the identifier text, while P_String answers getname with its literal text, so a node
  // built from either kind (a P_DefOp name or a P_StoreItem key) can read a name the same way.
  string getname() const override { return name; }

  string name;
};

class P_String : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  explicit P_String(const string& t) : text(t) {}
  string getname() const override { return text; }

  string text;
};

class P_RegExp : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  explicit P_RegExp(const string& p) : pattern(p) {}

  string pattern;  // already prepared for the regular-expression engine
};

class P_Number : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  // One double holds every numeric literal, so a whole number and a fraction reach writeCode in
  // the same field.
  explicit P_Number(double v) : value(v) {}

  double value;
};

class P_PushSys : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  // Reports 0 through code and returns true, while P_PushThis reports 1, so a caller testing
  // pushcode learns both that the expression is one of these two and which one it is.
  bool pushcode(int& code) const override {
    code = 0;
    return true;
  }
};

class P_PushThis : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  bool pushcode(int& code) const override {
    code = 1;
    return true;
  }
};

// The true, false and null leaves carry no data and add nothing beyond writeCode.
class P_PushTrue : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
};
class P_PushFalse : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
};
class P_PushNull : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
};

// ---- access, calls and creation ----

class P_ParExpr : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  // The parenthesized expression stays a separate node around inner instead of being replaced by
  // it.
  explicit P_ParExpr(P_Expr* e) : inner(e) {}
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> inner;
};

class P_InlineArray : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  // Unlike the leaves, this is built out of line; the elements are an ordinary P_Params list, the
  // same type a call's arguments use.
  explicit P_InlineArray(P_Params* e);
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Params> elements;
};

// object "." member
class P_Defer : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  // The member is held as a string taken from the P_Id rather than as a child node, so it is not a
  // node that forEachChild can reach.
  P_Defer(P_Expr* object, P_Id* member);
  P_Defer* asDefer() override { return this; }
  void forEachChild(ForEachAction& a) override;

  string member;
  PtrTo<P_Expr> object;
};

// object "[" args "]"
class P_Index : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  // args is a P_Params list, so an index may carry several expressions, as a call's arguments do.
  P_Index(P_Expr* object, P_Params* args);
  P_Index* asIndex() override { return this; }
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> object;
  PtrTo<P_Params> args;
};

class P_New : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  P_New(P_Expr* classexpr, P_Params* args);
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> classexpr;
  PtrTo<P_Params> args;
};

class P_Call : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  P_Call(P_Expr* callee, P_Params* args);
  P_Call* asCall() override { return this; }
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> callee;
  PtrTo<P_Params> args;
};

class P_PreUn : public P_UnaryModify {
 public:
  using P_UnaryModify::P_UnaryModify;
  // The only difference from P_PostUn is the answer of isprefix; both take P_UnaryModify's
  // constructors unchanged.
  bool isprefix() const override { return true; }
};

class P_PostUn : public P_UnaryModify {
 public:
  using P_UnaryModify::P_UnaryModify;
  bool isprefix() const override { return false; }
};

// object "->" name (kind "prop") or object "-/" name (kind "elem"); the name
// node (P_Id or P_String) is deleted.
class P_DefOp : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  // The name arrives as a node but is copied into the string name, so object is the only node
  // field left.
  P_DefOp(P_Expr* object, P_Node* namenode, const string& kind);
  P_DefOp* asDefOp() override { return this; }
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> object;
  string kind;
  string name;
};

class P_Delegate : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  // Holds a name string and an expression, both set straight from the constructor's arguments.
  P_Delegate(const string& n, P_Expr* e) : name(n), expr(e) {}
  void forEachChild(ForEachAction& a) override;

  string name;
  PtrTo<P_Expr> expr;
};

// A Store literal.
class P_NewStore : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  explicit P_NewStore(P_StoreItems* items);
  void forEachChild(ForEachAction& a) override;

  // Keys and values live in the P_StoreItems list; P_StoreItem has already turned each key into a
  // string.
  PtrTo<P_StoreItems> items;
};

class P_Detach : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  P_Detach(P_Expr* object, P_Id* method, P_Params* args);  // deletes the P_Id
  void forEachChild(ForEachAction& a) override;

  string method;
  PtrTo<P_Expr> object;
  PtrTo<P_Params> args;
};

// An inline method with a statement body (a P_Block).
class P_ComExpr : public P_CommonComExpr {
 public:
  // Written through write_method rather than writeCode, like P_RetComExpr; the two differ only in
  // whether body is a statement or an expression.
  explicit P_ComExpr(P_Command* b) : body(b) {}
  void write_method(KLCWriter& w) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Command> body;
};

// An inline method returning an expression.
class P_RetComExpr : public P_CommonComExpr {
 public:
  explicit P_RetComExpr(P_Expr* b) : body(b) {}
  void write_method(KLCWriter& w) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> body;
};

// ---- operators ----

// Two operands: opname "add", "sub", "mul", "div", "mod", "cat", "gt",
// "lt", "get", "let", "eq" or "neq".
class P_Operator : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  // opname is kept as text, so one node type serves every listed operator, and the constructor
  // stores whatever string it is given without checking it.
  P_Operator(P_Expr* l, P_Expr* r, const string& op) : left(l), right(r), opname(op) {}
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> left;
  PtrTo<P_Expr> right;
  string opname;
};

class P_Minus : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  // Has one operand only; a two-operand subtraction is a P_Operator with opname "sub" instead.
  explicit P_Minus(P_Expr* e) : operand(e) {}
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> operand;
};

// "==="
class P_TestEq : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  // Kept apart from P_Operator, whose "eq" is a different opname on a different node type.
  P_TestEq(P_Expr* l, P_Expr* r) : left(l), right(r) {}
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> left;
  PtrTo<P_Expr> right;
};

class P_Is : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  // Has two operands like P_TestEq, with no opname, since the type itself names the test.
  P_Is(P_Expr* l, P_Expr* r) : left(l), right(r) {}
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> left;
  PtrTo<P_Expr> right;
};

class P_Assign : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  // target may be any P_Expr; nothing in this constructor checks that it can be assigned to.
  P_Assign(P_Expr* t, P_Expr* v) : target(t), value(v) {}
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> target;
  PtrTo<P_Expr> value;
};

// "+=" and the like; opname "add", "sub", "mul", "div" or "mod".
class P_AssignOp : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  // Holds target, value and opname side by side rather than building a P_Assign around a
  // P_Operator.
  P_AssignOp(P_Expr* t, P_Expr* v, const string& op) : target(t), value(v), opname(op) {}
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> target;
  PtrTo<P_Expr> value;
  string opname;
};

class P_And : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  // And, or and not have their own node types instead of P_Operator opnames, and each holds its
  // operands directly.
  P_And(P_Expr* l, P_Expr* r) : left(l), right(r) {}
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> left;
  PtrTo<P_Expr> right;
};

class P_Or : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  P_Or(P_Expr* l, P_Expr* r) : left(l), right(r) {}
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> left;
  PtrTo<P_Expr> right;
};

class P_Not : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  explicit P_Not(P_Expr* e) : operand(e) {}
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> operand;
};

class P_CondExpr : public P_Expr {
 public:
  void writeCode(KLCWriter& w) override;
  // cond, iftrue and iffalse are all set together by the constructor, in that order.
  P_CondExpr(P_Expr* c, P_Expr* t, P_Expr* f) : cond(c), iftrue(t), iffalse(f) {}
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> cond;
  PtrTo<P_Expr> iftrue;
  PtrTo<P_Expr> iffalse;
};

// ---- conditions ----

class P_SimpleVarExpr : public P_VarExpr {
 public:
  // Wraps a plain expression as a condition; it declares nothing and, unlike P_IdVarExpr, does not
  // override localcount.
  explicit P_SimpleVarExpr(P_Expr* e) : expr(e) {}
  void writeCode(KLCWriter& w) override;
  void forEachChild(ForEachAction& a) override;

  PtrTo<P_Expr> expr;
};

// "var" name "=" value: declares one local.
class P_IdVarExpr : public P_VarExpr {
 public:
  P_IdVarExpr(const string& n, P_Expr* v) : name(n), value(v) {}
  // Declares the local and leaves the value for the test.
  void writeCode(KLCWriter& w) override;
  // Always 1, whatever the value expression is.
  int localcount() const override { return 1; }
  void forEachChild(ForEachAction& a) override;

  string name;
  PtrTo<P_Expr> value;
};

// ---- lists held by expressions ----

class P_Params : public P_Node {
 public:
  P_Params() = default;
  // Starts the list with its first expression; later ones come through add.
  explicit P_Params(P_Expr* first) { add(first); }
  void add(P_Expr* e) { items.add(e); }
  void forEachChild(ForEachAction& a) override;

  IObjArray<P_Expr> items;
};

// key "=" value in a Store literal; the key node (P_Id or P_String) is
// deleted.
class P_StoreItem : public P_Node {
 public:
  // Reads the key text from keynode, which may be either kind, so key holds a string and only
  // value remains a node.
  P_StoreItem(P_Node* keynode, P_Expr* value);
  void forEachChild(ForEachAction& a) override;

  string key;
  PtrTo<P_Expr> value;
};

class P_StoreItems : public P_Node {
 public:
  void add(P_StoreItem* e) { items.add(e); }
  void forEachChild(ForEachAction& a) override;

  IObjArray<P_StoreItem> items;
};

}  // namespace kelo
