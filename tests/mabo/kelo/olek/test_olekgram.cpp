/*
 * Tests the parser of the olek grammar by parsing source text with parsemodule and comparing a
 * compact text dump of the resulting tree with expected strings. The helpers in the anonymous
 * namespace build that dump: label names one node by its class without "P_" plus the field that
 * tells it apart, and dump recurses through forEachChild using the Children collector. elements,
 * command and expression each pick out the part of a module a case is about, while failure turns a
 * rejected parse into its message and 1-based line:column. Further tests cover module headers,
 * error reports, parent links, inline method numbering, depth limits on normal and small stacks,
 * and freeing after failed parses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"
#include "mabo/kelo/olek/olekparse.h"
#include "support/testsupport.h"
#include "tests/mabo/kelo/smallstack.h"

using namespace kelo;
using mabo::string;

namespace {

// Collects only the direct children of one node: visit does not recurse, so a single forEachChild
// call yields one level, and the parent argument is ignored.
struct Children : ForEachAction {
  void visit(P_Node* child, P_Node*) override { nodes.push_back(child); }
  std::vector<P_Node*> nodes;
};

// Converts a mabo::string through cstr() so results can be concatenated and compared as
// std::string.
std::string str(const string& s) { return s.cstr(); }

// Returns s concatenated n times, and an empty string when n is zero or less; the depth tests use
// it to build deeply nested or very long inputs.
std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// A node as its class (without "P_") and what tells it apart.
std::string label(P_Node* n) {
  // Uses the dynamic class name and keeps what follows its "P_", so a P_Call node starts out as
  // "Call".
  std::string cls = str(mabo::classname(typeid(*n)));
  cls = cls.substr(cls.find("P_") + 2);
  // Leaf values are labelled by their content alone, without a class name: an id as its name, a
  // number as its formatted value, a string quoted, a regexp as @/pattern/, and an operator as its
  // opname, such as "add".
  if (P_Id* i = n->asId()) return str(i->name);
  if (P_Number* v = dynamic_cast<P_Number*>(n)) return str(mabo::floattostr(v->value));
  if (P_String* s = dynamic_cast<P_String*>(n)) return "'" + str(s->text) + "'";
  if (P_RegExp* e = dynamic_cast<P_RegExp*>(n)) return "@/" + str(e->pattern) + "/";
  if (P_Operator* o = dynamic_cast<P_Operator*>(n)) return str(o->opname);
  // The checks below do not exclude one another: each match overwrites extra, so a node matching
  // several casts shows the field of the last one.
  std::string extra;
  if (P_AssignOp* o = dynamic_cast<P_AssignOp*>(n)) extra = str(o->opname);
  if (P_UnaryModify* u = dynamic_cast<P_UnaryModify*>(n)) extra = str(u->opname);
  if (P_Defer* d = n->asDefer()) extra = str(d->member);
  if (P_DefOp* d = n->asDefOp()) extra = str(d->kind) + ":" + str(d->name);
  if (P_Delegate* d = dynamic_cast<P_Delegate*>(n)) extra = str(d->name);
  if (P_Detach* d = dynamic_cast<P_Detach*>(n)) extra = str(d->method);
  // In the expected trees this reads "@inline1:" followed by the module name, which is empty when
  // the text has no module header.
  if (P_CommonComExpr* c = dynamic_cast<P_CommonComExpr*>(n)) extra = str(c->methodid);
  if (P_StoreItem* s = dynamic_cast<P_StoreItem*>(n)) extra = str(s->key);
  if (P_IdVarExpr* v = dynamic_cast<P_IdVarExpr*>(n)) extra = str(v->name);
  if (P_VarDef* v = dynamic_cast<P_VarDef*>(n)) extra = str(v->name);
  if (P_ForEach* f = dynamic_cast<P_ForEach*>(n)) extra = str(f->var);
  if (P_TryCatch* t = dynamic_cast<P_TryCatch*>(n)) extra = str(t->var);
  // Integer fields are printed in decimal, as in "TryFinally:1" or "Directly:0".
  if (P_TryFinally* t = dynamic_cast<P_TryFinally*>(n)) extra = std::to_string(t->nearlabel);
  if (P_BreakContinue* b = dynamic_cast<P_BreakContinue*>(n)) extra = str(b->target);
  if (P_Directly* d = dynamic_cast<P_Directly*>(n)) extra = std::to_string(d->mode);
  if (P_DirectCommand* d = dynamic_cast<P_DirectCommand*>(n)) extra = std::to_string(d->mode);
  if (P_ModuleName* m = dynamic_cast<P_ModuleName*>(n)) extra = str(m->name) + ":" + std::to_string(m->kind);
  if (P_Function* f = n->asFunction()) extra = str(f->name);
  if (P_Class* c = dynamic_cast<P_Class*>(n)) extra = str(c->name) + ":" + str(c->ancestorname);
  if (P_Ancestor* a = dynamic_cast<P_Ancestor*>(n)) extra = str(a->name);
  if (P_Property* p = dynamic_cast<P_Property*>(n)) extra = str(p->name);
  if (P_IncludeModule* i = dynamic_cast<P_IncludeModule*>(n)) extra = str(i->name);
  // The position follows the name with no separator, so the first argument a shows as
  // "Argument:a0".
  if (P_Argument* a = dynamic_cast<P_Argument*>(n)) extra = str(a->name) + std::to_string(a->position);
  // A labelled command gets its label in front of the class, before any extra is appended, so "l:
  // while" dumps as "l:While(...)" and "x: y;" as "x:ExprCom(y)".
  if (P_Command* c = dynamic_cast<P_Command*>(n); c && !c->label.isempty()) cls = str(c->label) + ":" + cls;
  return extra.empty() ? cls : cls + ":" + extra;
}

// The tree below n in its visiting order: label(children ...).
std::string dump(P_Node* n) {
  // An absent child prints as "null" rather than failing the walk.
  if (!n) return "null";
  std::string r = label(n);
  Children c;
  n->forEachChild(c);
  // A node without children prints with no parentheses, so an empty parameter list in "f()"
  // appears as "Call(f Params)".
  if (c.nodes.empty()) return r;
  r += "(";
  // Children are separated by single spaces in visiting order, and the recursion here goes as deep
  // as the tree.
  for (size_t i = 0; i < c.nodes.size(); ++i) r += (i ? " " : "") + dump(c.nodes[i]);
  return r + ")";
}

// The module's elements, each dumped.
std::string elements(const char* text) {
  // PtrTo owns the parsed module and frees it when the function returns; a parse error is not
  // caught here and reaches the test as an exception.
  PtrTo<P_Module> m(parsemodule(text));
  std::string r;
  // Each top-level element is dumped, and the dumps are joined by single spaces.
  for (P_ModuleElem* e : m->elements->items) r += (r.empty() ? "" : " ") + dump(e);
  return r;
}

// The statement a module of one statement holds.
std::string command(const char* text) {
  PtrTo<P_Module> m(parsemodule(text));
  // When the module does not hold exactly one element, the count is returned instead, so the
  // mismatch shows up in the EXPECT output.
  if (m->elements->items.count() != 1) return "elements: " + std::to_string(m->elements->items.count());
  P_ElemCommand* e = dynamic_cast<P_ElemCommand*>(m->elements->items.item(0));
  // An element that is not a statement, such as a function definition, is dumped with a prefix so
  // that the case fails visibly.
  return e ? dump(e->command) : "not a command: " + dump(m->elements->items.item(0));
}

// The expression of a module holding that expression statement.
std::string expression(const std::string& text) {
  // Appends ";" so the expression forms a complete statement: expression("a") parses "a;".
  PtrTo<P_Module> m(parsemodule((text + ";").c_str()));
  P_ElemCommand* e = dynamic_cast<P_ElemCommand*>(m->elements->items.item(0));
  P_ExprCom* c = e ? dynamic_cast<P_ExprCom*>(e->command.get()) : nullptr;
  return c ? dump(c->expr) : "not an expression";
}

// How the parse of text fails: the message and where, line:column from 1.
std::string failure(const string& text) {
  try {
    // On success parsemodule hands back an owned module, which is deleted at once; if it throws,
    // nothing is left to free here.
    delete parsemodule(text);
    return "accepted";
  } catch (mabo::CommonParseError& e) {
    return str(e.message) + " " + std::to_string(e.line + 1) + ":" + std::to_string(e.column + 1);
  } catch (mabo::MError& e) {
    // Some errors come out as a plain MError with no position; the cases show them as "MError File
    // compilation failed".
    return "MError " + str(e.message);
  }
}

}  // namespace

// Each case shows the binding in its tree: assignment binds loosest and groups to the right, a
// conditional takes a whole assignment as its condition, "&" (cat) sits between + and ==, and
// "get" is the keyword form of >=.
TEST(OlekGram, OperatorPrecedence) {
  struct {
    const char* text;
    const char* tree;
  } cases[] = {
      {"!a == b", "Not(eq(a b))"},
      {"!a && b", "And(Not(a) b)"},
      {"-a++", "Minus(PostUn:inc(a))"},
      {"-a.b", "Minus(Defer:b(a))"},
      {"++a++", "PreUn:inc(PostUn:inc(a))"},
      {"--a.b", "PreUn:dec(Defer:b(a))"},
      {"p = q = r", "Assign(p Assign(q r))"},
      {"p && q = r", "Assign(And(p q) r)"},
      {"p += q -= r", "AssignOp:add(p AssignOp:sub(q r))"},
      {"x = p ? q : r", "CondExpr(Assign(x p) q r)"},
      {"a >= b", "get(a b)"},
      {"a get b", "get(a b)"},
      {"a <= b < c > d", "gt(lt(let(a b) c) d)"},
      {"a + b * c - d / e % f", "sub(add(a mul(b c)) mod(div(d e) f))"},
      {"a & b + c == d & e", "eq(cat(a add(b c)) cat(d e))"},
      {"a is b == c", "Is(a eq(b c))"},
      {"a === b != c", "neq(TestEq(a b) c)"},
      {"a || b && c", "Or(a And(b c))"},
      {"!a is b || c", "Or(Not(Is(a b)) c)"},
      {"- -a * b", "mul(Minus(Minus(a)) b)"},
      {"a *= b /= c %= d", "AssignOp:mul(a AssignOp:div(b AssignOp:mod(c d)))"},
  };
  // Streaming the input text after the check labels any failing case with its source.
  for (auto& c : cases) EXPECT_EQ(expression(c.text), c.tree) << c.text;
}

// Covers postfix chains, the -> and -/ accessors, new, store literals (whose quoted keys may hold
// blanks), arrays, delegate, detach and inline methods; inline methods are numbered in the order
// they appear within one parse.
TEST(OlekGram, PostfixAndPrimaryExpressions) {
  struct {
    const char* text;
    const char* tree;
  } cases[] = {
      {"a.b[1, 2](x)", "Call(Index(Defer:b(a) Params(1 2)) Params(x))"},
      {"a->'get' -/ x", "DefOp:elem:x(DefOp:prop:get(a))"},
      {"f()", "Call(f Params)"},
      {"new a.b(1)", "New(Defer:b(a) Params(1))"},
      {"new system.x()", "New(Defer:x(PushSys) Params)"},
      {"new (k = 1, 'x y' = 2)", "NewStore(StoreItems(StoreItem:k(1) StoreItem:x y(2)))"},
      {"[1, 'a', @/x/]", "InlineArray(Params(1 'a' @/x/))"},
      {"[]", "InlineArray(Params)"},
      {"delegate f(x + 1)", "Delegate:f(add(x 1))"},
      {"detach this.a.m(1)", "Detach:m(Defer:a(PushThis) Params(1))"},
      {"(a)", "ParExpr(a)"},
      {"x & system & this & true & false & null",
       "cat(cat(cat(cat(cat(x PushSys) PushThis) PushTrue) PushFalse) PushNull)"},
      // An inline method is a statement block only when its first token
      // cannot begin an expression.
      {"({ x })", "ParExpr(RetComExpr:@inline1:(x))"},
      {"({ var a = 1; a; })",
       "ParExpr(ComExpr:@inline1:(Block(Commands(VarCommand(VarDefs(VarDefInit:a(1))) ExprCom(a)))))"},
      {"({ return 1; })", "ParExpr(ComExpr:@inline1:(Block(Commands(RetValue(1)))))"},
      {"({})", "ParExpr(ComExpr:@inline1:(Block(Commands)))"},
      {"f({ x }, { { y; } })",
       "Call(f Params(RetComExpr:@inline1:(x) ComExpr:@inline2:(Block(Commands(Block(Commands(ExprCom(y))))))))"},
  };
  for (auto& c : cases) EXPECT_EQ(expression(c.text), c.tree) << c.text;
}

// The "not a command" sentinel marks text that must be rejected: an empty statement as a while
// body is refused. The do form here takes a parenthesised condition right after its body.
TEST(OlekGram, Statements) {
  struct {
    const char* text;
    const char* tree;
  } cases[] = {
      // else belongs to the nearest if.
      {"if (a) if (b) x; else y;", "If(SimpleVarExpr(a) IfElse(SimpleVarExpr(b) ExprCom(x) ExprCom(y)))"},
      {"if (var k = f()) x;", "If(IdVarExpr:k(Call(f Params)) ExprCom(x))"},
      {"for (i = 0; i < n; i++) x;", "For(SimpleVarExpr(Assign(i 0)) lt(i n) PostUn:inc(i) ExprCom(x))"},
      {"for (var i = 0; i < n; i++) {}", "For(IdVarExpr:i(0) lt(i n) PostUn:inc(i) Block(Commands))"},
      {"for (x in list) y;", "ForEach:x(list ExprCom(y))"},
      {"while (a) ;", "not a command"},
      {"do x; (a)", "DoWhile(a ExprCom(x))"},
      {"return;", "RetVoid"},
      {"return 1;", "RetValue(1)"},
      {"yield;", "YieldVoid"},
      {"yield x;", "YieldValue(x)"},
      {"throw e;", "Throw(e)"},
      {"try {} catch (e) { x; }", "TryCatch:e(Block(Commands) Block(Commands(ExprCom(x))))"},
      {"try {} finally {}", "TryFinally:1(Block(Commands) Block(Commands))"},
      {"try {} catch (e) {} finally {}", "TryFinally:1(TryCatch:e(Block(Commands) Block(Commands)) Block(Commands))"},
      {"l: while (a) { break l; continue; }", "l:While(SimpleVarExpr(a) Block(Commands(Break:l Continue)))"},
      {"directly x;", "Directly:1(ExprCom(x))"},
      {"indirectly { }", "Directly:0(Block(Commands))"},
      {"option directly;", "DirectCommand:1"},
      {"option indirectly;", "DirectCommand:0"},
      {"{ directly var a; indirectly var b = 2; }",
       "Block(Commands(Directly:1(VarCommand(VarDefs(VarDefVoid:a))) "
       "Directly:0(VarCommand(VarDefs(VarDefInit:b(2))))))"},
      {"select (a) { 1: x; 2: {} else y; }",
       "Select(a SelectItems(SelectItem(ExprCom(x) 1) SelectItem(Block(Commands) 2)) SelectElse(ExprCom(y)))"},
      {"select (a) { }", "Select(a SelectItems)"},
      {"inspect (a) { B: x; else y; }", "Inspect(a InspectItems(InspectItem(ExprCom(x) B)) InspectElse(ExprCom(y)))"},
      {"switch (a) { case 1: x; default: default: y; }",
       "Switch(a SwitchItems(SwitchCase(1) SwitchCommand(ExprCom(x)) SwitchDefault SwitchDefault "
       "SwitchCommand(ExprCom(y))))"},
  };
  for (auto& c : cases) {
    // For the sentinel case only rejection is checked, not the message, and the loop moves on
    // without dumping a tree.
    if (std::string(c.tree) == "not a command") {
      EXPECT_NE(failure(c.text), "accepted") << c.text;
      continue;
    }
    EXPECT_EQ(command(c.text), c.tree) << c.text;
  }
}

// Pins the kind number each header keyword yields; a missing header gives the same kind as a plain
// "module", and the parse also copies the name into the global compilestate.
TEST(OlekGram, ModuleHeadersAndUsings) {
  struct {
    const char* text;
    const char* name;
    int kind;
  } cases[] = {
      {"", "", 32},
      {"  /* only a comment */ ", "", 32},
      {"module m;", "m", 32},
      {"system module s;", "s", 0},
      {"library module l;", "l", 16},
      {"program module p;", "p", 48},
      {"includable module i;", "i", -1},
  };
  for (auto& c : cases) {
    PtrTo<P_Module> m(parsemodule(c.text));
    EXPECT_EQ(m->header->name, c.name) << c.text;
    EXPECT_EQ(m->header->kind, c.kind) << c.text;
    // The parse stores the header name in this global, which is why it must match even when the
    // name is empty.
    EXPECT_EQ(compilestate.modulename, c.name) << c.text;
    EXPECT_EQ(m->elements->items.count(), 0) << c.text;
  }
  // An empty mabo::string is accepted just like an empty C string.
  PtrTo<P_Module> m(parsemodule(string()));
  EXPECT_EQ(m->header->kind, 32);

  // The using clauses can come in any order; each kind is gathered into its own list, and
  // libraries keep their order of appearance.
  PtrTo<P_Module> u(
      parsemodule("module m; using library 'lib1'; using module \"mod\"; requires module r; "
                  "using library 'lib2';"));
  EXPECT_EQ(u->usings->libraries.count(), 2);
  EXPECT_EQ(u->usings->libraries.item(0), "lib1");
  EXPECT_EQ(u->usings->libraries.item(1), "lib2");
  EXPECT_EQ(u->usings->modules.item(0), "mod");
  EXPECT_EQ(u->usings->required.item(0), "r");
}

