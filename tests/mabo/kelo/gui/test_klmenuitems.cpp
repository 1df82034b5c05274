// Menu items and wait windows for scripts, through the application: the
// item's caption, check mark and shortcut, an item loaded from XML, where
// the clicks of an item no form receives go, and a wait window's message
// shown while the script keeps the loop busy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/aws/headless/hmenu.h"
#include "mabo/aws/headless/huser.h"
#include "mabo/com/langman.h"
#include "mabo/kelo/gui/klwrap.h"
#include "mabo/kelo/std/klxml.h"
#include "support/testsupport.h"
#include "tests/mabo/kelo/gui/guiscript.h"
#include "tests/mabo/kelo/gui/guitest.h"

using namespace kelo;
using Lines = std::vector<std::string>;

namespace {

// Test.click(m, i): posts a click of the item (i -1) or of its sub-item i.
bool click(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, klMenuItem, AnyArg>(ip, argc);
  if (!a) return false;
  aws::MenuItem* m = static_cast<klMenuItem*>(a[0])->getmenuitem();
  int i = a[1]->toint();
  if (m && i >= 0) m = m->getitem(i);
  if (m) awh::postclick(*guiscript::hsys(), m);
  return nativeresult::none(ip, argc);
}

// Test.item(m, i): "text|checked|shortcut" of sub-item i.
bool item(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, klMenuItem, AnyArg>(ip, argc);
  if (!a) return false;
  auto* m = dynamic_cast<awh::HMenuItem*>(static_cast<klMenuItem*>(a[0])->getmenuitem()->getitem(a[1]->toint()));
  mabo::string t = m->text + "|" + (m->checked ? "1" : "0") + "|" + m->getshortcut() + "|" +
                   mabo::fmtstr("%d", m->getcount());
  return nativeresult::text(ip, argc, t);
}

// Test.visible(w): whether the wait window shows.
bool visible(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, klWaitWindow>(ip, argc);
  return a && nativeresult::truth(ip, argc, static_cast<klWaitWindow*>(a[0])->getwaitwindow()->getvisible());
}

// Test.language(text): the translation table's entries.
bool language(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, AnyArg>(ip, argc);
  if (!a) return false;
  mabo::LanguageManager::instance->readfile("");
  mabo::LanguageManager::instance->parse(a[0]->tostring(), mabotest::testfolder());
  return nativeresult::none(ip, argc);
}

// Test.foreignwait(): a wait window the toolkit made, reached by
// wrapcomponent first; notes the wrapper's class.
bool foreignwait(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  aws::System* sys = guiscript::hsys();
  klObject* w = wrapcomponent(new aws::WaitWindow(sys, sys), ip->runtime);
  guiscript::noted().push_back(dynamic_cast<klWaitWindow*>(w) ? "klWaitWindow" : "other wrapper");
  return nativeresult::result(ip, argc, w);
}

Lines runmenus(const char* name, const std::string& body) {
  Lines got = guiscript::run(name, body, [](mabotest::AppHarness& h) {
    h.addnative("static_Test_click_2_MenuItem_int", click);
    h.addnative("static_Test_item_2_MenuItem_int", item);
    h.addnative("static_Test_visible_1_WaitWindow", visible);
    h.addnative("static_Test_language_1_", language);
    h.addnative("static_Test_foreignwait_0", foreignwait);
    h.post([](awh::HSystem&) { guiscript::noted().push_back("posted message"); });
  });
  mabo::LanguageManager::instance->readfile("");
  return got;
}

}  // namespace

TEST(ScriptMenuItem, TextCheckedAndShortcut) {
  Lines got = runmenus("menuprops", R"kl(var m = new MenuItem();
m.text = "Save";
Test.note(m.text);
Test.note(m.checked);
m.checked = 0;
Test.note(m.checked);
m.checked = null;
Test.note(m.checked);
m.shortcut = "Ctrl+S";
Test.note(m.shortcut);
m.shortcut = "no such key";
Test.note(m.shortcut);
m.shortcut = "F5";
Test.note(m.shortcut);
)kl");
  EXPECT_EQ(got, (Lines{"Save", "false", "true", "false", "Ctrl+S", "Ctrl+S", "F5"}));
}

