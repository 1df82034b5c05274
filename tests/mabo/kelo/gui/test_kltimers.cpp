// Timers for scripts, run through the application on virtual time: a
// timer component made stopped at one second that calls its handler
// object, and the one-shot delayed call, which only ever runs from the
// message loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/mabo/kelo/gui/guiscript.h"

using Lines = std::vector<std::string>;

namespace {

// Test.now(): the headless clock in milliseconds.
bool now(kelo::Interpreter* ip, int argc) {
  if (!kelo::acceptnative<kelo::NoThis>(ip, argc)) return false;
  return kelo::nativeresult::number(ip, argc, double(guiscript::hsys()->now()));
}

// The body runs with the loop left to the script: Harness.run() turns it
// until a handler calls Harness.quit().
Lines runtimed(const char* name, const std::string& body) {
  return guiscript::run(name, body, [](mabotest::AppHarness& h) {
    h.quitafterposts = false;
    h.addnative("static_Test_now_0", now);
  });
}

// Test.probe(): an object that counts its own end.
int& probesfreed() {
  static int n = 0;
  return n;
}

struct Probe : kelo::klObject {
  explicit Probe(kelo::Runtime* rt) : klObject(rt, rt->objectiface) {}
  ~Probe() override { ++probesfreed(); }
  const char* classname() const override { return "Probe"; }
};

bool probe(kelo::Interpreter* ip, int argc) {
  if (!kelo::acceptnative<kelo::NoThis>(ip, argc)) return false;
  return kelo::nativeresult::result(ip, argc, new Probe(ip->runtime));
}

}  // namespace

TEST(ScriptTimer, MadeStoppedHandlerAndInterval) {
  Lines got = runtimed("timerprops", R"kl(class H { constructor() { } operator () { } }
var t = new Timer();
Test.note(t.running);
Test.note(t.interval);
Test.note(t.handler);
var h = new H();
t.handler = h;
Test.note(t.handler === h);
t.handler = null;
Test.note(t.handler);
t.interval = 0.5;
Test.note(t.interval);
t.start();
Test.note(t.running);
t.stop();
Test.note(t.running);
)kl");
  EXPECT_EQ(got, (Lines{"false", "1", "false", "true", "false", "0.5", "true", "false"}));
}

TEST(ScriptTimer, TicksCallTheHandlerAndARestartMovesThem) {
  // Ticks every 500 ms from 0; at 1000 the interval is set again while
  // running, so the next tick comes 500 ms after that, not at 1500 from
  // the old start. The handler stops the timer after the restart's tick.
  Lines got = runtimed("timerticks", R"kl(class H {
  var t; var n;
  constructor(timer) { t = timer; n = 0; }
  operator () {
    n = n + 1;
    Test.note("tick " + n + " at " + Test.now());
    if (n == 2) { Timer.timer(0.2, new Later(t)); }
    if (n == 3) { t.stop(); Harness.quit(); }
  }
}
class Later {
  var t;
  constructor(timer) { t = timer; }
  operator () { Test.note("restart at " + Test.now()); t.interval = 0.5; }
}
var t = new Timer();
t.handler = new H(t);
t.interval = 0.5;
t.start();
Harness.run();
Test.note(t.running);
t.handler = null;
)kl");
  EXPECT_EQ(got, (Lines{"tick 1 at 500", "tick 2 at 1000", "restart at 1200", "tick 3 at 1700", "false"}));
}

TEST(ScriptTimer, OneShotCallsRunFromTheLoopOnly) {
  Lines got = runtimed("timeroneshot", R"kl(class C {
  constructor() { }
  operator (a, b, c) { Test.note("call " + a + "," + b + "," + c + " at " + Test.now()); }
}
class Q { constructor() { } operator () { Harness.quit(); } }
Timer.timer(0, new C(), "x", 2, "z");
Test.note("after");
Timer.timer(1.5, new C(), 1, 2, 3);
Timer.timer(2, new Q());
Harness.run();
)kl");
  EXPECT_EQ(got, (Lines{"after", "call x,2,z at 0", "call 1,2,3 at 1500"}));
}

// A call still waiting when the program ends never runs, and what it holds
// goes while the runtime it belongs to is still there.
TEST(ScriptTimer, APendingOneShotCallIsReleasedUnrunAtTheEnd) {
  probesfreed() = 0;
  Lines got = guiscript::run("timerpending", R"kl(class C { constructor() { } operator (p) { Test.note("ran"); } }
Timer.timer(5, new C(), Test.probe());
Test.note("queued");
)kl",
                             [](mabotest::AppHarness& h) { h.addnative("static_Test_probe_0", probe); });
  EXPECT_EQ(got, (Lines{"queued"}));
  EXPECT_EQ(probesfreed(), 1);
}

// A handler that fails, with a script exception or an error of the library
// under it (with an object of its own on the stack meanwhile), is called
// once: its error is shown, then the timer's notice.
TEST(ScriptTimer, AFailingHandlerStopsTheTimer) {
  struct Row {
    const char* fails;
    const char* shown;  // the first line of the error shown
  } rows[] = {{"throw \"failed\";", "shown: failed"},
              {"var m = new MultiIndex(); return m[1];", "shown: mabo::XIndexError"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.fails);
    Lines got = runtimed("timerfails", std::string(R"kl(class F {
  var n;
  constructor() { n = 0; }
  function count() { return n; }
  operator () { n = n + 1; )kl") + r.fails + R"kl( }
}
class Q { constructor() { } operator () { Harness.quit(); } }
var t = new Timer();
var f = new F();
t.handler = f;
t.start();
Timer.timer(3.5, new Q());
Harness.run();
Test.note(t.running);
Test.note(f.count());
)kl");
    ASSERT_EQ(got.size(), 4u) << testing::PrintToString(got);
    EXPECT_EQ(got[0], "false");
    EXPECT_EQ(got[1], "1");
    EXPECT_EQ(got[2].substr(0, got[2].find('\n')), r.shown);
    EXPECT_EQ(got[3], "shown: Unhandled exception in timer,timer was deactivated");
  }
}

// A timer whose handler holds the timer again is a cycle the collector
// frees: LeakSanitizer fails the program when the handler is hidden from it.
TEST(ScriptTimer, AHandlerHoldingItsTimerIsCollected) {
  Lines got = runtimed("timercycle", R"kl(class Holder {
  var timer;
  constructor() { timer = new Timer(); timer.handler = this; }
  operator () { }
}
var h = new Holder();
h = null;
var t = new Timer();
t.handler = t;
t = null;
Test.note("dropped");
)kl");
  EXPECT_EQ(got, (Lines{"dropped"}));
}
