/*
 * Loads interface sections from text into a Runtime and checks what the loader builds: header
 * settings, method tables, the tables made by linking includes, creators and their queued init
 * procedures, and load errors with their text offsets. Each test loads all its sections before
 * calling link or resolvecreator, because includes and creatoras name other interfaces that are
 * looked up at that point. The last tests run methods: a native that fails to allocate, an
 * internal method entering the interpreter, and compiled field accessors called at a site.
 */
#include "mabo/kelo/vm/klintf.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "mabo/kelo/vm/klcode.h"
#include "mabo/kelo/vm/klrt.h"
#include "support/testsupport.h"
#include "tests/mabo/kelo/kelotest.h"

using namespace kelo;
using kelotest::loadtext;

namespace {

typedef std::vector<std::string> Names;

// Method names in table order, which after link is the merge order the Linking test checks.
Names tablenames(const Interface* i) {
  Names r;
  for (const Method* m : i->methods) r.push_back(m->name);
  return r;
}

// A section whose methods are empty subs of the given names.
std::string section(const std::string& name, const std::string& header, const Names& subs) {
  // For example, section("B", "include=A\n", {"b"}) gives "interface B\ninclude=A\nbegin\nsub b
  // 0\ncode\nend\nend\n": header lines sit between the interface line and begin, and each sub
  // takes no arguments and has empty code.
  std::string t = "interface " + name + "\n" + header + "begin\n";
  for (const std::string& s : subs) t += "sub " + s + " 0\ncode\nend\n";
  return t + "end\n";
}

// A handler that refuses every call; the tests only compare its address with a loaded native's
// handler.
bool nothing(Interpreter*, int) { return false; }

// A creator that counts the instances it makes; the test keeps its pointer to read made after the
// runtime has used it.
struct Counting : InstanceCreator {
  klObject* create(Runtime* rt, const char* interfacename) override {
    ++made;
    return new klInstance(rt, interfacename);
  }
  int made = 0;
};

struct Interfaces : ::testing::Test {
  // Loads into the fixture's runtime, so a second section with an already loaded name raises
  // "Interface allready loaded", as LoadErrorsWithoutPosition shows.
  Interface* load(const std::string& text, const char* name) {
    loadtext(rt, text.c_str());
    return rt.findinterface(name);
  }
  void expecterror(const std::string& text, const std::string& msg, int offset) {
    kelotest::expectanal(text.c_str(), [this](gram::TextCursor& c) { rt.loadsections(c); }, msg, offset);
  }
  Runtime rt;
};

}  // namespace

