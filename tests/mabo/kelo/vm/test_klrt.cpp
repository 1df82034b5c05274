/*
 * Tests the kelo Runtime: the six interfaces and two objects it builds at construction, interface
 * lookup, the native-sub and creator registries with their name limits, section loading, and the
 * collector's handling of cycles, joins and long chains. Counted instances log their name and
 * interface name when destroyed, so the tests can check which objects went and that each interface
 * was still readable then. Stubborn keeps its references through a collector run, which makes the
 * collector's traversals disagree. Tests that check shutdown create the Runtime on the heap and
 * read the log after deleting it.
 */
#include "mabo/kelo/vm/klrt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/com/xerror.h"
#include "support/testsupport.h"

using kelo::klInstance;
using kelo::klObject;
using kelo::Runtime;
using mabo::string;

namespace {

// Walks the collector's list and maps each entry back to its object, in list order; Construction
// relies on that order putting null before system.
std::vector<klObject*> listedobjects(Runtime& rt) {
  std::vector<klObject*> r;
  for (mabo::TDVSIter<mabo::GC_Data> i(rt.gc->list); i.current(); i++) r.push_back(rt.gc->objectof(i.current()));
  return r;
}

// Counts its instances; the destructor reads the object's interface.
struct Counted : klInstance {
  Counted(Runtime* rt, std::vector<std::string>* log, const char* name)
      : klInstance(rt, "Object.instance"), log(log), name(name) {}
  // Reads intf->name during destruction, so a shutdown that freed interfaces before objects would
  // fail here rather than in the log comparison.
  ~Counted() override { log->push_back(name + ":" + intf->name); }
  std::vector<std::string>* log;
  std::string name;
};

// Reports its property values but never gives them up.
struct Stubborn : klInstance {
  explicit Stubborn(Runtime* rt) : klInstance(rt, "Object.instance") {}
  // An empty droprefs never drops the "me" self-reference, so the collector cannot break this
  // object's cycle.
  void droprefs() override {}
  const char* classname() const override { return "Stubborn"; }
  // Frees it by hand after a failed run.
  void dispose() {
    // The "me" value points back at this object, so it is cleared without a release; refcnt is
    // then forced to 1 so the single release below is the last one.
    for (kelo::NamedVar* v : props) v->value = nullptr;
    props.clear();
    refcnt = 1;
    release();
  }
};

// A chain of n instances linked through "next", held by first only.
klObject* chain(Runtime* rt, int n, klObject** last) {
  klObject* first = new klInstance(rt, "Object.instance");
  klObject* at = first;
  for (int i = 1; i < n; ++i) {
    klObject* next = new klInstance(rt, "Object.instance");
    at->setprop("next", next);
    // Drops the creation reference, leaving the previous link's "next" property as the only
    // holder; first keeps its own reference for the caller.
    next->release();
    at = next;
  }
  *last = at;
  return first;
}

// Each of the three chains in LongChainsAtShutdown adds this many objects to the collector's list.
const int LONG = 200000;

}  // namespace

