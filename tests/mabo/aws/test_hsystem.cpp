// The headless system's message loop, virtual time, timers and platform
// objects, and a window-less scenario driven end to end.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "mabo/aws/headless/hsystem.h"
#include "support/testsupport.h"

using namespace aws;
using awh::HSystem;
using mabo::string;

namespace {

typedef std::vector<std::string> Log;

// Records every event it receives as "who:name[:detail]".
struct Recorder : EventHandler {
  Recorder(Log& l, const char* who) : log(l), who(who) {}
  void note(BaseEvent* e, const std::string& detail = "") {
    std::string s = who + ":" + e->name;
    if (!detail.empty()) s += ":" + detail;
    log.push_back(s);
  }
  void namedevent(BaseEvent* e) override {
    if (std::string(e->name) == "onchar")
      note(e, std::string(1, static_cast<CharEvent*>(e)->ch));
    else
      note(e);
  }
  void mousedown(MouseEvent* e) override { note(e, std::to_string(e->x) + "," + std::to_string(e->y)); }
  void mouseup(MouseEvent* e) override { note(e); }
  void mousemove(MouseMoveEvent* e) override { note(e); }
  void mouseenter(BaseEvent* e) override { note(e); }
  void mouseleave(BaseEvent* e) override { note(e); }
  void keydown(KeyEvent* e) override { note(e, e->key.tostring().cstr()); }
  void command(CommandEvent* e) override { note(e, e->command.cstr()); }
  void runhandler(BaseEvent* e) override { log.push_back(who + ":run:" + e->handler->text.cstr()); }
  Log& log;
  std::string who;
};

// A component that logs its own destruction.
struct Item : Component {
  Item(Component* owner, System* sys, Log& l, const char* id) : Component(owner, sys), log(l), id(id) {}
  ~Item() override { log.push_back("~" + id); }
  Log& log;
  std::string id;
};

struct Callback : SimpleTimerEvent {
  Callback(Log& l, const char* id) : log(l), id(id) {}
  void run() override { log.push_back(id); }
  Log& log;
  std::string id;
};

}  // namespace

TEST(HeadlessLoop, WindowlessScenarioEndToEnd) {
  Log log;
  HSystem sys;
  Recorder app(log, "app");
  sys.addeventhandler(&app);
  sys.onidle.text = "idle()";
  auto* form = new Item(&sys, &sys, log, "form");
  auto* button = new Item(form, &sys, log, "button");
  auto* other = new Item(form, &sys, log, "other");
  Recorder r(log, "button"), o(log, "other");
  button->addeventhandler(&r);
  other->addeventhandler(&o);
  // The button deletes itself when clicked; it stays usable for the rest of
  // the pass and is deleted by the loop afterwards.
  EventValue onclick(string("click()"));
  struct SelfDestroy : EventHandler {
    void namedevent(BaseEvent* e) override {
      if (e->isfrom(e->source, "onclick")) Component::destroy(e->source);
    }
  } destroyer;
  button->addeventhandler(&destroyer);

  awsKey f5;
  f5.setcode(KC_F1 + 4);
  f5.addshift(SS_CTRL);
  sys.postmousemove(button, 3, 4);
  sys.postmouse(button, EV_MOUSEDOWN, 3, 4, MB_LEFT, ShiftState(SS_SHIFT));
  sys.postnamed(button, "onclick", &onclick);
  sys.postkey(button, EV_KEYDOWN, f5);
  sys.postchar(other, 'x');
  sys.postcommand(other, "save");
  EXPECT_EQ(sys.pending(), 7);

  EXPECT_TRUE(sys.processmessages());
  EXPECT_EQ(log, Log({"button:onmousemove", "button:onmousedown:3,4", "button:onclick", "button:run:click()",
                      "button:onkeydown:Ctrl+F5", "other:onchar:x", "other:oncommand:save", "other:run:save",
                      "button:onmouseenter", "~button"}));
  EXPECT_EQ(sys.shiftstate.keys, SS_SHIFT);  // stored from the mouse message
  EXPECT_EQ(form->components.count(), 1);
  EXPECT_EQ(sys.hover, nullptr);  // the hovered control went

  // Messages aimed at a component that went before their turn are dropped.
  log.clear();
  sys.postnamed(other, "onclick");
  delete other;
  EXPECT_EQ(log, Log({"~other"}));
  log.clear();

  // Nothing pending: "onidle" from the system, to its receivers.
  EXPECT_FALSE(sys.processmessages());
  EXPECT_EQ(log, Log({"app:onidle", "app:run:idle()"}));

  // quit is carried out by a later pass; run stops then.
  log.clear();
  sys.postcall([&] {
    log.push_back("last");
    sys.quit();
    log.push_back(sys.isquitting() ? "quitting" : "not yet");
  });
  sys.run();
  EXPECT_TRUE(sys.isquitting());
  EXPECT_EQ(log, Log({"last", "not yet"}));
}

