// The natives of the global "Application" that need no event loop: XML
// resources loaded by line and found by name, the system menu the toolkit
// does not support, the handler texts of the system object's events, the
// search paths, the desktop size, a dialog whose answers a script object
// checks, refused calls, and a detached object.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mabo/aws/awsstdctrls.h"
#include "mabo/kelo/gui/klcomponent.h"
#include "mabo/kelo/gui/klwrap.h"
#include "mabo/kelo/vm/klrt.h"
#include "support/apptest.h"
#include "tests/mabo/kelo/gui/guitest.h"

using namespace kelo;

namespace {

const char* const PROBE = R"kl(program module Probe;
class Check {
  var log;
  constructor() { log = ""; }
  operator (data) {
    var name = data.getVar("name");
    log = log + name + ";";
    if (name == "boom") throw "check failed";
    return name == "Handel";
  }
  function out() { return log; }
}
class Probe {
  constructor() { }
  function load(files) { Application.loadResource(files); }
  function find(name) { return Application.findResource(name).name; }
  function menu() { var m = Application.systemMenu; return "taken"; }
  function setMenu() { Application.systemMenu = null; return "taken"; }
  function texts() {
    Application.onDesktopMouseDown = "down()";
    Application.onDesktopMouseUp = "up()";
    Application.onDesktopMouseMove = "move()";
    Application.addSearchPath("images");
    return Application.onDesktopMouseDown + "|" + Application.onDesktopMouseUp + "|" +
           Application.onDesktopMouseMove + "|" + Application.desktopW + "|" + Application.desktopH;
  }
  function refused() { try { Application.runXMLDialog("a", "b"); return "taken"; } catch (e) { return "!" + e; } }
  function title() { Application.title = "T"; return Application.title; }
  // The dialog "form.dlg" over a name, checked by a Check or by null.
  function checked(how) {
    var data = new XMLNode();
    data.setVar("name", "Bach");
    var check = null;
    if (how == "object") check = new Check();
    var answer = "cancelled";
    if (Application.runXMLDialog(Application.findResource("form.dlg"), data, check)) answer = "ok";
    answer = answer + "|" + data.getVar("name");
    if (how == "object") answer = answer + "|" + check.out();
    return answer;
  }
}
system->probe = new Probe();
)kl";

struct Application : testing::Test {
  Application() { guitest::startapp(rt, sys, "klapplication", PROBE); }
  ~Application() override { freecomponenttypes(); }

  // probe.method(argument): the result's text up to the first line end;
  // an error that ended the run gives "!" and its text.
  std::string call(const char* method, const char* argument = nullptr) {
    klObject* probe = rt.getsystem()->getprop("probe");
    klObject* arg = argument ? makestring(mabo::string(argument), &rt) : nullptr;
    std::string t;
    try {
      t = probe->callmethod(method, &arg, argument ? 1 : 0)->tostring().cstr();
    } catch (mabo::MException& e) {
      // The natives' own errors end the script run.
      t = std::string("!") + e.getmessage().cstr();
    }
    if (arg) arg->release();
    return t.substr(0, t.find('\n'));
  }

  Runtime rt;
  guitest::System sys;
};

}  // namespace

TEST_F(Application, ResourcesByLineAndByName) {
  mabo::sFile dir = mabotest::freshfolder("klappresources");
  mabotest::putfile(dir.join("a.xml"), "<?xml version=\"1.0\"?>\n<first rep.name=\"res.a\"/>\n");
  mabotest::putfile(dir.join("b.xml"), "<?xml version=\"1.0\"?>\n<second rep.name=\"res.b\"/>\n");
  std::string files = std::string(dir.join("a.xml").cstr()) + "\n" + dir.join("missing.xml").cstr() + "\n" +
                      dir.join("b.xml").cstr();
  call("load", files.c_str());
  EXPECT_EQ(call("find", "res.a"), "first");
  EXPECT_EQ(call("find", "res.b"), "second");
  EXPECT_EQ(call("find", "res.none"), "!XML not found:res.none");
}

TEST_F(Application, SystemObjectProperties) {
  EXPECT_EQ(call("menu"), "!System menu not supported");
  EXPECT_EQ(call("setMenu"), "!System menu not supported");
  EXPECT_EQ(call("texts"), "down()|up()|move()|0|0");
  EXPECT_EQ(sys.ondesktopmousedown.text, "down()");
  EXPECT_EQ(sys.ondesktopmouseup.text, "up()");
  EXPECT_EQ(sys.ondesktopmousemove.text, "move()");
  ASSERT_EQ(sys.searchpaths.count(), 1);
  EXPECT_EQ(sys.searchpaths[0], "images");
  EXPECT_EQ(call("title"), "T");
}

// The three-argument dialog calls the object with the data node holding
// what was typed, on every confirmation; while it answers null the dialog
// stays open, an error it raises is shown as a handler's and keeps the
// dialog open too, and its true closes the dialog confirmed. The script
// null checks nothing.
TEST_F(Application, ADialogCheckedByAScriptObject) {
  mabo::sFile dir = mabotest::freshfolder("klappdialog");
  mabotest::putfile(dir.join("dlg.xml"), "<?xml version=\"1.0\"?>\n<window rep.name=\"form.dlg\" text=\"Dialog\">"
                                          "<edit name=\"name\" root=\"@name\"/>"
                                          "<button name=\"ok\" text=\"OK\" onclick=\"@ok\"/></window>\n");
  call("load", dir.join("dlg.xml").cstr());
  auto answer = [this](const char* text, bool enter) {
    dynamic_cast<aws::Edit*>(mabotest::findcontrol(sys, "name"))->settext(text);
    aws::Control* ok = mabotest::findcontrol(sys, "ok");
    if (enter) sys.postkey(ok, aws::EV_KEYDOWN, aws::awsKey::parse("Enter"));
    else sys.postcall([ok] { dynamic_cast<aws::Button*>(ok)->onclick(); }, ok);
  };
  std::vector<std::function<void()>> steps;
  size_t at = 0;
  sys.idlehook = [&] {
    if (at < steps.size()) steps[at++]();
  };
  mabotest::testsystem().shown.clear();
  steps = {[&] { answer("boom", false); }, [&] { answer("Hndl", true); }, [&] { answer("Handel", false); }};
  EXPECT_EQ(call("checked", "object"), "ok|Handel|boom;Hndl;Handel;");
  ASSERT_EQ(mabotest::testsystem().shown.size(), 1u);
  EXPECT_NE(std::string(mabotest::testsystem().shown[0].cstr()).find("check failed"), std::string::npos);

  steps = {[&] { answer("Haydn", false); }};
  at = 0;
  EXPECT_EQ(call("checked", "null"), "ok|Haydn");
  sys.idlehook = nullptr;
}

// A call with arguments of the wrong class, and every call once the system
// object has let go of the application object, is not taken.
TEST_F(Application, RefusedCalls) {
  std::string refused = call("refused");
  EXPECT_EQ(refused.substr(0, 1), "!");
  EXPECT_EQ(refused.find("taken"), std::string::npos);
  sys.removeprop(klwProp::NAME);
  EXPECT_EQ(call("title").substr(0, 1), "!");
}
