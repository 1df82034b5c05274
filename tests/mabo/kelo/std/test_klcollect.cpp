// The Array natives that call script callables (predicate and extreme
// searches, collect, convert, join with a callable) and the sort by an
// inline comparison, run as scripts compiled in memory. AddressSanitizer
// reports any item or Store a native loses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/mabo/kelo/scripttest.h"

namespace {

using kelotest::Lines;

// Above is a callable object (not an InlineMethod): it answers whether the
// Store's "value" passes its bound, and counts its calls.
const kelotest::ModuleRunner run{"klcollect",
                                 "program module Collects;\n"
                                 "function show(a) { return a.join(\";\"); }\n"
                                 "function kind(x) { if (x) return \"object\"; return \"null\"; }\n"
                                 "class Above {\n"
                                 "  var bound; var calls;\n"
                                 "  constructor(b) { bound = b; calls = 0; }\n"
                                 "  function count() { return calls; }\n"
                                 "  operator (s) { calls++; return s->value > bound; }\n"
                                 "}\n"};

TEST(ArrayCallables, EmptyArrays) {
  EXPECT_EQ(run(R"(var e = new Array();
Print.line(e.searchIfIndex({ true }));
Print.line(kind(e.searchIf({ true })));
Print.line(kind(e.searchIfValue({ true })));
Print.line(kind(e.searchExtrem({ value }, { true })));
var c = e.collect({ true });
Print.line(c.count);
Print.line(kind(e.convert({ value })));
Print.line("[" + e.join({ value }, ",") + "]");
c.push(1);
Print.line(e.count);
)"),
            (Lines{"-1", "null", "null", "null", "0", "null", "[]", "0"}));
}

TEST(ArrayCallables, SearchesCollectConvertJoin) {
  EXPECT_EQ(run(R"(var a = new Array();
a.push(3, 8, 5, 8);
Print.line(a.searchIf({ value > 4 }));
Print.line(a.searchIfIndex({ value > 4 }));
Print.line(a.searchIfIndex({ index == 2 }));
Print.line(a.searchIfIndex({ value > 9 }));
Print.line(kind(a.searchIf({ value > 9 })));
Print.line(a.searchIfValue({ if (value > 4) return value * 10; }));
Print.line(kind(a.searchIfValue({ if (value > 9) return 1; })));
var over = new Above(4);
Print.line(a.searchIfIndex(over));
Print.line(over.count());
Print.line(show(a.collect({ value > 4 })));
Print.line(show(a.convert({ value * 2 })));
var c = a.convert({ if (value > 4) return value; });
Print.line(c.count);
Print.line(kind(c[0]));
Print.line(a.join({ value + 1 }, "-"));
Print.line(a.join({ if (value > 4) return 1; }, "+"));
)"),
            (Lines{"8", "1", "2", "-1", "null", "80", "null", "1", "2", "8;5;8", "6;16;10;16", "4", "null",
                   "4-9-6-9", "+1+1+1"}));
}

// The key callable makes each item's key, the choice callable says whether
// the candidate ("extrem") beats the best so far ("value"); the result is
// a key, and one item needs no choice.
TEST(ArrayCallables, SearchExtrem) {
  EXPECT_EQ(run(R"(var w = new Array();
w.push("pear", "fig", "banana", "kiwi");
Print.line(w.searchExtrem({ value.length }, { extrem < value }));
Print.line(w.searchExtrem({ value.length }, { extrem > value }));
Print.line(w.searchExtrem({ value }, { extrem > value }));
var one = new Array();
one.push("plum");
Print.line(one.searchExtrem({ value.length }, { throw "no choice needed"; }));
)"),
            (Lines{"3", "6", "pear", "4"}));
}

// The callables may change the Array: the count is read afresh at every
// step, and the item passed stays alive across the call.
TEST(ArrayCallables, CallableChangesTheArray) {
  EXPECT_EQ(run(R"(var a = new Array();
a.push(1, 2, 3, 4);
var r = a.collect({ var last = a.pop(); return true; });
Print.line(show(r));
Print.line(show(a));
var b = new Array();
b.push("x", "y");
Print.line(show(b.convert({ var v = value; b.clear(); return v; })));
Print.line(b.count);
)"),
            (Lines{"1;2", "1;2", "x", "0"}));
}

// One Store serves every call of a search: an index the callable keeps is
// never written over by the next, and keys it adds leave "value" and
// "index" right.
TEST(ArrayCallables, TheStoreOfASearch) {
  EXPECT_EQ(run(R"(class Noter {
  readonly notes, stores;
  constructor() { notes = new Array(); stores = new Array(); }
  operator (s) {
    notes.push(s->value & ":" & s->index);
    s[s->index] = s->value;
    stores.push(s);
    return false;
  }
}
var a = new Array();
a.push(3, 8, 5, 8);
var kept = new Array();
Print.line(a.searchIfIndex({ var k = kept.push(index); return false; }));
Print.line(show(kept));
var n = new Noter();
Print.line(a.searchIfIndex(n));
Print.line(show(n.notes));
var s = n.stores[0];
Print.line(s === n.stores[3]);
Print.line(s->value & ":" & s->index & ":" & s[0] & s[1] & s[2] & s[3]);
)"),
            (Lines{"-1", "0;1;2;3", "-1", "3:0;8:1;5:2;8:3", "true", "8:3:3858"}));
}

