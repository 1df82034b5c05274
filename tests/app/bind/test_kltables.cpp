// Script table models and tree sources in the running application: a form
// with a table and a tree whose script classes extend TableModel and
// TreeSource, set and driven through the natives, painted while the loop
// turns, and a model without getCellText reported once while the
// application goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/bind/appmain.h"
#include "mabo/aws/awstable.h"
#include "mabo/aws/awstree.h"
#include "mabo/aws/headless/hgraphics.h"
#include "mabo/aws/headless/huser.h"
#include "mabo/kelo/gui/klwrap.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"
#include "support/apptest.h"
#include "tests/mabo/kelo/gui/tablemodels.h"

using mabotest::AppHarness;

namespace {

const char* const PROLOG = "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>";

std::vector<std::string>& noted() {
  static std::vector<std::string> all;
  return all;
}

bool note(kelo::Interpreter* ip, int argc) {
  kelo::klObject** a = kelo::acceptnative<kelo::NoThis, kelo::AnyArg>(ip, argc);
  if (!a) return false;
  noted().push_back(a[0] == ip->runtime->getnull() ? "null" : a[0]->tostring().cstr());
  return kelo::nativeresult::none(ip, argc);
}

// The script object of the application's control of that name.
bool control(kelo::Interpreter* ip, int argc) {
  kelo::klObject** a = kelo::acceptnative<kelo::NoThis, kelo::AnyArg>(ip, argc);
  if (!a) return false;
  aws::Control* c = mabotest::findcontrol(*notes::appsystem, a[0]->tostring().cstr());
  return kelo::nativeresult::result(ip, argc, kelo::wrapcomponent(c, ip->runtime));
}

const char* const FORM =
    "<window rep.name='t.views' w='420' h='300'>"
    "<table name='names' x='0' y='0' w='204' h='124'/>"
    "<table name='mute' x='210' y='0' w='204' h='124'/>"
    "<tree name='nodes' x='0' y='130' w='200' h='100'/>"
    "</window>";

const std::string SCRIPT = "program module Main;\n" + mabotest::TABLE_MODEL_CLASSES +
                           R"(function path(a, b) { var m = new MultiIndex(); if (a >= 0) m.add(a); if (b >= 0) m.add(b); return m; }
var w = Harness.loadForm("t.views");
var names = new Names();
var t = Test.control("names");
t.model = names;
t.selrow = 2;
t.selcol = "odd";
Test.note(t.selrow);
Test.note(t.selcol);
names.setRows(5);
t.update();
var mute = new Mute();
Test.control("mute").model = mute;
var tree = Test.control("nodes");
Test.note(tree.active);
tree.source = new Node("root").add(new Node("a").add(new Node("a0")).add(new Node("a1").add(new Node("deep"))))
                              .add(new Node("b"));
Test.note(tree.active);
tree.expand(path(-1, -1));
tree.expand(path(0, -1));
tree.active = path(0, 1);
Test.note(tree.active);
Harness.run();
Test.note("after");
)";

