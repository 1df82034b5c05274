// The event bridge: the variables a handler text sees for each field kind
// and what comes back into the record, the road from a control through its
// form to the form's handler object, timers and one-shot calls, and the
// errors every entry from the event loop stops and reports once.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "mabo/aws/awsform.h"
#include "mabo/aws/awsstdctrls.h"
#include "mabo/aws/awswindow.h"
#include "mabo/aws/headless/hgraphics.h"
#include "mabo/com/colors.h"
#include "mabo/kelo/gui/klevent.h"
#include "mabo/kelo/gui/klwrap.h"
#include "mabo/kelo/vm/klrt.h"
#include "tests/mabo/kelo/gui/guitest.h"

using namespace kelo;

namespace {

const char* const HANDLERS = R"kl(program module Handlers;
class Handler {
  var log;
  constructor() { log = ""; }
  function note(x) { log = log + x + ";"; }
  function out() { return log; }
  function pressed() { note(mods(Application.shiftState)); }
  function found(c) { system->found = c; }
  function mods(s) {
    var t = "";
    if (s.shift) t = t + "shift";
    if (s.ctrl) t = t + "ctrl";
    if (s.alt) t = t + "alt";
    return "[" + t + "]";
  }
  function outofrange() { var m = new MultiIndex(); return m[3]; }
  function fail() { throw "failed"; }
  operator () { note("tick"); }
}
class Silent {
  var log;
  constructor() { log = ""; }
  function note(x) { log = log + x + ";"; }
  function out() { return log; }
}
class Failing {
  var calls;
  constructor() { calls = 0; }
  operator () { calls = calls + 1; var m = new MultiIndex(); return m[1]; }
  function out() { return calls; }
}
class Collect {
  var log;
  constructor() { log = ""; }
  operator (a, b, c) { log = log + a + "," + b + "," + c + ";"; }
  function out() { return log; }
}
class Throwing {
  constructor() { }
  operator (a) { throw "late " + a; }
}
system->handler = new Handler();
system->silent = new Silent();
system->failing = new Failing();
system->collect = new Collect();
system->throwing = new Throwing();
)kl";

// A record with a field of every kind the bridge knows, one it does not
// (f), and two result fields.
struct Record : aws::BaseEvent {
  Record();
  Color color = 0xFF0000;
  int32_t n = -5;
  char id[32] = "abc";
  char ch = 'q';
  aws::MouseButton button = aws::MB_LEFT;
  float f = 1.5f;
  int32_t count = 4;
  Color fill = 0x563412;
  aws::awsKey key = aws::awsKey::parse("Ctrl+A");
  aws::ShiftState shift{aws::SS_CTRL | aws::SS_SHIFT};
};

#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif

rtti::Class& recordclass() {
  static rtti::Class c;
  if (c.fields.count() == 0) {
    aws::initguievents();
    c.define<Record>("TestRecord");
    c.addfield("color", int(offsetof(Record, color)), &aws::colorclass);
    c.addfield("n", int(offsetof(Record, n)), &rtti::intclass);
    c.addfield("id", int(offsetof(Record, id)), &rtti::charclass, 32);
    c.addfield("ch", int(offsetof(Record, ch)), &rtti::charclass);
    c.addfield("button", int(offsetof(Record, button)), &aws::mousebuttonclass);
    c.addfield("f", int(offsetof(Record, f)), &rtti::floatclass);
    c.addfield("count", int(offsetof(Record, count)), &rtti::intclass);
    c.addfield("fill", int(offsetof(Record, fill)), &aws::colorclass);
    c.addfield("key", int(offsetof(Record, key)), &aws::keyclass);
    c.addfield("shift", int(offsetof(Record, shift)), &aws::shiftstateclass);
    c.setflags("count", rtti::FLD_RESULT);
    c.setflags("fill", rtti::FLD_RESULT);
  }
  return c;
}

Record::Record() : BaseEvent(&recordclass()) { name = "ontest"; }

struct Bridge : testing::Test {
  Bridge() {
    guitest::startapp(rt, sys, "klevent", HANDLERS);
    handler = global("handler");
    mabotest::testsystem().shown.clear();
  }
  ~Bridge() override { freecomponenttypes(); }

