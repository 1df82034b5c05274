// Script table models and tree sources, compiled from source and driven
// from C++ through the Table, TableCols and Tree natives: the columns and
// cells a script answers, what a missing method or a missing value does,
// the script object's lifetime against the table's and the tree's, and the
// natives on a control that is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/aws/awstable.h"
#include "mabo/aws/awstree.h"
#include "mabo/aws/headless/hgraphics.h"
#include "mabo/aws/headless/huser.h"
#include "mabo/kelo/gui/klgui.h"
#include "mabo/kelo/gui/kltable.h"
#include "mabo/kelo/gui/klwrap.h"
#include "mabo/kelo/vm/klrt.h"
#include "mabo/kelo/vm/klvalues.h"
#include "tests/mabo/kelo/gui/guitest.h"
#include "tests/mabo/kelo/gui/tablemodels.h"

using namespace kelo;

namespace {

// What the script handed to Keep.add, one reference each.
std::vector<klObject*>& kept() {
  static std::vector<klObject*> all;
  return all;
}

bool keep(Interpreter* ip, int argc) {
  klObject** a = acceptnative<AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  kept().push_back(a[0]->addref());
  return nativeresult::none(ip, argc);
}

const char* const KEEPSECTION =
    "interface Keep.module\n"
    "initproc=@registermodule,-2\n"
    "autocreate=1\n"
    "begin\n"
    "sub @registermodule 0\ncode\npushthis\npushsys\nsetprop Keep\npolypop 2\npushnull\ndoret 1\nend\n"
    "native add Test_keep_1_\n"
    "end\n";

// Kept in this order: 0 Names, 1 Mute, 2 a three-level tree, 3 a node that
// answers no tree source as a child, 4 a Binder, 5 a NoValue model.
const std::string MODELS = "program module Models;\n" + mabotest::TABLE_MODEL_CLASSES +
                           R"(class Odd extends TreeSource {
  constructor() {}
  function getCount() { return 1; }
  function getText() { return "odd"; }
  function getNodeAt(i) { return 5; }
  function equalTo(other) { return true; }
}
class Binder {
  constructor() {}
  function bind(t) { t.model = new Names(); return true; }
}
Keep.add(new Names());
Keep.add(new Mute());
Keep.add(new Node("root").add(new Node("a").add(new Node("a0")).add(new Node("a1").add(new Node("deep"))))
                         .add(new Node("b")));
Keep.add(new Odd());
Keep.add(new Binder());
)";

// getCols that adds a column and leaves nothing: written as compiled text,
// since compiled source always returns a value.
const char* const NOVALUE =
    "interface NoValue.instance\n"
    "include=TableModel.instance\n"
    "creatoras=TableModel.instance\n"
    "begin\n"
    "sub getRowCount 0\ncode\npushnum 1\ndoret 1\nend\n"
    "sub getCols 1\ncode\npushstr \"late\"\npushstr \"Late\"\npushparam 0\ncm add 2\npop\ndoret 0\nend\n"
    "end\n";

struct ScriptModels : ::testing::Test {
  ScriptModels() {
    kept().clear();
    mabo::sFile dir = mabotest::freshfolder("kltable");
    mabotest::putfile(dir.join("models.kl"), MODELS);
    registerklstd(&rt);
    registerklobjectnatives(&rt);
    registerguimodule(&rt);
    rt.addsub("Test_keep_1_", keep);
    kelotest::loadtext(rt, kelotest::preludetext().c_str());
    kelotest::loadtext(rt, guitest::guipreludetext().c_str());
    kelotest::loadtext(rt, KEEPSECTION);
    kelotest::loadtext(rt, NOVALUE);
    rt.adddirectory(dir.cstr());
    try {
      rt.loadall();
    } catch (const mabo::MException& e) {
      ADD_FAILURE() << e.getmessage().cstr();
      throw;
    }
    kept().push_back(rt.findinterface("NoValue.instance")->createinstance());
    table->setbounds(0, 0, 204, 124);
    table->onresize(204, 124);
    tree->setbounds(0, 0, 200, 100);
    tablew = wrapcomponent(table, &rt);
    treew = wrapcomponent(tree, &rt);
  }
  ~ScriptModels() override {
    delete table;
    delete tree;
    tablew->release();
    treew->release();
    for (klObject* o : kept()) o->release();
    kept().clear();
  }
  klObject* obj(int i) { return kept().at(i); }
  // The method called on the wrapper through the natives; the text of what
  // it gives.
  std::string call(klObject* w, const char* name, std::vector<klObject*> args = {}) {
    mabo::RefBase<klObject> r = w->callmethod(name, args.data(), int(args.size()));
    if (!r) return "(nothing)";
    return r.get() == rt.getnull() ? "null" : r->tostring().cstr();
  }
  std::string paintcells() {
    device.clearlog();
    awh::paintnow(table->content, device, aws::Rect(0, 0, 200, 100));
    return device.logtext().cstr();
  }
  std::string painttree() {
    device.clearlog();
    awh::paintnow(tree, device);
    return device.logtext().cstr();
  }
  klObject* index(std::vector<int> path) {
    klMultiIndex* m = new klMultiIndex(&rt);
    for (int i : path) m->ints.add(i);
    made.push_back(mabo::RefBase<klObject>(m));
    m->release();
    return m;
  }
  klObject* text(const char* t) {
    klObject* s = makestring(t, &rt);
    made.push_back(mabo::RefBase<klObject>(s));
    s->release();
    return s;
  }

