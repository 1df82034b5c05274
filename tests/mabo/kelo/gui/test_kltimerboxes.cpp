// Timers whose handlers show boxes: a modal box turns the message loop
// while it is open, and the timer's ticks must not call the handler again
// meanwhile. Runs alone: the script world of another timer test in the
// same process is not part of this one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/testsupport.h"
#include "tests/mabo/kelo/gui/guiscript.h"

using Lines = std::vector<std::string>;

namespace {

// A box left open on screen: it turns the message loop for a few seconds
// of virtual time, as a modal box does, and the timers tick on.
struct OpenBoxes : mabotest::TestSystem {
  OpenBoxes() : previous(mabo::MSystem::systemobject) { mabo::MSystem::systemobject = this; }
  ~OpenBoxes() override { mabo::MSystem::systemobject = previous; }
  void showinfo(mabo::string text) override { show(text); }
  void showerror(mabo::string text) override { show(text); }
  void show(const mabo::string& text) {
    mabotest::testsystem().shown.push_back(text);
    awh::HSystem* sys = guiscript::hsys();
    for (int i = 0; sys && i < 5; ++i) {
      sys->advance(500);
      sys->processmessages();
    }
  }
  mabo::MSystem* previous;
};

}  // namespace

// A handler that shows a box is not called again while the box is open:
// the ticks that come meanwhile are dropped, so boxes never pile up.
TEST(ScriptTimer, TicksWhileTheHandlerShowsABoxAreDropped) {
  OpenBoxes boxes;
  Lines got = guiscript::run("timerboxes", R"kl(class F {
  var n;
  constructor() { n = 0; }
  function count() { return n; }
  operator () { n = n + 1; Window.msgbox("tick " + n, "o"); }
}
class Q {
  var t; var f;
  constructor(timer, handler) { t = timer; f = handler; }
  operator () { t.stop(); Test.note(f.count()); Harness.quit(); }
}
var t = new Timer();
var f = new F();
t.handler = f;
t.interval = 0.5;
t.start();
Timer.timer(5, new Q(t, f));
Harness.run();
)kl",
                               [](mabotest::AppHarness& h) { h.quitafterposts = false; });
  // Ticks at 0.5 s and 3.5 s, each box open for 2.5 s.
  EXPECT_EQ(got, (Lines{"2", "shown: tick 1", "shown: tick 2"}));
}
