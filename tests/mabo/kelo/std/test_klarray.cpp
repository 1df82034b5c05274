// Arrays, their iterators and MultiIndex lists: the item list seen from
// native code (counted references, value behaviour, what the collector
// sees), then source modules compiled in memory and run on the standard
// natives and the binding prelude, printing through the test class Print.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mabo/com/xerror.h"
#include "mabo/kelo/olek/olekgram.h"
#include "mabo/kelo/olek/olekmodcode.h"
#include "mabo/kelo/olek/olektree.h"
#include "mabo/kelo/std/klarray.h"
#include "mabo/kelo/vm/klintf.h"
#include "mabo/kelo/vm/klrt.h"
#include "tests/mabo/kelo/kelotest.h"

using namespace kelo;

TEST(Arrays, ItemsAndValues) {
  kelotest::Machine m(true);
  Runtime* rt = &m.rt;
  klArray* a = new klArray(rt);
  EXPECT_EQ(std::string(a->tostring().cstr()), "");
  klObject* x = makestring("a", rt);
  klObject* n = makenumber(2.5, rt);
  klObject* objs[] = {x, rt->getnull(), n, x};
  klArray::addobjects(a, objs, 4);
  klArray::addobjects(a, objs, 0);
  klArray::addobjects(a, objs, -1);
  EXPECT_EQ(x->refcnt, 3);  // one per occurrence
  EXPECT_EQ(std::string(a->tostring().cstr()), "a\n\n2.5\na\n");
  EXPECT_EQ(a->toint(), 4);
  EXPECT_EQ(a->tofloat(), 4.0);
  EXPECT_EQ(std::string(a->typestr().cstr()), "Object");

  klArray* b = new klArray(rt);
  klHasItems::assign(b, a);
  EXPECT_EQ(b->items.count(), 4);
  EXPECT_EQ(x->refcnt, 5);
  klHasItems::assign(a, a);  // assigning an Array to itself leaves it as it was
  EXPECT_EQ(a->items.count(), 4);
  EXPECT_EQ(x->refcnt, 5);
  a->items.clear();
  EXPECT_EQ(x->refcnt, 3);
  b->release();
  EXPECT_EQ(x->refcnt, 1);
  a->release();
  x->release();
  n->release();
}

// Arrays holding each other are freed when the runtime goes (LeakSanitizer
// sees anything left).
TEST(Arrays, CyclesAreCollected) {
  Runtime rt;
  kelotest::loadtext(rt, "interface Exception.instance\nbegin\nend\n");
  klArray* a = new klArray(&rt);
  klArray* b = new klArray(&rt);
  klObject* ab[] = {b, a};
  klArray::addobjects(a, ab, 2);  // a holds b and itself
  klArray::addobjects(b, ab + 1, 1);
  a->release();
  b->release();
}

namespace {

// Runs the statements as a program module's body: the lines printed, a
// line "!<message>" for an error that left the script.
std::string run(Runtime& rt, const std::string& body) {
  std::string out;
  kelotest::printed().clear();
  try {
    std::unique_ptr<P_Module> m(parsemodule(mabo::string(("program module T;\n" + body).c_str())));
    mabo::string compiled = compilemodule(m.get(), "T");
    kelotest::startstd(rt, compiled.cstr());
  } catch (mabo::MException& e) {
    kelotest::printed().push_back("!" + std::string(e.getmessage().cstr()));
  } catch (mabo::XError& e) {
    kelotest::printed().push_back("!" + std::string(e.getmessage().cstr()));
  }
  for (const std::string& l : kelotest::printed()) out += (out.empty() ? "" : "|") + l;
  return out;
}

std::string run(const std::string& body) {
  Runtime rt;
  return run(rt, body);
}

// Every instance of the script class N prints "~N" when it is destroyed.
struct Noted : klInstance {
  Noted(Runtime* rt, const char* n) : klInstance(rt, n) {}
  ~Noted() override {
    if (std::string(intf->name) == "N.instance") kelotest::printed().push_back("~N");
  }
};
struct Noting : InstanceCreator {
  klObject* create(Runtime* rt, const char* interfacename) override { return new Noted(rt, interfacename); }
};

std::string runnoting(Runtime& rt, const std::string& body) {
  rt.defaultcreator = new Noting;
  return run(rt, body);
}

struct Case {
  std::string body;
  std::string expected;
};

void check(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(run(c.body), c.expected) << c.body;
}

}  // namespace

