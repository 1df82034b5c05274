// Array sorts by text and by a comparing object, and the QuickSorter, run
// as scripts compiled in memory. AddressSanitizer reports any item a sort
// loses or doubles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/com/xerror.h"
#include "mabo/kelo/std/klsort.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"
#include "tests/mabo/kelo/kelotest.h"
#include "tests/mabo/kelo/scripttest.h"

using namespace kelo;

namespace {

using kelotest::Lines;

// Cmp's result is a - b scaled by its factor; it counts its calls, empties
// a victim Array (when given one) at every call and throws at call number
// limit.
const kelotest::ModuleRunner run{"klsort",
                                 "program module Sorts;\n"
                                 "function show(a) { return a.join(\",\"); }\n"
                                 "class Cmp {\n"
                                 "  var factor; var calls; var victim; var limit;\n"
                                 "  constructor(f, v, l) { factor = f; calls = 0; victim = v; limit = l; }\n"
                                 "  function count() { return calls; }\n"
                                 "  operator (a, b) {\n"
                                 "    calls++;\n"
                                 "    if (victim) victim.clear();\n"
                                 "    if (calls == limit) throw \"stop\";\n"
                                 "    return (a - b) * factor;\n"
                                 "  }\n"
                                 "}\n"};

TEST(ArraySort, ByText) {
  EXPECT_EQ(run(R"(var a = new Array();
a.push("pear", "B", "a", "Apple2", 10, 9, "");
a.sort();
Print.line(show(a));
)"),
            (Lines{",10,9,a,Apple2,B,pear"}));
}

// Strings and Numbers only take a shortcut (texts made once); any other
// item makes its text at every comparison. Both give the same order.
TEST(ArraySort, ByTextWithOtherItems) {
  EXPECT_EQ(run(R"(var a = new Array();
a.push("b", 2, "A", "c", 10, "B");
var b = a.clone();
var inner = new Array();
inner.push("b2");
b.push(inner);
a.push("b2\n");
a.sort();
b.sort();
Print.line(show(a));
Print.line(show(b));
)"),
            (Lines{"10,2,A,B,b,b2\n,c", "10,2,A,B,b,b2\n,c"}));
}

// The heapsort's steps fix where equal items end; a result between -0.5
// and 0.5 counts as equal.
TEST(ArraySort, ByObject) {
  EXPECT_EQ(run(R"(var a = new Array();
a.push(3, 1, 2, 5, 4);
a.sort(new Cmp(1, false, -1));
Print.line(show(a));
a.sort(new Cmp(-0.6, false, -1));
Print.line(show(a));
var e = new Array();
e.push(7, 8, 9);
e.sort(new Cmp(0, false, -1));
Print.line(show(e));
var f = new Array();
f.push(1, 2, 3);
f.sort(new Cmp(0.4, false, -1));
Print.line(show(f));
var c = new Cmp(1, false, -1);
new Array().sort(c);
var one = new Array();
one.push(1);
one.sort(c);
Print.line(c.count());
)"),
            (Lines{"1,2,3,4,5", "5,4,3,2,1", "8,9,7", "2,3,1", "0"}));
}

// A comparison that changes the Array is overruled by the sorted items.
TEST(ArraySort, ComparisonThatEmptiesTheArray) {
  EXPECT_EQ(run(R"(var a = new Array();
a.push(3, 1, 2, 5, 4);
a.sort(new Cmp(1, a, -1));
Print.line(show(a));
)"),
            (Lines{"1,2,3,4,5"}));
}

// A comparison that throws leaves the Array as the sort found it, every
// item with its one reference.
TEST(ArraySort, ComparisonThatThrows) {
  kelotest::Machine m(true);
  Runtime* rt = &m.rt;
  klArray* a = new klArray(rt);
  std::vector<klObject*> objs;
  for (int v : {3, 1, 2, 5, 4}) objs.push_back(makenumber(v, rt));
  klArray::addobjects(a, objs.data(), int(objs.size()));
  int calls = 0;
  auto failing = [&calls](klObject* x, klObject* y) {
    if (++calls == 4) throw mabo::MError(mabo::string("stop"));
    return x->toint() - y->toint();
  };
  EXPECT_THROW(sortitems(a, failing), mabo::MError);
  ASSERT_EQ(a->items.count(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(a->items[i], objs[size_t(i)]);
    EXPECT_EQ(objs[size_t(i)]->refcnt, 2);
  }
  sortitems(a, [](klObject* x, klObject* y) { return x->toint() - y->toint(); });
  EXPECT_EQ(std::string(a->tostring().cstr()), "1\n2\n3\n4\n5\n");
  for (klObject* o : objs) EXPECT_EQ(o->refcnt, 2);
  a->release();
  for (klObject* o : objs) o->release();
}

TEST(QuickSorter, Orders) {
  EXPECT_EQ(run(R"(var q = new QuickSorter();
q.push("pear", 2);
q.push("Apple", 9);
q.push("apple", 1);
q.push("banana");
q.push("APPLE", 1);
Print.line(q.sort());
q.push("aardvark");
Print.line(q.sort());
var one = new QuickSorter();
Print.line(one.sort());
var bare = new QuickSorter();
bare.push(); bare.push(); bare.push();
Print.line(bare.sort());
one.push("b"); one.push("C"); one.push("a");
var p = one.sort();
var items = new Array();
items.push("b", "C", "a");
items.reOrder(p);
Print.line(p);
Print.line(show(items));
)"),
            (Lines{"(2,4,1,3,0)", "(5,2,4,1,3,0)", "()", "(0,1,2)", "(2,0,1)", "a,b,C"}));
}

}  // namespace