TEST_F(Interfaces, Linking) {
  Interface* a = load(section("A", "", {"add", "a"}), "A");
  Interface* b = load(section("B", "include=A\n", {"b"}), "B");
  Interface* c = load(section("C", "include=A\ninclude=B\n", {"c"}), "C");
  Interface* e = load(section("E", "", {"clone", "x"}), "E");
  Interface* d = load(section("D", "include=E\n", {"clone"}), "D");
  Interface* h = load(section("H", "", {"add", "h"}), "H");
  Interface* f = load(section("F", "include=A\ninclude=H\n", {}), "F");
  Interface* twice = load(section("Twice", "include=A\ninclude=A\n", {}), "Twice");
  Interface* j = load(section("J", "", {"m", "m", "n"}), "J");
  Interface* k = load(section("K", "include=J\n", {}), "K");
  // Linking comes after every load, because link finds each include by name; a missing name raises
  // "Interface not found" (next test).
  for (Interface* i : {a, b, c, e, d, h, f, twice, j, k}) i->link();

  // B's table already holds A's methods: A is skipped, B's order kept.
  EXPECT_EQ(tablenames(c), (Names{"c", "b", "add", "a"}));
  // C holds A's method object itself, not a copy.
  EXPECT_EQ(c->findmethod("add"), a->findmethod("add"));
  // A still counts as included though its methods came through B.
  EXPECT_EQ(c->included.count(), 2);
  // Own methods first, earlier includes first.
  EXPECT_EQ(tablenames(d), (Names{"clone", "x"}));
  EXPECT_EQ(d->methods[0], d->findmethod("clone"));
  EXPECT_NE(d->findmethod("clone"), e->findmethod("clone"));
  EXPECT_EQ(tablenames(f), (Names{"add", "a", "h"}));
  EXPECT_EQ(f->findmethod("add"), a->findmethod("add"));
  // A repeated include is merged once.
  EXPECT_EQ(tablenames(twice), (Names{"add", "a"}));
  EXPECT_EQ(twice->included.count(), 2);
  // Of two same-named methods of an include only the first comes over.
  EXPECT_EQ(tablenames(k), (Names{"m", "n"}));
  // The first of J's two "m" methods is the one K takes over.
  EXPECT_EQ(k->methods[0], j->methods[0]);
  // Shared methods: one object, one reference per table.
  EXPECT_EQ(a->findmethod("add")->refcount, 5);  // A, B, C, F, Twice

  EXPECT_TRUE(c->derivesfrom(a));
  EXPECT_TRUE(c->derivesfrom(c));
  EXPECT_FALSE(a->derivesfrom(c));
  EXPECT_FALSE(d->derivesfrom(a));
  mabo::TCntVec<Interface*> list;
  list.add(a);
  // includesin asks whether every include is in the list: A has none, C needs both A and B.
  EXPECT_TRUE(a->includesin(list));  // no includes
  EXPECT_FALSE(c->includesin(list));
  list.add(b);
  EXPECT_TRUE(c->includesin(list));
}

TEST_F(Interfaces, UnknownIncludeFailsToLink) {
  Interface* x = load(section("X", "include=Nope\n", {}), "X");
  kelotest::expectmerror([x] { x->link(); }, "Interface not found:Nope");
}

TEST_F(Interfaces, HeaderLines) {
  Counting* mine = new Counting;
  rt.addcreator("mine", mine);
  std::string big(300, 'p');
  // initproc takes name,priority; a priority that is not a number reads as 0, a third field is
  // ignored, and the 300-character name is cut to 255. Trailing blanks after creatoras and include
  // are dropped, unknown keys are ignored, and text after "begin" is skipped.
  Interface* x = load(
      "interface X: a comment\n"
      "; comment\n"
      "\n"
      "initproc=@init,32\n"
      "initproc=@late,abc\n"
      "initproc=" + big + ",7,8\n"
      "creator=mine\n"
      "creatoras=Base.instance  \t\r\n"
      "include=A \n"
      "include=B\n"
      "require=R.module\n"
      "autocreate=2\n"
      "other=ignored\n"
      "begin rest\n"
      "end\n",
      "X");
  EXPECT_TRUE(x->loaded);
  EXPECT_FALSE(x->linked);
  EXPECT_TRUE(x->autocreate);
  EXPECT_EQ(x->creator.get(), mine);
  EXPECT_EQ(x->creatoras, "Base.instance");
  ASSERT_EQ(x->includenames.count(), 2);
  EXPECT_STREQ(x->includenames[0], "A");
  EXPECT_STREQ(x->includenames[1], "B");
  EXPECT_TRUE(x->requiresname("R.module"));
  EXPECT_FALSE(x->requiresname("R"));
  ASSERT_EQ(x->initprocs.count(), 3);
  EXPECT_STREQ(x->initprocs[0].name, "@init");
  EXPECT_EQ(x->initprocs[0].priority, 32);
  EXPECT_EQ(x->initprocs[0].intf, x);
  EXPECT_STREQ(x->initprocs[1].name, "@late");
  EXPECT_EQ(x->initprocs[1].priority, 0);
  EXPECT_EQ(std::string(x->initprocs[2].name), std::string(255, 'p'));
  EXPECT_EQ(x->initprocs[2].priority, 7);

  struct {
    const char* line;
    bool autocreate;
  } cases[] = {{"autocreate=0\n", false}, {"autocreate=yes\n", false}, {"autocreate=1\n", true},
               {"autocreate =1\n", false}, {"Autocreate=1\n", false}, {"", false}};
  int n = 0;
  for (auto& c : cases) {
    std::string name = "Auto" + std::to_string(n++);
    Interface* i = load("interface " + name + "\n" + c.line + "begin\nend\n", name.c_str());
    EXPECT_EQ(i->autocreate, c.autocreate) << c.line;
  }
  // A creator nobody registered leaves none.
  Interface* none = load("interface None\ncreator=nobody\nbegin\nend\n", "None");
  EXPECT_FALSE(none->hascreator());
}

