// Array searching by equality, identity and value, segments, removal,
// reordering, conversions in place and sequences, run as scripts compiled
// in memory. AddressSanitizer reports any reference the natives lose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/mabo/kelo/scripttest.h"

namespace {

using kelotest::Lines;

const kelotest::ModuleRunner run{"klsearch",
                                 "program module Searches;\n"
                                 "function show(a) { return a.join(\";\"); }\n"};

TEST(ArraySearch, EmptyArrays) {
  EXPECT_EQ(run(R"(var e = new Array();
Print.line(e.search("a"));
Print.line(e.searchRef(e));
Print.line(e.searchInt(0));
Print.line(e.searchString(""));
Print.line(e.searchFloat(0));
Print.line(e.segment(0, 3).count);
e.remove("a");
e.removeRef(e);
e.makeInts();
e.reOrder(new MultiIndex());
Print.line(e.count);
)"),
            (Lines{"-1", "-1", "-1", "-1", "-1", "0", "0"}));
}

TEST(ArraySearch, ByEqualityIdentityAndValue) {
  EXPECT_EQ(run(R"(var a = new Array();
var n = new Number(2.6);
a.push("Bee", "bee", n, 2.6, "7");
Print.line(a.searchString("bee"));
Print.line(a.searchString("BEE"));
Print.line(a.searchString("2.6"));
Print.line(a.searchInt(3));
Print.line(a.searchInt(7));
Print.line(a.searchFloat(2.6));
Print.line(a.searchFloat(2.5));
Print.line(a.searchRef(n));
Print.line(a.searchRef(2.6));
var s = new Array();
s.push("x", "y", "x", "y");
Print.line(s.search("y"));
Print.line(s.search("z"));
s.remove("x");
Print.line(show(s));
s.remove("q");
var o = new Array();
s.push(o, o);
s.removeRef(o);
Print.line(show(s));
Print.line(s.searchRef(o));
)"),
            (Lines{"1", "-1", "2", "2", "4", "2", "-1", "2", "-1", "1", "-1", "y;x;y", "y;x;y;", "3"}));
}

// A script "op:eq" runs once per item up to the match, each call on its
// own frame; one that searches again inside works as well.
TEST(ArraySearch, EqualityByAScriptMethod) {
  EXPECT_EQ(run(R"(class Key {
  var v; var calls; var inner;
  constructor(x, i) { v = x; calls = 0; inner = i; }
  function count() { return calls; }
  operator ==(o) {
    calls++;
    if (inner) inner.search(new Key(o, false));
    return o == v;
  }
}
var a = new Array();
a.push(4, 5, 6, 7);
var k = new Key(6, false);
Print.line(a.search(k));
Print.line(k.count());
var nested = new Key(7, a);
Print.line(a.search(nested));
Print.line(nested.count());
Print.line(a.search(new Key(8, false)));
)"),
            (Lines{"2", "3", "3", "4", "-1"}));
}

// x's own "op:eq" decides: a Number has none that takes a String, and the
// method error ends the run.
TEST(ArraySearch, EqualityUsesTheSearchedObjectsMethod) {
  Lines out = run(R"(var s = new Array();
s.push("x");
Print.line(s.search(1));
Print.line("not reached");
)");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(out[0].find("method=op:eq,parcnt=1"), std::string::npos) << out[0];
}

// The lookup kept from the items before does not hide the refusal of a later
// one: the same method error as on the first item.
TEST(ArraySearch, RefusalAfterTakenCalls) {
  Lines out = run(R"(var s = new Array();
s.push(2, 4, "x", 1);
Print.line(s.search(1));
Print.line("not reached");
)");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(out[0].find("method=op:eq,parcnt=1"), std::string::npos) << out[0];
}

TEST(ArraySearch, Segments) {
  EXPECT_EQ(run(R"(var a = new Array();
a.push("a", "b", "c", "d", "e");
Print.line(show(a.segment(2, 10)));
Print.line(show(a.segment(4, 1)));
Print.line(show(a.segment(1, 2)));
Print.line(a.segment(-1, 3).count);
Print.line(a.segment(0, 0).count);
Print.line(a.segment(2, -1).count);
Print.line(a.segment(5, 1).count);
)"),
            (Lines{"c;d;e", "e", "b;c", "0", "0", "0", "0"}));
}

TEST(ArraySearch, ReOrder) {
  EXPECT_EQ(run(R"(var a = new Array();
a.push("first", "second", "third");
var p = new MultiIndex();
p.add(2); p.add(0); p.add(1);
a.reOrder(p);
Print.line(show(a));
var bad = new MultiIndex();
bad.add(0); bad.add(0); bad.add(1);
try { a.reOrder(bad); } catch (e) { Print.line(e); }
var out = new MultiIndex();
out.add(0); out.add(1); out.add(3);
try { a.reOrder(out); } catch (e) { Print.line(e); }
var short = new MultiIndex();
short.add(0);
try { a.reOrder(short); } catch (e) { Print.line(e); }
Print.line(show(a));
)"),
            (Lines{"third;first;second", "Array.reOrder, MultiIndex is not permutation",
                   "Array.reOrder, MultiIndex is not permutation", "Array.reOrder, bad length of permutation",
                   "third;first;second"}));
}

TEST(ArraySearch, ConversionsInPlace) {
  EXPECT_EQ(run(R"(var a = new Array();
a.push(2.6, "1.4", "x");
var b = a.clone();
a.makeInts();
Print.line(show(a));
b.makeFloats();
Print.line(show(b));
Print.line(b[0] + 1);
var c = new Array();
c.push(1.5, 20);
c.makeStrings();
Print.line(c[0] + c[1]);
var d = new Array();
d.push(null, 0, "");
d.makeBools();
for (var i = 0; i < d.count; i++) { if (d[i]) Print.line("true"); else Print.line("false"); }
Print.line(d.searchRef(null));
)"),
            (Lines{"3;1;0", "2.6;1.4;0", "3.6", "1.520", "false", "true", "true", "0"}));
}

TEST(ArraySearch, Sequences) {
  EXPECT_EQ(run(R"(Print.line(show(Array.sequence(1, 3, 1)));
Print.line(Array.sequence(3, 1, 1).count);
Print.line(show(Array.sequence(0, 1, 0.5)));
Print.line(show(Array.sequence(-1, 0.5, 0.75)));
Print.line(Array.sequence(3, 1, 0).count);
try { Array.sequence(1, 3, 0); } catch (e) { Print.line(e); }
try { Array.sequence(1, 3, -1); } catch (e) { Print.line(e); }
try { Array.sequence(1e20, 2e20, 1); } catch (e) { Print.line(e); }
try { Array.sequence(0, 1, 1e-300); } catch (e) { Print.line(e); }
try { Array.sequence(0, 4294967294, 2); } catch (e) { Print.line(e); }
try { Array.sequence(0, 1e308 * 10, 1); } catch (e) { Print.line(e); }
try { Array.sequence(0, 2147483646, 1); } catch (e) { Print.line(e); }
)"),
            (Lines{"1;2;3", "0", "0;0.5;1", "-1;-0.25;0.5", "0", "Array.sequence:bad step",
                   "Array.sequence:bad step", "Array.sequence:bad step",
                   "Array.sequence:1e+300 items are more than an Array can hold",
                   "Array.sequence:2147483648 items are more than an Array can hold",
                   "Array.sequence:inf items are more than an Array can hold",
                   // Within the int range, but the items (a slot and a
                   // Number each) need more than the memory there is.
                   "Array.sequence:2147483647 items are more than an Array can hold"}));
}

}  // namespace