TEST(HeadlessLoop, HoverEnterAndLeave) {
  Log log;
  HSystem sys;
  Component a(&sys, &sys), b(&sys, &sys);
  Recorder ra(log, "a"), rb(log, "b");
  a.addeventhandler(&ra);
  b.addeventhandler(&rb);
  sys.posthover(&a);
  sys.processmessages();
  sys.posthover(&b);
  sys.processmessages();
  sys.posthover(nullptr);
  sys.processmessages();
  EXPECT_EQ(log, Log({"a:onmouseenter", "a:onmouseleave", "b:onmouseenter", "b:onmouseleave"}));
}

TEST(HeadlessLoop, RunWithNothingToDoFailsInsteadOfHanging) {
  HSystem sys;
  try {
    sys.run();
    FAIL();
  } catch (const mabo::MError& e) {
    EXPECT_EQ(e.getmessage(), "Message loop starved");
  }
}

// With boundaries on, each message is a callback of its own: an error in
// one is reported once and the loop goes on; with them off it leaves the
// loop.
TEST(HeadlessLoop, BoundariesCatchAndReportEachMessage) {
  HSystem sys;
  std::vector<std::string> ran;
  auto steps = [&] {
    sys.postcall([] { throw mabo::MError("plain failure"); });
    sys.postcall([] { mabo::raiseassert("tests/mabo/aws", "step", 1, "reported"); });
    sys.postcall([] { throw mabo::XIndexError(3, 1, "unreported"); });
    sys.postcall([&] { ran.push_back("last"); });
  };
  sys.boundaries = true;
  mabotest::testsystem().shown.clear();
  mabotest::cleardiagnostics();
  steps();
  sys.processmessages();
  EXPECT_EQ(ran, std::vector<std::string>{"last"});
  ASSERT_EQ(mabotest::testsystem().shown.size(), 3u);
  EXPECT_EQ(mabotest::testsystem().shown[0], "plain failure");
  std::string log = mabotest::diagnostics().cstr();
  EXPECT_EQ(log.find("Podminka:reported"), log.rfind("Podminka:reported"));
  EXPECT_NE(log.find("index=3,count=1"), std::string::npos);

  sys.boundaries = false;
  steps();
  EXPECT_THROW(sys.processmessages(), mabo::MError);
}

