// Callable values: inline methods and delegates made by scripts and called
// through "op:call" (by scripts and by native code, as the array natives
// call them), the bad-count error with its call stack, a delegate to a
// missing method, detached generators stepped to their yields, failed calls
// that leave nothing behind, and what the collector sees of each (also on
// random graphs checked against a reachability model).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "mabo/kelo/std/klarray.h"
#include "mabo/kelo/std/klcallable.h"
#include "mabo/kelo/std/klstore.h"
#include "mabo/kelo/vm/klrt.h"
#include "tests/mabo/kelo/kelotest.h"
#include "tests/mabo/kelo/noted.h"
#include "tests/mabo/kelo/scripttest.h"

using namespace kelo;

namespace {

using kelotest::Noted;

using kelotest::Lines;

const char* const HEADER = R"(program module Calls;
class Adder {
  var base;
  constructor(b) { base = b; }
  function setBase(b) { base = b; }
  function add(a, b) { return base + a + b; }
  function twice(c, x) { return x + x; }
}
class Gen {
  var log;
  constructor() { log = []; }
  function logged() { return log.join(","); }
  function run(n) { log.push("started"); for (var i = 1; i <= n; i = i + 1) { yield i; log.push(i); } return "done"; }
  function empty() { yield; }
  function self(h) { yield 1; log.push(h->f() === null ? "none" : "some"); yield 2; }
  function fails() { yield 1; var z = 1 / 0; yield 2; }
}
)";

const kelotest::ModuleRunner run{"klcallable", HEADER};

// A runtime on the module; its globals (set through system->name) are what
// native code takes the callables from.
struct Calls {
  explicit Calls(const std::string& body) { kelotest::startsource(rt, "klcallable", "m.kl", (HEADER + body).c_str()); }
  klObject* global(const char* name) {
    klObject* v = rt.getsystem()->getprop(name);
    EXPECT_NE(v, nullptr) << name;
    return v;
  }
  std::string show(const mabo::RefBase<klObject>& v) { return v ? v->tostring().cstr() : "(none)"; }
  Runtime rt;
};

TEST(InlineMethods, CalledByScripts) {
  EXPECT_EQ(run(R"(var k = 10;
var f = ({ value * k });
Print.line(f(new (value = 3)));
k = 5;
Print.line(f(new (value = 3)));
var g = ({ var v = value; return v & v; });
Print.line(g(new (value = "ab")));
var a = new Adder(1);
Print.line(system.createInlineMethod(7, a, "twice")(4));
f = null; g = null;
)"),
            (Lines{"30", "15", "abab", "8"}));
}

// The array natives' protocol: one fresh Store of named values per call.
TEST(InlineMethods, CalledFromNativeCode) {
  Calls c("var k = 3;\nsystem->inl = ({ value * k + index });\n");
  klObject* inl = c.global("inl");
  EXPECT_EQ(std::string(inl->classname()), "kelo::klInlineMethod");
  for (int i = 0; i < 3; ++i) {
    klStore* s = makestore(&c.rt);
    klObject* v = makenumber(i + 1, &c.rt);
    klObject* x = makenumber(i, &c.rt);
    s->set("value", v);
    s->set("index", x);
    v->release();
    x->release();
    klObject* arg = s;
    EXPECT_EQ(c.show(callcallable(inl, &arg, 1)), std::to_string((i + 1) * 3 + i));
    s->release();
  }
  // A cycle through an inline method stays: broken by hand.
  c.rt.getsystem()->setprop("inl", c.rt.getnull());
}

// Any other count is a script error naming the count, with the call stack
// of the call; a catch sees it.
TEST(InlineMethods, BadCount) {
  Lines out = run(R"(var f = ({ 1 });
function call2() { return f(1, 2); }
try { call2(); } catch (e) { Print.line(e); }
try { f(); } catch (e) { Print.line(e); }
f = null;
)");
  ASSERT_EQ(out.size(), 2u);
  const std::string two = "InternalMethod::call:bad parameter count, may be 1, is 2\nCallStack:\n";
  EXPECT_EQ(out[0].substr(0, two.size()), two);
  EXPECT_NE(out[0].find("call2\n"), std::string::npos) << out[0];
  EXPECT_EQ(out[1].substr(0, 58), "InternalMethod::call:bad parameter count, may be 1, is 0\nC");
}

