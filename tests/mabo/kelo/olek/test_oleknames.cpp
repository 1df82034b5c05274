#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/testsupport.h"
#include "tests/mabo/kelo/treebuild.h"

using namespace treebuild;

namespace {

// module m:
//   function a {
//     b(); a();
//     function b { c(); d(); e(); a(); b(); x(); function d {} }
//     function c { function e {} }
//     function c {}                       (a second c: never found)
//     function b2 { c(); function c {} }  (its own c hides a's)
//   }
//   class K { function km { a(); function kn {} } }
struct Sample {
  Sample() {
    kelo::startcompilation("");
    auto mark = [this](const char* where, const char* name) {
      P_Call* c = call(name);
      calls.push_back({where, c});
      return stmt(c);
    };
    P_Function* b = function("b",
                             {mark("in b", "c"), mark("in b", "d"), mark("in b", "e"), mark("in b", "a"),
                              mark("in b", "b"), mark("in b", "x")},
                             {function("d")});
    P_Function* c = function("c", {}, {function("e")});
    P_Function* c2 = function("c");
    P_Function* b2 = function("b2", {mark("in b2", "c")}, {function("c")});
    a = function("a", {mark("in a", "b"), mark("in a", "a")}, {b, c, c2, b2});
    P_Class* k = klass("K", {function("km", {mark("in km", "a")}, {function("kn")})});
    m = module("m", {a, k});
    kelo::fillparents(m);
  }
  ~Sample() { delete m; }
  P_Call* find(const char* where, const char* name) {
    for (auto& [w, c] : calls)
      if (w == where && c->callee->getname() == name) return c;
    return nullptr;
  }
  P_Module* m;
  P_Function* a;
  std::vector<std::pair<std::string, P_Call*>> calls;
};

}  // namespace

TEST(OlekNames, LookupCountsTheFunctionLevels) {
  Sample s;
  struct {
    const char* where;
    const char* name;
    const char* found;  // procedure name, "" when not found
    int levels;
  } cases[] = {
      {"in b", "c", "a::c", 2},       // declared in the body around b
      {"in b", "d", "a::b::d", 1},    // declared in b's own body
      {"in b", "e", "", 0},           // in a sibling's body
      {"in b", "a", "", 0},           // a module function
      {"in b", "b", "a::b", 2},       // b itself, through a's body
      {"in b", "x", "", 0},           // declared nowhere
      {"in a", "b", "a::b", 1},       // declared in a's own body
      {"in a", "a", "", 0},           // a module function calling itself
      {"in b2", "c", "a::b2::c", 1},  // the nearer c hides a's
      {"in km", "a", "", 0},          // nor from a method of a class
  };
  for (auto& c : cases) {
    P_Call* node = s.find(c.where, c.name);
    ASSERT_NE(node, nullptr) << c.where << " " << c.name;
    int levels = 0;
    P_Function* f = node->lookupFunction(c.name, levels);
    if (*c.found) {
      ASSERT_NE(f, nullptr) << c.where << " " << c.name;
      EXPECT_EQ(kelo::qualifiedname(f), c.found) << c.where << " " << c.name;
      EXPECT_EQ(levels, c.levels) << c.where << " " << c.name;
    } else {
      EXPECT_EQ(f, nullptr) << c.where << " " << c.name;
    }
  }
  // The first of two functions of the same name is found.
  int levels = 0;
  EXPECT_EQ(s.find("in b", "c")->lookupFunction("c", levels), s.a->elements->functions.item(1));
  // A node outside any tree finds nothing.
  levels = 0;
  PtrTo<P_Call> alone(call("f"));
  EXPECT_EQ(alone->lookupFunction("f", levels), nullptr);
  EXPECT_EQ(levels, 0);
}

TEST(OlekNames, ProcedureNamesAreKeptOnceComputed) {
  Sample s;
  P_Function* b = s.a->elements->functions.item(0);
  P_Function* d = b->elements->functions.item(0);
  P_Function* e = s.a->elements->functions.item(1)->elements->functions.item(0);
  P_Class* k = static_cast<P_Class*>(s.m->elements->items.item(1));
  P_Function* km = k->elements->items.item(0)->asFunction();
  P_Function* kn = km->elements->functions.item(0);
  struct {
    P_Function* f;
    const char* name;
  } cases[] = {{d, "a::b::d"}, {e, "a::c::e"}, {b, "a::b"}, {s.a, "a"}, {km, "km"}, {kn, "km::kn"}};
  for (auto& c : cases) EXPECT_EQ(c.f->qualified, "") << c.name;
  EXPECT_EQ(kelo::qualifiedname(d), "a::b::d");
  EXPECT_EQ(b->qualified, "a::b");  // computed on the way
  for (auto& c : cases) {
    EXPECT_EQ(kelo::qualifiedname(c.f), c.name);
    EXPECT_EQ(c.f->qualified, c.name);
  }
  s.a->name = "renamed";
  EXPECT_EQ(kelo::qualifiedname(s.a), "a");
  EXPECT_EQ(kelo::grandparentasfunction(d), b);
  EXPECT_EQ(kelo::grandparentasfunction(s.a), nullptr);
  EXPECT_EQ(kelo::grandparentasfunction(s.m), nullptr);
}

