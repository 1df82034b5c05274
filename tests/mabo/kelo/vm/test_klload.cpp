// Loading script folders and files, ordering and starting the interfaces
// they define, the initialisation queue and shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mabo/com/msystem.h"
#include "mabo/com/sfile.h"
#include "mabo/com/xerror.h"
#include "mabo/kelo/olek/olekmodcode.h"
#include "mabo/kelo/vm/klrt.h"
#include "support/testsupport.h"
#include "tests/mabo/kelo/kelotest.h"

using namespace kelo;
using kelotest::expectmerror;

namespace {

std::vector<std::string> ran;

// Records the interface of "this"; every initialisation procedure of these
// tests is this native.
bool logthis(Interpreter* ip, int argc) {
  ran.push_back(ip->getthis(argc)->intf->name);
  ip->pushresult(makenull(ip->runtime), argc);
  return true;
}

// A section whose initialisation procedures all log.
std::string section(const std::string& name, const std::string& header, const std::vector<std::string>& procs = {}) {
  std::string t = "interface " + name + "\n" + header + "begin\n";
  for (const std::string& p : procs) t += "native " + p + " Log\n";
  return t + "end\n";
}

// Hand-written compiled text standing in for the compiler's module writer:
// the module of every source file defines one autocreated interface named
// after the module.
std::string lastmodule;
mabo::string fakewriter(P_Module*, const char* modulename) {
  lastmodule = modulename;
  return mabo::string(section(std::string(modulename) + ".module", "autocreate=1\ninitproc=@init,32\n", {"@init"}).c_str());
}

struct Loading : ::testing::Test {
  Loading() {
    ran.clear();
    rt.addsub("Log", logthis);
    modulewriter = fakewriter;
  }
  ~Loading() override { modulewriter = saved; }
  void load(const std::string& text) { kelotest::loadtext(rt, text.c_str()); }
  // Loads sections as a file of their own folder would, then loadall.
  void start(const char* folder, const std::vector<std::pair<std::string, std::string>>& files) {
    mabo::sFile dir = mabotest::freshfolder(folder);
    for (const auto& f : files) mabotest::putfile(dir.join(f.first.c_str()), f.second);
    rt.adddirectory(dir.cstr());
    rt.loadall();
  }
  ModuleWriter saved = modulewriter;
  Runtime rt;
};

const char* const EXCEPTION = "interface Exception.instance\nbegin\nend\n";

}  // namespace

TEST_F(Loading, PrioritiesAndRequires) {
  // Queued 3, 1, 2: run 1, 2, 3.
  load(section("P3", "autocreate=1\ninitproc=@p,3\n", {"@p"}) + section("P1", "autocreate=1\ninitproc=@p,1\n", {"@p"}) +
       section("P2", "autocreate=1\ninitproc=@p,2\n", {"@p"}));
  rt.loadall();
  EXPECT_EQ(ran, (std::vector<std::string>{"P1", "P2", "P3"}));
  EXPECT_TRUE(rt.initrequests.isempty());

  // Equal priorities: the one queued last runs first, unless it requires
  // the other.
  ran.clear();
  load(section("A", "autocreate=1\ninitproc=@p,5\n", {"@p"}) + section("B", "autocreate=1\ninitproc=@p,5\n", {"@p"}));
  rt.loadall();
  EXPECT_EQ(ran, (std::vector<std::string>{"B", "A"}));
  ran.clear();
  load(section("C", "autocreate=1\ninitproc=@p,5\n", {"@p"}) +
       section("D", "autocreate=1\nrequire=C\ninitproc=@p,5\n", {"@p"}) +
       section("E", "autocreate=1\ninitproc=@p,5\n", {"@p"}));
  rt.loadall();
  EXPECT_EQ(ran, (std::vector<std::string>{"E", "C", "D"}));
}

TEST_F(Loading, QueueOrderAcrossModules) {
  // Every module registers before any creates its classes, and so on.
  const char* procs = "initproc=@registermodule,1\ninitproc=@createclasses,2\ninitproc=@makeislist,3\n";
  std::vector<std::string> names{"@registermodule", "@createclasses", "@makeislist", "@init"};
  load(section("Lib.module", std::string("autocreate=1\n") + procs + "initproc=@init,16\n", names) +
       section("Prog.module", std::string("autocreate=1\nrequire=Lib.module\n") + procs + "initproc=@init,48\n",
               names) +
       section("Sys.module", std::string("autocreate=1\n") + procs + "initproc=@init,0\n", names));
  rt.loadall();
  EXPECT_EQ(ran, (std::vector<std::string>{"Sys.module", "Sys.module", "Lib.module", "Prog.module", "Sys.module",
                                           "Lib.module", "Prog.module", "Sys.module", "Lib.module", "Prog.module",
                                           "Lib.module", "Prog.module"}));
}