// Each case starts from a = [1, "b", 3].
const char* const ABC = "var a = new Array(); a.push(1, \"b\", 3);\n";

std::string caught(const std::string& statement) {
  return "try { " + statement + " Print.line(\"no error\"); } catch (e) { Print.line(e); } Print.line(a.join(\",\"));";
}

TEST(ScriptArray, ReadingAndValues) {
  std::vector<Case> cases = {
      {"Print.line(a[0]); Print.line(a[2]); Print.line(a[-1]); Print.line(a[3]);", "1|3|false|false"},
      {"Print.line(a.length); Print.line(a.count); Print.line(a.last);", "3|3|3"},
      {"Print.line(new Array().last); Print.line(new Array().count);", "false|0"},
      // Used as a number an Array is its count; its text is each item's
      // text and a line feed.
      {"Print.line(Math.max(a, 2)); Print.line(Math.min(a, 5));", "3|3"},
      {"Print.line(a);", "1\nb\n3\n"},
      {"Print.line(\"[\" + new Array() + \"]\");", "[]"},
      {"Print.line(a.join(\", \")); Print.line(new Array().join(\",\"));", "1, b, 3|"},
      {"var o = new Array(); o.push(\"x\"); Print.line(o.join(\",\"));", "x"},
      // The separator must be a String: no method takes a number.
      {"try { a.join(5); } catch (e) { Print.line(\"refused\"); }", "refused"},
  };
  for (Case& c : cases) c.body = ABC + c.body;
  check(cases);
}

TEST(ScriptArray, Changing) {
  std::vector<Case> cases = {
      {"a[1] = 7; Print.line(a.join(\",\"));", "1,7,3"},
      {"a.push(); a.push(4, 5); Print.line(a.join(\",\"));", "1,b,3,4,5"},
      {"Print.line(a.pop()); Print.line(a.shift()); Print.line(a.join(\",\"));", "3|1|b"},
      {"a.reverse(); Print.line(a.join(\",\"));", "3,b,1"},
      {"a.insert(3, 9); a.insert(0, 0); a.insert(2, 5); Print.line(a.join(\",\"));", "0,1,5,b,3,9"},
      {"var e = new Array(); e.insert(0, \"x\"); Print.line(e.count);", "1"},
      {"a.erase(1); Print.line(a.join(\",\"));", "1,3"},
      {"a.erase(0, 2); Print.line(a.join(\",\"));", "3"},
      {"a.erase(1, 0); a.erase(1, -4); a.erase(3, 0); Print.line(a.join(\",\"));", "1,b,3"},
      {"a.exchange(0, 2); a.exchange(1, 1); Print.line(a.join(\",\"));", "3,b,1"},
      {"Print.line(a.moveUp(0)); Print.line(a.moveUp(3)); Print.line(a.moveUp(2)); Print.line(a.join(\",\"));",
       "false|false|true|1,3,b"},
      {"Print.line(a.moveDown(2)); Print.line(a.moveDown(-1)); Print.line(a.moveDown(0)); Print.line(a.join(\",\"));",
       "false|false|true|b,1,3"},
      {"a.clear(); Print.line(a.count); a.push(2); Print.line(a[0]);", "0|2"},
      {"var c = a.clone(); c.push(4); c[0] = 0; Print.line(a.join(\",\")); Print.line(c.join(\",\"));",
       "1,b,3|0,b,3,4"},
      {"var b = new Array(); b.push(8); a.assign(b); b.push(9); Print.line(a.join(\",\"));", "8"},
      {"var b = new Array(); b.push(8, 9); a.addArray(b); Print.line(a.join(\",\"));", "1,b,3,8,9"},
      // Added to itself: the items present at the call, once.
      {"a.addArray(a); Print.line(a.join(\",\"));", "1,b,3,1,b,3"},
      // Assigned to itself: unchanged.
      {"a.assign(a); Print.line(a.join(\",\"));", "1,b,3"},
  };
  for (Case& c : cases) c.body = ABC + c.body;
  check(cases);
}