// Class cases show that a class without extends gets "Object" as its ancestor name, while a class
// named Object keeps an empty one. A function body is gathered into one Block, with nested
// function definitions listed after it even when they stand between statements.
TEST(OlekGram, ModuleAndClassElements) {
  struct {
    const char* text;
    const char* tree;
  } cases[] = {
      {"var a, b = 1;", "FldDef(VarDefs(VarDefVoid:a VarDefInit:b(1)))"},
      {"readonly a; readwrite b;", "Readonly(VarDefs(VarDefVoid:a)) Readwrite(VarDefs(VarDefVoid:b))"},
      // A property needs no semicolon.
      {"property p", "Property:p(GetPropSpec SetPropSpec)"},
      {"property p get { return 1; } set { x = value; } x;",
       "Property:p(GetPropSpec(Block(Commands(RetValue(1)))) SetPropSpec(Block(Commands(ExprCom(Assign(x value)))))) "
       "ElemCommand(ExprCom(x))"},
      {"import a.b;", "Import(Defer:b(a))"},
      {"include module x;", "IncludeModule:x"},
      {"function f(a, b) { x; function g() {} y; }",
       "Function:f(ArgList(Argument:a0 Argument:b1) FuncElems(Block(Commands(ExprCom(x) ExprCom(y))) "
       "Function:g(ArgList FuncElems(Block(Commands)))))"},
      {"x: y;", "ElemCommand(x:ExprCom(y))"},
      {"class A {} class B extends A { var f; constructor(a) { } class C {} }",
       "Class:A:Object(ClassElems Ancestor) "
       "Class:B:A(ClassElems(FldDef(VarDefs(VarDefVoid:f)) Constructor(ArgList(Argument:a0) Block(Commands)) "
       "Class:C:Object(ClassElems Ancestor)) Ancestor:A)"},
      {"class Object extends A {}", "Class:Object:(ClassElems Ancestor:A)"},
  };
  // Each case is compared as the space-joined dumps of all its top-level elements.
  for (auto& c : cases) EXPECT_EQ(elements(c.text), c.tree) << c.text;

  // Operator definitions become functions of the class.
  struct {
    const char* op;
    const char* functions;
  } ops[] = {
      {"+ (o) {}", "op:add(o0)"},
      {"- (o) {}", "op:sub(o0)"},
      {"* (o) {}", "op:mul(o0)"},
      {"/ (o) {}", "op:div(o0)"},
      {"% (o) {}", "op:mod(o0)"},
      {"== (o) {}", "op:eq(o0)"},
      {"!= (o) {}", "op:neq(o0)"},
      {"< (o) {}", "op:lt(o0)"},
      {"> (o) {}", "op:gt(o0)"},
      {"<= (o) {}", "op:let(o0)"},
      {">= (o) {}", "op:get(o0)"},
      {"get (o) {}", "op:get(o0)"},
      {"++ () {}", "op:inc()"},
      {"-- () {}", "op:dec()"},
      {"- () {}", "op:minus()"},
      {"(a, b) {}", "op:call(a0 b1)"},
      {"-> (n) get { } set { }", "op:get:prop(n0) op:set:prop(n0 value1)"},
      {"-/ (n) set { }", "op:set:elem(n0 value1)"},
      {"-> (n)", ""},
      {"[i, j] get { } set { }", "op:get:index(i0 j1) op:set:index(i0 j1 value2)"},
  };
  // Each operator is wrapped in a class C; every element of that class must then be a function,
  // written as its name and its arguments with their positions. Setters gain a trailing "value"
  // argument after the others, and "-> (n)" with no accessors yields no function.
  for (auto& o : ops) {
    std::string text = "class C { operator " + std::string(o.op) + " }";
    PtrTo<P_Module> m(parsemodule(text.c_str()));
    P_Class* c = dynamic_cast<P_Class*>(m->elements->items.item(0));
    // ASSERT ends the test here, so a missing class is not dereferenced below.
    ASSERT_TRUE(c) << text;
    std::string got;
    for (P_ModuleElem* e : c->elements->items) {
      P_Function* f = e->asFunction();
      ASSERT_TRUE(f) << text;
      std::string args;
      for (P_Argument* a : f->params->items)
        args += (args.empty() ? "" : " ") + str(a->name) + std::to_string(a->position);
      got += (got.empty() ? "" : " ") + str(f->name) + "(" + args + ")";
    }
    EXPECT_EQ(got, o.functions) << text;
  }
}