TEST_F(Loading, IncludeAndCreatorErrors) {
  struct {
    std::string text;
    const char* error;
  } cases[] = {
      {section("X", "include=Nowhere\n"), "interface include cycle"},
      {section("X", "include=Y\n") + section("Y", "include=X\n"), "interface include cycle"},
      {section("X", "creatoras=Y\n") + section("Y", "creatoras=X\n"), "interface creatoras cycle"},
  };
  for (auto& c : cases) {
    Runtime fresh;
    kelotest::loadtext(fresh, c.text.c_str());
    expectmerror([&fresh] { fresh.loadall(); }, c.error);
  }
  // Creator-as a plain interface, or a creator nobody registered: the
  // default creator.
  load(section("Y2", "creatoras=Z2\n") + section("Z2", "") + section("W2", "creator=nobody\n") +
       section("Inc", "include=Z2\n"));
  rt.loadall();
  for (const char* n : {"Y2", "Z2", "W2", "Inc"}) {
    EXPECT_EQ(rt.findinterface(n)->creator.get(), rt.defaultcreator.get()) << n;
    EXPECT_TRUE(rt.findinterface(n)->linked) << n;
  }
  // An include of an interface linked by an earlier loadall never resolves.
  load(section("Late", "include=Z2\n"));
  expectmerror([this] { rt.loadall(); }, "interface include cycle");
}

int alive = 0;
struct Tracked : klInstance {
  Tracked(Runtime* rt, const char* n) : klInstance(rt, n) { ++alive; }
  ~Tracked() override { --alive; }
};
struct Tracking : InstanceCreator {
  klObject* create(Runtime* rt, const char* interfacename) override { return new Tracked(rt, interfacename); }
};

TEST_F(Loading, AutocreateWithoutProceduresDiesAtOnce) {
  rt.addcreator("tracking", new Tracking);
  load(section("Gone", "autocreate=1\ncreator=tracking\n") +
       section("Kept", "autocreate=1\ncreator=tracking\ninitproc=@init,32\n", {"@init"}));
  rt.loadall();
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(ran, (std::vector<std::string>{"Kept"}));
  EXPECT_TRUE(rt.initrequests.isempty());
}

TEST_F(Loading, ApplicationInterfaceAndEmptyName) {
  rt.addapplicationinterface("whatever");
  Interface* app = rt.findinterface("ApplicationClass.instance");
  EXPECT_FALSE(app->loaded);
  EXPECT_EQ(rt.findinterface(""), rt.emptyiface);
  rt.loadall();
  EXPECT_TRUE(app->linked);
  EXPECT_EQ(app->creator.get(), rt.defaultcreator.get());
}

TEST_F(Loading, SectionLinesInFiles) {
  start("secline", {{"a.klc", "; comment\n\n" + section("Colon.module: a note", "autocreate=1\ninitproc=@init,32\n",
                                                           {"@init"})}});
  EXPECT_EQ(ran, (std::vector<std::string>{"Colon.module"}));
}

TEST_F(Loading, FolderOrderAndDuplicates) {
  // The compiled file of a module comes first; its source then defines
  // the interface a second time.
  mabo::sFile dir = mabotest::freshfolder("dupmod");
  mabotest::putfile(dir.join("m.kl"), "");
  mabotest::putfile(dir.join("m.klc"), section("M.module", ""));
  mabotest::putfile(dir.join("notes.txt"), "not a script");
  rt.adddirectory(dir.cstr());
  ASSERT_EQ(rt.pendingfiles.count(), 2);
  EXPECT_TRUE(rt.pendingfiles[0].endswith("M.KLC"));
  rt.addfile(dir.join("M.KLC").cstr());  // the same file in other letters
  rt.addfile(dir.join("notes.txt").cstr());
  EXPECT_EQ(rt.pendingfiles.count(), 3);
  expectmerror([this] { rt.loadall(); }, "Interface allready loaded:M.module");
  EXPECT_EQ(lastmodule, "M");
}

TEST_F(Loading, FilesOpenAsGiven) {
  // Upper-cased paths do not open on a case-sensitive file system; the
  // library must load all the same.
  start("Lower", {{"lib.klc", section("Lib.module", "autocreate=1\ninitproc=@init,16\n", {"@init"})},
                  {"prog.kl", "x = 1;\n"}});
  EXPECT_EQ(ran, (std::vector<std::string>{"Lib.module", "PROG.module"}));
  EXPECT_EQ(rt.loadedfiles.count(), 2);
}