TEST(HeadlessTimers, IntervalsTicksAndRestart) {
  Log log;
  HSystem sys;
  Timer* t = sys.createtimer(&sys);
  Recorder r(log, "t");
  t->addeventhandler(&r);
  EXPECT_FALSE(t->isrunning());
  EXPECT_FLOAT_EQ(t->getinterval(), 1.0f);
  t->setinterval(0.0015f);
  EXPECT_EQ(static_cast<awh::HTimer*>(t)->ms, 1);
  t->setinterval(2.5f);
  EXPECT_EQ(static_cast<awh::HTimer*>(t)->ms, 2500);
  EXPECT_FALSE(t->isrunning());  // setting the interval does not start it

  t->setinterval(0.1f);
  t->start();
  sys.advance(99);
  EXPECT_FALSE(sys.processmessages());
  EXPECT_TRUE(log.empty());
  sys.advance(1);
  sys.processmessages();
  EXPECT_EQ(log, Log({"t:ontimer"}));
  // Ticks do not pile up while one waits.
  log.clear();
  sys.advance(1000);
  sys.processmessages();
  EXPECT_EQ(log, Log({"t:ontimer"}));
  // A restart begins a fresh period.
  log.clear();
  sys.advance(50);
  t->start();
  sys.advance(60);
  EXPECT_EQ(sys.pending(), 0);
  sys.advance(40);
  EXPECT_EQ(sys.pending(), 1);
  sys.processmessages();
  t->stop();
  sys.advance(1000);
  EXPECT_EQ(sys.pending(), 0);
  EXPECT_EQ(static_cast<awh::HTimer*>(t)->ticks, 3);

  // A queued tick of a timer that is deleted is dropped.
  t->start();
  sys.advance(100);
  EXPECT_EQ(sys.pending(), 1);
  delete t;
  log.clear();
  sys.processmessages();
  EXPECT_TRUE(log.empty());
}