// findmethods collects the methods to write out, and only inline blocks are kept by name. The
// expected list skips "@inline2" where a try...finally stands between the first and second inline
// block, and the block inside function f still carries the module name m.
TEST(OlekGram, ParentsAndInlineNumbers) {
  PtrTo<P_Module> m(parsemodule("module m; x = ({ 1 }); try {} finally {} y = ({ 2 }); function f() { g = ({ 3 }); }"));
  MethodList methods;
  findmethods(m.get(), methods);
  std::vector<std::string> names;
  for (MethodToWrite* w : methods)
    if (P_CommonComExpr* c = dynamic_cast<P_CommonComExpr*>(w)) names.push_back(str(c->methodid));
  EXPECT_EQ(names, (std::vector<std::string>{"@inline1:m", "@inline3:m", "@inline4:m"}));

  // Every node's parent is set; the module's stays null.
  struct Check : ForEachAction {
    // Unlike Children, this visitor recurses, so it covers the whole tree; it counts each node
    // whose stored parent differs from the parent the walk passes in.
    void visit(P_Node* child, P_Node* parent) override {
      if (child->parent != parent) ++wrong;
      ++seen;
      child->forEachChild(*this);
    }
    int wrong = 0, seen = 0;
  } check;
  m->forEachChild(check);
  EXPECT_EQ(check.wrong, 0);
  // Requiring more than 20 visits makes sure the walk really went through the tree and did not
  // stop at the top.
  EXPECT_GT(check.seen, 20);
  EXPECT_EQ(m->parent, nullptr);

  // Each parse starts numbering afresh.
  PtrTo<P_Module> again(parsemodule("x = ({ 1 });"));
  P_ElemCommand* e = dynamic_cast<P_ElemCommand*>(again->elements->items.item(0));
  EXPECT_EQ(dump(e->command), "ExprCom(Assign(x ParExpr(RetComExpr:@inline1:(1))))");
}