// An inline method's frame sees its context, its argument and "this" as
// they are at each call: a variable of the context, a field of "this" and
// the callable it calls, each replaced mid-search; a name found nowhere
// ends the run with the error that lists the objects searched.
TEST(ArrayCallables, CallsSeeTheirScopeAsItChanges) {
  Lines out = run(R"(function limited(a) { var limit = 3; return a.searchIfIndex({ if (value == 2) limit = 0; return value > limit; }); }
function replaced(a) {
  var f = ({ value == 7 });
  return a.searchIfIndex({ if (value == 2) f = ({ value == 0 }); return f(new (value = value)); });
}
class Holder {
  var x;
  constructor() { x = 4; }
  function over(a) { var r = a.searchIfIndex({ if (value == 2) x = 0; return value > x; }); return r & ":" & x; }
}
var a = new Array();
a.push(1, 2, 0, 7);
Print.line(limited(a) & limited(a) & replaced(a) & replaced(a));
Print.line(new Holder().over(a));
)");
  EXPECT_EQ(out, (Lines{"1122", "1:0"}));
  out = run("var a = new Array();\na.push(1);\na.searchIfIndex({ nothere });\n");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].rfind("!Property not found:nothere,Searched in:\n:Interface.empty:kelo::klInstance;", 0), 0u) << out[0];
}

// An error inside a callable leaves the native and ends the run; collect,
// convert, join and searchExtrem take InlineMethods only, the searches any
// object, which then needs an "op:call".
TEST(ArrayCallables, Errors) {
  struct Case {
    const char* body;
    const char* says;
  };
  const Case cases[] = {
      {"a.searchIf({ throw \"inside\"; });", "!inside\n"},
      {"a.searchIf(5);", "method=op:call,parcnt=1"},
      {"a.collect(new Above(1));", "method=collect,parcnt=1"},
      {"a.searchExtrem({ value }, new Above(1));", "method=searchExtrem,parcnt=2"},
      {"a.searchIf(5);", "5:Number.instance:kelo::klNumber;"},
  };
  for (const Case& c : cases) {
    Lines out = run(std::string("var a = new Array();\na.push(1, 2);\n") + c.body + "\nPrint.line(\"not reached\");\n");
    ASSERT_EQ(out.size(), 1u) << c.body;
    EXPECT_NE(out[0].find(c.says), std::string::npos) << out[0];
  }
}

TEST(ArraySortInline, Orders) {
  EXPECT_EQ(run(R"(var a = new Array();
a.push(3, 1, 2, 5, 4);
a.sort({ left - right });
Print.line(show(a));
a.sort({ right - left });
Print.line(show(a));
var e = new Array();
e.push(7, 8, 9);
e.sort({ 0 });
Print.line(show(e));
var f = new Array();
f.push(1, 2, 3);
f.sort({ 0.4 });
Print.line(show(f));
var g = new Array();
g.push(1, 2);
g.sort({ -0.6 });
Print.line(show(g));
var calls = new Array();
var one = new Array();
one.push(1);
one.sort({ var c = calls.push(1); return 0; });
new Array().sort({ var c = calls.push(1); return 0; });
Print.line(calls.count);
var w = new Array();
w.push("pear", "fig", "banana");
w.sort({ left.length - right.length });
Print.line(show(w));
)"),
            (Lines{"1;2;3;4;5", "5;4;3;2;1", "8;9;7", "2;3;1", "1;2", "0", "fig;pear;banana"}));
}

// Each comparison sees a Store of its own: one the comparison keeps is
// never filled again.
TEST(ArraySortInline, KeptStoresStayAsTheyWere) {
  EXPECT_EQ(run(R"(class Keeper {
  var kept; var seen;
  constructor() { kept = new Array(); seen = new Array(); }
  function now() { return kept.convert({ value->left & ">" & value->right }).join(";"); }
  function then() { return seen.join(";"); }
  function cmp(context, s) {
    if (s->left == 1 || s->right == 1) {
      kept.push(s);
      seen.push(s->left & ">" & s->right);
    }
    return s->left - s->right;
  }
}
var k = new Keeper();
var a = new Array();
a.push(5, 1, 4, 3, 2, 6);
a.sort(system.createInlineMethod(null, k, "cmp"));
Print.line(show(a));
Print.line(k.now() == k.then());
Print.line(k.then());
)"),
            (Lines{"1;2;3;4;5;6", "true", "1>3;1>3;2>1"}));
}

// A key the comparison adds to its Store is gone at the next comparison.
TEST(ArraySortInline, EveryComparisonSeesJustLeftAndRight) {
  EXPECT_EQ(run(R"(class Marker {
  var odd;
  constructor() { odd = 0; }
  function count() { return odd; }
  function cmp(context, s) {
    var keys = "";
    for (k in s) keys = keys + k + ",";
    if (keys != "left,right,") odd++;
    s->mark = 1;
    return s->left - s->right;
  }
}
var m = new Marker();
var a = new Array();
a.push(5, 3, 4, 1, 2);
a.sort(system.createInlineMethod(null, m, "cmp"));
Print.line(show(a));
Print.line(m.count());
)"),
            (Lines{"1;2;3;4;5", "0"}));
}

}  // namespace