TEST(Runtime, Construction) {
  Runtime rt;
  const char* names[] = {"Interface.empty", "System.instance", "String.instance",
                         "Number.instance", "Array.instance",  "Object.instance"};
  kelo::Interface* fields[] = {rt.emptyiface, rt.systemiface, rt.stringiface,
                               rt.numberiface, rt.arrayiface, rt.objectiface};
  // The built-ins come in a fixed order, each matching its field and holding no methods.
  ASSERT_EQ(rt.interfaces.count(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_STREQ(rt.interfaces[i]->name, names[i]);
    EXPECT_EQ(rt.interfaces[i], fields[i]);
    EXPECT_EQ(rt.interfaces[i]->methods.count(), 0);
  }
  std::vector<klObject*> objs = listedobjects(rt);
  // Only the null and system objects exist at start, each with refcnt 1.
  ASSERT_EQ(objs.size(), 2u);
  EXPECT_EQ(objs[0], rt.getnull());
  EXPECT_EQ(objs[1], rt.getsystem());
  EXPECT_EQ(rt.getnull()->intf, rt.objectiface);
  EXPECT_STREQ(rt.getnull()->classname(), "kelo::klObject");
  EXPECT_EQ(rt.getsystem()->intf, rt.systemiface);
  EXPECT_STREQ(rt.getsystem()->classname(), "kelo::klSystem");
  EXPECT_EQ(rt.getnull()->refcnt, 1);
  EXPECT_EQ(rt.getsystem()->refcnt, 1);
  EXPECT_TRUE(rt.basedir.isempty());

  // The default creator makes a plain klInstance of whatever interface is named; the release
  // balances the creation reference.
  klObject* made = rt.defaultcreator->create(&rt, "Number.instance");
  EXPECT_STREQ(made->classname(), "kelo::klInstance");
  EXPECT_EQ(made->intf, rt.numberiface);
  made->release();
}

TEST(Runtime, FindInterface) {
  Runtime rt;
  // Adds a second "String.instance" after the built-in one, so the lookup below shows that the
  // first interface of a name wins.
  kelo::Interface* again = new kelo::Interface(&rt);
  again->setname("String.instance");
  rt.interfaces.add(again);
  EXPECT_EQ(rt.findinterface(""), rt.emptyiface);
  EXPECT_EQ(rt.findinterface(nullptr), rt.emptyiface);
  EXPECT_EQ(rt.findinterface("String.instance"), rt.stringiface);  // the first of a name
  // Lookup is case-sensitive, and even a 5000-character name appears whole in the error text.
  for (std::string name : {std::string("string.instance"), std::string(5000, 'n')}) {
    try {
      rt.findinterface(name.c_str());
      FAIL();
    } catch (mabo::MError& e) {
      EXPECT_EQ(std::string(e.getmessage().cstr()), "Interface not found:" + name);
    }
  }
}

TEST(Runtime, CreatorNamesFit) {
  kelo::StdInstanceCreator* c = new kelo::StdInstanceCreator;
  c->addref();
  // A 31-character name fits; 32 characters throw XMemoryOverwrited, and the failed construction
  // leaves the creator's refcount at 2.
  kelo::MyCreator ok(std::string(31, 'c').c_str(), c);
  EXPECT_EQ(std::string(ok.name), std::string(31, 'c'));
  EXPECT_EQ(c->refcount, 2);
  EXPECT_THROW(kelo::MyCreator(std::string(32, 'c').c_str(), c), mabo::XMemoryOverwrited);
  EXPECT_EQ(c->refcount, 2);
  c->release();
}

// What the runtime's destruction frees: cycles only script objects hold,
// with their interfaces still there for the destructors to read.
TEST(Runtime, DestructionCollectsCycles) {
  std::vector<std::string> log;
  Runtime* rt = new Runtime;
  klObject* a = new Counted(rt, &log, "a");
  klObject* b = new Counted(rt, &log, "b");
  klObject* self = new Counted(rt, &log, "self");
  klObject* global = new Counted(rt, &log, "global");
  a->setprop("b", b);
  b->setprop("a", a);
  self->setprop("me", self);
  global->setprop("me", global);
  rt->getsystem()->setprop("Application", global);
  // Afterwards only properties hold these objects: a-b and self are cycles nothing reaches, while
  // global is held by the system's "Application" property. All four are freed only when the
  // runtime is deleted, in the order they were made.
  for (klObject* o : {a, b, self, global}) o->release();
  EXPECT_TRUE(log.empty());
  delete rt;
  std::vector<std::string> expect = {"a:Object.instance", "b:Object.instance", "self:Object.instance",
                                     "global:Object.instance"};
  EXPECT_EQ(log, expect);
}

// What every compiled module builds: the module joins the system object,
// which holds it as a global, and an instance held by the module joins it.
// Joins are references the collector sees, so all of it goes at shutdown.
TEST(Runtime, DestructionCollectsJoinedModules) {
  std::vector<std::string> log;
  Runtime* rt = new Runtime;
  klObject* module = new Counted(rt, &log, "module");
  klObject* instance = new Counted(rt, &log, "instance");
  // The module joins the system object and is also a system property, a cycle that runs partly
  // through a join.
  ASSERT_TRUE(module->join(rt->getsystem()));
  rt->getsystem()->setprop("M", module);
  ASSERT_TRUE(instance->join(module));
  module->setprop("i", instance);
  instance->release();
  module->release();
  // Frees nothing: the system's "M" property still reaches the module and, through it, the
  // instance.
  rt->gc->run();
  EXPECT_TRUE(log.empty());  // held by the system object
  delete rt;
  std::vector<std::string> expect = {"module:Object.instance", "instance:Object.instance"};
  EXPECT_EQ(log, expect);
}

// A cycle held from outside survives a run with everything it reaches; once
// let go it is collected.
TEST(Runtime, HeldCycleSurvives) {
  std::vector<std::string> log;
  Runtime rt;
  klObject* a = new Counted(&rt, &log, "a");
  klObject* b = new Counted(&rt, &log, "b");
  klObject* c = new Counted(&rt, &log, "c");
  klObject* joined = new Counted(&rt, &log, "j");
  a->setprop("b", b);
  b->setprop("a", a);
  b->setprop("c", c);
  // c is held only through b's "c" property, and the joined object only through c's join. Once a
  // is released, the a-b cycle and everything it reaches become garbage, so the second run frees
  // all four and leaves only null and system.
  c->join(joined);  // held through the join only
  joined->release();
  c->release();
  b->release();
  rt.gc->run();
  EXPECT_TRUE(log.empty());
  a->release();
  rt.gc->run();
  std::vector<std::string> expect = {"a:Object.instance", "b:Object.instance", "c:Object.instance",
                                     "j:Object.instance"};
  EXPECT_EQ(log, expect);
  EXPECT_EQ(listedobjects(rt).size(), 2u);
}

// Traversals that disagree: a direct run raises; inside the runtime's
// destructor the error is reported and the destructor returns.
TEST(Runtime, InconsistentTraversals) {
  Runtime rt;
  Stubborn* s = new Stubborn(&rt);
  s->setprop("me", s);
  s->release();
  mabotest::cleardiagnostics();
  // The run throws, reports the object with refcnt=1 and inrefcnt=1, and leaves it last on the
  // list.
  EXPECT_THROW(rt.gc->run(), mabo::XCallingOfAbstractMethod);
  EXPECT_TRUE(mabotest::diagnostics().beginswith("GC Error:Stubborn[refcnt=1,inrefcnt=1]\n"));
  EXPECT_EQ(listedobjects(rt).back(), s);
  s->dispose();
}

TEST(Runtime, InconsistencyAtDestructionIsReported) {
  Runtime* rt = new Runtime;
  Stubborn* s = new Stubborn(rt);
  s->setprop("me", s);
  s->release();
  mabotest::cleardiagnostics();
  mabotest::testsystem().shown.clear();
  // Inside the destructor the same error is written to diagnostics and shown once rather than
  // thrown; s outlives the runtime and is freed by hand.
  delete rt;
  string d = mabotest::diagnostics();
  EXPECT_TRUE(d.beginswith("GC Error:Stubborn[refcnt=1,inrefcnt=1]\nmabo::XCallingOfAbstractMethod\n")) << d.cstr();
  ASSERT_EQ(mabotest::testsystem().shown.size(), 1u);
  EXPECT_TRUE(mabotest::testsystem().shown[0].beginswith("mabo::XCallingOfAbstractMethod\nSoubor:mabo/ext/garbcol;"));
  s->dispose();
}

// Long chains at shutdown: one held by a global, one closed into a cycle,
// and one held from outside while the collector marks it.
TEST(Runtime, LongChainsAtShutdown) {
  Runtime* rt = new Runtime;
  klObject* last;
  klObject* held = chain(rt, LONG, &last);
  rt->getsystem()->setprop("list", held);
  held->release();
  klObject* cycle = chain(rt, LONG, &last);
  // Points the last link back at the first, so the second chain is a cycle only the collector can
  // free.
  last->setprop("next", cycle);
  cycle->release();
  // Held only by this local pointer during the run, so it survives. Releasing it afterwards frees
  // all LONG links at once through reference counts, with no further run.
  klObject* outside = chain(rt, LONG, &last);
  rt->gc->run();
  EXPECT_EQ(int(listedobjects(*rt).size()), 2 + 2 * LONG);  // the cycle went
  outside->release();
  EXPECT_EQ(int(listedobjects(*rt).size()), 2 + LONG);
  delete rt;
}

namespace {
bool first(kelo::Interpreter*, int) { return true; }
bool second(kelo::Interpreter*, int) { return false; }
}  // namespace

TEST(Runtime, NativeRegistry) {
  Runtime rt;
  rt.addsub("Array_sort_1_InlineMethod", first);
  // The second entry is still stored (three entries in total), but findsub returns the first.
  // Matching is exact and case-sensitive, so a one-letter-short prefix and the empty name both
  // miss; 255 characters fit and 256 throw.
  rt.addsub("Array_sort_1_InlineMethod", second);  // duplicates accepted, the first wins
  std::string longest(255, 'n');
  rt.addsub(longest.c_str(), second);
  EXPECT_EQ(rt.findsub("Array_sort_1_InlineMethod"), first);
  EXPECT_EQ(rt.findsub(longest.c_str()), second);
  EXPECT_EQ(rt.findsub("array_sort_1_InlineMethod"), nullptr);
  EXPECT_EQ(rt.findsub("Array_sort_1_InlineMetho"), nullptr);
  EXPECT_EQ(rt.findsub(""), nullptr);
  try {
    rt.addsub((longest + "n").c_str(), first);
    ADD_FAILURE();
  } catch (mabo::XMemoryOverwrited& e) {
    EXPECT_NE(e.message.find("Runtime::addsub"), -1);
    EXPECT_NE(e.message.find("mabo/kelo/klrt"), -1);
  }
  EXPECT_EQ(rt.natives.count(), 3);
}

TEST(Runtime, CreatorRegistry) {
  Runtime rt;
  mabo::RefTo<kelo::InstanceCreator> a(new kelo::StdInstanceCreator), b(new kelo::StdInstanceCreator);
  rt.addcreator("one", a);
  // The duplicate is stored too, and findcreator returns the first. a's refcount of 2 counts the
  // RefTo and the registry; the failed 32-character add leaves b at 2 and the count at 2.
  rt.addcreator("one", b);
  EXPECT_EQ(rt.findcreator("one"), a.get());
  EXPECT_EQ(rt.findcreator("One"), nullptr);
  EXPECT_EQ(a->refcount, 2);
  try {
    rt.addcreator(std::string(32, 'c').c_str(), b);
    ADD_FAILURE();
  } catch (mabo::XMemoryOverwrited& e) {
    EXPECT_NE(e.message.find("MyCreator::MyCreator"), -1);
  }
  EXPECT_EQ(rt.creators.count(), 2);
  EXPECT_EQ(b->refcount, 2);
}

TEST(Runtime, LoadSections) {
  Runtime rt;
  const char* text =
      "; leading comment\n"
      "\n"
      "interface Number.instance\n"
      "begin\n"
      "end\n"
      "  ; between sections\n"
      "interface New.module: anything here\n"
      "begin\n"
      "end\n"
      "interface Other.module rest\r\n"
      "begin\n"
      "end";
  gram::TextCursor c(text);
  // Skips ';' comments, blank lines and any text after an interface name, including ':' and a CR.
  // An existing name such as Number.instance is marked loaded rather than added again, new names
  // go after the six built-ins, and the cursor stops at the terminating zero.
  rt.loadsections(c);
  EXPECT_EQ(*c.cur, 0);
  ASSERT_EQ(rt.interfaces.count(), 8);
  EXPECT_TRUE(rt.numberiface->loaded);
  EXPECT_STREQ(rt.interfaces[6]->name, "New.module");
  EXPECT_STREQ(rt.interfaces[7]->name, "Other.module");
  EXPECT_TRUE(rt.interfaces[7]->loaded);
  EXPECT_EQ(rt.interfaces[6]->runtime, &rt);
}