// Checks the message and position of each failure; where the position lands is described by the
// comment in the cases.
TEST(OlekGram, SyntaxErrors) {
  struct {
    const char* text;
    const char* outcome;
  } cases[] = {
      // At a single character the position is right after it; at a keyword,
      // after the keyword and the blanks behind it. At the end of the text
      // it is the line after the last.
      {"x = ;\n", "Unrecognized syntax error 1:6"},
      {"x = if  y;", "Unrecognized syntax error 1:9"},
      {"module m;\n\nx = 1\n", "Unrecognized syntax error 4:1"},
      {"x = 1", "Unrecognized syntax error 2:1"},
      {"module ; ", "Missing module name 1:9"},
      {"module 5;", "Missing module name 1:9"},
      {"module m", "Missing module name 2:1"},
      {"module m x = 1;", "Missing module name 1:12"},
      {"system ;", "MError File compilation failed"},
      {"library x;", "MError File compilation failed"},
      {"system.x = 1;", "MError File compilation failed"},
      {"{ ) }", "Command expected 1:4"},
      {"x = ({ x; y; });", "Command expected 1:10"},
      {"{ x = 1; ) }", "'}' expected 1:11"},
      {"{ x = 1;", "'}' expected 2:1"},
      {"function f() { x = ; }", "Unrecognized syntax error 1:21"},
      {"function f() { { x = ; } }", "'}' expected 1:23"},
      {"class C { x = ; }", "Unrecognized syntax error 1:16"},
      {"class C { include module x; }", "Unrecognized syntax error 1:19"},
      {"x; constructor() {}", "Unrecognized syntax error 1:15"},
      // Before the usings no error rule is open.
      {"constructor() {}", "MError File compilation failed"},
      {"switch (a) { default: x; case 1: y; }", "Unexpected case 1:33"},
      {"p ? q : r ? s : t;", "Unrecognized syntax error 1:12"},
      {"for (i = 0; ; i++) x;", "Unrecognized syntax error 1:14"},
      {"for (i = 0; i < n) x;", "Unrecognized syntax error 1:19"},
      {"do x; while (a);", "Unrecognized syntax error 1:13"},
      {"a.get;", "Unrecognized syntax error 1:6"},
      {"var = 1;", "Unrecognized syntax error 1:6"},
      {"new (get = 1);", "Unrecognized syntax error 1:10"},
      {"new ('get' = 1);", "accepted"},
      {"y; @x;", "Unrecognized syntax error 1:5"},
      {"x = 1e999;", "Number out of range 1:10"},
      // Characters no rule accepts, wherever they stand.
      {"x = 1; # y", "Unrecognized syntax error 1:9"},
      {"x = 1; \xE1 y", "Unrecognized syntax error 1:9"},
      {"x = \xE1"
       "b;",
       "Unrecognized syntax error 1:6"},
      {"module m; x = 1;\n\xE8;", "Unrecognized syntax error 2:2"},
  };
  // Each case compares the message with its 1-based line and column, or "accepted", or an MError
  // message.
  for (auto& c : cases) EXPECT_EQ(failure(c.text), c.outcome) << c.text;
  // A NUL: the report cannot show the line behind it, but the offset holds.
  try {
    // The explicit length of 13 keeps the embedded NUL; "x = 1;" fills offsets 0 to 5, so the NUL
    // is at 6, and pos 7 lies just after it, as with any single character.
    delete parsemodule(string("x = 1;\0y = 2;", 13));
    FAIL() << "accepted";
  } catch (mabo::CommonParseError& e) {
    EXPECT_EQ(e.message, "Unrecognized syntax error");
    EXPECT_EQ(e.pos, 7);
  }
}