TEST_F(Interfaces, UseLinesAddFiles) {
  mabo::sFile lib = mabotest::freshfolder("uselib");
  mabotest::putfile(lib.join("one.kl"), "");
  mabotest::putfile(lib.join("two.klc"), "");
  mabotest::putfile(lib.join("other.txt"), "");
  // usemod and uselib paths are resolved against the folder of the runtime's current file.
  rt.currentfile = mabotest::testfolder().join("main.klc").getpath();
  load("interface U\nusemod=mod.kl\nuselib=uselib\nbegin\nend\n", "U");
  ASSERT_EQ(rt.pendingfiles.count(), 3);
  // Pending paths are stored upper-cased with backslash separators.
  EXPECT_TRUE(rt.pendingfiles[0].endswith("\\MOD.KL"));
  // From the library folder, .klc files are listed before .kl files, and other extensions are left
  // out.
  EXPECT_TRUE(rt.pendingfiles[1].endswith("\\USELIB\\TWO.KLC"));  // compiled files first
  EXPECT_TRUE(rt.pendingfiles[2].endswith("\\USELIB\\ONE.KL"));
  // Names are compared without case, so this adds nothing.
  rt.usemod("MOD.kl");  // listed once whatever the case
  EXPECT_EQ(rt.pendingfiles.count(), 3);
}

TEST_F(Interfaces, Methods) {
  rt.addsub("X_n_0", nothing);
  Interface* x = load(
      "interface X\nbegin\n"
      "sub one 1\ncode\nend\n"
      "  ; indented comment\n"
      "sub range 0 3\ncode\nend\n"
      "subroutine 2\ncode\nend\n"
      "native n X_n_0  \r\n"
      "nativex X_n_0\n"
      "end\n",
      "X");
  // The keyword needs no blank after it: "subroutine 2" reads as sub "routine", and "nativex
  // X_n_0" as native "x".
  ASSERT_EQ(tablenames(x), (Names{"one", "range", "routine", "n", "x"}));
  struct {
    int method, min, max;
  } counts[] = {{0, 1, 1}, {1, 0, 3}, {2, 2, 2}};
  for (auto& c : counts) {
    InternalMethod* m = dynamic_cast<InternalMethod*>(x->methods[c.method]);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->mincount, c.min);
    EXPECT_EQ(m->maxcount, c.max);
    // Code with no instructions still holds one word.
    EXPECT_EQ(m->code->words.count(), 1);
  }
  EXPECT_EQ(dynamic_cast<NativeMethod*>(x->methods[3])->handler, nothing);
  EXPECT_EQ(x->methods[3]->nameptr, x->methods[3]->name);
}

bool exhausted(Interpreter*, int) { throw std::bad_alloc(); }