  klObject* global(const char* name) {
    klObject* o = rt.getsystem()->getprop(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  std::string out(klObject* o) { return o->callmethod("out", nullptr, 0)->tostring().cstr(); }
  std::vector<std::string> shown() {
    std::vector<std::string> r;
    for (const mabo::string& s : mabotest::testsystem().shown) r.push_back(s.cstr());
    mabotest::testsystem().shown.clear();
    return r;
  }

  Runtime rt;
  guitest::System sys;
  klObject* handler = nullptr;
};

mabo::XMLNode element(const char* text) {
  mabo::XMLNode n;
  n.parse(mabo::string("<?xml version=\"1.0\"?>") + text);
  return n;
}

// The first line of a shown error (a script error's text goes on with the
// call stack).
std::string firstline(const std::string& s) { return s.substr(0, s.find('\n')); }

}  // namespace

TEST_F(Bridge, FieldsBecomeVariablesAndResultsComeBack) {
  const char* const ALL =
      "note(color & '|' & n & '|' & id & '|' & ch & '|' & button & '|' & f & '|' & count & '|' & fill)";
  struct Case {
    const char* what;
    std::function<void(Record&)> set;
    const char* text;
    const char* log;
    int32_t count;  // after the run
    Color fill;
    const char* shown;  // first line of the error shown, "" for none
  } cases[] = {
      {"every kind", [](Record&) {}, ALL, "Blue|-5|abc|q|left||4|#123456;", 4, 0x563412, ""},
      {"a key and a shift state are objects", [](Record&) {}, "note(key); note(mods(shift))", "Ctrl+A;[shiftctrl];",
       4, 0x563412, ""},
      {"an empty shift state", [](Record& r) { r.shift = aws::ShiftState(); }, "note(mods(shift))", "[];", 4,
       0x563412, ""},
      {"a full id loses its last character",
       [](Record& r) { std::memset(r.id, 'x', sizeof r.id); }, "note(id)", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx;", 4,
       0x563412, ""},
      {"character 0 is empty", [](Record& r) { r.ch = 0; }, "note('[' & ch & ']')", "[];", 4, 0x563412, ""},
      {"button 1", [](Record& r) { r.button = aws::MouseButton(1); }, "note(button)", "right;", 4, 0x563412, ""},
      {"button 2", [](Record& r) { r.button = aws::MouseButton(2); }, "note(button)", "middle;", 4, 0x563412, ""},
      {"button 7", [](Record& r) { r.button = aws::MouseButton(7); }, "note(button)", "left;", 4, 0x563412, ""},
      {"a colour name comes back", [](Record&) {}, "fill = 'red'", "", 4, 0x0000FF, ""},
      {"a # text comes back", [](Record&) {}, "fill = '#102030'", "", 4, 0x302010, ""},
      {"garbage is no colour", [](Record&) {}, "fill = 'reddish'", "", 4, NOCOLOR, ""},
      {"an emptied colour is no colour", [](Record&) {}, "fill = ''", "", 4, NOCOLOR, ""},
      {"an int by its leading digits", [](Record&) {}, "count = '12abc'", "", 12, 0x563412, ""},
      {"an int without digits is 0", [](Record&) {}, "count = 'abc'", "", 0, 0x563412, ""},
      // A call the handler object has no method for falls to the template
      // language's own functions, which give the empty text: nothing raises.
      {"a function the handler lacks is empty", [](Record&) {}, "count = 9; note('[' & missing(color) & ']')", "[];",
       9, 0x563412, ""},
      {"no copy-back after a script error", [](Record&) {}, "count = 9; fill = 'red'; fail()", "", 4, 0x563412,
       "failed"},
      {"no copy-back after an index error", [](Record&) {}, "count = 9; outofrange()", "", 4, 0x563412,
       "*index=3,count=0;"},
      {"no copy-back after a parse error", [](Record&) {}, "count = 9; note((1", "", 4, 0x563412, ") expected"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    klObject* h = handler;
    Record r;
    k.set(r);
    aws::EventValue text{mabo::string(k.text)};
    r.handler = &text;
    std::string before = out(h);
    tryrunevent(&r, h, &rt, nullptr);
    EXPECT_EQ(out(h).substr(before.size()), k.log);
    EXPECT_EQ(r.count, k.count);
    EXPECT_EQ(r.fill, k.fill);
    std::vector<std::string> s = shown();
    if (!*k.shown) {
      EXPECT_TRUE(s.empty()) << s[0];
    } else {
      ASSERT_EQ(s.size(), 1u) << "reported once";
      // "*text": the text anywhere in the report.
      if (k.shown[0] == '*')
        EXPECT_NE(s[0].find(k.shown + 1), std::string::npos) << s[0];
      else
        EXPECT_EQ(firstline(s[0]), k.shown);
    }
  }
}

// A control's event reaches the handler object of the form that loaded it;
// its own wrapper adds nothing.
TEST_F(Bridge, ControlEventsRunThroughTheForm) {
  aws::Form* form = new aws::Form(&sys, &sys);
  form->loadwindow(element(
      "<window><button name='b1' text='Hello' onclick=\"found(b1); note('clicked')\" "
      "onmousedown=\"note(x &amp; ',' &amp; y &amp; ',' &amp; button &amp; ',' &amp; unknown)\"/>"
      "<button name='b2'/></window>"));
  auto* b1 = dynamic_cast<aws::Button*>(form->search("b1"));
  auto* b2 = dynamic_cast<aws::Button*>(form->search("b2"));
  ASSERT_TRUE(b1 && b2);
  auto* f = dynamic_cast<klForm*>(wrapcomponent(form, &rt));
  ASSERT_NE(f, nullptr);
  klObject* button = wrapcomponent(b1, &rt);  // a wrapper of its own, which ignores events

  b1->onclick();
  EXPECT_EQ(out(handler), "") << "a form without a handler object runs nothing";

  f->sethandler(handler);
  b1->onclick();
  EXPECT_EQ(out(handler), "clicked;");
  EXPECT_EQ(rt.getsystem()->getprop("found"), button) << "the control found by name is its wrapper";

  b2->onclick();
  b1->onmouseup(1, 2, aws::MB_LEFT, aws::ShiftState(), nullptr);
  EXPECT_EQ(out(handler), "clicked;") << "events without a text run nothing";

  b1->onmousedown(3, 4, aws::MB_RIGHT, aws::ShiftState(), nullptr);
  EXPECT_EQ(out(handler), "clicked;3,4,right,;");

  // Without the form's handler the control's own wrapper runs nothing.
  f->sethandler(nullptr);
  b1->onclick();
  EXPECT_EQ(out(handler), "clicked;3,4,right,;");
  EXPECT_TRUE(shown().empty());
  button->release();
  f->release();
}

// Before the handler runs the paint area is cleared, also when the text
// draws nothing; a form without a handler object leaves the canvas alone.
TEST_F(Bridge, PaintAreaClearedBeforeTheHandler) {
  awh::HCanvas device(40, 30);
  aws::Canvas canvas = device.canvas();
  aws::PaintEvent e;
  e.canvas = &canvas;
  aws::EventValue text{mabo::string("note('painted'); canvas.line(1, 2, 3, 4)")};
  e.handler = &text;
  tryrunevent(&e, nullptr, &rt, nullptr);
  EXPECT_EQ(device.logtext(), "");
  tryrunevent(&e, handler, &rt, nullptr);
  EXPECT_EQ(out(handler), "painted;");
  // Cleared with no pen colour (the fill is the canvas's own), the pen set
  // to black, then the handler's drawing.
  EXPECT_EQ(device.logtext(), "fg 1fffffff\nrect 0,0,39,29\nfg 00000000\nline 1,2,3,4\n");
}

TEST_F(Bridge, TimerTicksCallTheHandler) {
  aws::Timer* t = sys.createtimer(&sys);
  auto* k = dynamic_cast<klTimer*>(wrapcomponent(t, &rt));
  ASSERT_NE(k, nullptr);
  t->fire("ontimer", nullptr);
  EXPECT_EQ(out(handler), "") << "no handler yet";
  k->handler = handler;
  t->fire("ontimer", nullptr);
  for (const char* other : {"onTimer", "ontimer ", "onclick", ""}) t->fire(other, nullptr);
  t->fire("ontimer", nullptr);
  EXPECT_EQ(out(handler), "tick;tick;");
  k->release();
}

// A failing handler stops its own timer after one failure, with its error
// and then the timer's message; the other timers tick on.
TEST_F(Bridge, FailingTimersStop) {
  struct Row {
    const char* handler;
    const char* first;  // start of the first message
  } rows[] = {{"failing", "index=1,count=0;"}, {"silent", "method=op:call,parcnt=0"}};
  std::vector<aws::Timer*> bad;
  std::vector<klTimer*> wrappers;
  for (const Row& r : rows) {
    aws::Timer* t = sys.createtimer(&sys);
    auto* k = dynamic_cast<klTimer*>(wrapcomponent(t, &rt));
    k->handler = global(r.handler);
    t->setinterval(0.01f);
    t->start();
    bad.push_back(t);
    wrappers.push_back(k);
  }
  aws::Timer* good = sys.createtimer(&sys);
  auto* g = dynamic_cast<klTimer*>(wrapcomponent(good, &rt));
  g->handler = handler;
  good->setinterval(0.01f);
  good->start();
  for (int i = 0; i < 3; ++i) {
    sys.advance(10);
    sys.processmessages();
  }
  EXPECT_EQ(out(handler), "tick;tick;tick;");
  std::vector<std::string> s = shown();
  ASSERT_EQ(s.size(), 4u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(rows[i].handler);
    EXPECT_FALSE(bad[i]->isrunning());
    EXPECT_NE(s[2 * i].find(rows[i].first), std::string::npos) << s[2 * i];
    EXPECT_EQ(s[2 * i + 1], "Unhandled exception in timer,timer was deactivated");
  }
  EXPECT_TRUE(good->isrunning());
  EXPECT_EQ(out(global("failing")), "1");
  for (klTimer* k : wrappers) k->release();
  g->release();
}

// One-shot calls run from the loop, never inside the call that asks for
// them; they pass their arguments in order and free themselves, also when
// the call fails, and nothing they raise leaves the loop.
TEST_F(Bridge, OneShotCalls) {
  klObject* collect = global("collect");
  klObject* a = makestring(mabo::string("a"), &rt);
  klObject* two = makenumber(2, &rt);
  klObject* args[] = {a, two, a};
  int32_t before = a->refcnt;
  scheduletimercall(0.02f, collect, args, 3);
  scheduletimercall(0.01f, global("throwing"), args, 1);
  scheduletimercall(0.01f, global("failing"), nullptr, 0);
  EXPECT_EQ(a->refcnt, before + 3) << "a held by both calls";
  EXPECT_EQ(out(collect), "");
  sys.advance(10);
  sys.processmessages();
  std::vector<std::string> s = shown();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(firstline(s[0]), "late a");
  EXPECT_NE(s[1].find("index=1,count=0;"), std::string::npos) << s[1];
  EXPECT_EQ(out(collect), "");
  sys.advance(10);
  sys.processmessages();
  EXPECT_EQ(out(collect), "a,2,a;");
  EXPECT_EQ(a->refcnt, before) << "every event freed";
  EXPECT_TRUE(shown().empty());
  a->release();
  two->release();
}

// The system object's events run their texts through the application
// object, with its handler object; an index error of the idle text is
// reported once per pass and the loop goes on.
TEST_F(Bridge, SystemEventsReachTheApplicationObject) {
  auto* app = dynamic_cast<klApplicationClass*>(global("Application"));
  ASSERT_NE(app, nullptr);
  sys.onidle.text = "note('idle')";
  sys.processmessages();
  EXPECT_EQ(out(handler), "") << "no handler object yet";
  app->sethandler(handler);
  sys.processmessages();
  sys.processmessages();
  EXPECT_EQ(out(handler), "idle;idle;");
  sys.onidle.text = "note('before'); outofrange(); note('after')";
  sys.processmessages();
  sys.processmessages();
  EXPECT_EQ(out(handler), "idle;idle;before;before;");
  std::vector<std::string> s = shown();
  ASSERT_EQ(s.size(), 2u);
  for (const std::string& m : s) EXPECT_NE(m.find("index=3,count=0;"), std::string::npos) << m;
  app->sethandler(nullptr);
}

// Application.shiftState gives the modifier keys of the mouse press being
// handled.
TEST_F(Bridge, ShiftStateOfTheMousePress) {
  aws::Form* form = new aws::Form(&sys, &sys);
  form->loadwindow(element("<window><button name='b1' onmousedown='pressed()'/></window>"));
  auto* f = dynamic_cast<klForm*>(wrapcomponent(form, &rt));
  f->sethandler(handler);
  aws::Control* b1 = form->search("b1");
  sys.postmouse(b1, aws::EV_MOUSEDOWN, 5, 6, aws::MB_LEFT, aws::ShiftState(aws::SS_CTRL));
  sys.postmouse(b1, aws::EV_MOUSEDOWN, 5, 6, aws::MB_LEFT, aws::ShiftState(aws::SS_SHIFT | aws::SS_ALT));
  sys.processmessages();
  EXPECT_EQ(out(handler), "[ctrl];[shiftalt];");
  EXPECT_TRUE(shown().empty());
  f->release();
}