TEST(ScriptViews, ModelsAndSourcesInTheRunningApplication) {
  AppHarness h("kltables");
  noted().clear();
  h.addnative("static_Test_note_1_", note);
  h.addnative("static_Test_control_1_", control);
  h.put("data/forms/views.xml", std::string(PROLOG) + FORM);
  h.put("data/lib/main.kl", SCRIPT);
  awh::HCanvas device{400, 300};
  std::string names, mute, nodes;
  int rows = -1;
  auto paint = [&device](aws::Control* c) {
    device.clearlog();
    awh::paintnow(c, device, aws::Rect(0, 0, 200, 100));
    return std::string(device.logtext().cstr());
  };
  h.post([&](awh::HSystem& sys) {
    aws::Table* table = dynamic_cast<aws::Table*>(mabotest::findcontrol(sys, "names"));
    ASSERT_NE(table, nullptr);
    rows = table->content->rowcount;
    // The selected row was scrolled into a content without a size yet.
    table->content->setscrollpos(aws::Point(0, 0));
    names = paint(table->content);
    aws::Table* other = dynamic_cast<aws::Table*>(mabotest::findcontrol(sys, "mute"));
    mute = paint(other->content);
    mute += paint(other->content);
    nodes = paint(mabotest::findcontrol(sys, "nodes"));
  });
  h.run();
  EXPECT_EQ(h.escaped, "");
  EXPECT_EQ(noted(), (std::vector<std::string>{"2", "odd", "null", "()", "(0,1)", "after"}));
  EXPECT_EQ(rows, 5);
  for (const char* part : {"'name0'", "'odd4'", "check 61,10 0"}) EXPECT_NE(names.find(part), std::string::npos) << part;
  // "Check" is not "check": the third column shows texts.
  EXPECT_EQ(names.find("check 111"), std::string::npos) << names;
  for (const char* part : {"'root'", "'a'", "'a0'", "'a1'", "'b'"}) EXPECT_NE(nodes.find(part), std::string::npos) << part;
  EXPECT_EQ(nodes.find("'deep'"), std::string::npos);
  // The model without getCellText: reported once, the application went on.
  ASSERT_EQ(h.shown.size(), 1u);
  EXPECT_NE(h.shown[0].find("XError:method not found(getCellText)"), std::string::npos) << h.shown[0];
  EXPECT_EQ(mute.find("text"), std::string::npos);
  EXPECT_EQ(h.klwprops, 0);
}

}  // namespace

namespace {

// A model and a source that replace themselves from their own first
// answer during a paint, each held only by its control; and a table whose
// children a script cleared.
const std::string REPLACING = "program module Main;\n" + mabotest::TABLE_MODEL_CLASSES +
                              R"(class Rebinder extends TableModel {
  var table;
  constructor(t) { table = t; }
  function getRowCount() { return 3; }
  function getCellText(id, line) { table.model = new Names(); return "stale" + line; }
  function getCols(cols) { cols.add("name", "Name"); return true; }
}
class Resourcer extends TreeSource {
  var tree;
  constructor(t) { tree = t; }
  function getCount() { return 0; }
  function getText() { tree.source = new Node("fresh"); return "stale"; }
  function getNodeAt(i) { return null; }
  function equalTo(other) { return false; }
}
var w = Harness.loadForm("t.views");
var t = Test.control("names");
t.model = new Rebinder(t);
var tree = Test.control("nodes");
tree.source = new Resourcer(tree);
var cleared = Test.control("mute");
cleared.model = new Names();
cleared.clearChilds();
cleared.update();
Harness.run();
)";

}  // namespace

// The first paint stops where its model or source went; the next shows
// what replaced it. A cleared table keeps its own cell area.
TEST(ScriptViews, ReplacedFromTheirOwnAnswerDuringAPaint) {
  AppHarness h("kltablesreplaced");
  noted().clear();
  h.addnative("static_Test_note_1_", note);
  h.addnative("static_Test_control_1_", control);
  h.put("data/forms/views.xml", std::string(PROLOG) + FORM);
  h.put("data/lib/main.kl", REPLACING);
  awh::HCanvas device{400, 300};
  std::vector<std::string> cells, nodes;
  std::string cleared;
  auto paint = [&device](aws::Control* c) {
    device.clearlog();
    awh::paintnow(c, device, aws::Rect(0, 0, 200, 100));
    return std::string(device.logtext().cstr());
  };
  h.post([&](awh::HSystem& sys) {
    aws::Table* table = dynamic_cast<aws::Table*>(mabotest::findcontrol(sys, "names"));
    ASSERT_NE(table, nullptr);
    for (int i = 0; i < 2; ++i) cells.push_back(paint(table->content));
    aws::Control* tree = mabotest::findcontrol(sys, "nodes");
    for (int i = 0; i < 2; ++i) nodes.push_back(paint(tree));
    aws::Table* other = dynamic_cast<aws::Table*>(mabotest::findcontrol(sys, "mute"));
    cleared = paint(other->content);
  });
  h.run();
  EXPECT_EQ(h.escaped, "");
  EXPECT_EQ(h.shown, std::vector<std::string>());
  ASSERT_EQ(cells.size(), 2u);
  // The answer of the model that went is not drawn.
  EXPECT_EQ(cells[0].find("'stale"), std::string::npos) << cells[0];
  EXPECT_NE(cells[1].find("'name0'"), std::string::npos) << cells[1];
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0].find("'stale'"), std::string::npos) << nodes[0];
  EXPECT_NE(nodes[1].find("'fresh'"), std::string::npos) << nodes[1];
  EXPECT_NE(cleared.find("'name0'"), std::string::npos) << cleared;
  EXPECT_EQ(h.klwprops, 0);
}