// The library's out-of-memory error, which reports itself and is caught
// where errors are; a bare bad_alloc would end the process.
TEST_F(Interfaces, AllocationFailureInANativeIsTheLibrarysError) {
  rt.addsub("X_big_0", exhausted);
  Interface* x = load("interface X\nbegin\nnative big X_big_0\nend\n", "X");
  Interpreter ip;
  try {
    // NativeMethod::call turns the bad_alloc into XNoMemory, marked as reported, with the method's
    // call named in its message.
    x->methods[0]->call(nullptr, &ip, 0);
    FAIL();
  } catch (mabo::XNoMemory& e) {
    EXPECT_TRUE(e.reported);
    EXPECT_NE(e.getmessage().find("NativeMethod::call"), -1) << e.getmessage().cstr();
  }
}

TEST_F(Interfaces, InternalMethodEntersTheInterpreter) {
  Interface* x = load("interface X\nbegin\nsub m 1 2\ncode\npushnull\ndoret 1\nend\nend\n", "X");
  InternalMethod* m = dynamic_cast<InternalMethod*>(x->methods[0]);
  klObject* self = new klInstance(&rt, "X");
  klObject* arg = makenull(&rt);
  {
    Interpreter ip;
    ip.pushnew(arg->addref());
    ip.push(self);
    // Counts outside 1..2 are refused before anything is set up: no frame, no instruction pointer,
    // and self gains no reference beyond the stack's.
    for (int argc : {0, 3}) EXPECT_FALSE(m->call(self, &ip, argc));
    EXPECT_EQ(ip.framew, ip.framestack);
    EXPECT_EQ(ip.ip, nullptr);
    EXPECT_EQ(self->refcnt, 2);

    // The single argument is within 1..2, so a frame is pushed and self gets a third reference:
    // its own, the stack's and the frame's.
    EXPECT_TRUE(x->callmethod("m", &ip, 1));
    ASSERT_EQ(ip.framew - ip.framestack, 1);
    CallFrame& f = ip.framestack[0];
    EXPECT_EQ(ip.ip, m->code->start());
    EXPECT_EQ(f.retip, nullptr);
    EXPECT_EQ(f.self, self);
    EXPECT_EQ(self->refcnt, 3);
    // The argument lies at the bottom of the stack, so the frame's arguments start at basestack.
    EXPECT_EQ(f.argbase, ip.basestack);
    EXPECT_EQ(f.trylevel, ip.trystack);
    EXPECT_STREQ(f.methodname, "m");
    EXPECT_STREQ(f.locals->intf->name, "Interface.empty");
    // The call only sets up the frame and the instruction pointer; pushnull has not run yet.
    EXPECT_EQ(ip.depth(), 2);  // the code runs with the interpreter's loop
  }  // the frame is left with the interpreter
  // Destroying the interpreter releases both the stack's and the frame's references, back to the
  // one held by the test.
  EXPECT_EQ(self->refcnt, 1);
  self->release();
  arg->release();
}