// Writes and removals outside the items: a script error a try block
// catches, the Array unchanged.
TEST(ScriptArray, ErrorsLeaveTheArrayUnchanged) {
  std::vector<Case> cases = {
      {caught("a[3] = 0;"), "Array.set:index out of bounds,count=3,index=3|1,b,3"},
      {caught("a[-1] = 0;"), "Array.set:index out of bounds,count=3,index=-1|1,b,3"},
      {caught("a.insert(4, 0);"), "Array.insert:index out of bounds,count=3,index=4|1,b,3"},
      {caught("a.erase(3);"), "Array.erase:index out of bounds|1,b,3"},
      {caught("a.erase(-1);"), "Array.erase:index out of bounds|1,b,3"},
      {caught("a.erase(2, 2);"), "Array.erase:index out of bounds|1,b,3"},
      {caught("a.erase(-1, 0);"), "Array.erase:index out of bounds|1,b,3"},
      {caught("a.exchange(0, 3);"), "Array.exchange:index out of bounds|1,b,3"},
      {caught("a.exchange(-1, 0);"), "Array.exchange:index out of bounds|1,b,3"},
      {caught("a.clear(); a.pop();"), "Calling pop for clear Array|"},
      {caught("a.clear(); a.shift();"), "Calling shift for clear Array|"},
  };
  for (Case& c : cases) c.body = ABC + c.body;
  check(cases);
  // A negative insert index fails the list's assertion.
  std::string r = run(std::string(ABC) + "a.insert(-1, 0);");
  EXPECT_NE(r.find("index>=0"), std::string::npos) << r;
}

// An Array whose text would contain itself, directly or through another
// Array, or whose nesting is too deep for the native stack: a script error
// a try block catches (no crash), the Arrays unchanged.
TEST(ScriptArray, TextOfAnArrayThatHoldsItself) {
  const std::string self = "var a = [1]; a.push(a);\n";
  const std::string after = " Print.line(a.count); Print.line(a[0] is Number); a.pop();";
  const std::string holds = "Array.tostring:the Array holds itself";
  std::vector<Case> cases = {
      {self + "try { var t = \"\" & a; } catch (e) { Print.line(e); }" + after, holds + "|2|true"},
      {self + "try { a.join(\",\"); } catch (e) { Print.line(e); }" + after, holds + "|2|true"},
      {self + "try { a.makeStrings(); } catch (e) { Print.line(e); }" + after, holds + "|2|true"},
      {self + "try { [a].join(\";\"); } catch (e) { Print.line(e); }" + after, holds + "|2|true"},
      {"var a = [1]; var b = [a]; a.push(b);\ntry { var t = \"\" & b; } catch (e) { Print.line(e); }" + after,
       holds + "|2|true"},
      {"var d = [0]; for (var i = 0; i < 5000; i++) d = [d];\n"
       "try { var t = \"\" & d; } catch (e) { Print.line(e); }",
       "Array.tostring:Arrays nested too deep"},
      // Thrown, it reaches the catch as itself.
      {self + "try { throw a; } catch (e) { Print.line(e.count); }" + after, "2|2|true"},
      // The guard is gone afterwards: the same Array makes its text again.
      {self + "try { var t = \"\" & a; } catch (e) { } a.pop(); Print.line(\"\" & a);", "1\n"},
  };
  check(cases);
  // With no try block the error ends the run with its text.
  for (const char* statement : {"var t = \"\" & a;", "throw a;"}) {
    std::string r = run(self + statement);
    EXPECT_EQ(r.substr(0, holds.size() + 1), "!" + holds) << r;
  }
  std::string r;
  // Descriptions in other errors and in the state dump say so in place of
  // the text.
  r = run(self + "try { a.nothere(); } catch (e) { Print.line(e); }");
  EXPECT_EQ(r.substr(0, holds.size() + 22), "XError:" + holds + ":Array.instance") << r;
  EXPECT_EQ(run(self + "var s = system; var d = s.interpretState; Print.line(\"dumped\"); a.pop();"), "dumped");
}

TEST(ScriptArray, Iterating) {
  check({
      {"var a = new Array(); a.push(1, 2); for (x in a) Print.line(x);", "1|2"},
      // The loop ends at the first null item.
      {"var a = new Array(); a.push(1, null, 2); for (x in a) Print.line(x);", "1"},
      // The iterator reads the live Array: an item appended later is reached.
      {"var a = new Array(); var i = a.getIterator(); Print.line(i.getValue()); a.push(5); Print.line(i.getValue());"
       " i.moveNext(); Print.line(i.getValue()); a.push(6); Print.line(i.getValue());",
       "false|5|false|6"},
      {"var a = new Array(); a.push(1); for (x in a) { if (a.count < 4) a.push(x + 1); Print.line(x); }",
       "1|2|3|4"},
  });
}