  Runtime rt;
  guitest::System sys;
  aws::Table* table = new aws::Table(&sys, &sys);
  aws::Tree* tree = new aws::Tree(&sys, &sys);
  klObject* tablew;
  klObject* treew;
  awh::HCanvas device{300, 200};
  std::vector<mabo::RefBase<klObject>> made;
};

std::vector<std::string> columns(aws::Table* t) {
  std::vector<std::string> r;
  for (const aws::TableColItem& i : t->items) r.push_back(std::string(i.id) + ":" + i.title + ":" + std::to_string(i.check));
  return r;
}

TEST_F(ScriptModels, AScriptModelFillsTheTable) {
  klObject* model = obj(0);
  ASSERT_NE(dynamic_cast<kloverride_TableModel*>(model), nullptr) << "made by TableModel.creator";
  int refs = model->refcnt;
  EXPECT_EQ(call(tablew, "set:model", {model}), "null");
  EXPECT_EQ(model->refcnt, refs + 1) << "the table holds its model";
  // "Check" is not "check".
  EXPECT_EQ(columns(table), (std::vector<std::string>{"name:Name:0", "done:Done:1", "odd:Odd:0"}));
  EXPECT_EQ(table->content->rowcount, 3);
  std::string log = paintcells();
  for (const char* part : {"'name0'", "'name2'", "check 61,10 0", "'odd1'"})
    EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;

  // The natives of the selection.
  call(tablew, "set:selrow", {text("2")});
  EXPECT_EQ(call(tablew, "get:selrow"), "2");
  call(tablew, "set:selcol", {text("odd")});
  EXPECT_EQ(call(tablew, "get:selcol"), "odd");
  call(tablew, "set:selcol", {text("nothing")});
  EXPECT_EQ(call(tablew, "get:selcol"), "odd");
  // Rows the script changed arrive with update.
  klObject* seven = makenumber(7, &rt);
  model->assignprop("rows", seven);
  seven->release();
  call(tablew, "update");
  EXPECT_EQ(table->content->rowcount, 7);
  call(tablew, "repaint");
  call(tablew, "repaintLine", {text("1")});
}

TEST_F(ScriptModels, AMissingMethodIsReportedOnceAtPaint) {
  mabotest::cleardiagnostics();
  call(tablew, "set:model", {obj(1)});
  EXPECT_EQ(table->content->rowcount, 2);
  paintcells();
  EXPECT_EQ(std::string(mabotest::diagnostics().cstr()), "XError:method not found(getCellText)");
  paintcells();
  EXPECT_EQ(std::string(mabotest::diagnostics().cstr()), "XError:method not found(getCellText)");
  // Asked directly, the model raises the error as an MException.
  try {
    dynamic_cast<aws::TableModel*>(obj(1))->getcelltext("a", 0);
    ADD_FAILURE() << "no error";
  } catch (const mabo::MException& e) {
    EXPECT_EQ(std::string(e.getmessage().cstr()), "XError:method not found(getCellText)");
  }
}

TEST_F(ScriptModels, GetColsWithoutAValueKeepsTheOldItems) {
  call(tablew, "set:model", {obj(0)});
  std::vector<std::string> before = columns(table);
  try {
    call(tablew, "set:model", {obj(5)});
    ADD_FAILURE() << "no error";
  } catch (const mabo::MException& e) {
    EXPECT_EQ(std::string(e.getmessage().cstr()).rfind("Function should return value", 0), 0u) << e.getmessage().cstr();
  }
  EXPECT_EQ(columns(table), before) << "the column added before the failure is not taken";
}

// "t.model = new Names()": nothing but the table holds the model after the
// statement, and its rows stay.
TEST_F(ScriptModels, AModelMadeInTheAssignmentStays) {
  call(obj(4), "bind", {tablew});
  ASSERT_NE(dynamic_cast<klTableModel*>(table->model), nullptr);
  EXPECT_EQ(table->content->rowcount, 3);
  EXPECT_NE(paintcells().find("'name0'"), std::string::npos);
}