TEST_F(Loading, UnreadableFile) {
  mabo::sFile missing = mabotest::freshfolder("unread").join("gone.klc");
  rt.addfile(missing.cstr());
  expectmerror([this] { rt.loadall(); }, std::string("Cannot read script file:") + missing.cstr());
}

TEST_F(Loading, UseLinesRelativeToTheNamingFile) {
  mabo::sFile root = mabotest::freshfolder("userel");
  mabo::sFile sub = root.join("sub");
  ASSERT_TRUE(mabo::MSystem::systemobject->makedirectory(sub.cstr()));
  ASSERT_TRUE(mabo::MSystem::systemobject->makedirectory(sub.join("lib").cstr()));
  mabotest::putfile(sub.join("main.klc"), section("Main", "usemod=mod.klc\nuselib=lib\n"));
  mabotest::putfile(sub.join("mod.klc"), section("Mod.module", "autocreate=1\ninitproc=@init,32\n", {"@init"}));
  mabotest::putfile(sub.join("lib").join("l.klc"),
                    section("L.module", "autocreate=1\ninitproc=@init,16\n", {"@init"}));
  rt.addfile(sub.join("main.klc").cstr());
  rt.loadall();
  EXPECT_EQ(ran, (std::vector<std::string>{"L.module", "Mod.module"}));
  // A second loadall takes only what is new.
  mabotest::putfile(root.join("more.klc"), section("More.module", "autocreate=1\ninitproc=@init,32\n", {"@init"}));
  rt.addfile(root.join("more.klc").cstr());
  ran.clear();
  rt.loadall();
  EXPECT_EQ(ran, (std::vector<std::string>{"More.module"}));
}

TEST_F(Loading, ErrorTextsNameTheFile) {
  mabo::sFile dir = mabotest::freshfolder("broken");
  mabo::sFile klc = dir.join("bad.klc");
  mabotest::putfile(klc, "; first\n" + section("Ok", "") + "  junk\n");
  rt.addfile(klc.cstr());
  try {
    rt.loadall();
    ADD_FAILURE() << "no error";
  } catch (mabo::CommonParseError& e) {
    EXPECT_EQ(std::string(e.getmessage().cstr()),
              std::string(klc.cstr()) + ":5(34,3)\ninterface expected\n  *****junk\n");
  }

  Runtime other;
  mabo::sFile kl = dir.join("bad.kl");
  mabotest::putfile(kl, "x = 1;\ny = ;\n");
  other.addfile(kl.cstr());
  try {
    other.loadall();
    ADD_FAILURE() << "no error";
  } catch (mabo::MError& e) {
    std::string text = e.message.cstr();
    EXPECT_EQ(text.rfind(std::string(kl.cstr()) + ":2(", 0), 0u) << text;
    EXPECT_NE(text.find("*****"), std::string::npos) << text;
  }

  // Text compiled from a source file keeps the bare format error.
  modulewriter = [](P_Module*, const char*) { return mabo::string("junk\n"); };
  Runtime third;
  mabo::sFile good = dir.join("good.kl");
  mabotest::putfile(good, "x = 1;\n");
  third.addfile(good.cstr());
  try {
    third.loadall();
    ADD_FAILURE() << "no error";
  } catch (gram::AnalError& e) {
    EXPECT_STREQ(e.message.cstr(), "interface expected");
  }
}

TEST_F(Loading, TheCompilerWritesByDefault) {
  modulewriter = saved;
  EXPECT_EQ(saved, &compilemodule);
  mabo::sFile kl = mabotest::freshfolder("defaultwriter").join("a.kl");
  mabotest::putfile(kl, "class K { }\n");
  load("interface System.instance\nbegin\nnative createIsList Log\nend\n");
  rt.addfile(kl.cstr());
  rt.loadall();
  for (const char* name : {"A.module", "K.instance", "K.class"}) EXPECT_TRUE(rt.findinterface(name)->linked) << name;
  // "@makeislist" handed the one class to the system object.
  EXPECT_EQ(ran, (std::vector<std::string>{"System.instance"}));
}

