/*
 * Exercises the aww system's Windows message loop: quitting, deferred deletion, idle events,
 * timers and one-shot timers, errors thrown by handlers, clipboard, title, fonts, cursors, the
 * main window and popup menus. Each test gets a TestSystem, which counts passes and collects
 * reported texts, and a Listener added to its handlers that logs named events. The tests drive the
 * loop with processmessages, or with passuntil, which keeps passing until a condition holds or
 * about five seconds have gone by. The popup menu cases answer the modal menu from thread timers
 * that post keys to the menu's window.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "mabo/aws/awswindow.h"
#include "mabo/aww/awwsystem.h"
#include "mabo/aww/awwtimer.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"

using mabo::string;

namespace {

class TestSystem : public aww::awwSystem {
 public:
  // Each report is kept with "|" after it, so the reports "a" and "b" read "a|b|" and a test can
  // compare the whole trail at once.
  void reporterror(const string& text) override { errors << text << "|"; }
  // Counts the pass before running the base pass and returns the base result, so a test can bound
  // how often run loops.
  bool processmessages() override {
    ++passes;
    return awwSystem::processmessages();
  }
  string errors;
  int passes = 0;
};

// Runs a callback for every named event it hears; "onidle", which every
// quiet pass fires, only when asked.
class Listener : public aws::EventHandler {
 public:
  void namedevent(aws::BaseEvent* e) override {
    // Without this filter, every quiet pass would add "onidle;" and break the exact log
    // comparisons.
    if (!hearidle && string(e->name) == "onidle") return;
    log << e->name << ";";
    // The action runs after the name is logged, so a throwing action still leaves a log entry that
    // a test can wait on.
    if (action) action();
  }
  string log;
  std::function<void()> action;
  bool hearidle = false;
};

// A component that tells when it is deleted.
class Gone : public aws::Component {
 public:
  Gone(aws::Component* owner, aws::System* s, int* count) : Component(owner, s), count(count) {}
  // The count pointer must outlive the component: the test's local counter goes up once per
  // deletion.
  ~Gone() override { ++*count; }
  int* count;
};

class OneShot : public aws::SimpleTimerEvent {
 public:
  // The run is counted before the action, so a throwing action still counts as one run.
  void run() override {
    ++runs;
    if (action) action();
  }
  int runs = 0;
  std::function<void()> action;
};

// Messages a plain window got, by number.
string received;
LRESULT CALLBACK logproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  // Only application messages are logged, by their offset: WM_APP + 2 adds "2;". Everything else
  // goes to the default procedure.
  if (msg >= WM_APP) received << mabo::fmtstr("%d;", int(msg - WM_APP));
  return DefWindowProcW(w, msg, wp, lp);
}

class AwwLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    sys.handlers.add(&listener);
    // Replaces mabo::messagecallback with one that ignores its text.
    mabo::messagecallback = [](const char*) {};
  }
  // Passes until cond holds, at most a few seconds.
  bool passuntil(const std::function<bool()>& cond) {
    // The return value is the condition's last value, so running out of time reads as false.
    DWORD end = GetTickCount() + 5000;
    while (!cond() && GetTickCount() < end) {
      sys.processmessages();
      // Sleeps between passes so that timers come due without the loop spinning hard.
      Sleep(1);
    }
    return cond();
  }
  Listener listener;  // outlives the system, which may fire while it goes
  TestSystem sys;
};

TEST_F(AwwLoop, QuitInMidQueueStillDispatchesWhatFollows) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = logproc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"t71Log";
  RegisterClassW(&wc);
  HWND w = CreateWindowExW(0, L"t71Log", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
  received = string();
  PostMessageW(w, WM_APP + 1, 0, 0);
  // The quit is posted to the thread between two window messages, so the test can see whether the
  // second one is still dispatched.
  PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, 0, 0);
  PostMessageW(w, WM_APP + 2, 0, 0);
  EXPECT_TRUE(sys.processmessages());
  EXPECT_TRUE(sys.isquitting());
  // "2;" shows that the message queued after WM_QUIT was dispatched in the same pass.
  EXPECT_EQ(received, "1;2;");
  // isquitting is already set, so run must not block.
  sys.run();  // returns at once
  DestroyWindow(w);
}

TEST_F(AwwLoop, QuitGoesThroughTheApplicationWindow) {
  sys.quit();
  // quit only shows in isquitting after passes, and the application window must still exist
  // afterwards.
  EXPECT_TRUE(passuntil([&] { return sys.isquitting(); }));
  EXPECT_TRUE(IsWindow(sys.appwindow));
}

TEST_F(AwwLoop, DeferredDeletionTakesWhatDeletingQueues) {
  int deleted = 0;
  auto* a = new Gone(&sys, &sys, &deleted);
  auto* b = new Gone(&sys, &sys, &deleted);
  sys.deletelater(a);
  sys.deletelater(b);
  // A single pass deletes both queued components and leaves the queue empty.
  sys.processmessages();
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(sys.deletequeue.count(), 0);
}

TEST_F(AwwLoop, IdleFiresOnlyWhenNothingWasPending) {
  sys.onidle = aws::EventValue("idle");
  listener.hearidle = true;
  // A posted message makes this pass a busy one, so it must not fire onidle; a later empty pass
  // does.
  PostMessageW(sys.appwindow, WM_NULL, 0, 0);
  EXPECT_TRUE(sys.processmessages());
  EXPECT_EQ(listener.log, "");
  EXPECT_TRUE(passuntil([&] { return !listener.log.isempty(); }));
  EXPECT_EQ(listener.log, "onidle;");
}

TEST_F(AwwLoop, AnIdleRunWithoutHandlerWaitsInsteadOfSpinning) {
  aws::Timer* stop = sys.createtimer(&sys);
  stop->ontimer = aws::EventValue("stop");
  stop->handlers.add(&listener);
  stop->setinterval(1.0f);
  stop->start();
  // The first tick quits, so run should last about the one-second interval.
  listener.action = [&] { sys.quit(); };
  DWORD t0 = GetTickCount();
  sys.run();
  EXPECT_GE(GetTickCount() - t0, 900u);
  // Waits of up to 50 ms: some tens of passes in that second, not thousands.
  EXPECT_LT(sys.passes, 200);
}

TEST_F(AwwLoop, TimersTickThroughTheQueue) {
  aws::Timer* t = sys.createtimer(&sys);
  // A new timer has a 1 s interval and is stopped. Seconds are kept as milliseconds: 0.25 becomes
  // 250.
  EXPECT_FLOAT_EQ(t->getinterval(), 1.0f);
  EXPECT_FALSE(t->isrunning());
  t->setinterval(0.25f);
  EXPECT_EQ(static_cast<aww::awwTimer*>(t)->interval, 250);
  EXPECT_FLOAT_EQ(t->getinterval(), 0.25f);
  t->setinterval(0.02f);
  t->ontimer = aws::EventValue("tick");
  t->handlers.add(&listener);
  t->start();
  // The condition waits for three ticks in a row, each 20 ms apart.
  EXPECT_TRUE(passuntil([&] { return listener.log.beginswith("ontimer;ontimer;ontimer;"); })) << listener.log.cstr();
  t->stop();
  EXPECT_FALSE(t->isrunning());
  // This pass takes any tick that was already queued before stop, so it cannot leak into the
  // cleared log.
  sys.processmessages();
  listener.log = string();
  // 60 ms would be three ticks if the timer were still running.
  Sleep(60);
  sys.processmessages();
  EXPECT_EQ(listener.log, "");
  delete t;
}

TEST_F(AwwLoop, OneShotRunsOnceEvenWhenItOpensAModalLoop) {
  OneShot shot;
  // The nested passes last 150 ms, far longer than the 10 ms delay, so a timer that re-fired
  // during them would show as a second run.
  shot.action = [&] {
    // A modal loop inside the event: the call must not come again.
    DWORD end = GetTickCount() + 150;
    while (GetTickCount() < end) sys.processmessages();
  };
  sys.runsimpletimer(&shot, 0.01f);
  EXPECT_TRUE(passuntil([&] { return shot.runs > 0; }));
  DWORD end = GetTickCount() + 100;
  while (GetTickCount() < end) sys.processmessages();
  EXPECT_EQ(shot.runs, 1);
}

TEST_F(AwwLoop, ACancelledOneShotNeverRuns) {
  OneShot cancelled, kept;
  sys.runsimpletimer(&cancelled, 0.01f);
  sys.runsimpletimer(&kept, 0.02f);
  // The cancel comes before any pass, so the 10 ms timer must never run, even though it is due
  // before the kept one.
  sys.cancelsimpletimer(&cancelled);
  EXPECT_TRUE(passuntil([&] { return kept.runs > 0; }));
  DWORD end = GetTickCount() + 60;
  while (GetTickCount() < end) sys.processmessages();
  EXPECT_EQ(cancelled.runs, 0);
  EXPECT_EQ(kept.runs, 1);
  // A fired or cancelled one-shot leaves no entry behind.
  EXPECT_TRUE(sys.simpletimers.empty());
}

TEST_F(AwwLoop, AThrowingHandlerIsReportedAndTheLoopGoesOn) {
  struct Kind {
    std::function<void()> raise;
    const char* reported;
  } kinds[] = {
      {[] { throw mabo::MError("script broke"); }, "script broke|"},
      {[] { throw std::runtime_error("std broke"); }, "std broke|"},
      {[] { throw 42; }, "Unknown error|"},
      {[] { throw mabo::XError("xerror broke"); }, ""},  // it reports itself
  };
  aws::Timer* t = sys.createtimer(&sys);
  t->ontimer = aws::EventValue("tick");
  t->handlers.add(&listener);
  t->setinterval(0.01f);
  // The timer is restarted for each kind. The tick is logged before the action throws, so waiting
  // for the log means the throw has happened.
  for (const Kind& k : kinds) {
    sys.errors = string();
    listener.log = string();
    listener.action = k.raise;
    t->start();
    EXPECT_TRUE(passuntil([&] { return !listener.log.isempty(); }));
    t->stop();
    EXPECT_EQ(sys.errors, k.reported);
  }
  // The same from "onidle" and a one-shot.
  listener.action = [] { throw mabo::MError("idle broke"); };
  sys.onidle = aws::EventValue("idle");
  listener.hearidle = true;
  sys.errors = string();
  // onidle keeps firing while passuntil waits, so only the start of the trail is checked.
  EXPECT_TRUE(passuntil([&] { return !sys.errors.isempty(); }));
  EXPECT_TRUE(sys.errors.beginswith("idle broke|"));
  // An empty EventValue turns onidle off before the one-shot part.
  sys.onidle = aws::EventValue();
  listener.hearidle = false;
  OneShot shot;
  shot.action = [] { throw std::runtime_error("shot broke"); };
  sys.errors = string();
  // A zero delay still goes through the loop; the run and its report come from a later pass.
  sys.runsimpletimer(&shot, 0);
  EXPECT_TRUE(passuntil([&] { return shot.runs == 1; }));
  EXPECT_EQ(sys.errors, "shot broke|") << sys.errors.cstr();
}

TEST_F(AwwLoop, ClipboardRoundTrip) {
  sys.setclipboardtext("\x8a\xed" "lek p\xf8" "es rampu");  // 1250 text
  EXPECT_EQ(sys.getclipboardtext(), "\x8a\xed" "lek p\xf8" "es rampu");
  sys.setclipboardtext("");
  EXPECT_EQ(sys.getclipboardtext(), "");
}

TEST_F(AwwLoop, TitleIsTheApplicationWindowsText) {
  sys.settitle("Mabo \xe8");
  EXPECT_EQ(sys.gettitle(), "Mabo \xe8");
}

TEST_F(AwwLoop, SystemBasics) {
  // 25.4 mm to the inch: at 96 ppi this is about 3.78 pixels per mm.
  EXPECT_NEAR(sys.getppmmx(), sys.ppix / 25.4, 1e-9);
  EXPECT_NEAR(sys.getppmmy(), sys.ppiy / 25.4, 1e-9);
  // The true and false choices must give different fonts.
  EXPECT_NE(sys.getsystemfont(true), sys.getsystemfont(false));
  aws::Font* a = sys.createfont();
  aws::Font* b = sys.createfont();
  EXPECT_NE(a, b);
  delete a;
  delete b;
  EXPECT_EQ(sys.getdesktopwidth(), 0);
  EXPECT_EQ(sys.getdesktopheight(), 0);
  struct Kind {
    int kind;
    bool shown;
  } kinds[] = {{0, true}, {1, false}, {2, true}, {3, true}, {4, true}, {5, true},
               {6, true}, {7, true},  {9, false}, {-1, false}};
  // Kinds 1, 9 and -1 answer no cursor; every other listed kind answers one.
  for (const Kind& k : kinds) EXPECT_EQ(sys.getcursor(k.kind) != nullptr, k.shown) << k.kind;
  // Kinds 0 and 2 share a cursor, while 3 and 4 do not.
  EXPECT_EQ(sys.getcursor(0), sys.getcursor(2));
  EXPECT_NE(sys.getcursor(3), sys.getcursor(4));
}

class NotMain : public aws::Window {
 public:
  using Window::Window;
  bool canbemain() override { return false; }
};

TEST_F(AwwLoop, OnlyAWindowThatCanBeMainBecomesMain) {
  auto* main = new aws::Window(&sys, &sys);
  auto* other = new NotMain(&sys, &sys);
  sys.setmainwindow(main);
  // other's canbemain answers false, so this call must leave main in place.
  sys.setmainwindow(other);
  EXPECT_EQ(sys.getmainwindow(), main);
}

// Chooses in the popup menu by keys once it is open.
struct MenuKeys {
  int downs;
  bool escape;
};
// Set before each popup and read by presskeys when its timer fires.
MenuKeys menukeys;
// The keys go to the menu's own window, so a test on another window of the
// display cannot take them; a menu still open later is closed, so a lost
// key fails the case instead of hanging it.
UINT_PTR closer = 0;
void CALLBACK closemenu(HWND, UINT, UINT_PTR id, DWORD) {
  // The timer is killed first, so it fires only once; EndMenu then closes whatever menu is open,
  // so popupmenu returns.
  KillTimer(nullptr, id);
  EndMenu();
}
void CALLBACK presskeys(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  // The open popup's window is found by its class name; the keys are posted to it directly.
  HWND menu = FindWindowW(L"#32768", nullptr);
  for (int i = 0; i < menukeys.downs; ++i) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menu, WM_KEYDOWN, menukeys.escape ? VK_ESCAPE : VK_RETURN, 0);
  // Arms the fallback closer three seconds after the keys.
  closer = SetTimer(nullptr, 0, 3000, closemenu);
}

TEST_F(AwwLoop, PopupMenusAnswerTheChosenTextEntry) {
  struct Case {
    const char* items;
    int downs;
    bool escape;
    int answer;
  } cases[] = {
      {"one;-;two", 2, false, 1},  // the separator is skipped and not counted
      {"one;-;two", 1, false, 0},
      {"one;two", 1, true, -1},
      {"", 0, true, -1},
  };
  for (const Case& c : cases) {
    menukeys = {c.downs, c.escape};
    // A thread timer with no window fires while popupmenu's modal loop runs, 200 ms after the menu
    // opens.
    UINT_PTR keys = SetTimer(nullptr, 0, 200, presskeys);
    // The answer is the index among text entries only: in "one;-;two", two downs reach "two",
    // which answers 1.
    EXPECT_EQ(sys.popupmenu(c.items, 100, 100), c.answer) << c.items << " " << c.downs;
    KillTimer(nullptr, keys);  // an empty menu closes before the keys come
    // Kills the fallback so it cannot close a later case's menu.
    KillTimer(nullptr, closer);
  }
}

TEST_F(AwwLoop, LongPopupItemsAreCut) {
  string item;
  for (int i = 0; i < 5000; ++i) item << "x";
  menukeys = {1, false};
  SetTimer(nullptr, 0, 200, presskeys);
  // A 5000-character entry still opens and is still chosen as entry 0.
  EXPECT_EQ(sys.popupmenu(item, 100, 100), 0);
  KillTimer(nullptr, closer);
}

}  // namespace
