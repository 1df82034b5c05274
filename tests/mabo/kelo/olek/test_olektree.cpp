/*
 * Checks the tree node classes as they are built, without parsing any source: most tests build
 * nodes with the treebuild helpers and then read back fields, links and query answers. Building a
 * node does work the tests rely on. It draws inline method and near-label numbers from the
 * compilation counter, sets the module name, resolves class ancestors and links held statements to
 * the statement that encloses them. Tests that read compilation state call kelo::startcompilation
 * first, so each starts from a fresh counter and module name. Ownership runs down the tree: a
 * PtrTo or delete on the outermost node is expected to free everything below it, and the deletion
 * tests leave that check to the sanitizer build.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "mabo/com/xerror.h"
#include "support/testsupport.h"
#include "tests/mabo/kelo/treebuild.h"

using namespace treebuild;

// Inline methods and try-finally statements take their numbers from the
// compilation's counter in the order they are built.
TEST(OlekTree, InlineNamesAndNearLabelsShareTheCounter) {
  // Each case builds its steps in order and compares the names read back. For "cti" the try-catch
  // takes no number, the try-finally around it takes near1, the next try-finally takes near2 and
  // the inline method takes @inline3:m.
  struct {
    const char* header;  // null: no header node at all
    const char* steps;   // i/b inline method (expression/block), t try-finally, c try-catch-finally
    const char* expected;
  } cases[] = {
      {"m", "ii", "@inline1:m @inline2:m"},
      {"m", "iti", "@inline1:m near2 @inline3:m"},
      {"m", "cti", "near1 near2 @inline3:m"},
      {"m", "bib", "@inline1:m @inline2:m @inline3:m"},
      {"", "i", "@inline1:"},
      {nullptr, "ti", "near1 @inline2:"},
  };
  for (auto& c : cases) {
    // Every case expects numbering to begin again at 1, so the test relies on startcompilation
    // resetting the counter.
    kelo::startcompilation("");
    // The stale name shows that building the header replaces the module name; the case without a
    // header clears it by hand instead.
    compilestate.modulename = "stale";
    // The header is built before any step because each inline name, such as @inline1:m, already
    // carries the module name when it is read right after construction.
    PtrTo<P_ModuleName> header(c.header ? new P_ModuleName(c.header, 32) : nullptr);
    if (!c.header) compilestate.modulename = string();
    std::string got;
    // Keeps every built node owned until the case ends; each name is read from its node before the
    // node is handed to this list.
    std::vector<PtrTo<P_Node>> built;
    for (const char* s = c.steps; *s; ++s) {
      std::string item;
      // 'i' and 'b' each draw one number whether the inline method holds an expression or a block,
      // so "bib" yields three consecutive inline names.
      if (*s == 'i' || *s == 'b') {
        P_CommonComExpr* m =
            *s == 'i' ? static_cast<P_CommonComExpr*>(new P_RetComExpr(num(1))) : new P_ComExpr(block({stmt(num(2))}));
        item = text(m->methodid);
        built.emplace_back(m);
      } else {
        // A 'c' step first wraps the guarded block in a try-catch; only the try-finally built
        // around it draws a number.
        P_Command* guarded = block();
        if (*s == 'c') guarded = new P_TryCatch(guarded, id("e"), block());
        P_TryFinally* t = new P_TryFinally(guarded, block());
        item = "near" + std::to_string(t->nearlabel);
        built.emplace_back(t);
      }
      // Joins the items with single spaces so the result can be compared with the expected string
      // as a whole.
      got += (got.empty() ? "" : " ") + item;
    }
    EXPECT_EQ(got, c.expected) << c.steps;
  }
}

TEST(OlekTree, ModuleNameNodeSetsTheModuleName) {
  kelo::startcompilation("");
  // Building a P_ModuleName writes its name into compilestate.modulename at once, and stores the
  // kind exactly as passed.
  P_ModuleName n("notes", 48);
  EXPECT_EQ(compilestate.modulename, "notes");
  EXPECT_EQ(n.kind, 48);
  // A later header with an empty name overwrites the earlier name with the empty string.
  P_ModuleName none("", 32);
  EXPECT_EQ(compilestate.modulename, "");
}

TEST(OlekTree, ClassAncestors) {
  struct {
    const char* name;
    const char* extends;  // "" without extends
    const char* ancestor;
  } cases[] = {
      {"A", "", "Object"},
      {"B", "A", "A"},
      {"Object", "", ""},
      {"Object", "A", ""},
      // Names are case-sensitive.
      {"object", "", "Object"},
  };
  // A class without extends gets Object as its ancestor name, and a class named exactly Object
  // gets none even when it extends A. ancestor->name keeps the written extends text in every row,
  // and lowercase object is treated as an ordinary class.
  for (auto& c : cases) {
    P_ClassElems* elems = classelems({});
    P_Class k(id(c.name), new P_Ancestor(c.extends), elems);
    EXPECT_EQ(k.name, c.name);
    EXPECT_EQ(k.ancestorname, c.ancestor) << c.name << " extends " << c.extends;
    EXPECT_EQ(k.ancestor->name, c.extends);
    // Building the class also points its element list back at the class as owner.
    EXPECT_EQ(elems->owner, &k);
  }
}

// Each statement links the statements it holds when it is built.
TEST(OlekTree, EnclosingLinksAreMadeAtConstruction) {
  // Takes ownership of outer so the inner statements are freed with it. It then checks each inner
  // link and that the outer statement, which nothing holds, keeps a null link.
  auto linked = [](const char* what, P_Command* outer, std::vector<P_Command*> inner) {
    PtrTo<P_Command> hold(outer);
    for (P_Command* c : inner) EXPECT_EQ(c->enclosing, outer) << what;
    EXPECT_EQ(outer->enclosing, nullptr) << what;
  };
  {
    P_Command *a = stmt(num(1)), *b = stmt(num(2));
    linked("block", block({a, b}), {a, b});
  }
  {
    P_Command* a = stmt(num(1));
    linked("if", new P_If(new P_SimpleVarExpr(num(0)), a), {a});
  }
  {
    P_Command *a = stmt(num(1)), *b = stmt(num(2));
    linked("if-else", new P_IfElse(new P_SimpleVarExpr(num(0)), a, b), {a, b});
  }
  {
    P_Command* a = stmt(num(1));
    linked("for", new P_For(new P_SimpleVarExpr(num(0)), num(1), num(2), a), {a});
  }
  {
    P_Command* a = stmt(num(1));
    linked("for-in", new P_ForEach(id("x"), id("list"), a), {a});
  }
  {
    P_Command* a = stmt(num(1));
    linked("while", new P_While(new P_SimpleVarExpr(num(0)), a), {a});
  }
  {
    P_Command* a = stmt(num(1));
    linked("do", new P_DoWhile(num(0), a), {a});
  }
  {
    P_Command *a = block(), *b = block();
    linked("try-catch", new P_TryCatch(a, id("e"), b), {a, b});
  }
  {
    P_Command *a = block(), *b = block();
    linked("try-finally", new P_TryFinally(a, b), {a, b});
  }
  {
    P_Command* a = stmt(num(1));
    linked("directly", new P_Directly(1, a), {a});
  }
  {
    P_Command *a = stmt(num(1)), *b = stmt(num(2)), *c = stmt(num(3));
    P_SelectItems* items = new P_SelectItems;
    items->add(new P_SelectItem(num(1), a));
    items->add(new P_SelectItem(num(2), b));
    // Select, inspect and switch link the statements inside their items straight to themselves,
    // not to the item nodes that carry them.
    linked("select", new P_Select(id("v"), items, new P_SelectElse(c)), {a, b, c});
  }
  {
    P_Command *a = stmt(num(1)), *c = stmt(num(3));
    P_InspectItems* items = new P_InspectItems;
    items->add(new P_InspectItem(id("A"), a));
    linked("inspect", new P_Inspect(id("v"), items, new P_InspectElse(c)), {a, c});
  }
  {
    P_Command *a = stmt(num(1)), *b = stmt(num(2));
    P_SwitchItems* items = new P_SwitchItems;
    items->add(new P_SwitchCase(num(1)));
    items->add(new P_SwitchCommand(a));
    items->add(new P_SwitchDefault);
    items->add(new P_SwitchCommand(b));
    // Case and default labels are not statements, so only a and b are checked.
    linked("switch", new P_Switch(id("v"), items), {a, b});
  }
}

// Statements added after their container was built keep a null link: the
// top of a function body, and the outermost statements of bodies that are
// not statements themselves. Jump routing ends there.
TEST(OlekTree, LaterStatementsKeepANullEnclosingLink) {
  P_Command* inner = stmt(num(1));
  P_Command* top = block({inner});
  P_Command* second = stmt(num(2));
  // body() puts top and second into the function's block after that block already exists, so
  // neither gets a link, while inner was linked when top was built.
  PtrTo<P_FuncElems> fe(body({top, second}));
  EXPECT_EQ(fe->body->commands->items.count(), 2);
  EXPECT_EQ(top->enclosing, nullptr);
  EXPECT_EQ(second->enclosing, nullptr);
  EXPECT_EQ(fe->body->enclosing, nullptr);
  EXPECT_EQ(inner->enclosing, top);

  P_Block* b = block();
  P_Command* late = stmt(num(3));
  // Adding to the list of a finished block sets no link. Wrapping the block in an inline block
  // expression then links neither the block nor late.
  b->commands->add(late);
  PtrTo<P_ComExpr> m(new P_ComExpr(b));
  EXPECT_EQ(late->enclosing, nullptr);
  EXPECT_EQ(b->enclosing, nullptr);

  P_Command* e = stmt(num(4));
  // A statement that forms a module element is not linked to that element either.
  P_ElemCommand elem(e);
  EXPECT_EQ(e->enclosing, nullptr);
}

TEST(OlekTree, ClassificationQueries) {
  // Which of asDefer, asIndex, asDefOp, asFunction, asId, asCall,
  // asDefOpDef, asIndexOpDef answers the node itself.
  std::vector<std::pair<P_Node*, int>> cases = {
      {new P_Defer(id("o"), id("m")), 0},
      {new P_Index(id("o"), params({num(1)})), 1},
      {new P_DefOp(id("o"), id("k"), "prop"), 2},
      {function("f"), 3},
      {id("x"), 4},
      {call("f"), 5},
      {new P_DefOpDef("prop", id("x"), nullptr, nullptr), 6},
      {new P_IndexOpDef(args({"i"}), nullptr, nullptr), 7},
      {new P_String("s"), -1},
      {new P_PushThis, -1},
      {block(), -1},
      {klass("C"), -1},
  };
  // PtrTo frees each node after its row. A row value w means query w must return the node itself
  // and the seven others null. Rows marked -1, such as a string or a class, answer null to every
  // query.
  for (auto& [node, which] : cases) {
    PtrTo<P_Node> hold(node);
    P_Node* answers[] = {node->asDefer(), node->asIndex(), node->asDefOp(),    node->asFunction(),
                         node->asId(),    node->asCall(),  node->asDefOpDef(), node->asIndexOpDef()};
    for (int q = 0; q < 8; ++q)
      EXPECT_EQ(answers[q], q == which ? node : nullptr) << typeid(*node).name() << " query " << q;
  }
}

TEST(OlekTree, NamesAndSpecialPushes) {
  struct {
    P_Node* node;
    const char* name;
    int code;  // -1: pushcode answers false
  } cases[] = {
      {new P_String("text"), "text", -1},
      {id("x"), "x", -1},
      {new P_Number(3), "", -1},
      {new P_Defer(id("o"), id("m")), "", -1},
      {new P_PushThis, "", 1},
      {new P_PushSys, "", 0},
      {new P_PushNull, "", -1},
      {new P_PushTrue, "", -1},
      {new P_Argument(id("a")), "", -1},
  };
  for (auto& c : cases) {
    PtrTo<P_Node> hold(c.node);
    // getname gives the text of strings and identifiers and an empty name for the other kinds in
    // the table.
    EXPECT_EQ(c.node->getname(), c.name) << typeid(*c.node).name();
    // 77 marks an out value that was never written. In this table pushcode writes a code and
    // returns true only for the this-push (1) and the sys-push (0). Every other kind returns false
    // and leaves code alone.
    int code = 77;
    EXPECT_EQ(c.node->pushcode(code), c.code >= 0) << typeid(*c.node).name();
    EXPECT_EQ(code, c.code >= 0 ? c.code : 77) << typeid(*c.node).name();
  }
}

TEST(OlekTree, LocalCounts) {
  // Builds a var statement that defines each given name without an initial value.
  auto vars = [](std::initializer_list<const char*> names) {
    P_VarDefs* d = new P_VarDefs;
    for (const char* n : names) d->add(new P_VarDefVoid(n));
    return new P_VarCommand(d);
  };
  // P_Directly reports the count of the statement it wraps, a block reports 0 even when it holds a
  // var statement, and a condition that declares a named variable counts 1.
  struct {
    P_Node* node;
    int count;
  } cases[] = {
      {vars({"a", "b"}), 2},
      {new P_Directly(1, vars({"a", "b"})), 2},
      {new P_Directly(0, stmt(num(1))), 0},
      {block({vars({"a"})}), 0},
      {stmt(num(1)), 0},
      {new P_IdVarExpr("x", num(1)), 1},
      {new P_SimpleVarExpr(num(1)), 0},
  };
  for (auto& c : cases) {
    PtrTo<P_Node> hold(c.node);
    int n = -1;
    // Each node is asked through whichever of P_Command or P_VarExpr it is; n stays -1 if it is
    // neither.
    if (auto* cmd = dynamic_cast<P_Command*>(c.node)) n = cmd->localcount();
    if (auto* cond = dynamic_cast<P_VarExpr*>(c.node)) n = cond->localcount();
    EXPECT_EQ(n, c.count) << typeid(*c.node).name();
  }
  PtrTo<P_Commands> list(
      commands({vars({"a"}), stmt(num(1)), new P_Directly(1, vars({"b", "c"})), block({vars({"d"})})}));
  // countlocals adds the counts of the top-level entries. That is 1 for a, 0 for the expression
  // statement, 2 for b and c through P_Directly and 0 for the block holding d, giving 3. A null
  // list gives 0.
  EXPECT_EQ(kelo::countlocals(list), 3);
  EXPECT_EQ(kelo::countlocals(nullptr), 0);
}

TEST(OlekTree, SmallQueries) {
  EXPECT_TRUE(P_PreUn(id("i"), "inc").isprefix());
  EXPECT_FALSE(P_PostUn(id("i"), "dec").isprefix());
  P_PostUn post(id("i"), "dec");
  EXPECT_EQ(post.opname, "dec");
  // jumpkind tells break (1) from continue (2); target holds the label's name, or stays empty
  // without one.
  EXPECT_EQ(P_Break(nullptr).jumpkind(), 1);
  EXPECT_EQ(P_Continue(nullptr).jumpkind(), 2);
  P_Break labelled(id("outer"));
  EXPECT_EQ(labelled.target, "outer");
  EXPECT_EQ(P_Continue(nullptr).target, "");

  P_SwitchDefault d;
  P_SwitchCase c(num(1));
  P_SwitchCommand s(stmt(num(1)));
  EXPECT_EQ(d.asDefault(), &d);
  EXPECT_EQ(d.asCase(), nullptr);
  EXPECT_EQ(c.asCase(), &c);
  EXPECT_EQ(c.asSwitchCommand(), nullptr);
  EXPECT_EQ(s.asSwitchCommand(), &s);
  EXPECT_EQ(s.asDefault(), nullptr);
  P_Block owner(commands({}));
  // Only the switch statement item wraps a statement to link, and setOwner makes that statement's
  // enclosing the owner block.
  d.setOwner(&owner);
  c.setOwner(&owner);
  s.setOwner(&owner);
  EXPECT_EQ(s.command->enclosing, &owner);

  P_Constructor k(args({}), block());
  EXPECT_EQ(k.asConstructor(), &k);
  PtrTo<P_Function> f(function("f"));
  EXPECT_EQ(f->asConstructor(), nullptr);
}

TEST(OlekTree, TokenNodesGiveTheirNames) {
  P_ExprCom labelled(num(1));
  // setlabel copies the identifier's name, and the end label starts at -1.
  labelled.setlabel(id("here"));
  EXPECT_EQ(labelled.label, "here");
  EXPECT_EQ(labelled.endlabel, -1);

  // An accessor or a store item takes its name from either an identifier or a string literal; kind
  // keeps the text it was given.
  P_DefOp byid(id("o"), id("key"), "prop");
  P_DefOp bystring(id("o"), new P_String("get"), "elem");
  EXPECT_EQ(byid.name, "key");
  EXPECT_EQ(bystring.name, "get");
  EXPECT_EQ(bystring.kind, "elem");

  P_StoreItem a(id("x"), num(1));
  P_StoreItem b(new P_String("y z"), num(2));
  EXPECT_EQ(a.key, "x");
  EXPECT_EQ(b.key, "y z");

  P_Defer d(id("o"), id("m"));
  P_Detach det(id("o"), id("run"), params({}));
  P_ForEach each(id("x"), id("list"), block());
  P_TryCatch tc(block(), id("err"), block());
  EXPECT_EQ(d.member, "m");
  EXPECT_EQ(det.method, "run");
  EXPECT_EQ(each.var, "x");
  EXPECT_EQ(each.continuelabel, -1);
  EXPECT_EQ(tc.var, "err");

  // Usings keep libraries, modules and required names in separate lists, in the order they were
  // added.
  P_Usings u;
  u.addusinglibrary(new P_String("lib\\gui"));
  u.addusingmodule(new P_String("a.kl"));
  u.addusingmodule(new P_String("b.kl"));
  u.addrequire(id("core"));
  ASSERT_EQ(u.modules.count(), 2);
  EXPECT_EQ(u.libraries.item(0), "lib\\gui");
  EXPECT_EQ(u.modules.item(1), "b.kl");
  EXPECT_EQ(u.required.item(0), "core");
}

// A case label after a default label is refused; further statements and a
// second default are accepted.
TEST(OlekTree, SwitchItemsRefuseACaseAfterTheDefault) {
  // The cursor is placed 28 characters into the compilation text. The refused case reports that
  // offset as its error position, along with an empty file name.
  kelo::startcompilation("switch (v) { default: case 1: }");
  compilestate.cursor = compilestate.text.cstr() + 28;
  P_SwitchItems items;
  items.add(new P_SwitchCase(num(1)));
  items.add(new P_SwitchCommand(stmt(num(1))));
  // A statement item and a second default after the first default are both accepted; only a case
  // label after a default is refused.
  items.add(new P_SwitchDefault);
  items.add(new P_SwitchCommand(stmt(num(2))));
  items.add(new P_SwitchDefault);
  EXPECT_TRUE(items.defaultseen);
  // The test keeps ownership of the refused case because the list does not store it, as the count
  // of 5 below confirms.
  PtrTo<P_SwitchItem> refused(new P_SwitchCase(num(2)));
  try {
    items.add(refused);
    FAIL() << "case accepted";
  } catch (mabo::CommonParseError& e) {
    EXPECT_EQ(e.message, "Unexpected case");
    EXPECT_EQ(e.pos, 28);
    EXPECT_EQ(e.filename, "");
  }
  EXPECT_EQ(items.items.count(), 5);

  // defaultseen is set only by a default label, so a list holding just cases keeps it false.
  P_SwitchItems fresh;
  fresh.add(new P_SwitchCase(num(1)));
  fresh.add(new P_SwitchCase(num(2)));
  EXPECT_FALSE(fresh.defaultseen);
}

TEST(OlekTree, FunctionBodiesStartWithAnEmptyBlock) {
  // A new function body already has an empty block with a command list, so statements can be added
  // to it without creating one.
  P_FuncElems fe;
  ASSERT_NE(fe.body.get(), nullptr);
  ASSERT_NE(fe.body->commands.get(), nullptr);
  EXPECT_EQ(fe.body->commands->items.count(), 0);
  EXPECT_EQ(fe.functions.count(), 0);

  // Argument positions and loop jump labels start at -1, and a loop's own label name starts empty.
  P_Argument a(id("x"));
  EXPECT_EQ(a.position, -1);
  P_While w(new P_SimpleVarExpr(num(1)), block());
  P_For f(new P_SimpleVarExpr(num(1)), num(1), num(1), block());
  P_DoWhile d(num(1), block());
  EXPECT_EQ(w.continuelabel, -1);
  EXPECT_EQ(f.continuelabel, -1);
  EXPECT_EQ(d.continuelabel, -1);
  EXPECT_EQ(w.endlabel, -1);
  EXPECT_EQ(w.label, "");
}

// Deleting a definition that was never expanded frees the bodies its parts
// point to; a body handed over before goes with its new owner only. The
// leak and use-after-free checks of the sanitizer build watch both.
TEST(OlekTree, UnexpandedOperatorDefinitionsFreeTheirBodies) {
  // These definitions own getters that were never handed over, so deleting a definition must free
  // their bodies. Null getters are accepted in either place.
  delete new P_DefOpDef("prop", id("x"), new P_OperGet(body({stmt(num(1))})), new P_OperGet(body({stmt(num(2))})));
  delete new P_DefOpDef("elem", id("x"), nullptr, new P_OperGet(body({})));
  delete new P_IndexOpDef(args({"i", "j"}), new P_OperGet(body({stmt(call("f"))})), new P_OperGet(body({})));
  delete new P_IndexOpDef(args({}), nullptr, nullptr);

  P_OperGet* get = new P_OperGet(body({stmt(num(3))}));
  P_DefOpDef* def = new P_DefOpDef("prop", id("x"), get, nullptr);
  // handover moves the body out to the caller and leaves the getter's body null. Deleting def
  // afterwards must therefore leave the taken body intact, and the count below reads it.
  PtrTo<P_FuncElems> taken(get->handover());
  EXPECT_EQ(get->body, nullptr);
  delete def;
  EXPECT_EQ(taken->body->commands->items.count(), 1);

  // freebody releases the body and nulls the pointer.
  P_OperGet lone(body({}));
  lone.freebody();
  EXPECT_EQ(lone.body, nullptr);
}

// A module with every kind of node is deleted once, node by node.
TEST(OlekTree, DeletingTheModuleDeletesTheTree) {
  // Starts a compilation so the inline methods and try-finally statements built below can draw
  // numbers.
  kelo::startcompilation("");
  P_SwitchItems* sw = new P_SwitchItems;
  sw->add(new P_SwitchCase(num(1)));
  sw->add(new P_SwitchCommand(new P_Break(id("out"))));
  sw->add(new P_SwitchDefault);
  P_SelectItems* sel = new P_SelectItems;
  sel->add(new P_SelectItem(num(1), new P_Continue(nullptr)));
  P_InspectItems* ins = new P_InspectItems;
  ins->add(new P_InspectItem(id("A"), new P_RetVoid));
  P_StoreItems* store = new P_StoreItems;
  store->add(new P_StoreItem(id("k"), num(1)));
  P_VarDefs* defs = new P_VarDefs(new P_VarDefVoid("a"));
  defs->add(new P_VarDefInit("b", new P_RegExp("[aA]")));
  P_Function* f = function(
      "f",
      {new P_VarCommand(defs), new P_Switch(id("v"), sw), new P_Select(id("v"), sel, new P_SelectElse(new P_YieldVoid)),
       new P_Inspect(id("v"), ins, nullptr),
       new P_TryFinally(new P_TryCatch(block(), id("e"), new P_Throw(id("e"))), new P_RetValue(new P_PushNull)),
       new P_IfElse(new P_IdVarExpr("x", new P_PushTrue), new P_DirectCommand(1), new P_YieldValue(new P_PushFalse)),
       new P_For(new P_SimpleVarExpr(new P_Assign(id("i"), num(0))), new P_Operator(id("i"), num(3), "lt"),
                 new P_PostUn(id("i"), "inc"), new P_While(new P_SimpleVarExpr(new P_Not(id("q"))), block())),
       new P_DoWhile(new P_Or(new P_And(id("a"), id("b")), new P_TestEq(id("a"), id("b"))),
                     new P_If(new P_SimpleVarExpr(new P_Is(id("a"), id("A"))), block())),
       new P_ForEach(id("x"), new P_InlineArray(params({num(1), new P_Minus(num(2))})), new P_Directly(0, block())),
       stmt(new P_AssignOp(new P_Index(id("o"), params({num(0)})), new P_CondExpr(id("c"), num(1), num(2)), "add")),
       stmt(new P_New(new P_Defer(new P_PushSys, id("Store")), params({new P_NewStore(store)}))),
       stmt(new P_Detach(id("o"), id("m"), params({new P_Delegate("d", new P_ParExpr(new P_PushThis))}))),
       stmt(new P_DefOp(id("o"), id("p"), "prop")), stmt(new P_PreUn(id("n"), "dec")),
       stmt(call("g", {new P_RetComExpr(new P_String("s")), new P_ComExpr(block({stmt(num(1))}))}))},
      {function("g")});
  P_IndexOpDef* idx = new P_IndexOpDef(args({"i"}), new P_OperGet(body({})), new P_OperGet(body({})));
  P_DefOpDef* acc = new P_DefOpDef("elem", id("k"), new P_OperGet(body({})), nullptr);
  P_Class* k = klass(
      "K",
      {new P_FldDef(new P_VarDefs(new P_VarDefVoid("a"))), new P_Readonly(new P_VarDefs(new P_VarDefVoid("r"))),
       new P_Readwrite(new P_VarDefs(new P_VarDefVoid("w"))),
       new P_Property("p", new P_GetPropSpec(block()), new P_SetPropSpec(nullptr)),
       new P_Constructor(args({"x"}), block()), newoperatorfunction("op:inc", body({})), idx, acc, klass("Inner")},
      "Base");
  P_Module* m = module("m", {f, k, new P_IncludeModule("inc"), new P_Import(id("lib")), new P_ElemCommand(block())});
  m->usings->addusingmodule(new P_String("x.kl"));
  // Parents are filled before the delete, so the tree is freed with its parent and enclosing
  // pointers set. The test makes no assertions and relies on the sanitizer build to report a
  // double free or a leak.
  kelo::fillparents(m);
  delete m;
}

TEST(OlekTree, AbstractWritingOperationsRaise) {
  // Empty subclasses inherit the base writeCode of each node kind, which must throw an XError
  // whose message names that base method.
  struct Bare : P_Expr {};
  struct BareCommand : P_Command {};
  struct BareCondition : P_VarExpr {};
  struct BareDefinition : P_VarDef {
    BareDefinition() : P_VarDef("a") {}
  };
  kelo::KLCWriter w;
  mabotest::cleardiagnostics();
  // Each entry pairs a base method's name with a call that reaches it. P_VarDef::writeCode takes
  // an extra integer argument.
  std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"P_Expr::writeCode", [&] { Bare().writeCode(w); }},
      {"P_Command::writeCode", [&] { BareCommand().writeCode(w); }},
      {"P_VarExpr::writeCode", [&] { BareCondition().writeCode(w); }},
      {"P_VarDef::writeCode", [&] { BareDefinition().writeCode(w, 2); }},
  };
  for (auto& [name, run] : calls) {
    try {
      run();
      ADD_FAILURE() << name << " wrote nothing without an error";
    } catch (mabo::XError& e) {
      EXPECT_NE(std::string(e.message.cstr()).find(name), std::string::npos) << e.message.cstr();
    }
  }
  // The element operations that write nothing by default stay silent.
  P_ModuleElem* plain = new P_IndexOpDef(args({}), nullptr, nullptr);
  // These three calls on a module element must return without throwing, so reaching the delete is
  // the check.
  plain->writeCode(w);
  plain->writeMembers(w);
  plain->writeHeader(w);
  delete plain;
}