TEST(OlekGram, ErrorReportsMarkTheLine) {
  try {
    delete parsemodule("module m;\nx = ;\ny = 1;\n");
    FAIL() << "accepted";
  } catch (mabo::CommonParseError& e) {
    EXPECT_EQ(e.text, "module m;\nx = ;\ny = 1;\n");
    EXPECT_EQ(e.pos, 15);
    EXPECT_EQ(e.filename, "");
    EXPECT_EQ(e.format(false), ":2(16,6)\nUnrecognized syntax error\n" + e.caretline + "\n");
    EXPECT_EQ(e.markedline, "x = ;*****");
  }

  // Each message marks its line where the parser stood.
  struct {
    const char* text;
    const char* report;
  } cases[] = {
      {"module ;\n", ":1(9,9)\nMissing module name\nmodule ;*****\n"},
      {"x;\n{ ) }\n", ":2(7,4)\nCommand expected\n{ )***** }\n"},
      {"{\n  x = 1; ) }\n", ":2(13,11)\n'}' expected\n  x = 1; )***** }\n"},
      {"x = if  y;\n", ":1(9,9)\nUnrecognized syntax error\nx = if  *****y;\n"},
      {"switch (a) { default: case 1: }\n", ":1(30,30)\nUnexpected case\nswitch (a) { default: case 1:***** }\n"},
      {"x = 1e999 ;\n", ":1(10,10)\nNumber out of range\nx = 1e999***** ;\n"},
  };
  // getmessage combines the whole report: ":line(pos+1,column)", the message, then the line marked
  // where the parser stood, each ending in a newline.
  for (auto& c : cases) {
    try {
      delete parsemodule(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (mabo::CommonParseError& e) {
      EXPECT_EQ(e.getmessage(), c.report) << c.text;
    }
  }
}

// nodecast returns the pointer when the node is of the wanted class (P_Id counts as a P_Expr) and
// passes nullptr through. Otherwise it throws an MError naming both classes.
TEST(OlekGram, NodeCastChecksTheClass) {
  PtrTo<P_Node> id(new P_Id("a"));
  EXPECT_EQ(nodecast<P_Expr>(id.get()), id.get());
  EXPECT_EQ(nodecast<P_Block>(nullptr), nullptr);
  try {
    nodecast<P_Block>(id.get());
    FAIL() << "no error";
  } catch (mabo::MError& e) {
    EXPECT_EQ(e.message, "Want P_Block,is P_Id");
  }
}

// Deep trees are refused before a walk over them could exhaust the stack;
// the parser's own stack is limited apart.
TEST(OlekGram, DepthLimits) {
  // After the 20000-deep parse fails as a plain MError, the parser's stack capacity is
  // maxstacksize, and it stays there after a later small parse: the capacity does not shrink
  // between parses.
  std::string parens = "x = " + repeat("(", 3000) + "1" + repeat(")", 3000) + ";";
  EXPECT_EQ(failure(parens.c_str()), "accepted");
  EXPECT_EQ(parserstackcapacity(), 3798);

  std::string deep = "x = " + repeat("(", 20000) + "1" + repeat(")", 20000) + ";";
  EXPECT_EQ(failure(deep.c_str()), "MError File compilation failed");
  EXPECT_EQ(parserstackcapacity(), maxstacksize);
  EXPECT_EQ(failure("module m; x = 1;"), "accepted");
  EXPECT_EQ(parserstackcapacity(), maxstacksize);

  std::string chain = "x = a" + repeat(" + a", 100000) + ";";
  // Only the first 28 characters are compared, which is exactly the message without its position.
  EXPECT_EQ(failure(chain.c_str()).substr(0, 28), "Expression too deeply nested");
  // Prefix operators and assignments nest as the text ends them: the error
  // stands after the ";".
  for (std::string run :
       {"x = " + repeat("- ", 5000) + "a; y;", "x = " + repeat("!", 5000) + "a; y;", repeat("a = ", 4500) + "a; y;"}) {
    // find gives the 0-based index of the first ";"; adding 1 makes it 1-based, and another 1
    // points just past it, where the error is reported.
    EXPECT_EQ(failure(run.c_str()), "Expression too deeply nested 1:" + std::to_string(run.find(';') + 2));
  }

  // Just below the limit the tree is built, walked and freed.
  std::string near = "a" + repeat("+a", maxtreedepth - 10) + ";";
  PtrTo<P_Module> m(parsemodule(near.c_str()));
  MethodList methods;
  findmethods(m.get(), methods);
  EXPECT_EQ(methods.count(), 0);

  // Long lists are not deep.
  std::string statements = repeat("x = 1;\n", 20000);
  EXPECT_EQ(failure(statements.c_str()), "accepted");
}

namespace {

// Parses, walks and frees the text on a small stack.
std::string onsmallstack(const std::string& text) {
  // "not run" remains if the lambda never executes, which makes that case visible in the outcome.
  std::string result = "not run";
  runonsmallstack([&] {
    try {
      // Parsing, the findmethods walk and the freeing of the tree when m leaves scope all run on
      // the small stack, so all three recursive passes are exercised. Both exception types are
      // reduced to their message.
      PtrTo<P_Module> m(parsemodule(text.c_str()));
      MethodList methods;
      findmethods(m.get(), methods);
      result = "accepted";
    } catch (mabo::CommonParseError& e) {
      result = str(e.message);
    } catch (mabo::MError& e) {
      result = str(e.message);
    }
  });
  return result;
}

}  // namespace

// The deepest trees of several shapes that the limit lets through are
// built, walked and freed within the stack.
TEST(OlekGram, DeepestTreesFitTheStack) {
  // The repeat counts are fractions of maxtreedepth less a small margin, chosen per shape so each
  // tree stays under the limit; the last two cases go past it and must be refused.
  const int n = maxtreedepth;
  struct {
    std::string text;
    const char* outcome;
  } cases[] = {
      {"a" + repeat("+a", n - 10) + ";", "accepted"},
      {"x = " + repeat("(", n - 10) + "1" + repeat(")", n - 10) + ";", "accepted"},
      {repeat("{", n / 2 - 5) + repeat("}", n / 2 - 5), "accepted"},
      {repeat("if (a) ", 2400) + "x;", "accepted"},  // the parser's stack allows no more
      {repeat("function f() { ", n / 4 - 5) + repeat("}", n / 4 - 5), "accepted"},
      {"x = " + repeat("[", n / 2 - 5) + repeat("]", n / 2 - 5) + ";", "accepted"},
      {"x = " + repeat("f(", n / 2 - 5) + repeat(")", n / 2 - 5) + ";", "accepted"},
      {"x = " + repeat("({ ", n / 2 - 5) + "1" + repeat(" })", n / 2 - 5) + ";", "accepted"},
      {"a" + repeat("+a", n) + ";", "Expression too deeply nested"},
      {"x = " + repeat("- ", n) + "a;", "Expression too deeply nested"},
  };
  // Only the first 40 characters of each input label a failure, because the inputs are very long.
  for (auto& c : cases) EXPECT_EQ(onsmallstack(c.text), c.outcome) << c.text.substr(0, 40);
}

// Failed parses free what they built; the native leak checker watches.
TEST(OlekGram, FailedParsesFreeTheirNodes) {
  // Each text fails at a different point of the parse, as noted beside it, leaving partly built
  // nodes that the parser must release.
  const char* texts[] = {
      "x = 1 2;",                                              // a value token as lookahead
      "class C { operator -> (n) get { a; } set { x = ; } }",  // an accessor part not yet expanded
      "class C { operator [i] get { a; } set { b; } x = ; }",  // an index operator on the stack
      "class C { operator -> (n) get { a; } x = ; }",
      "switch (a) { default: x; case 1: y; }",                 // an item the list refused
      "function f(a) { var b = [1, 'x', @/r/]; x = 1e999; }",  // an error from the lexer
      "module m; using library 'a'; y = ({ var q; q + }); ",
      "property p get { return 1; } set { ",
      "f(new (a = 1, 'b' = 2), { x }, delegate g(1), detach a.b.c(d) ",
  };
  for (const char* t : texts) EXPECT_NE(failure(t), "accepted") << t;
  // After all the failures, the parser's global yylval holds nullptr.
  EXPECT_EQ(yylval, nullptr);
}