// Reference counts seen through lifetimes: script instances print "~N" when
// they go.
TEST(ScriptArray, ItemsAreReleasedOncePerOccurrence) {
  const std::string n = "class N { constructor() { } }\nvar a = new Array(); ";
  std::vector<Case> cases = {
      {n + "var x = new N(); a.push(x, x); x = null; a.pop(); Print.line(\"one left\"); a.clear(); Print.line(\"end\");",
       "one left|~N|end"},
      {n + "a.push(new N()); var c = a.clone(); a.clear(); Print.line(\"kept\"); c.shift(); Print.line(\"end\");",
       "kept|~N|end"},
      {n + "a.push(new N()); a[0] = 1; Print.line(\"end\");", "~N|end"},
      {n + "a.push(new N(), new N()); a.erase(0, 2); Print.line(\"end\");", "~N|~N|end"},
      // An iterator keeps its array alive.
      {n + "a.push(new N()); var i = a.getIterator(); a = null; Print.line(\"held\"); i.getValue(); i = null;"
           " Print.line(\"end\");",
       "held|~N|end"},
  };
  for (const Case& c : cases) {
    Runtime rt;
    EXPECT_EQ(runnoting(rt, c.body), c.expected) << c.body;
  }
}

TEST(ScriptArray, CyclesAreFreedWhenTheRuntimeGoes) {
  Runtime* rt = new Runtime;
  EXPECT_EQ(runnoting(*rt, "class N { constructor() { } }\n"
                           "var a = new Array(); var b = new Array(); a.push(b, new N()); b.push(a, a); a = null; "
                           "b = null; Print.line(\"dropped\");"),
            "dropped");
  kelotest::printed().clear();
  delete rt;
  EXPECT_EQ(kelotest::printed(), std::vector<std::string>{"~N"});
}

TEST(ScriptMultiIndex, Natives) {
  check({
      {"Print.line(new MultiIndex()); var m = new MultiIndex(); m.add(3); Print.line(m); m.add(-1); m.add(2);"
       " Print.line(m); m.reverse(); Print.line(m);",
       "()|(3)|(3,-1,2)|(2,-1,3)"},
      {"var a = new Array(); var five = new Array(); five.push(1, 2, 3, 4, 5); a.push(1.4, 2.6, five, \"7\");"
       " var m = new MultiIndex(a); Print.line(m); Print.line(m[1] + 1);",
       "(1,3,5,7)|4"},
      {"var m = new MultiIndex(); m.add(4); Print.line(m[0] = 9); Print.line(m);", "9|(9)"},
      {"var m = new MultiIndex(); m.add(1); m.add(2); var c = m.clone(); c[0] = 5; c.add(6); Print.line(m);"
       " Print.line(c);",
       "(1,2)|(5,2,6)"},
      {"var m = new MultiIndex(); m.add(1); m.add(2); var a = m.toArray(); Print.line(a.join(\"+\"));"
       " Print.line(a[0] + a[1]); Print.line(new MultiIndex().toArray().count);",
       "1+2|3|0"},
      {"var m = new MultiIndex(); m.add(1); m.reverse(); Print.line(m);", "(1)"},
  });
}

// Out of the list: the library's index error, the list unchanged.
TEST(ScriptMultiIndex, IndexErrors) {
  for (const char* access : {"m[2]", "m[-1]", "m[2] = 5", "m[-1] = 5"}) {
    Runtime rt;
    std::string body = std::string("var m = new MultiIndex(); m.add(1); m.add(2); Print.line(") + access + ");";
    std::string r = run(rt, body);
    EXPECT_EQ(r.rfind("!", 0), 0u) << access << ": " << r;
    EXPECT_NE(r.find("ndex"), std::string::npos) << r;
    // The module's variable m still holds the list as it was.
    klObject* module = rt.getsystem()->getprop("T");
    klObject* m = module ? module->getprop("m") : nullptr;
    ASSERT_NE(m, nullptr) << access;
    EXPECT_EQ(std::string(m->tostring().cstr()), "(1,2)") << access;
  }
}