namespace {

// A table with a saved column state at "cols" of the data node.
const char* const STATEFORM =
    "<window rep.name='t.state' w='420' h='300'>"
    "<table name='saved' root='cols' x='0' y='0' w='204' h='124'/>"
    "</window>";

// Test.key(name, code): the key pressed on the table of that name.
bool key(kelo::Interpreter* ip, int argc) {
  kelo::klObject** a = kelo::acceptnative<kelo::NoThis, kelo::AnyArg, kelo::AnyArg>(ip, argc);
  if (!a) return false;
  aws::awsKey k;
  k.setcode(a[1]->toint());
  mabotest::findcontrol(*notes::appsystem, a[0]->tostring().cstr())->onkeydown(k, nullptr);
  return kelo::nativeresult::none(ip, argc);
}

}  // namespace

// Rows and widths a script or a damaged settings file gives anywhere in the
// int range: the table keeps its arithmetic within it, holds saved widths
// to what a screen can show, and paints.
TEST(ScriptViews, RowsAndSavedWidthsAtTheEndsOfTheIntRange) {
  AppHarness h("kltablesextremes");
  noted().clear();
  h.addnative("static_Test_note_1_", note);
  h.addnative("static_Test_control_1_", control);
  h.addnative("static_Test_key_2_", key);
  h.put("data/forms/views.xml", std::string(PROLOG) + FORM);
  h.put("data/forms/state.xml", std::string(PROLOG) + STATEFORM);
  h.put("data/lib/main.kl", "program module Main;\n" + mabotest::TABLE_MODEL_CLASSES + R"(
function col(s, id, w) { var c = s.add("col"); c.setVar("w", w); c.setVar("id", id); c.setVar("visible", "1"); }
Harness.loadForm("t.views");
var t = Test.control("names");
t.model = new Names();
t.repaintLine(2147483647);
t.repaintLine(-2147483648);
t.selrow = 2147483647;
Test.note(t.selrow);
Test.key("names", 19);
Test.note(t.selrow);
t.selrow = -2147483648;
Test.key("names", 17);
Test.note(t.selrow);
t.selrow = 2147483647;
Test.key("names", 24);
Test.note(t.selrow);
Harness.loadForm("t.state");
var saved = Test.control("saved");
saved.model = new Names();
var d = new XMLNode();
var s = d.forceSub("cols");
col(s, "name", "2000000000");
col(s, "done", "2147483647");
col(s, "odd", "-5");
saved.loadData(d);
var e = new XMLNode();
saved.saveData(e);
var widths = "";
for (var i = 0; i < 3; i++) widths = widths & e.getSub("cols").at(i).getVar("w") & " ";
Test.note(widths);
Harness.run();
)");
  awh::HCanvas device{400, 300};
  h.post([&](awh::HSystem& sys) {
    for (const char* name : {"names", "saved"}) {
      aws::Table* table = dynamic_cast<aws::Table*>(mabotest::findcontrol(sys, name));
      ASSERT_NE(table, nullptr);
      awh::paintnow(table, device);
      awh::paintnow(table->content, device);
    }
  });
  h.run();
  EXPECT_EQ(h.escaped, "");
  EXPECT_EQ(noted(), (std::vector<std::string>{"2147483647", "2", "0", "2", "32767 32767 20 "}));
}