TEST(LoadingShutdown, QueuedRequestsReleaseTheirObjects) {
  // A request left behind by a failed start still holds its object: the
  // runtime deletes it before the collector runs (LeakSanitizer and the
  // count below show what is left).
  Runtime* rt = new Runtime;
  kelotest::loadtext(*rt, (std::string(EXCEPTION) + section("Q", "autocreate=1\ninitproc=@missing,1\ninitproc=@late,2\n"))
                              .c_str());
  EXPECT_THROW(rt->loadall(), mabo::MException);
  EXPECT_FALSE(rt->initrequests.isempty());
  delete rt;
}

namespace {

std::vector<std::string> notes;

// system.note(...): the texts of the arguments, blank-separated.
bool note(Interpreter* ip, int argc) {
  std::string line;
  klObject** args = ip->getparams(argc);
  for (int i = 0; i < argc; ++i) line += (i ? " " : "") + std::string(args[i]->tostring().cstr());
  notes.push_back(line);
  ip->pushresult(makenull(ip->runtime), argc);
  return true;
}

// system.createIsList(class object), as "@makeislist" calls it.
bool islist(Interpreter* ip, int argc) {
  notes.push_back("islist " + std::string(ip->getparams(argc)[0]->getprop("@classname")->tostring().cstr()));
  ip->pushresult(makenull(ip->runtime), argc);
  return true;
}

// Every instance of a script class: its destructor reads its interface.
struct Noted : klInstance {
  Noted(Runtime* rt, const char* n) : klInstance(rt, n) {}
  ~Noted() override { notes.push_back(std::string("~") + intf->name); }
};
struct Noting : InstanceCreator {
  klObject* create(Runtime* rt, const char* interfacename) override { return new Noted(rt, interfacename); }
};

const char* const LIBSOURCE = "library module Lib;\nsystem.note(\"lib init\");\n";

// Classes with constructors and a base, fields read through their getters,
// a method found through the base and one overridden, a script iterator
// walked by for-each, try/catch.
const char* const PROGSOURCE = R"(program module Prog;
class Node {
  readonly value, next;
  constructor(v, n) { value = v; next = n; }
}
class Walker {
  var at;
  constructor(first) { at = first; }
  function getValue() { if (at) return at.value; return null; }
  function moveNext() { at = at.next; }
}
class List {
  var first = null;
  constructor() { }
  function push(v) { first = new Node(v, first); }
  function getIterator() { return new Walker(first); }
}
class Animal {
  readonly name;
  constructor(n) { name = n; system.note("Animal", n); }
  function speak() { return "..."; }
  function describe() { return speak(); }
}
class Dog extends Animal {
  constructor(n) { name = n; system.note("Dog", n); }
  function speak() { return "Woof"; }
}
var pets = new List();
pets.push(new Animal("cat"));
pets.push(new Dog("rex"));
for (p in pets) system.note(p.name, p.describe());
try {
  system.note("try");
  throw "boom";
  system.note("not reached");
} catch (e) {
  system.note("caught", e);
}
)";

}  // namespace

TEST(LoadingSource, ModulesRunInOrder) {
  notes.clear();
  Runtime* rt = new Runtime;
  rt->addsub("Note", note);
  rt->addsub("IsList", islist);
  rt->addcreator("noting", new Noting);
  kelotest::loadtext(*rt, "interface Exception.instance\nbegin\nend\n"
                          "interface System.instance\nbegin\nnative note Note\nnative createIsList IsList\nend\n"
                          "interface Object.instance\ncreator=noting\nbegin\nend\n");
  mabo::sFile dir = mabotest::freshfolder("sourcerun");
  mabotest::putfile(dir.join("prog.kl"), PROGSOURCE);
  mabotest::putfile(dir.join("lib.kl"), LIBSOURCE);
  rt->adddirectory(dir.cstr());
  try {
    rt->loadall();
  } catch (mabo::MException& e) {
    ADD_FAILURE() << e.getmessage().cstr();
  } catch (mabo::XError& e) {
    ADD_FAILURE() << e.getmessage().cstr();
  }
  std::vector<std::string> expect = {
      "islist Node", "islist Walker", "islist List", "islist Animal", "islist Dog",  // @makeislist, 3
      "lib init",                                                                      // library @init, 16
      "Animal cat", "Dog rex",                                                         // program @init, 48
      "rex Woof",    "cat ...",       "~Walker.instance", "try", "caught boom"};
  EXPECT_EQ(notes, expect);

  // The rest goes at shutdown, through the collector, each destructor
  // reading its interface.
  notes.clear();
  delete rt;
  std::sort(notes.begin(), notes.end());
  expect = {"~Animal.instance", "~Dog.instance", "~List.instance", "~Node.instance", "~Node.instance"};
  EXPECT_EQ(notes, expect);
}