TEST(ScriptMenuItem, LoadReadsEveryAttribute) {
  Lines got = runmenus("menuload", R"kl(var n = new XMLNode();
n.name = "menu";
var a = n.add("item");
a.setVar("text", "$open");
a.setVar("checked", "1");
a.setVar("shortcut", "Ctrl+O");
a.setVar("onclick", "clicked(\"a\")");
a.setVar("command", "open");
n.add("separator");
var c = n.add("item");
c.setVar("text", "Close");
c.add("item");
var m = new MenuItem();
Test.language("open=Open a file\n");
m.load(n);
Test.note(Test.item(m, 0));
Test.note(Test.item(m, 1));
Test.note(Test.item(m, 2));
)kl");
  EXPECT_EQ(got, (Lines{"Open a file|1|Ctrl+O|0", "-|0||0", "Close|0||1"}));
}

TEST(ScriptMenuItem, ItemsNoFormReceivesReachTheApplicationHandler) {
  // Made by the script, or loaded by it: no form, so the clicks go to the
  // system object and the texts run against the Application's handler.
  Lines got = runmenus("menuclicks", R"kl(class AppH { constructor() { } function clicked(x) { Test.note("clicked " + x); Test.note(this === Application.handler); } }
Application.handler = new AppH();
var m = new MenuItem();
var n = new XMLNode();
n.name = "menu";
n.setVar("onclick", "clicked(\"top\")");
var a = n.add("item");
a.setVar("onclick", "clicked(\"sub\")");
m.load(n);
var plain = new MenuItem();
Test.pass();
Test.click(m, -1);
Test.click(m, 0);
Test.click(plain, -1);
Test.pass();
Application.handler = null;
)kl");
  EXPECT_EQ(got, (Lines{"posted message", "clicked top", "true", "clicked sub", "true"}));
}

TEST(ScriptWaitWindow, HiddenShownAndTheMessage) {
  Lines got = runmenus("waitwindow", R"kl(var w = new WaitWindow();
Test.note(Test.visible(w));
w.show();
Test.note(Test.visible(w));
Test.language("busy=Saving the score\n");
w.msg = "$busy";
Test.note(w.msg);
w.hide();
Test.note(Test.visible(w));
w.destroy();
Test.pass();
try { w.show(); Test.note("taken"); } catch (e) { Test.note("refused"); }
)kl");
  EXPECT_EQ(got, (Lines{"false", "true", "posted message", "Saving the score", "false", "refused"}))
      << "set_msg lets the pending message through inside the native";
}

TEST(ScriptWaitWindow, OneTheToolkitMadeIsAWindow) {
  Lines got = runmenus("waitforeign", R"kl(var w = Test.foreignwait();
try { var t = w.msg; Test.note("taken"); } catch (e) { Test.note("refused"); }
)kl");
  EXPECT_EQ(got, (Lines{"other wrapper", "refused"}));
}

namespace {

const char* const LOGS = R"kl(program module Logs;
class Log {
  var log;
  constructor() { log = ""; }
  function clicked(x) { log = log + x + ";"; }
  function out() { return log; }
}
class Loader {
  constructor() { }
  function load(m, n) { m.load(n); }
}
system->formlog = new Log();
system->applog = new Log();
system->loader = new Loader();
)kl";

mabo::XMLNode element(const char* text) {
  mabo::XMLNode n;
  n.parse(mabo::string("<?xml version=\"1.0\"?>") + text);
  return n;
}

}  // namespace

TEST(ScriptMenuItem, AFormsItemsKeepGoingToTheForm) {
  Runtime rt;
  guitest::System sys;
  guitest::startapp(rt, sys, "klmenuform", LOGS);
  klObject* formlog = rt.getsystem()->getprop("formlog");
  klObject* applog = rt.getsystem()->getprop("applog");
  klObject* app = rt.getsystem()->getprop("Application");
  dynamic_cast<klApplicationClass*>(app)->sethandler(applog);
  auto* form = new aws::Form(&sys, &sys);
  auto* f = dynamic_cast<klForm*>(wrapcomponent(form, &rt));
  f->sethandler(formlog);
  aws::MenuItem* item = sys.createmenuitem(form);
  item->loadprops(element("<item onclick=\"clicked('form')\"/>"), form);

  // Loaded again by a script, which passes no form: still the form's.
  klObject* args[2] = {wrapcomponent(item, &rt), klXMLNode::wrap(element("<item onclick=\"clicked('again')\"/>"), &rt)};
  rt.getsystem()->getprop("loader")->callmethod("load", args, 2);
  item->click();
  EXPECT_EQ(std::string(formlog->callmethod("out", nullptr, 0)->tostring().cstr()), "again;");
  EXPECT_EQ(std::string(applog->callmethod("out", nullptr, 0)->tostring().cstr()), "");
  for (klObject* a : args) a->release();
  // The Application's handler is not the collector's to free.
  dynamic_cast<klApplicationClass*>(app)->sethandler(nullptr);
  f->release();
  freecomponenttypes();
}