TEST(Delegates, CalledWithAnyArguments) {
  EXPECT_EQ(run(R"(var a = new Adder(100);
var d = delegate add(a);
Print.line(d(2, 3));
a.setBase(0);
Print.line(d(20, 3));
Print.line(system.createDelegate("twice", a)(0, "x"));
)"),
            (Lines{"105", "23", "xx"}));

  Calls c("var a = new Adder(1);\nsystem->d = delegate add(a);\nsystem->missing = delegate nothere(a);\n"
          "system->a = a;\n");
  klObject* args[2] = {makenumber(2, &c.rt), makenumber(3, &c.rt)};
  EXPECT_EQ(c.show(callcallable(c.global("d"), args, 2)), "6");
  kelotest::expectmerror([&] { callcallable(c.global("missing"), args, 2); },
                         methoderrortext(c.global("a"), "nothere", 2).cstr());
  for (klObject* a : args) a->release();
}

// Creating runs nothing; each call runs to the next yield and gives the
// yielded value; the return gives the result; after it every call gives
// null and runs nothing.
TEST(InterruptFunctions, StepToEachYield) {
  EXPECT_EQ(run(R"(var g = new Gen();
var f = detach g.run(5);
Print.line(g.logged().length);
var s = "";
for (var k = 0; k < 5; k = k + 1) s = s & f() & ",";
Print.line(s);
Print.line(g.logged());
Print.line(f());
Print.line(g.logged());
Print.line(f());
Print.line(f());
Print.line(g.logged());
var e = detach g.empty();
Print.line(e());
Print.line(e());
e = null; f = null;
)"),
            (Lines{"0", "1,2,3,4,5,", "started,1,2,3,4", "done", "started,1,2,3,4,5", "false", "false",
                   "started,1,2,3,4,5", "false", "false"}));
}

// A call from inside the running method runs nothing and gives null.
TEST(InterruptFunctions, CalledWhileRunning) {
  EXPECT_EQ(run(R"(var g = new Gen();
var h = new Store();
var f = detach g.self(h);
h->f = f;
Print.line(f());
Print.line(f());
Print.line(g.logged());
h->f = null; h = null; f = null;
)"),
            (Lines{"1", "2", "none"}));
}

TEST(InterruptFunctions, FromNativeCode) {
  Calls c("var g = new Gen();\nsystem->g = g;\n");
  klObject* g = c.global("g");
  klObject* n = makenumber(2, &c.rt);
  klObject* f = makeinterruptfunction(c.rt.getsystem(), g, "run", &n, 1);
  n->release();
  EXPECT_EQ(std::string(f->classname()), "kelo::klInterruptFunction");
  EXPECT_EQ(c.show(callcallable(f, nullptr, 0)), "1");
  EXPECT_EQ(c.show(callcallable(f, nullptr, 0)), "2");
  EXPECT_EQ(c.show(callcallable(f, nullptr, 0)), "done");
  EXPECT_EQ(callcallable(f, nullptr, 0).get(), c.rt.getnull());
  f->release();

  // A run that fails ends the function.
  f = makeinterruptfunction(c.rt.getsystem(), g, "fails", nullptr, 0);
  EXPECT_EQ(c.show(callcallable(f, nullptr, 0)), "1");
  EXPECT_THROW(callcallable(f, nullptr, 0), mabo::MError);
  EXPECT_EQ(callcallable(f, nullptr, 0).get(), c.rt.getnull());
  f->release();

  // A native method runs at creation; its result is dropped.
  klObject* text = makestring("abc", &c.rt);
  klObject* upper = makeinterruptfunction(c.rt.getsystem(), text, "toUpperCase", nullptr, 0);
  EXPECT_EQ(callcallable(upper, nullptr, 0).get(), c.rt.getnull());
  upper->release();
  // No method takes the call.
  kelotest::expectmerror([&] { makeinterruptfunction(c.rt.getsystem(), text, "nothere", &text, 1); },
                         methoderrortext(text, "nothere", 1).cstr());
  text->release();
}

// A delegate and an inline method show what they hold, so a cycle through
// either goes.
TEST(Callables, WhatTheCollectorSees) {
  std::vector<std::string> log;
  Calls c("");
  Noted* o = new Noted(&c.rt, &log, "delegated");
  klDelegate* d = new klDelegate(&c.rt, o, "m");
  o->setprop("d", d);
  d->release();
  o->release();
  Noted* p = new Noted(&c.rt, &log, "inline target");
  Noted* q = new Noted(&c.rt, &log, "inline context");
  klInlineMethod* m = new klInlineMethod(&c.rt, q, p, "m");
  p->setprop("m", m);
  q->setprop("m", m);
  m->release();
  p->release();
  // q is still held from outside: the method and its target stay with it.
  c.rt.gc->run();
  EXPECT_EQ(log, (Lines{"delegated"}));
  q->release();
  c.rt.gc->run();
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (Lines{"delegated", "inline context", "inline target"}));
}