TEST(HeadlessTimers, OddDelaysBecomeWholeMillisecondsInRange) {
  // Delays reach the virtual clock truncated and held in range; NaN and
  // negative delays count as none.
  const struct {
    float seconds;
    int ms;
  } cases[] = {
      {std::nanf(""), 0}, {-3.0f, 0}, {0.0009f, 0}, {0.0019f, 1}, {1e30f, 2147483647},
      {std::numeric_limits<float>::infinity(), 2147483647}, {-std::numeric_limits<float>::infinity(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    HSystem sys;
    Timer* t = sys.createtimer(&sys);
    t->setinterval(c.seconds);
    EXPECT_EQ(static_cast<awh::HTimer*>(t)->ms, c.ms);
    sys.sleep(c.seconds);
    EXPECT_EQ(sys.now(), c.ms);
    delete t;
  }
}

TEST(HeadlessTimers, LongAdvanceWithAShortTimerKeepsItsPhase) {
  // Two billion milliseconds with a 1 ms and a 3 ms timer running: one tick
  // each waits, and the next periods stay on their grids.
  HSystem sys;
  Timer* fast = sys.createtimer(&sys);
  Timer* slow = sys.createtimer(&sys);
  fast->setinterval(0.001f);
  slow->setinterval(0.003f);
  fast->start();
  slow->start();
  sys.advance(2000000000);
  EXPECT_EQ(sys.now(), 2000000000);
  EXPECT_EQ(sys.pending(), 2);
  EXPECT_EQ(static_cast<awh::HTimer*>(fast)->due, 2000000001);
  EXPECT_EQ(static_cast<awh::HTimer*>(slow)->due, 2000000001);
  sys.processmessages();
  EXPECT_EQ(static_cast<awh::HTimer*>(fast)->ticks, 1);
  EXPECT_EQ(static_cast<awh::HTimer*>(slow)->ticks, 1);
  sys.advance(2);
  EXPECT_EQ(sys.pending(), 2);  // both fall due at 2000000001
  EXPECT_EQ(static_cast<awh::HTimer*>(fast)->due, 2000000003);
  EXPECT_EQ(static_cast<awh::HTimer*>(slow)->due, 2000000004);
  sys.processmessages();
  sys.advance(1);
  EXPECT_EQ(sys.pending(), 1);  // the fast one only: the slow one is due at 2000000004
  delete fast;
  delete slow;
}

// A cancelled call never runs, whether it waited for its time or was due
// and queued already; the others keep their turns.
TEST(HeadlessTimers, CancelledSimpleTimersNeverRun) {
  Log log;
  HSystem sys;
  Callback waiting(log, "waiting"), queued(log, "queued"), kept(log, "kept");
  sys.runsimpletimer(&waiting, 0.5f);
  sys.runsimpletimer(&queued, 0.1f);
  sys.runsimpletimer(&kept, 0.2f);
  sys.advance(300);
  EXPECT_EQ(sys.pending(), 2);
  sys.cancelsimpletimer(&waiting);
  sys.cancelsimpletimer(&queued);
  EXPECT_EQ(sys.pending(), 1);
  sys.advance(1000);
  while (sys.processmessages()) {
  }
  EXPECT_EQ(log, Log({"kept"}));
  EXPECT_EQ(sys.nextdue(), -1);
}

TEST(HeadlessTimers, RunLoopWaitsForTimersAndSimpleTimers) {
  Log log;
  HSystem sys;
  Callback late(log, "late"), early(log, "early"), same(log, "same");
  sys.runsimpletimer(&late, 0.5f);
  sys.runsimpletimer(&early, 0.2f);
  sys.runsimpletimer(&same, 0.2f);
  Timer* t = sys.createtimer(&sys);
  t->setinterval(0.3f);
  struct Stopper : EventHandler {
    Stopper(Log& l, HSystem& s) : log(l), sys(s) {}
    void namedevent(BaseEvent* e) override {
      if (std::string(e->name) != "ontimer") return;
      log.push_back("tick@" + std::to_string(sys.now()));
      if (sys.now() >= 900) sys.quit();
    }
    Log& log;
    HSystem& sys;
  } stopper(log, sys);
  t->addeventhandler(&stopper);
  t->start();
  sys.run();
  EXPECT_EQ(log, Log({"early", "same", "tick@300", "late", "tick@600", "tick@900"}));
  EXPECT_EQ(sys.now(), 900);

  // Sleeping moves virtual time too.
  sys.sleepms(250);
  EXPECT_EQ(sys.now(), 1150);
  sys.sleep(0.5f);
  EXPECT_EQ(sys.now(), 1650);
}

TEST(HeadlessPlatform, MidiConsolePopupsClipboardAndFonts) {
  HSystem sys;
  MidiOut* m = sys.createmidiout();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->message(0x90, 60, 100));
  EXPECT_TRUE(m->message(0x80, 60, 0));
  EXPECT_EQ(sys.midilog.count(), 2);
  EXPECT_EQ(sys.midilog[0], "90 3c 64");
  EXPECT_EQ(sys.midiopen, 1);
  delete m;
  EXPECT_EQ(sys.midiopen, 0);
  sys.midiavailable = false;
  EXPECT_EQ(sys.createmidiout(), nullptr);

  Console* c = sys.getconsole();
  EXPECT_EQ(sys.getconsole(), c);
  auto* hc = static_cast<awh::HConsole*>(c);
  hc->input.add("first");
  c->print("a");
  c->print("b\n");
  EXPECT_EQ(hc->output, "ab\n");
  EXPECT_EQ(c->readln(), "first");
  EXPECT_EQ(c->readln(), "");

  sys.popupanswers.add(2);
  EXPECT_EQ(sys.popupmenu("Cut;-;Copy;Paste", 10, 20), 2);
  EXPECT_EQ(sys.popupmenuatcursor("A;B"), -1);
  EXPECT_EQ(sys.popups.count(), 2);
  EXPECT_EQ(sys.popups[0], "Cut;-;Copy;Paste@10,20");

  sys.setclipboardtext("clip");
  sys.settitle("app");
  EXPECT_EQ(sys.getclipboardtext(), "clip");
  EXPECT_EQ(sys.gettitle(), "app");

  Font* fixed = sys.getsystemfont(false);
  EXPECT_EQ(sys.getsystemfont(false), fixed);
  EXPECT_NE(sys.getsystemfont(true), fixed);
  EXPECT_EQ(fixed->getname(), "Headless Mono");
  Font* f = sys.createfont();
  f->setsize(20);
  Font* g = f->clone();
  EXPECT_EQ(g->getsize(), 20);
  EXPECT_EQ(g->getwi(string("abc")), 30);
  delete f;
  delete g;
  EXPECT_GT(sys.getppmmx(), 3.7);
  for (int k = 0; k < 20; ++k) EXPECT_EQ(sys.capabilities->native[k], k <= 18 ? 1 : 0) << k;
}
