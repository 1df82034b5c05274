// The global "Application" in a whole run on the headless back end: it
// exists before the library's initialisation and is the system object's
// wrapper, runs and ends the loop once, edits the options written at the
// end, runs idle texts pass after pass, and the handlers of a form, a
// one-shot call and the idle text stop at their own errors, each reported
// once, while the loop goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/bind/appmain.h"
#include "mabo/aws/awsform.h"
#include "mabo/aws/awsstdctrls.h"
#include "mabo/aws/awswindow.h"
#include "mabo/kelo/gui/klcomponent.h"
#include "mabo/kelo/gui/klevent.h"
#include "mabo/kelo/gui/klwrap.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"
#include "support/apptest.h"

using mabotest::AppHarness;

namespace {

std::vector<std::string>& noted() {
  static std::vector<std::string> all;
  return all;
}

bool note(kelo::Interpreter* ip, int argc) {
  kelo::klObject** a = kelo::acceptnative<kelo::NoThis, kelo::AnyArg>(ip, argc);
  if (!a) return false;
  noted().push_back(a[0]->tostring().cstr());
  return kelo::nativeresult::none(ip, argc);
}

// Whether the argument is the system object's wrapper.
bool issystem(kelo::Interpreter* ip, int argc) {
  kelo::klObject** a = kelo::acceptnative<kelo::NoThis, kelo::AnyArg>(ip, argc);
  if (!a) return false;
  kelo::klObject* w = kelo::wrapcomponent(notes::appsystem, ip->runtime);
  bool same = w == a[0];
  w->release();
  return kelo::nativeresult::truth(ip, argc, same);
}

// Test.handle(window, handler): the handler object of the window's form.
bool handle(kelo::Interpreter* ip, int argc) {
  kelo::klObject** a = kelo::acceptnative<kelo::NoThis, kelo::klWindow, kelo::AnyArg>(ip, argc);
  if (!a) return false;
  aws::Window* w = static_cast<kelo::klWindow*>(a[0])->getwindow();
  auto* form = dynamic_cast<aws::Form*>(w ? w->owner : nullptr);
  if (!form) return false;
  kelo::klObject* f = kelo::wrapcomponent(form, ip->runtime);
  static_cast<kelo::klForm*>(f)->sethandler(a[1]);
  f->release();
  return kelo::nativeresult::none(ip, argc);
}

// Test.later(callable, argument): a one-shot call after 10 ms.
bool later(kelo::Interpreter* ip, int argc) {
  kelo::klObject** a = kelo::acceptnative<kelo::NoThis, kelo::AnyArg, kelo::AnyArg>(ip, argc);
  if (!a) return false;
  kelo::scheduletimercall(0.01f, a[0], a + 1, 1);
  return kelo::nativeresult::none(ip, argc);
}

void addtestnatives(AppHarness& h) {
  noted().clear();
  h.addnative("static_Test_note_1_", note);
  h.addnative("static_Test_isSystem_1_", issystem);
  h.addnative("static_Test_handle_2_", handle);
  h.addnative("static_Test_later_2_", later);
}

// Keeps the headless loop from starving while idle texts run: a timer
// that ticks every millisecond.
void keepturning(AppHarness& h) {
  h.quitafterposts = false;
  h.post([](awh::HSystem& sys) {
    aws::Timer* t = sys.createtimer(&sys);
    t->setinterval(0.001f);
    t->start();
  });
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(Application, RunExitAndRunTwice) {
  AppHarness h("apprun");
  addtestnatives(h);
  h.put("data/lib/main.kl", R"kl(program module Main;
if (Test.isSystem(Application)) Test.note("same"); else Test.note("other");
Test.note("" + Application.desktopW + "x" + Application.desktopH);
Test.note("[" + Application.onIdle + "]");
var options = Application.options;
if (options === Application.options) Test.note("same"); else Test.note("other");
options.setVar("edited", "yes");
Application.title = "Notes";
Test.note(Application.title);
Application.run();
Test.note("ran");
try { Application.run(); } catch (e) { Test.note(e); }
try { Application.run(); } catch (e) { Test.note(e); }
)kl");
  h.run();
  EXPECT_EQ(h.escaped, "");
  ASSERT_EQ(noted().size(), 8u) << h.diagnostics;
  EXPECT_EQ(noted()[0], "same");
  EXPECT_EQ(noted()[1], "0x0");
  EXPECT_EQ(noted()[2], "[]");
  EXPECT_EQ(noted()[3], "same");
  EXPECT_EQ(noted()[4], "Notes");
  EXPECT_EQ(noted()[5], "ran");
  for (int i : {6, 7}) EXPECT_EQ(noted()[i].substr(0, 28), "Application.run called twice") << noted()[i];
  EXPECT_NE(h.get("options.xml").find("edited=\"yes\""), std::string::npos) << h.get("options.xml");
}

TEST(Application, IdleTextRunsPassAfterPass) {
  AppHarness h("appidle");
  addtestnatives(h);
  keepturning(h);
  h.put("data/lib/main.kl", R"kl(program module Main;
class Idle {
  var passes;
  constructor() { passes = 0; }
  function idle() { passes = passes + 1; if (passes == 5) Application.exit(); }
  function count() { return passes; }
}
var idle = new Idle();
Application.handler = idle;
if (Application.handler === idle) Test.note("same"); else Test.note("other");
Application.onIdle = "idle()";
Test.note(Application.onIdle);
Application.run();
Test.note(idle.count());
// The handler stays set: the run's end lets go of it (the leak checker
// would report it otherwise).
)kl");
  h.run();
  EXPECT_EQ(h.escaped, "");
  EXPECT_EQ(noted(), (std::vector<std::string>{"same", "idle()", "5"})) << h.diagnostics;
}

// An index error in a click handler, a one-shot call and the idle text: each
// is reported once where it was raised, the loop goes on, and the options
// are still written at the end.
TEST(Application, HandlerErrorsEndOnlyTheirEvent) {
  AppHarness h("appfaults");
  addtestnatives(h);
  keepturning(h);
  h.post([](awh::HSystem& sys) {
    auto* ok = dynamic_cast<aws::Button*>(mabotest::findcontrol(sys, "ok"));
    ASSERT_NE(ok, nullptr);
    ok->onclick();
  });
  h.put("data/forms/faults.xml",
        "<?xml version=\"1.0\"?>\n<window rep.name=\"form.faults\"><button name=\"ok\" text=\"OK\" "
        "onclick=\"clicked(); outofrange(); clicked()\"/></window>\n");
  h.put("data/lib/main.kl", R"kl(program module Main;
class Handler {
  var log;
  var idles;
  constructor() { log = ""; idles = 0; }
  function clicked() { log = log + "click;"; }
  function outofrange() { var m = new MultiIndex(); return m[7]; }
  function idle() {
    idles = idles + 1;
    if (idles == 2) { var m = new MultiIndex(); m[8]; }
    if (idles == 4) Test.later(this, "x");
    if (idles == 50) Application.exit();
  }
  function logged() { return log; }
  function idled() { return idles; }
  operator (x) { log = log + "later " + x + ";"; var m = new MultiIndex(); return m[9]; }
}
var handler = new Handler();
var w = Harness.loadForm("form.faults");
Test.handle(w, handler);
Application.handler = handler;
Application.onIdle = "idle()";
Application.options.setVar("after", "faults");
Application.run();
Test.note(handler.logged());
Test.note(handler.idled());
)kl");
  h.run();
  EXPECT_EQ(h.escaped, "");
  EXPECT_EQ(noted(), (std::vector<std::string>{"click;later x;", "50"})) << h.diagnostics;
  for (const char* index : {"index=7,count=0", "index=8,count=0", "index=9,count=0"})
    EXPECT_EQ(count(h.diagnostics, index), 1) << index << "\n" << h.diagnostics;
  EXPECT_EQ(h.shown.size(), 3u);
  EXPECT_NE(h.get("options.xml").find("after=\"faults\""), std::string::npos);
}
