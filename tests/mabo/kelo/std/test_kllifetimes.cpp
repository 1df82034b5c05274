// When the objects of a script go: at the end of the scope that made them,
// when the container that holds them lets go, or at the collector's run
// for cycles. Counted on the collector's list, which every live object is
// on, so an object freed too early (a sanitizer's report) or never (a count
// that does not come back) shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/kelo/vm/klobj.h"
#include "mabo/kelo/vm/klrt.h"
#include "mabo/kelo/vm/klvalues.h"
#include "tests/mabo/kelo/scripttest.h"

namespace {

using kelo::klObject;

const char* const SOURCE = R"(module Life;
class Node {
  readonly left, right;
  constructor(l, r) { left = l; right = r; }
}
class Link {
  var next;
  constructor() { next = null; }
  function link(o) { next = o; }
}
class Wide {
  var a, b, c, d, e;
  constructor(x) { a = x; b = x + 1; c = x + 2; d = x + 3; e = x + 4; }
  function sum() { return a + b + c + d + e; }
}
function make(d) {
  if (d == 0) return new Node(null, null);
  return new Node(make(d - 1), make(d - 1));
}
function check(t) {
  if (t.left === null) return 1;
  return 1 + check(t.left) + check(t.right);
}
function trees(d) { return check(make(d)); }
function kept(d) {
  var a = new Array();
  a.push(make(d), make(d));
  return a;
}
function checkall(a) { return check(a[0]) + check(a[1]); }
function cycles(n) {
  var i = 0;
  var x = null;
  var y = null;
  while (i < n) {
    x = new Link();
    y = new Link();
    x.link(y);
    y.link(x);
    i = i + 1;
  }
  return n;
}
function wide(n) {
  var s = 0;
  var i = 0;
  while (i < n) { s = s + new Wide(i).sum(); i = i + 1; }
  return s;
}
)";

class Lifetimes : public testing::Test {
 protected:
  void SetUp() override {
    mabo::sFile dir = mabotest::freshfolder("kllifetimes");
    mabotest::putfile(dir.join("m.kl"), SOURCE);
    rt.adddirectory(dir.cstr());
    kelotest::startstd(rt, "");
    module = rt.getsystem()->getprop("Life");
    ASSERT_NE(module, nullptr);
  }
  // The function's result, the reference the caller holds.
  mabo::RefBase<klObject> call(const char* fn, klObject* arg) { return module->callmethod(fn, &arg, 1); }
  double call(const char* fn, double arg) {
    klObject* a = kelo::makenumber(arg, &rt);
    double v = call(fn, a)->tofloat();
    a->release();
    return v;
  }
  int listed() {
    int n = 0;
    for (mabo::TDVSIter<mabo::GC_Data> i(rt.gc->list); i.current(); i++) ++n;
    return n;
  }

  kelo::Runtime rt;
  klObject* module = nullptr;  // held by its global
};

// Trees of every size go when the call that made them ends, again and
// again, the last one of 131071 instances: their blocks are taken anew
// from what the earlier ones gave back.
TEST_F(Lifetimes, TreesGoAtTheEndOfTheirScope) {
  call("trees", 1.0);  // the first call makes what calls keep for the next
  int before = listed();
  for (int d : {0, 1, 2, 10, 14, 10, 14, 16}) {
    EXPECT_EQ(call("trees", double(d)), double((2 << d) - 1)) << d;
    EXPECT_EQ(listed(), before) << d;
  }
}

// An array keeps its trees past the call that made them, through a
// collector's run; they go with the array's last reference.
TEST_F(Lifetimes, AContainerKeepsItsObjects) {
  klObject* depth = kelo::makenumber(8, &rt);
  call("checkall", call("kept", depth).get());
  int before = listed();
  {
    mabo::RefBase<klObject> a = call("kept", depth);
    EXPECT_EQ(listed(), before + 1 + 2 * 511);  // the array and its trees
    rt.gc->run();
    EXPECT_EQ(listed(), before + 1 + 2 * 511);
    EXPECT_EQ(call("checkall", a.get())->tofloat(), 2 * 511);
  }
  EXPECT_EQ(listed(), before);
  depth->release();
}

// Pairs that hold each other outlive their scope until the collector runs;
// instances of more fields than fit beside them go at once.
TEST_F(Lifetimes, CyclesWaitForTheCollector) {
  call("trees", 1.0);
  call("wide", 1.0);
  call("cycles", 1.0);
  rt.gc->run();
  int before = listed();
  EXPECT_EQ(call("cycles", 1000.0), 1000);
  EXPECT_EQ(listed(), before + 2000);
  rt.gc->run();
  EXPECT_EQ(listed(), before);
  EXPECT_EQ(call("wide", 2000.0), 5.0 * (1999 * 2000 / 2) + 2000 * 10);
  EXPECT_EQ(listed(), before);
}

}  // namespace