TEST_F(Interfaces, Creators) {
  Interface* base = load("interface Base\ncreatoras=Deep\nbegin\nend\n", "Base");
  Interface* deep = load("interface Deep\nbegin\nend\n", "Deep");
  Interface* derived = load("interface Derived\ncreatoras=Base\ninitproc=@a,2\ninitproc=@b,1\nbegin\nend\n", "Derived");
  // Resolving follows creatoras: Derived needs Base, which needs Deep; each returns false until
  // the one it names is resolved, and true only on the first success.
  EXPECT_FALSE(derived->resolvecreator());  // Base has none yet
  EXPECT_FALSE(base->resolvecreator());
  EXPECT_TRUE(deep->resolvecreator());
  EXPECT_EQ(deep->creator.get(), rt.defaultcreator.get());
  EXPECT_FALSE(deep->resolvecreator());  // once only
  EXPECT_TRUE(base->resolvecreator());
  EXPECT_TRUE(derived->resolvecreator());
  EXPECT_EQ(derived->creator.get(), rt.defaultcreator.get());

  klObject* obj = rt.createinstance("Derived");
  EXPECT_STREQ(obj->intf->name, "Derived");
  // The two initproc lines each queue the object once, adding two references to the caller's one.
  EXPECT_EQ(obj->refcnt, 3);  // the caller's and one per queued procedure
  std::vector<std::string> queued;
  for (mabo::TDVSIter<InitProcRequest> i(rt.initrequests); i.current(); i++) {
    EXPECT_EQ(i->object.get(), obj);
    queued.push_back(std::string(i->name.cstr()) + "," + std::to_string(i->priority));
  }
  // The queue is ordered by priority, not header order: @a,2 comes first in the header but @b,1 is
  // queued first.
  EXPECT_EQ(queued, (std::vector<std::string>{"@b,1", "@a,2"}));  // by priority
  obj->release();  // the queue keeps it until the runtime goes

  Counting* mine = new Counting;
  rt.addcreator("mine", mine);
  Interface* own = load("interface Own\ncreator=mine\nbegin\nend\n", "Own");
  // With an explicit creator there is nothing to resolve, yet createinstance still goes through
  // "mine", as made shows.
  EXPECT_FALSE(own->resolvecreator());
  rt.createinstance("Own")->release();
  EXPECT_EQ(mine->made, 1);
  kelotest::expectmerror([this] { rt.createinstance("Nope"); }, "Interface not found:Nope");
  Interface* bare = load("interface Bare\nbegin\nend\n", "Bare");
  // Bare was never resolved, so it has no creator and creating fails an assertion.
  EXPECT_THROW(bare->createinstance(), mabo::XAssertionFailed);
}

TEST_F(Interfaces, FormatErrors) {
  struct {
    std::string text;
    std::string msg;
    int offset;
  } cases[] = {
      {"interface X\nkey value\nbegin\nend\n", "= expected", 21},
      {"interface X\nk=v", "\n expected", 15},
      {"interface X\n" + std::string(300, 'k') + "=v\nbegin\nend\n", "= expected", 12 + 255},
      {"interface X\nk=" + std::string(5000, 'v') + "\nbegin\nend\n", "\n expected", 14 + 4095},
      {"interface X\nk=v\n", "'begin' expected", 16},
      {"interface X\nbegin\nfoo\nend\n", "end,native or sub expected", 18},
      {"interface X\nbegin\n  sub f 0\ncode\nend\nend\n", "end,native or sub expected", 18},
      {"interface X\nbegin\nsub f 0\ncode\nend\n", "end,native or sub expected", 35},
      {"interface X\nbegin\nsub f\ncode\nend\nend\n", "Integer expected", 23},
      {"interface X\nbegin\nsub f 1\n\ncode\nend\nend\n", "code expected", 26},
      {"interface X\nbegin\nnative f nosuch\nend\n", "Unknown native sub:'nosuch'", 27},
      {"interface X\nbegin\nnative f\nend\n", "Unknown native sub:''", 26},
      {"some text\n", "interface expected", 0},
      {"; comment\n  \n  text\n", "interface expected", 15},
  };
  for (auto& c : cases) {
    // Each case needs its own runtime because every case loads an interface named X.
    Runtime fresh;  // a section is loaded once
    kelotest::expectanal(c.text.c_str(), [&fresh](gram::TextCursor& c) { fresh.loadsections(c); }, c.msg, c.offset);
  }
}

TEST_F(Interfaces, LoadErrorsWithoutPosition) {
  load("interface X\nbegin\nend\n", "X");
  kelotest::expectmerror([this] { loadtext(rt, "interface X\nbegin\nend\n"); }, "Interface allready loaded:X");
  kelotest::expectmerror([this] { loadtext(rt, "interface Y\ninitproc=nocomma\nbegin\nend\n"); },
                         "Bad initproc format:nocomma");
  // A method whose reading failed stays in the table.
  EXPECT_THROW(loadtext(rt, "interface Z\nbegin\nsub f\nend\n"), gram::AnalError);
  // Reading of "sub f" failed at the missing count, but the method was already added under its
  // name.
  EXPECT_EQ(tablenames(rt.findinterface("Z")), (Names{"f"}));
}

