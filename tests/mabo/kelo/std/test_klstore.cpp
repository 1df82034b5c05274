// Stores and RefStores as scripts use them: Store literals, keys as texts in
// the order first set (a and A two keys, the Number 2 and the String "2" one,
// null the empty key), null values kept, keys of any length, the iterator
// seeing keys appended while it walks; RefStore keys by identity, null
// removing entries, and what the collector does with both.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mabo/kelo/std/klstore.h"
#include "mabo/kelo/vm/klrt.h"
#include "tests/mabo/kelo/kelotest.h"
#include "tests/mabo/kelo/noted.h"
#include "tests/mabo/kelo/scripttest.h"

using namespace kelo;

namespace {

using kelotest::Noted;

using kelotest::Lines;

const kelotest::ModuleRunner run{"klstore", "program module Stores;\n" + kelotest::iteratedtexts("keys")};

TEST(Stores, LiteralsKeysAndOrder) {
  EXPECT_EQ(run(R"(var s = new (b = 1, "a" = 2, A = 3);
Print.line(keys(s));
Print.line(s->b + s->a + s->A);
Print.line(s["A"]);
s->b = "again";
s["c"] = 4;
Print.line(keys(s));
Print.line(s->b);
Print.line(s["c"] = 5);
s->d = 6;
Print.line(s[2]);
s[2] = "two";
Print.line(s["2"]);
s[null] = "empty";
Print.line(s[""]);
Print.line(keys(s));
s->n = null;
Print.line(s->n);
Print.line(s->missing);
Print.line(keys(s));
var e = new Store();
Print.line("[" + keys(e) + "]");
Print.line(e is Store);
Print.line("[" + s + "]");
)"),
            (Lines{"b;a;A;", "6", "3", "b;a;A;c;", "again", "5", "false", "two", "empty",
                   "b;a;A;c;d;2;;", "false", "false", "b;a;A;c;d;2;;n;", "[]", "true", "[]"}));
}

TEST(Stores, IteratorSeesAppendedKeys) {
  EXPECT_EQ(run(R"(var s = new Store();
var i = s.getIterator();
Print.line(i.getValue());
s->x = 1;
Print.line(i.getValue());
i.moveNext();
Print.line(i.getValue());
s->y = 2; s->x = 3;
Print.line(i.getValue());
i.moveNext(); i.moveNext();
Print.line(i.getValue());
var j = new (k = 1).getIterator();
Print.line(j.getValue());
)"),
            (Lines{"false", "x", "false", "y", "false", "k"}));
}

// Keys are never cut: two keys that differ only after the 31st character
// are two keys, for Stores and for globals set through the system object.
TEST(Stores, LongKeysAreKeptWhole) {
  std::string a(40, 'k'), b = a;
  a += "1";
  b += "2";
  EXPECT_EQ(run("var s = new Store();\ns[\"" + a + "\"] = 1;\ns[\"" + b + "\"] = 2;\n" +
                "Print.line(s[\"" + a + "\"]);\nPrint.line(keys(s));\n" +
                "system->" + a + " = \"g1\";\nsystem->" + b + " = \"g2\";\n" + "var n = \"" + a +
                "\";\nPrint.line(system[n] + system->" + b + ");\n"),
            (Lines{"1", a + ";" + b + ";", "g1g2"}));
}

TEST(RefStores, IdentityKeysAndRemoval) {
  EXPECT_EQ(run(R"(var r = new RefStore();
var a = "k"; var b = "k"; var c = new Store();
r[a] = 1; r[b] = 2; r[c] = 3; r[a] = 4;
Print.line(r[a] + r[b] + r[c]);
Print.line(r["k"]);
Print.line(r.keys.count);
Print.line(r[b] = null);
Print.line(r[b]);
var k = r.keys;
Print.line(k[0] === a);
Print.line(k[1] === c);
Print.line(k.count);
Print.line(r[new Store()] = null);
Print.line(r.keys.count);
r[null] = 5;
Print.line(r[null]);
)"),
            (Lines{"9", "false", "3", "false", "false", "true", "true", "2", "false", "2", "5"}));
}

// What native code does with a Store: its entries are its properties, set
// through setprop or set, read through getprop or get; op:set:prop gives
// null and op:set:index the value.
TEST(Stores, FromNativeCode) {
  kelotest::Machine m(true);
  klStore* s = makestore(&m.rt);
  EXPECT_EQ(std::string(s->classname()), "kelo::klStore");
  EXPECT_EQ(std::string(s->intf->name), "Store.instance");
  klObject* one = makenumber(1, &m.rt);
  s->set("left", one);
  s->setprop("right", one);
  one->release();
  EXPECT_EQ(s->count(), 2);
  EXPECT_EQ(std::string(s->keyat(1).cstr()), "right");
  EXPECT_EQ(s->getprop("left"), s->get("right"));
  EXPECT_EQ(s->get("none"), nullptr);
  klObject* args[2] = {makestring("k", &m.rt), makestring("v", &m.rt)};
  EXPECT_EQ(s->callmethod("op:set:prop", args, 2).get(), m.rt.getnull());
  EXPECT_EQ(s->callmethod("op:set:index", args, 2).get(), args[1]);
  EXPECT_EQ(s->callmethod("op:get:prop", args, 1).get(), args[1]);
  EXPECT_EQ(s->count(), 3);
  for (klObject* a : args) a->release();
  s->release();
}

// Options read through StoreAccess: a present key counts whatever its
// value (null reads false and 0), a missing key or no store at all gives the
// default; written numbers are new entries the Store alone holds.
TEST(Stores, OptionsThroughStoreAccess) {
  kelotest::Machine m(true);
  klStore* s = makestore(&m.rt);
  klObject* values[] = {makenumber(2.5, &m.rt), makestring("7", &m.rt), m.rt.getnull()->addref(),
                        makestring("", &m.rt)};
  const char* keys[] = {"n", "s", "null", "empty"};
  for (int i = 0; i < 4; ++i) {
    s->set(keys[i], values[i]);
    values[i]->release();
  }
  StoreAccess o(s);
  struct Row {
    const char* key;
    int integer;
    bool truth;
  };
  const Row rows[] = {{"n", 3, true}, {"s", 7, true}, {"null", 0, false}, {"empty", 0, true}, {"missing", -4, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    EXPECT_EQ(o.getint(r.key, -4), r.integer);
    EXPECT_EQ(o.getbool(r.key, true), r.truth);
  }
  EXPECT_FALSE(o.getbool("missing", false));

  o.setnumber("W", 12.5);
  o.setnumber("n", 1);
  EXPECT_EQ(s->count(), 5) << "a new key goes last, a replaced one keeps its place";
  EXPECT_EQ(std::string(s->keyat(4).cstr()), "W");
  EXPECT_EQ(s->get("W")->tofloat(), 12.5);
  EXPECT_EQ(s->get("W")->refcnt, 1) << "the Store holds the Number alone";
  EXPECT_EQ(s->get("n")->toint(), 1);

  StoreAccess none(nullptr);
  EXPECT_EQ(none.getint("n", 9), 9);
  EXPECT_FALSE(none.getbool("n", false));
  none.setnumber("n", 5);  // nothing to write into
  s->release();
}

// A Store is an instance, and a RefStore and a StoreIterator show what
// they hold: a cycle through any of them goes.
TEST(Stores, WhatTheCollectorSees) {
  std::vector<std::string> log;
  kelotest::Machine m(true);
  klStore* s = makestore(&m.rt);
  Noted* n = new Noted(&m.rt, &log, "in store");
  s->set("n", n);
  n->setprop("s", s);
  n->release();
  s->release();
  m.rt.gc->run();
  EXPECT_EQ(log, (std::vector<std::string>{"in store"}));

  klRefStore* r = new klRefStore(&m.rt);
  Noted* k = new Noted(&m.rt, &log, "key");
  Noted* v = new Noted(&m.rt, &log, "value");
  r->set(k, r);  // r holds itself as a value
  r->set(v, v);
  k->release();
  v->release();
  klStore* walked = makestore(&m.rt);
  Noted* w = new Noted(&m.rt, &log, "walked");
  walked->set("w", w);
  w->release();
  klStoreIterator* it = new klStoreIterator(walked, &m.rt);
  walked->set("it", it);  // a cycle through the iterator
  it->release();
  // Held from outside, the RefStore keeps what it holds.
  walked->release();
  m.rt.gc->run();
  EXPECT_EQ(log, (std::vector<std::string>{"in store", "walked"}));
  EXPECT_EQ(r->items.count(), 2);
  r->release();
  m.rt.gc->run();
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (std::vector<std::string>{"in store", "key", "value", "walked"}));
}

}  // namespace
