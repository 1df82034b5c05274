/*
 * Checks how tree nodes report their children through forEachChild and the walks built on it. Each
 * node passes a ForEachAction visitor its direct children in a fixed order, with itself as the
 * parent argument. The tables pin that order kind by kind and list the kinds that report none.
 * kelo::fillparents is checked against the same walk, and kelo::findmethods and
 * kelo::collectelementclasses must gather functions, inline methods and classes in walk order.
 * Sample numbers its inline methods in construction order, so the collected order shows where the
 * walk departs from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "support/testsupport.h"
#include "tests/mabo/kelo/treebuild.h"

using namespace treebuild;

namespace {

// Records the children forEachChild reports, and that each came with the
// node itself as parent.
class Recorder : public ForEachAction {
 public:
  // self is the node being walked, and every visit must name it as the parent. forEachChild is
  // therefore expected to report only direct children.
  explicit Recorder(P_Node* n) : self(n) {}
  void visit(P_Node* child, P_Node* parent) override {
    EXPECT_EQ(parent, self);
    seen.push_back(child);
  }
  P_Node* self;
  std::vector<P_Node*> seen;
};

struct ChildRow {
  const char* what;
  P_Node* node;
  std::vector<P_Node*> children;
};

// Each row's node is held in a PtrTo, so the node and the children it owns are freed after the
// row. seen must equal children exactly, order included.
void checkrows(std::vector<ChildRow>& rows) {
  for (ChildRow& r : rows) {
    PtrTo<P_Node> hold(r.node);
    Recorder rec(r.node);
    r.node->forEachChild(rec);
    EXPECT_EQ(rec.seen, r.children) << r.what;
  }
}

// Functions are named by their name and inline methods by their method id, such as @inline3:m;
// anything else shows as ?.
std::string methodname(MethodToWrite* m) {
  if (auto* f = dynamic_cast<P_Function*>(m)) return text(f->name);
  if (auto* c = dynamic_cast<P_CommonComExpr*>(m)) return text(c->methodid);
  return "?";
}

// Joins the names with single spaces in list order.
std::string methodnames(const MethodList& l) {
  std::string r;
  for (MethodToWrite* m : l) r += (r.empty() ? "" : " ") + methodname(m);
  return r;
}

}  // namespace

TEST(OlekVisit, ExpressionChildrenInOrder) {
  std::vector<ChildRow> rows;
  P_Expr *a = id("a"), *b, *c;
  P_Params* p = params({});
  rows.push_back({"call: callee, then arguments", new P_Call(a, p), {a, p}});
  // Each row needs fresh children, since the node built for the previous row now owns the earlier
  // ones.
  a = id("a"), p = params({});
  rows.push_back({"new: class, then arguments", new P_New(a, p), {a, p}});
  a = id("a"), p = params({});
  rows.push_back({"index: object, then indexes", new P_Index(a, p), {a, p}});
  a = id("a"), p = params({});
  // The detached method's name is not a child; only the object and the arguments are reported.
  rows.push_back({"detach: object, then arguments", new P_Detach(a, id("m"), p), {a, p}});
  a = id("a"), b = id("b");
  rows.push_back({"operator", new P_Operator(a, b, "add"), {a, b}});
  a = id("a"), b = id("b");
  rows.push_back({"===", new P_TestEq(a, b), {a, b}});
  a = id("a"), b = id("b");
  rows.push_back({"is", new P_Is(a, b), {a, b}});
  a = id("a"), b = id("b");
  rows.push_back({"assign", new P_Assign(a, b), {a, b}});
  a = id("a"), b = id("b");
  rows.push_back({"assign-op", new P_AssignOp(a, b, "mul"), {a, b}});
  a = id("a"), b = id("b");
  rows.push_back({"and", new P_And(a, b), {a, b}});
  a = id("a"), b = id("b");
  rows.push_back({"or", new P_Or(a, b), {a, b}});
  a = id("a"), b = id("b"), c = id("c");
  rows.push_back({"conditional", new P_CondExpr(a, b, c), {a, b, c}});
  a = id("a");
  rows.push_back({"not", new P_Not(a), {a}});
  a = id("a");
  rows.push_back({"minus", new P_Minus(a), {a}});
  a = id("a");
  rows.push_back({"parentheses", new P_ParExpr(a), {a}});
  a = id("a");
  rows.push_back({"prefix", new P_PreUn(a, "inc"), {a}});
  a = id("a");
  rows.push_back({"postfix", new P_PostUn(a, "dec"), {a}});
  a = id("a");
  rows.push_back({"member", new P_Defer(a, id("m")), {a}});
  a = id("a");
  rows.push_back({"accessor", new P_DefOp(a, id("k"), "prop"), {a}});
  a = id("a");
  rows.push_back({"delegate", new P_Delegate("d", a), {a}});
  a = id("a");
  // An inline expression reports its expression, and an inline block reports its block.
  rows.push_back({"inline expression", new P_RetComExpr(a), {a}});
  P_Command* s = block();
  rows.push_back({"inline block", new P_ComExpr(s), {s}});
  p = params({});
  rows.push_back({"array", new P_InlineArray(p), {p}});
  P_StoreItems* items = new P_StoreItems;
  rows.push_back({"store literal", new P_NewStore(items), {items}});
  a = id("a");
  // A store item's key is not reported, only its value.
  rows.push_back({"store item", new P_StoreItem(id("k"), a), {a}});
  a = id("a"), b = id("b"), c = id("c");
  rows.push_back({"params", params({a, b, c}), {a, b, c}});
  P_StoreItem *i1 = new P_StoreItem(id("x"), num(1)), *i2 = new P_StoreItem(id("y"), num(2));
  items = new P_StoreItems;
  items->add(i1);
  items->add(i2);
  rows.push_back({"store items", items, {i1, i2}});
  a = id("a");
  rows.push_back({"condition", new P_SimpleVarExpr(a), {a}});
  a = id("a");
  rows.push_back({"var condition", new P_IdVarExpr("x", a), {a}});
  checkrows(rows);
}

TEST(OlekVisit, StatementChildrenInOrder) {
  std::vector<ChildRow> rows;
  P_Expr *e = id("e"), *e2;
  P_VarExpr* v = new P_SimpleVarExpr(id("c"));
  P_Command *s = stmt(num(1)), *s2 = stmt(num(2));
  rows.push_back({"expression statement", new P_ExprCom(e), {e}});
  rows.push_back({"if", new P_If(v, s), {v, s}});
  v = new P_SimpleVarExpr(id("c")), s = stmt(num(1));
  rows.push_back({"if-else", new P_IfElse(v, s, s2), {v, s, s2}});
  v = new P_SimpleVarExpr(id("c")), e = id("t"), e2 = id("st"), s = stmt(num(1));
  rows.push_back({"for", new P_For(v, e, e2, s), {v, e, e2, s}});
  e = id("list"), s = stmt(num(1));
  // The for-in loop variable is not reported, only the collection and then the body.
  rows.push_back({"for-in: collection, then body", new P_ForEach(id("x"), e, s), {e, s}});
  v = new P_SimpleVarExpr(id("c")), s = stmt(num(1));
  rows.push_back({"while", new P_While(v, s), {v, s}});
  e = id("c"), s = stmt(num(1));
  rows.push_back({"do: condition, then body", new P_DoWhile(e, s), {e, s}});
  e = id("r");
  rows.push_back({"return value", new P_RetValue(e), {e}});
  e = id("y");
  rows.push_back({"yield value", new P_YieldValue(e), {e}});
  e = id("t");
  rows.push_back({"throw", new P_Throw(e), {e}});
  s = block(), s2 = block();
  rows.push_back({"try-catch", new P_TryCatch(s, id("x"), s2), {s, s2}});
  s = block(), s2 = block();
  rows.push_back({"try-finally", new P_TryFinally(s, s2), {s, s2}});
  s = stmt(num(1));
  rows.push_back({"directly", new P_Directly(1, s), {s}});
  P_Commands* cl = commands({});
  rows.push_back({"block", new P_Block(cl), {cl}});
  P_VarDefs* defs = new P_VarDefs(new P_VarDefVoid("a"));
  rows.push_back({"var", new P_VarCommand(defs), {defs}});

  e = id("v");
  P_SelectItems* si = new P_SelectItems;
  P_SelectElse* se = new P_SelectElse(stmt(num(1)));
  rows.push_back({"select", new P_Select(e, si, se), {e, si, se}});
  e = id("v"), si = new P_SelectItems;
  // A missing else is skipped rather than reported as null.
  rows.push_back({"select without else", new P_Select(e, si, nullptr), {e, si}});
  e = id("v");
  P_InspectItems* ii = new P_InspectItems;
  P_InspectElse* ie = new P_InspectElse(stmt(num(1)));
  rows.push_back({"inspect", new P_Inspect(e, ii, ie), {e, ii, ie}});
  e = id("v");
  P_SwitchItems* wi = new P_SwitchItems;
  rows.push_back({"switch", new P_Switch(e, wi), {e, wi}});

  e = id("value"), s = stmt(num(1));
  // Select and inspect items report their statement before their value or class, and the method
  // order in Sample depends on this.
  rows.push_back({"select item: statement, then value", new P_SelectItem(e, s), {s, e}});
  e = id("Class"), s = stmt(num(1));
  rows.push_back({"inspect item: statement, then class", new P_InspectItem(e, s), {s, e}});
  s = stmt(num(1));
  rows.push_back({"select else", new P_SelectElse(s), {s}});
  s = stmt(num(1));
  rows.push_back({"inspect else", new P_InspectElse(s), {s}});
  e = id("c");
  rows.push_back({"case", new P_SwitchCase(e), {e}});
  s = stmt(num(1));
  rows.push_back({"switch statement", new P_SwitchCommand(s), {s}});
  e = id("init");
  rows.push_back({"var with value", new P_VarDefInit("a", e), {e}});

  P_SelectItem *x1 = new P_SelectItem(num(1), stmt(num(1))), *x2 = new P_SelectItem(num(2), stmt(num(2)));
  si = new P_SelectItems;
  si->add(x1);
  si->add(x2);
  rows.push_back({"select items", si, {x1, x2}});
  P_InspectItem* y1 = new P_InspectItem(id("A"), stmt(num(1)));
  ii = new P_InspectItems;
  ii->add(y1);
  rows.push_back({"inspect items", ii, {y1}});
  P_SwitchItem *z1 = new P_SwitchCase(num(1)), *z2 = new P_SwitchCommand(stmt(num(1))), *z3 = new P_SwitchDefault;
  wi = new P_SwitchItems;
  wi->add(z1);
  wi->add(z2);
  wi->add(z3);
  rows.push_back({"switch items", wi, {z1, z2, z3}});
  P_VarDef *d1 = new P_VarDefVoid("a"), *d2 = new P_VarDefInit("b", num(1));
  defs = new P_VarDefs(d1);
  defs->add(d2);
  rows.push_back({"var definitions", defs, {d1, d2}});
  s = stmt(num(1)), s2 = block();
  rows.push_back({"statements", commands({s, s2}), {s, s2}});
  checkrows(rows);
}

TEST(OlekVisit, StructureChildrenInOrder) {
  std::vector<ChildRow> rows;
  P_ModuleName* h = new P_ModuleName("m", 32);
  P_ModuleElems* me = new P_ModuleElems;
  // The usings hang off the module but are never reported, so fillparents leaves their parent
  // null.
  rows.push_back({"module: name, then elements, never the usings", new P_Module(h, new P_Usings, me), {h, me}});
  P_Ancestor* an = new P_Ancestor("B");
  P_ClassElems* ce = classelems({});
  // A class reports its elements before its ancestor, and does not report its name at all.
  rows.push_back({"class: elements, then ancestor", new P_Class(id("C"), an, ce), {ce, an}});
  P_ArgList* al = args({});
  P_FuncElems* fe = body({});
  rows.push_back({"function: arguments, then body", new P_Function(id("f"), al, fe), {al, fe}});
  P_Function *g1 = function("g1"), *g2 = function("g2");
  fe = body({stmt(num(1))}, {g1, g2});
  // A function body reports its block, which body() creates, and then its nested functions in
  // order.
  rows.push_back({"function body: block, then functions", fe, {fe->body.get(), g1, g2}});
  al = args({});
  P_Command* b = block();
  rows.push_back({"constructor", new P_Constructor(al, b), {al, b}});
  P_VarDefs* d = new P_VarDefs(new P_VarDefVoid("a"));
  rows.push_back({"fields", new P_FldDef(d), {d}});
  d = new P_VarDefs(new P_VarDefVoid("a"));
  rows.push_back({"readonly", new P_Readonly(d), {d}});
  d = new P_VarDefs(new P_VarDefVoid("a"));
  rows.push_back({"readwrite", new P_Readwrite(d), {d}});
  P_GetPropSpec* gp = new P_GetPropSpec(block());
  P_SetPropSpec* sp = new P_SetPropSpec(nullptr);
  rows.push_back({"property", new P_Property("p", gp, sp), {gp, sp}});
  P_Block* blk = block();
  rows.push_back({"get part", new P_GetPropSpec(blk), {blk}});
  blk = block();
  rows.push_back({"set part", new P_SetPropSpec(blk), {blk}});
  // A set part without a block has nothing to report.
  rows.push_back({"empty set part", new P_SetPropSpec(nullptr), {}});
  P_Expr* e = id("x");
  rows.push_back({"import", new P_Import(e), {e}});
  P_Command* s = stmt(num(1));
  rows.push_back({"element statement", new P_ElemCommand(s), {s}});
  P_Argument *a1 = new P_Argument(id("a")), *a2 = new P_Argument(id("b"));
  al = new P_ArgList;
  al->add(a1);
  al->add(a2);
  rows.push_back({"arguments", al, {a1, a2}});
  P_ModuleElem *m1 = function("f"), *m2 = new P_IncludeModule("x");
  me = new P_ModuleElems;
  me->add(m1);
  me->add(m2);
  rows.push_back({"module elements", me, {m1, m2}});
  m1 = function("f"), m2 = klass("K");
  ce = classelems({m1, m2});
  rows.push_back({"class elements", ce, {m1, m2}});
  checkrows(rows);
}

TEST(OlekVisit, NodesWithoutChildren) {
  // Operator definitions report no children even though their getters hold bodies. The labels of
  // break and continue and the identifier of an argument are not reported either.
  P_Node* leaves[] = {new P_String("s"),
                      new P_Number(1),
                      new P_RegExp("x"),
                      id("x"),
                      new P_PushSys,
                      new P_PushThis,
                      new P_PushTrue,
                      new P_PushFalse,
                      new P_PushNull,
                      new P_VarDefVoid("a"),
                      new P_DirectCommand(1),
                      new P_Break(nullptr),
                      new P_Continue(id("l")),
                      new P_YieldVoid,
                      new P_RetVoid,
                      new P_SwitchDefault,
                      new P_IncludeModule("m"),
                      new P_ModuleName("m", 32),
                      new P_Usings,
                      new P_Ancestor("A"),
                      new P_Argument(id("a")),
                      new P_OperGet(nullptr),
                      new P_DefOpDef("prop", id("x"), new P_OperGet(body({})), nullptr),
                      new P_IndexOpDef(args({"i"}), nullptr, new P_OperGet(body({})))};
  for (P_Node* n : leaves) {
    PtrTo<P_Node> hold(n);
    Recorder rec(n);
    n->forEachChild(rec);
    EXPECT_TRUE(rec.seen.empty()) << typeid(*n).name();
  }
}

namespace {
// Checks each node's parent against the walk and counts the nodes.
class ParentCheck : public ForEachAction {
 public:
  // Recurses into each child with the same checker, so the whole tree below the start node is
  // checked and counted. The start node's own parent is not checked here.
  void visit(P_Node* child, P_Node* parent) override {
    EXPECT_EQ(child->parent, parent) << typeid(*child).name();
    ++count;
    child->forEachChild(*this);
  }
  int count = 0;
};

// module m:
//   function f { select (v) { {inline 1} : x = {inline 2}; }  g({inline 3})(
//                {inline 4});  function g { {inline 5}; }  function h {
//                function k {} } }
//   class A { function am { {inline 6}; function an {} }
//             class B { function bm { {inline 7}; } } }
//   class C {}
//   x = {inline 8};
struct Sample {
  // Builds the module shown in the pseudo-code above. Inline methods are numbered in construction
  // order. The select value gets 1, the one in the select statement gets 2, the inline methods in
  // the callee call and the outer argument get 3 and 4, and 5 to 8 go to g, am, bm and the module
  // statement.
  Sample() {
    // Restarts the counter so the inline methods below are numbered from 1; the header then sets
    // the module name m that appears in their names.
    kelo::startcompilation("");
    P_ModuleName* header = new P_ModuleName("m", 32);
    // Built in this order so the numbers show where collection departs from
    // construction.
    P_Expr* value = new P_RetComExpr(id("one"));
    P_Expr* inselect = new P_RetComExpr(id("two"));
    P_SelectItems* items = new P_SelectItems;
    items->add(new P_SelectItem(value, stmt(new P_Assign(id("x"), inselect))));
    P_Expr* calleeinline = new P_RetComExpr(id("three"));
    P_Expr* arginline = new P_RetComExpr(id("four"));
    P_Expr* ing = new P_RetComExpr(id("five"));
    P_Expr* inam = new P_RetComExpr(id("six"));
    P_Expr* inbm = new P_RetComExpr(id("seven"));
    P_Expr* inmodule = new P_RetComExpr(id("eight"));
    P_Function* g = function("g", {stmt(ing)});
    P_Function* h = function("h", {}, {function("k")});
    P_Function* f = function("f",
                             {new P_Select(id("v"), items, nullptr),
                              stmt(new P_Call(new P_Call(id("g"), params({calleeinline})), params({arginline})))},
                             {g, h});
    P_Class* b = klass("B", {function("bm", {stmt(inbm)})});
    P_Class* a = klass("A", {function("am", {stmt(inam)}, {function("an")}), b});
    P_ModuleElems* elems = new P_ModuleElems;
    elems->add(f);
    elems->add(a);
    elems->add(klass("C"));
    elems->add(new P_ElemCommand(stmt(new P_Assign(id("x"), inmodule))));
    // The module takes ownership of everything built above, and the destructor frees it all
    // through the module.
    m = new P_Module(header, new P_Usings, elems);
  }
  ~Sample() { delete m; }
  P_Module* m;
};
}  // namespace

TEST(OlekVisit, FillParentsReachesEveryNode) {
  Sample s;
  kelo::fillparents(s.m);
  // The start node has no parent after filling. ParentCheck then compares every node below it with
  // the parent the walk reports.
  EXPECT_EQ(s.m->parent, nullptr);
  ParentCheck check;
  s.m->forEachChild(check);
  // Only a lower bound on the node count is checked.
  EXPECT_GT(check.count, 60);
  EXPECT_EQ(s.m->elements->parent, s.m);
  EXPECT_EQ(s.m->usings->parent, nullptr);  // not a child
  // A null start must be accepted without failing.
  kelo::fillparents(nullptr);
}

// Pre-order through forEachChild: the functions a body declares come before
// what their own bodies hold; functions of module and class bodies are not
// collected.
TEST(OlekVisit, MethodsAreCollectedInTreeOrder) {
  Sample s;
  kelo::fillparents(s.m);
  MethodList all;
  // The module-level f and the class methods am and bm are not collected; the list holds only
  // nested functions and inline methods.
  kelo::findmethods(s.m, all);
  // g and h come first because f's body lists its declared functions before walking its block.
  // inline2 precedes inline1 because a select item reports its statement before its value. inline5
  // and k follow from walking into g and h after the block, and an comes before inline6 the same
  // way inside am.
  EXPECT_EQ(methodnames(all),
            "g h @inline2:m @inline1:m @inline3:m @inline4:m @inline5:m k an @inline6:m @inline7:m @inline8:m");

  // The start node itself is not asked.
  P_Function* f = s.m->elements->items.item(0)->asFunction();
  // Starting at f's body keeps everything below it but drops g and h, which the full walk listed
  // when it reached that body. The start node is not asked, only its descendants.
  MethodList fromf;
  kelo::findmethods(f->elements, fromf);
  EXPECT_EQ(methodnames(fromf), "@inline2:m @inline1:m @inline3:m @inline4:m @inline5:m k");
  MethodList fromclass;
  // Starting at class A still leaves out am, while keeping its nested an, its inline method and
  // the inline method in B's bm.
  kelo::findmethods(s.m->elements->items.item(1), fromclass);
  EXPECT_EQ(methodnames(fromclass), "an @inline6:m @inline7:m");
}

TEST(OlekVisit, ClassesFollowTheClassThatHoldsThem) {
  Sample s;
  ClassList classes;
  // Called here without fillparents; the nested class B comes right after A and before C.
  kelo::collectelementclasses(s.m->elements, classes);
  std::string names;
  for (ClassToWrite* c : classes) names += text(dynamic_cast<P_Class*>(c)->name) + " ";
  EXPECT_EQ(names, "A B C ");
}