TEST_F(Interfaces, NativeNameLength) {
  std::string name(256, 'n');
  std::string text = "interface X\nbegin\nnative f " + name + "\nend\n";
  // A 256-character native name overruns the name buffer and raises XMemoryOverwrited; 255
  // characters load and find the registered handler.
  EXPECT_THROW(loadtext(rt, text.c_str()), mabo::XMemoryOverwrited);
  name.pop_back();
  rt.addsub(name.c_str(), nothing);
  text = "interface Y\nbegin\nnative f " + name + "\nend\n";
  loadtext(rt, text.c_str());
  EXPECT_EQ(dynamic_cast<NativeMethod*>(rt.findinterface("Y")->methods[0])->handler, nothing);
}

// A field's getter and setter, as the compiler writes them, run at a call
// site without a frame when "this" holds the field; otherwise their code
// runs, with its own error and call stack. An override in a derived class
// wins over the kept record.
TEST(FieldAccessors, SameResultsWithoutAFrame) {
  const std::string accessors =
      "sub get:x 0\ncode\npushthis\ngetprop x\ndoret 1\nend\n"
      "sub set:x 1\ncode\npushparam 0\npushthis\nsetprop x\npop\ndoret 1\nend\n";
  kelotest::Machine vm;
  klObject* f = vm.object("F.instance", accessors);
  klObject* g = vm.object("G.instance", accessors);
  // Loading marks the compiler's accessor pattern: get:x records its field name and set:x is
  // flagged as a setter.
  EXPECT_TRUE(static_cast<InternalMethod*>(f->intf->findmethod("get:x"))->fieldname);
  EXPECT_TRUE(static_cast<InternalMethod*>(f->intf->findmethod("set:x"))->setter);
  // F holds field x while G does not, so at the same site F's accessors take the frameless path
  // and G's getter runs its code and fails.
  f->setprop("x", vm.rt.getnull());
  vm.rt.getsystem()->setprop("f", f);
  vm.rt.getsystem()->setprop("g", g);
  klObject* setget = vm.method(
      "pushnum 5\npushsys\ngetprop f\ncm set:x 1\npushsys\ngetprop f\ncm get:x 0\ncat 2\ndoret 1\n");
  klObject* get = vm.method("pushsys\ngetprop g\ncm get:x 0\ndoret 1\n");
  // Three rounds show each site gives the same results on later calls.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(vm.show(setget->callmethod("m", nullptr, 0).get()), "55");
    try {
      get->callmethod("m", nullptr, 0);
      ADD_FAILURE() << "no error";
    } catch (mabo::MError& e) {
      std::string t = e.message.cstr();
      // The error starts with the property lookup text, and its call stack lists the getter's
      // frame above the calling method.
      EXPECT_EQ(t.rfind("Property not found:x,Searched in:\n", 0), 0u) << t;
      EXPECT_NE(t.find("\nCallStack:\nG.instance ... get:x\n" + std::string(get->intf->name) + " ... m\n"),
                std::string::npos)
          << t;
    }
  }
  // The setter's code adds the field the getter did not find.
  klObject* set = vm.method("pushnum 7\npushsys\ngetprop g\ncm set:x 1\ndoret 1\n");
  // Running the setter's code creates x on G, so the getter now finds it.
  EXPECT_EQ(vm.show(set->callmethod("m", nullptr, 0).get()), "7");
  EXPECT_EQ(vm.show(get->callmethod("m", nullptr, 0).get()), "7");
  // A later interface whose getter computes: a new interface at the same site.
  vm.object("H.instance", "sub get:x 0\ncode\npushnum 9\ndoret 1\nend\n");
  vm.rt.getsystem()->setprop("g", vm.objects.back());
  EXPECT_EQ(vm.show(get->callmethod("m", nullptr, 0).get()), "9");
}