TEST(OlekNames, ArgumentPositions) {
  PtrTo<P_ArgList> l(args({"a", "b", "c"}));
  EXPECT_EQ(argtext(l), "a0 b1 c2");
  // The list decides the position, whatever the argument held before.
  l->add(kelo::newargument("d", 9));
  EXPECT_EQ(argtext(l), "a0 b1 c2 d3");
  PtrTo<P_Argument> loose(kelo::newargument("x", 5));
  EXPECT_EQ(loose->position, 5);
  EXPECT_EQ(loose->name, "x");

  struct {
    P_Function* f;
    const char* name;
    const char* args;
  } cases[] = {
      {kelo::makefunction1("op:add", "x", body({})), "op:add", "x0"},
      {kelo::makefunction2("op:set:prop", "k", "value", body({})), "op:set:prop", "k0 value1"},
      {kelo::newoperatorfunction("op:inc", body({})), "op:inc", ""},
  };
  for (auto& c : cases) {
    PtrTo<P_Function> hold(c.f);
    EXPECT_EQ(c.f->name, c.name);
    EXPECT_EQ(argtext(c.f->params), c.args) << c.name;
    ASSERT_NE(c.f->elements.get(), nullptr);
  }
}

// Operator definitions become their get function, then their set function;
// the functions own the bodies the definition's parts pointed to.
TEST(OlekNames, OperatorDefinitionsExpandIntoFunctions) {
  struct Want {
    const char* name;
    const char* args;
    P_FuncElems* body;
  };
  struct Case {
    const char* what;
    P_ModuleElem* element;
    std::vector<Want> want;
  };
  std::vector<Case> cases;
  {
    P_FuncElems *g = body({}), *s = body({});
    cases.push_back({"accessor with both parts",
                     new P_DefOpDef("prop", id("key"), new P_OperGet(g), new P_OperGet(s)),
                     {{"op:get:prop", "key0", g}, {"op:set:prop", "key0 value1", s}}});
  }
  {
    P_FuncElems* s = body({});
    cases.push_back({"accessor with a set part only",
                     new P_DefOpDef("elem", id("k"), nullptr, new P_OperGet(s)),
                     {{"op:set:elem", "k0 value1", s}}});
  }
  {
    P_FuncElems* g = body({});
    cases.push_back({"accessor with a get part only",
                     new P_DefOpDef("prop", id("k"), new P_OperGet(g), nullptr),
                     {{"op:get:prop", "k0", g}}});
  }
  cases.push_back({"accessor without parts", new P_DefOpDef("prop", id("k"), nullptr, nullptr), {}});
  {
    P_FuncElems *g = body({}), *s = body({});
    cases.push_back({"index operator with both parts",
                     new P_IndexOpDef(args({"i", "j"}), new P_OperGet(g), new P_OperGet(s)),
                     {{"op:get:index", "i0 j1", g}, {"op:set:index", "i0 j1 value2", s}}});
  }
  {
    P_FuncElems* s = body({});
    cases.push_back({"index operator without arguments",
                     new P_IndexOpDef(args({}), nullptr, new P_OperGet(s)),
                     {{"op:set:index", "value0", s}}});
  }
  {
    P_FuncElems* g = body({});
    cases.push_back({"index operator with a get part only",
                     new P_IndexOpDef(args({"n"}), new P_OperGet(g), nullptr),
                     {{"op:get:index", "n0", g}}});
  }
  {
    P_Function* f = function("plain");
    cases.push_back({"any other element", f, {{"plain", "", f->elements}}});
  }
  for (Case& c : cases) {
    PtrTo<P_ClassElems> list(classelems({function("before")}));
    kelo::appendelement(list, c.element);
    ASSERT_EQ(list->items.count(), int(c.want.size()) + 1) << c.what;
    for (size_t i = 0; i < c.want.size(); ++i) {
      P_Function* f = list->items.item(int(i) + 1)->asFunction();
      ASSERT_NE(f, nullptr) << c.what;
      EXPECT_EQ(f->name, c.want[i].name) << c.what;
      EXPECT_EQ(argtext(f->params), c.want[i].args) << c.what;
      EXPECT_EQ(f->elements.get(), c.want[i].body) << c.what;
    }
  }
}

// The list's own append goes through the expansion too, and the new
// functions join the parent filling like any element.
TEST(OlekNames, ClassBodiesAssembleThroughTheListAppend) {
  kelo::startcompilation("");
  P_ModuleName* header = new P_ModuleName("m", 32);  // the parser completes the header first
  P_FuncElems* getbody = body({stmt(new P_RetComExpr(id("v")))});
  P_ClassElems* elems = new P_ClassElems;
  elems->add(function("f"));
  elems->add(new P_DefOpDef("prop", id("key"), new P_OperGet(getbody), nullptr));
  elems->add(new P_FldDef(new P_VarDefs(new P_VarDefVoid("x"))));
  P_Class* k = new P_Class(id("K"), new P_Ancestor(""), elems);
  P_ModuleElems* melems = new P_ModuleElems;
  melems->add(k);
  PtrTo<P_Module> m(new P_Module(header, new P_Usings, melems));
  kelo::fillparents(m);
  ASSERT_EQ(elems->items.count(), 3);
  P_Function* get = elems->items.item(1)->asFunction();
  ASSERT_NE(get, nullptr);
  EXPECT_EQ(get->name, "op:get:prop");
  EXPECT_EQ(get->parent, elems);
  EXPECT_EQ(getbody->parent, get);
  EXPECT_EQ(kelo::qualifiedname(get), "op:get:prop");
  MethodList methods;
  kelo::findmethods(k, methods);
  ASSERT_EQ(methods.count(), 1);
  EXPECT_EQ(dynamic_cast<P_CommonComExpr*>(methods.item(0))->methodid, "@inline1:m");
}