// Every instance of the script class N prints "~N" when it is destroyed.
struct NotedN : klInstance {
  NotedN(Runtime* rt, const char* n) : klInstance(rt, n) {}
  ~NotedN() override {
    if (std::string(intf->name) == "N.instance") kelotest::printed().push_back("~N");
  }
};
struct NotingN : InstanceCreator {
  klObject* create(Runtime* rt, const char* interfacename) override { return new NotedN(rt, interfacename); }
};

// Cycles through an inline method, a detached call, a RefStore, a store
// iterator and an array iterator, each left by the script: all are freed
// when the runtime goes.
TEST(Callables, CyclesThroughEveryKindGoWithTheRuntime) {
  Runtime* rt = new Runtime;
  rt->defaultcreator = new NotingN;
  kelotest::startsource(*rt, "klcycles", "m.kl", R"(program module Cycles;
class N {
  var held;
  constructor() { }
  function hold(x) { held = x; }
  function m(c, x) { return x; }
  function gen(h) { yield 1; yield 2; }
}
function inline() { var n = new N(); n.hold(system.createInlineMethod(n, n, "m")); }
function detached() { var n = new N(); var f = detach n.gen(n); n.hold(f); f(); }
function refstore() { var n = new N(); var r = new RefStore(); r[n] = r; n.hold(r); }
function storeiterator() { var n = new N(); var s = new Store(); s->n = n; n.hold(s.getIterator()); }
function arrayiterator() { var n = new N(); var a = [n]; n.hold(a.getIterator()); }
inline(); detached(); refstore(); storeiterator(); arrayiterator();
Print.line("dropped");
)");
  EXPECT_EQ(kelotest::printed(), Lines{"dropped"});
  kelotest::printed().clear();
  delete rt;
  EXPECT_EQ(kelotest::printed(), Lines(5, "~N"));
}

// Callables whose call fails, by a throw inside the called method, a count
// the method does not take or a method the target lacks, directly, from an
// Array native and after a yield: the run ends with the error (or the catch
// sees it) and everything the calls made is freed with the runtime.
TEST(Callables, FailedCallsLeaveNothing) {
  const std::string head = R"(program module Failing;
class N {
  constructor() { }
  function one(c, x) { var l = [c, x]; throw "bad"; }
  function gen() { yield 1; throw "late"; }
}
var n = new N();
var m = system.createInlineMethod(n, n, "one");
)";
  struct Case {
    std::string body;
    std::string first;  // the start of the first line printed
  };
  const std::vector<Case> cases = {
      {"m(1);", "!bad"},
      {"try { m(1, 2); } catch (e) { Print.line(e); }", "InternalMethod::call:bad parameter count"},
      {"var w = system.createInlineMethod(n, n, \"gen\"); w(1);", "!XError::N.instance"},
      {"[1, 2].collect(m);", "!bad"},
      {"[2, 1].sort(m);", "!bad"},
      {"var d = delegate one(n); d(1, 2);", "!bad"},
      {"var f = detach n.gen(); Print.line(f()); f();", "1"},
  };
  for (const Case& c : cases) {
    Runtime* rt = new Runtime;
    rt->defaultcreator = new NotingN;
    kelotest::printed().clear();
    mabo::sFile dir = mabotest::freshfolder("klfailing");
    mabotest::putfile(dir.join("m.kl"), head + c.body);
    rt->adddirectory(dir.cstr());
    try {
      kelotest::startstd(*rt, "");
    } catch (mabo::MException& e) {
      kelotest::printed().push_back(std::string("!") + e.getmessage().cstr());
    }
    ASSERT_FALSE(kelotest::printed().empty()) << c.body;
    EXPECT_EQ(kelotest::printed()[0].substr(0, c.first.size()), c.first) << c.body;
    kelotest::printed().clear();
    delete rt;
    EXPECT_EQ(kelotest::printed(), Lines{"~N"}) << c.body;
  }
}