TEST_F(ScriptModels, TheTableGivesItsReferenceBack) {
  klTableModel* model = dynamic_cast<klTableModel*>(obj(0));
  int refs = model->refcnt;
  call(tablew, "set:model", {model});
  EXPECT_EQ(model->refcnt, refs + 1);
  // The same model again: one reference still.
  call(tablew, "set:model", {model});
  EXPECT_EQ(model->refcnt, refs + 1);
  call(tablew, "set:model", {obj(1)});
  EXPECT_EQ(model->refcnt, refs);
  // And the table's end.
  int muterefs = obj(1)->refcnt;
  delete table;
  table = nullptr;
  EXPECT_EQ(obj(1)->refcnt, muterefs - 1);
}

TEST_F(ScriptModels, AScriptTreeSource) try {
  klObject* root = obj(2);
  ASSERT_NE(dynamic_cast<kloverride_TreeSource*>(root), nullptr);
  EXPECT_EQ(call(treew, "get:active"), "null") << "no source: no active node";
  call(treew, "set:source", {root});
  EXPECT_EQ(call(treew, "get:active"), "()");
  call(treew, "expand", {index({})});
  call(treew, "expand", {index({0})});
  call(treew, "set:active", {index({0, 1})});
  EXPECT_EQ(call(treew, "get:active"), "(0,1)");
  std::string log = painttree();
  for (const char* part : {"'root'", "'a'", "'a0'", "'a1'", "'b'"}) EXPECT_NE(log.find(part), std::string::npos) << part;
  EXPECT_EQ(log.find("'deep'"), std::string::npos);
  // Paths outside the tree change nothing.
  call(treew, "set:active", {index({0, 7})});
  call(treew, "expand", {index({5})});
  call(treew, "collapse", {index({-1})});
  EXPECT_EQ(call(treew, "get:active"), "(0,1)");
  call(treew, "collapse", {index({0})});
  EXPECT_TRUE(tree->indextonode(aws::TreePath(), false)->child(0)->iscollapsed());
  call(treew, "update");

  // equalTo answers for another script source; any other source is not equal.
  aws::TreeSource* a = dynamic_cast<aws::TreeSource*>(root);
  mabo::RefBase<aws::TreeSource> child = a->getnodeat(0);
  EXPECT_FALSE(a->isequal(child.get()));
  EXPECT_TRUE(a->isequal(a));
  struct Plain final : aws::TreeSource {
    mabo::string gettext() override { return "root"; }
    int getcount() override { return 0; }
    mabo::RefBase<aws::TreeSource> getnodeat(int) override { return {}; }
    void addref() override {}
    void release() override {}
  } plain;
  EXPECT_FALSE(a->isequal(&plain));
  // A child that is no tree source is an empty node.
  EXPECT_EQ(dynamic_cast<aws::TreeSource*>(obj(3))->getnodeat(0).get(), nullptr);
} catch (const mabo::MException& e) {
  FAIL() << e.getmessage().cstr();
}

TEST_F(ScriptModels, TheTreeHoldsItsSource) {
  klObject* root = obj(2);
  call(treew, "set:source", {root});
  int refs = root->refcnt;
  call(treew, "expand", {index({})});
  tree->setsource(nullptr);
  EXPECT_EQ(root->refcnt, refs - 1);
}

TEST_F(ScriptModels, NativesOfAControlThatIsGoneDoNotMatch) {
  delete table;
  table = nullptr;
  delete tree;
  tree = nullptr;
  EXPECT_THROW(call(tablew, "update"), mabo::MError);
  EXPECT_THROW(call(treew, "update"), mabo::MError);
  EXPECT_THROW(call(tablew, "set:model", {obj(0)}), mabo::MError);
}

// Before the runtime goes, no view may point into it.
TEST_F(ScriptModels, DroppingTheScriptWorldUnbindsTheViews) {
  klObject* root = obj(2);
  call(tablew, "set:model", {obj(0)});
  call(treew, "set:source", {root});
  int refs = root->refcnt, modelrefs = obj(0)->refcnt;
  dropscriptmodels(table);
  dropscriptmodels(tree);
  EXPECT_EQ(obj(0)->refcnt, modelrefs - 1);
  EXPECT_EQ(table->model, nullptr);
  EXPECT_EQ(table->content->rowcount, 0);
  EXPECT_EQ(tree->getroot(), nullptr);
  EXPECT_EQ(root->refcnt, refs - 1);
  // A C++ model stays.
  struct Plain : aws::TableModel {
    int getrowcount() override { return 1; }
    mabo::string getcelltext(const char*, int) override { return ""; }
    void getcols(mabo::TCntVec<aws::TableCol>&) override {}
  } plain;
  table->setmodel(&plain);
  dropscriptmodels(table);
  EXPECT_EQ(table->model, &plain);
  table->setmodel(nullptr);
}

}  // namespace