// Random graphs of instances, Stores, Arrays, RefStores, inline methods,
// delegates and iterators, some nodes held from outside: after a collection
// exactly the nodes reachable from the held ones are alive, each counting
// one reference per holder; once nothing is held, nothing is left.
TEST(Callables, RandomGraphsAgainstAReachabilityModel) {
  enum Kind { INSTANCE, STORE, ARRAY, REFSTORE, INLINE, DELEGATE, STOREITERATOR, ARRAYITERATOR, KINDS };
  std::mt19937 random(55);
  for (int round = 0; round < 150; ++round) {
    kelotest::Machine m(true);
    Runtime* rt = &m.rt;
    int n = 2 + int(random() % 30);
    std::vector<klObject*> nodes;
    std::vector<int> kinds;
    std::vector<std::vector<int>> edges(static_cast<size_t>(n));  // one entry per reference held
    auto pick = [&](int below) { return int(random() % unsigned(below)); };
    auto of = [&](int kind) {
      std::vector<int> found;
      for (int i = 0; i < int(nodes.size()); ++i)
        if (kinds[size_t(i)] == kind) found.push_back(i);
      return found;
    };
    for (int i = 0; i < n; ++i) {
      int kind = i < 2 ? pick(4) : pick(KINDS);
      klObject* o = nullptr;
      std::vector<int> stores = of(STORE), arrays = of(ARRAY);
      if (kind == STOREITERATOR && stores.empty()) kind = STORE;
      if (kind == ARRAYITERATOR && arrays.empty()) kind = ARRAY;
      switch (kind) {
        case INSTANCE: o = new klInstance(rt, "Object.instance"); break;
        case STORE: o = makestore(rt); break;
        case ARRAY: o = new klArray(rt); break;
        case REFSTORE: o = new klRefStore(rt); break;
        case INLINE: {
          int c = pick(i), t = pick(i);
          o = new klInlineMethod(rt, nodes[size_t(c)], nodes[size_t(t)], "m");
          edges[size_t(i)] = {c, t};
          break;
        }
        case DELEGATE: {
          int t = pick(i);
          o = new klDelegate(rt, nodes[size_t(t)], "m");
          edges[size_t(i)] = {t};
          break;
        }
        case STOREITERATOR: {
          int s = stores[size_t(pick(int(stores.size())))];
          o = new klStoreIterator(static_cast<klStore*>(nodes[size_t(s)]), rt);
          edges[size_t(i)] = {s};
          break;
        }
        case ARRAYITERATOR: {
          int a = arrays[size_t(pick(int(arrays.size())))];
          o = new klArrayIterator(static_cast<klArray*>(nodes[size_t(a)]), rt);
          edges[size_t(i)] = {a};
          break;
        }
      }
      nodes.push_back(o);
      kinds.push_back(kind);
    }
    // The containers take references to any nodes, themselves included.
    for (int e = pick(3 * n); e > 0; --e) {
      int from = pick(n), to = pick(n);
      klObject* f = nodes[size_t(from)];
      klObject* t = nodes[size_t(to)];
      std::string name = "e" + std::to_string(e);
      switch (kinds[size_t(from)]) {
        case INSTANCE:
        case STORE: f->setprop(name.c_str(), t); break;
        case ARRAY: static_cast<klArray*>(f)->items.add(t); break;
        case REFSTORE: {
          klRefStore* r = static_cast<klRefStore*>(f);
          int v = pick(n);
          if (r->find(t) >= 0) continue;
          r->set(t, nodes[size_t(v)]);
          edges[size_t(from)].push_back(v);
          break;
        }
        default: continue;
      }
      edges[size_t(from)].push_back(to);
    }
    std::vector<bool> held(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) held[size_t(i)] = pick(4) == 0;
    for (int i = 0; i < n; ++i)
      if (!held[size_t(i)]) nodes[size_t(i)]->release();
    rt->gc->run();

    std::vector<bool> reached(held);
    for (bool grew = true; grew;) {
      grew = false;
      for (int i = 0; i < n; ++i)
        if (reached[size_t(i)])
          for (int t : edges[size_t(i)])
            if (!reached[size_t(t)]) reached[size_t(t)] = grew = true;
    }
    std::set<klObject*> listed;
    for (mabo::DVSElem* e = rt->gc->list.head.next; e != &rt->gc->list.head; e = e->next)
      listed.insert(rt->gc->objectof(static_cast<mabo::GC_Data*>(e)));
    std::vector<int> refs(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      if (!reached[size_t(i)]) continue;
      refs[size_t(i)] += held[size_t(i)] ? 1 : 0;
      for (int t : edges[size_t(i)]) ++refs[size_t(t)];
    }
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(listed.count(nodes[size_t(i)]) == 1, bool(reached[size_t(i)])) << "round " << round << " node " << i;
      if (reached[size_t(i)]) {
        EXPECT_EQ(nodes[size_t(i)]->refcnt, refs[size_t(i)]) << "round " << round << " node " << i;
      }
    }

    for (int i = 0; i < n; ++i)
      if (held[size_t(i)]) nodes[size_t(i)]->release();
    rt->gc->run();
    listed.clear();
    for (mabo::DVSElem* e = rt->gc->list.head.next; e != &rt->gc->list.head; e = e->next)
      listed.insert(rt->gc->objectof(static_cast<mabo::GC_Data*>(e)));
    for (int i = 0; i < n; ++i) EXPECT_EQ(listed.count(nodes[size_t(i)]), 0u) << "round " << round << " node " << i;
  }
}

}  // namespace
