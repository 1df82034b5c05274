/*
 * Tests ss::Module through a RecordingHost that logs every call. The host answers only for objects
 * of type "rec" and returns marked texts for functions, properties and variables, so each test can
 * compare what the module asked of it. Covered are item registration and release, variable scopes
 * with DefLocals, reference texts and assignment, and the built-in text methods. Also covered are
 * the search order of a call across builtins, subs and host, and the limit on nested sub calls.
 * EchoSub echoes its arguments and counts calls; SelfSub recurses through the module to reach that
 * limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/testsupport.h"
#include "templates/ssmodule.h"
#include "templates/structstr.h"

using mabo::string;
using mabo::Strings;
using mabo::VarList;
using ss::Module;
using ss::ObjectRef;

namespace {

// Object type tag; the module compares it by text, not by pointer.
const char REC[] = "rec";

// The size is passed explicitly so each argument keeps its exact length.
Strings args(std::vector<std::string> v) {
  Strings s;
  for (auto& e : v) s.add(string(e.c_str(), int(e.size())));
  return s;
}

// Every item ends with '|', so an empty list gives "" and an empty item shows as a lone '|'.
std::string joined(const Strings& s) {
  std::string r;
  for (auto& e : s) r += std::string(e.cstr()) + "|";
  return r;
}

// A host that answers for "rec" objects (ints) and records every call.
class RecordingHost : public ss::Library {
 public:
  string callitem(ObjectRef ref, const char* method, const Strings& a, Module& m) override {
    log.push_back("callitem " + who(ref) + " " + method + " " + joined(a));
    // Only "rec" objects answer, with "m:" and the method; anything else gives "".
    return ref.istype(REC) ? string(("m:" + std::string(method)).c_str()) : string("");
  }
  string getitemprop(ObjectRef ref, const char* name, Module& m) override {
    log.push_back("getitemprop " + who(ref) + " " + name);
    return ref.istype(REC) ? string(("p:" + std::string(name)).c_str()) : string("");
  }
  string callfunction(const char* name, const Strings& a, Module& m) override {
    log.push_back(std::string("callfunction ") + name + " " + joined(a));
    return string(("f:" + std::string(name)).c_str());
  }
  string getvar(const char* name, Module& m) override {
    log.push_back(std::string("getvar ") + name);
    return string(("h:" + std::string(name)).c_str());
  }
  void listitems(ObjectRef ref, Strings& list, Module& m) override {
    log.push_back("listitems " + who(ref));
    list.add("e1");
    list.add("e2");
  }
  void releaseitem(ObjectRef ref) override { log.push_back("release " + who(ref)); }
  void addrefitem(ObjectRef ref) override { log.push_back("addref " + who(ref)); }

  // A null reference prints "null", otherwise the type followed by the int the object points to,
  // e.g. "rec0"; every object here is an int.
  static std::string who(ObjectRef ref) {
    if (ref.isnull()) return "null";
    return std::string(ref.type) + std::to_string(*static_cast<int*>(ref.object));
  }
  std::vector<std::string> log;
};

// A sub that records its calls and returns a text of its arguments.
class EchoSub : public ss::SubDef {
 public:
  explicit EchoSub(const char* n) { setname(n); }
  string call(const Strings& a) override {
    ++calls;
    return string(("sub:" + std::string(name) + ":" + joined(a)).c_str());
  }
  int calls = 0;
};

// A sub that calls itself through the module without end.
class SelfSub : public ss::SubDef {
 public:
  SelfSub(Module& m, bool bysub) : module(m), bysub(bysub) { setname("self"); }
  string call(const Strings& a) override {
    ++depth;
    if (depth > deepest) deepest = depth;
    // Leave decrements depth whether call returns or the nested call throws, so depth is back to 0
    // after the error.
    struct Leave {
      int& d;
      ~Leave() { --d; }
    } leave{depth};
    return bysub ? module.callsub("self", a) : module.callfunction("self", a);
  }
  Module& module;
  bool bysub;
  int depth = 0;
  int deepest = 0;
};

class ModuleTest : public testing::Test {
 protected:
  void SetUp() override { m.host = &host; }
  RecordingHost host;
  Module m;
  // Each int holds its own index, so the log names objects as rec0, rec1 and rec2.
  int objs[3] = {0, 1, 2};
};

}  // namespace

TEST_F(ModuleTest, ItemTextsAndSerials) {
  // The same object and type text give the same item text, and the host gets one addref per new
  // item only.
  EXPECT_EQ(m.additem({&objs[0], REC}), "#[obj]0:4163338");
  EXPECT_EQ(m.additem({&objs[1], REC}), "#[obj]1:4163339");
  EXPECT_EQ(m.additem({&objs[0], REC}), "#[obj]0:4163338");
  // The type text is compared, not its pointer.
  char rec2[] = "rec";
  EXPECT_EQ(m.additem({&objs[0], rec2}), "#[obj]0:4163338");
  EXPECT_EQ(m.additem({&objs[0], "other"}), "#[obj]2:4163340");
  EXPECT_EQ(host.log, (std::vector<std::string>{"addref rec0", "addref rec1", "addref other0"}));

  struct {
    const char* text;
    int* object;
  } cases[] = {
      {"#[obj]0:4163338", &objs[0]}, {"#[obj]0:4163338xyz", &objs[0]}, {"#[obj]1:4163339", &objs[1]},
      {"#[obj]14163339", nullptr},   {"#[obj]0:4163339", nullptr},     {"#[obj]3:4163341", nullptr},
      {"#[obj]", nullptr},           {"#[obj]0", nullptr},             {"obj]0:4163338", nullptr},
      {"#[obj]99999999999:4163338", nullptr},
  };
  // A valid item text may carry trailing text, but the index before the colon and the number after
  // it must match a registered item; anything else gives a null reference.
  for (auto& c : cases) EXPECT_EQ(m.getitem(c.text).object, c.object) << c.text;
  EXPECT_TRUE(m.getitem("#[obj]0:4163339").type == nullptr);

  // A stale item: every property and method gives "" through the null reference.
  EXPECT_EQ(m.deref("#[fld]color.#[obj]0:4163339"), "");
  EXPECT_EQ(host.log.back(), "getitemprop null color");

  host.log.clear();
  // clearitems releases in registration order and forgets the items.
  m.clearitems();
  EXPECT_EQ(host.log, (std::vector<std::string>{"release rec0", "release rec1", "release other0"}));
  EXPECT_EQ(m.getitem("#[obj]0:4163338").object, nullptr);
  // The serial is never reset.
  EXPECT_EQ(m.additem({&objs[2], REC}), "#[obj]0:4163341");
}

TEST_F(ModuleTest, ItemsAreReleasedOnceInOrderWhenTheModuleGoes) {
  RecordingHost h;
  {
    Module mod;
    mod.host = &h;
    mod.additem({&objs[2], REC});
    mod.additem({&objs[0], REC});
    mod.additem({&objs[2], REC});
    // A reference that carries its own hold gives a surplus one back.
    mod.adoptitem({&objs[0], REC});
    mod.adoptitem({&objs[1], REC});
  }
  // additem takes a hold per new item, while adoptitem takes over the hold the caller brings.
  // Adopting rec0 again releases that surplus at once, and rec1 is never addref'd. On destruction
  // each item is released once in registration order.
  EXPECT_EQ(h.log, (std::vector<std::string>{"addref rec2", "addref rec0", "release rec0", "release rec2", "release rec0",
                                             "release rec1"}));
  // Without a host items are registered but nothing is held or released.
  Module bare;
  EXPECT_EQ(bare.additem({&objs[0], REC}), "#[obj]0:4163338");
  EXPECT_EQ(bare.deref("#[fld]x.#[obj]0:4163338"), "");
  EXPECT_EQ(bare.callmethod("#[obj]0:4163338", "m", Strings()), "");
}

TEST_F(ModuleTest, ScopeGlobalsAndHost) {
  m.setvar("x", "1");
  EXPECT_EQ(m.getvar("x"), "1");
  EXPECT_EQ(m.getvar("$x"), "1");  // the top-level scope is the globals
  m.setvar("$y", "2");
  EXPECT_EQ(m.getvar("y"), "2");
  EXPECT_EQ(m.getglobals().get("y"), "2");
  host.log.clear();
  EXPECT_EQ(m.getvar("$unset"), "");
  EXPECT_TRUE(host.log.empty());  // '$' names never reach the host
  EXPECT_EQ(m.getvar("unset"), "h:unset");
  EXPECT_EQ(host.log, std::vector<std::string>{"getvar unset"});

  VarList locals;
  {
    // DefLocals makes locals the scope until the guard ends: plain names set and read locals, '$'
    // names reach the globals.
    ss::DefLocals guard(locals, &m);
    m.setvar("x", "local");
    m.setvar("$g", "global");
    EXPECT_EQ(m.getvar("x"), "local");
    EXPECT_EQ(m.getvar("$x"), "1");
    // A plain name that is no local goes to the host, not to the globals.
    EXPECT_EQ(m.getvar("y"), "h:y");
    EXPECT_EQ(m.getvar("$y"), "2");
  }
  // The locals list keeps what was set in it after the guard ends.
  EXPECT_EQ(locals.get("x"), "local");
  EXPECT_EQ(m.getvar("x"), "1");
  EXPECT_EQ(m.getvar("g"), "global");

  // The scope comes back also when an exception leaves the call.
  try {
    ss::DefLocals guard(locals, &m);
    throw mabo::MError("out");
  } catch (mabo::MError&) {
  }
  // The destructor's restore ran during unwinding, so scope points at the globals again.
  EXPECT_EQ(m.scope, m.globals.get());
}

TEST_F(ModuleTest, ReferencesAndAssignment) {
  // Only "#[ref]" targets are assigned; the field reference and the plain text store nothing,
  // leaving two globals.
  m.assign("#[ref]a", "va");
  m.assign("#[ref]$b", "vb");
  m.assign("#[fld]a.va", "ignored");
  m.assign("a", "ignored");
  EXPECT_EQ(m.getvar("a"), "va");
  EXPECT_EQ(m.getvar("b"), "vb");
  EXPECT_EQ(m.getglobals().count(), 2);

  string obj = m.additem({&objs[1], REC});
  string rec = mabo::setrecordfield("", "n", "Jan");
  m.setvar("r", rec);
  // deref resolves "#[ref]" names, and field references on items (through the host) or on records.
  // A plain text comes back unchanged; a field on a plain text or a field reference without a dot
  // gives "".
  struct {
    string value;
    const char* result;
  } cases[] = {
      {"#[ref]a", "va"},
      {"#[ref]$b", "vb"},
      {"plain", "plain"},
      {string("#[fld]color.") + obj, "p:color"},
      {string("#[fld]n.") + rec, "Jan"},
      {"#[fld]n.plain", ""},
      {"#[fld]nodot", ""},
      {"", ""},
  };
  for (auto& c : cases) EXPECT_EQ(m.deref(c.value), c.result) << c.value.cstr();

  struct {
    const char* text;
    const char* name;
    const char* value;
    int valid;
  } fields[] = {
      {"#[fld]name.a.b", "name", "a.b", 1}, {"#[fld]x", "", "", 1}, {"#[fld].v", "", "v", 1}, {"x.y", "", "", 0},
  };
  for (auto& f : fields) {
    // fielddef splits a "#[fld]" text at the first dot into name and value. Without a dot both are
    // empty but it is valid; without the prefix it is invalid.
    ss::FldDef d = Module::fielddef(f.text);
    EXPECT_EQ(d.name, f.name) << f.text;
    EXPECT_EQ(d.value, f.value) << f.text;
    EXPECT_EQ(d.valid, f.valid) << f.text;
  }
}

// Wrong argument counts and unknown methods give "". filename strips the folder and the last
// extension. xmlencode escapes the apostrophe and htmlencode does not. lines splits at newlines,
// or at the first character of its argument, and drops a final empty item.
TEST_F(ModuleTest, TextMethods) {
  std::string longline(5000, 'l');
  struct {
    const char* value;
    const char* method;
    std::vector<std::string> a;
    std::vector<std::string> items;  // for "lines"
    const char* result;
  } cases[] = {
      {"a-b-a", "replace", {"a", "x"}, {}, "x-b-x"},
      {"a-b-a", "replace", {"a"}, {}, ""},
      {"aXa", "replace", {"a", "aa"}, {}, "aaXaa"},  // ends though the replacement holds the text
      {"abc", "replace", {"", "z"}, {}, "abc"},      // an empty text to replace changes nothing
      {"  a b \t", "trim", {}, {}, "a b"},
      {" a ", "trim", {"x"}, {}, ""},
      {"c:\\music\\score.xml", "filename", {}, {}, "score"},
      {"score.tar.gz", "filename", {}, {}, "score.tar"},
      {"noext", "filename", {}, {}, "noext"},
      {"a<b>&\"'", "xmlencode", {}, {}, "a&lt;b&gt;&amp;&quot;&apos;"},
      {"a<b>&\"'", "htmlencode", {}, {}, "a&lt;b&gt;&amp;&quot;'"},
      {"x", "upper", {}, {}, ""},
      {"a\n\nb", "lines", {}, {"a", "", "b"}, nullptr},
      {"a\nb\n", "lines", {}, {"a", "b"}, nullptr},
      {"", "lines", {}, {}, nullptr},
      {"a;b", "lines", {";x"}, {"a", "b"}, nullptr},
      {"a;b\nc", "lines", {""}, {"a;b\nc"}, nullptr},  // NUL separates nothing
      {"a", "lines", {"x", "y"}, {}, ""},
  };
  for (auto& c : cases) {
    string r = m.callmethod(c.value, c.method, args(c.a));
    // A null result marks an array text that is split back into items for comparison.
    if (c.result) {
      EXPECT_EQ(r, c.result) << c.value << " " << c.method;
    } else {
      Strings items;
      mabo::splitarray(r, items);
      std::vector<std::string> got;
      for (auto& i : items) got.push_back(i.cstr());
      EXPECT_EQ(got, c.items) << c.value;
    }
  }
  // Items of "lines" come in pieces of at most 4095 characters.
  Strings pieces;
  // 5000 'l' characters then "z": the line comes back as pieces of 4095 and 905, then "z" as the
  // third item.
  mabo::splitarray(m.callmethod(string((longline + "\nz").c_str()), "lines", Strings()), pieces);
  ASSERT_EQ(pieces.count(), 3);
  EXPECT_EQ(pieces.items[0].length(), 4095);
  EXPECT_EQ(pieces.items[1].length(), 905);

  // Records: "set" with two arguments; other methods see plain text.
  string rec = mabo::setrecordfield("", "a", "1");
  EXPECT_EQ(m.callmethod(rec, "set", args({"a", "2"})), mabo::setrecordfield("", "a", "2"));
  EXPECT_EQ(m.callmethod(rec, "set", args({"a"})), "");
  EXPECT_EQ(m.callmethod(rec, "replace", args({"Record", "R"})), "#[R]a:0;1.#1");

  // Object items answer through the host only.
  string obj = m.additem({&objs[0], REC});
  // An item's methods go only to the host, even a name such as "trim".
  EXPECT_EQ(m.callmethod(obj, "trim", Strings()), "m:trim");
  EXPECT_EQ(host.log.back(), "callitem rec0 trim ");
}

TEST_F(ModuleTest, CallsAndBuiltins) {
  // A "#[fld]" text calls the method it names on its value, a "#[ref]" text calls a function by
  // name (reaching the host when nothing else knows it), and plain text calls nothing.
  EXPECT_EQ(m.call("#[fld]trim. x ", Strings()), "x");
  EXPECT_EQ(m.call("#[ref]unknown", args({"1"})), "f:unknown");
  EXPECT_EQ(host.log.back(), "callfunction unknown 1|");
  EXPECT_EQ(m.call("plain", Strings()), "");

  auto& shown = mabotest::testsystem().shown;
  shown.clear();
  // alert shows its arguments, each followed by a newline, in one message.
  EXPECT_EQ(m.callfunction("alert", args({"one", "two"})), "");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "one\ntwo\n");

  // Arguments pair up as name and value; a trailing name without a value is dropped.
  EXPECT_EQ(m.callfunction("record", args({"a", "1", "b"})), "#[Record]a:0;1.#1");
  EXPECT_EQ(m.callfunction("record", args({"a", "1", "b", "2", "a", "3"})), "#[Record]a:0;1.b:1;1.#32");
  EXPECT_EQ(m.callfunction("record", Strings()), "#[Record]#");

  // Builtins first, then subs, then the host.
  mabo::RefTo<EchoSub> alert(new EchoSub("alert")), f(new EchoSub("f"));
  // A sub named alert does not hide the builtin for callfunction; callsub looks only at subs, so
  // there it runs the sub and finds no "record".
  m.define(alert);
  m.define(f);
  shown.clear();
  EXPECT_EQ(m.callfunction("alert", args({"x"})), "");
  EXPECT_EQ(alert->calls, 0);
  EXPECT_EQ(m.call("#[ref]f", args({"1", "2"})), "sub:f:1|2|");
  host.log.clear();
  EXPECT_EQ(m.callsub("f", args({"3"})), "sub:f:3|");
  EXPECT_EQ(m.callsub("alert", Strings()), "sub:alert:");
  EXPECT_EQ(m.callsub("record", args({"a", "1"})), "");
  EXPECT_EQ(m.callsub("unknown", Strings()), "");
  EXPECT_TRUE(host.log.empty());  // callsub never asks the host

  Module bare;
  // trim comes from the Library host, so a module without a host returns "".
  EXPECT_EQ(bare.callfunction("trim", args({" a "})), "");
}

TEST_F(ModuleTest, TheFirstSubOfANameStays) {
  mabo::RefTo<EchoSub> first(new EchoSub("f")), second(new EchoSub("f"));
  // define keeps the first sub of a name: the second is not registered, and defining the first
  // again adds nothing.
  m.define(first);
  m.define(second);
  m.define(first);
  EXPECT_EQ(m.subs.count(), 1);
  EXPECT_EQ(first->registered, 1);
  EXPECT_EQ(second->registered, 0);
  m.callfunction("f", Strings());
  EXPECT_EQ(first->calls, 1);
  EXPECT_EQ(second->calls, 0);
  EXPECT_EQ(ss::findsubdef(m.subs, "f"), first.get());
  EXPECT_EQ(ss::findsubdef(m.subs, "g"), nullptr);

  // Names keep at most 255 characters.
  std::string longname(300, 'n');
  EchoSub s(longname.c_str());
  EXPECT_EQ(std::string(s.name), longname.substr(0, 255));
  EXPECT_TRUE(s.isnamed(longname.substr(0, 255).c_str()));
}

TEST_F(ModuleTest, EndlessRecursionStopsAtTheNestingLimit) {
  // callfunction and callsub both count nesting. The call past MAXSUBDEPTH throws MError, so the
  // sub ran exactly MAXSUBDEPTH levels deep.
  for (bool bysub : {false, true}) {
    Module mod;
    mabo::RefTo<SelfSub> self(new SelfSub(mod, bysub));
    mod.define(self);
    try {
      mod.callfunction("self", Strings());
      ADD_FAILURE() << "no error";
    } catch (mabo::MError& e) {
      EXPECT_EQ(e.getmessage(), "Sub calls nested too deep");
    }
    EXPECT_EQ(self->deepest, Module::MAXSUBDEPTH);
    EXPECT_EQ(self->depth, 0);
    // The count went back down: a fresh call nests as deep again.
    self->deepest = 0;
    EXPECT_THROW(mod.callsub("self", Strings()), mabo::MError);
    EXPECT_EQ(self->deepest, Module::MAXSUBDEPTH);
  }
}

TEST_F(ModuleTest, Elements) {
  Strings list = args({"keep"});
  // Plain text leaves the list as it was; an array text replaces the contents; an item's host
  // appends to what is there.
  m.elements("plain", list);
  EXPECT_EQ(joined(list), "keep|");
  m.elements(mabo::makearray(args({"a", "b"})), list);
  EXPECT_EQ(joined(list), "a|b|");
  string obj = m.additem({&objs[2], REC});
  m.elements(obj, list);
  EXPECT_EQ(joined(list), "a|b|e1|e2|");
  EXPECT_EQ(host.log.back(), "listitems rec2");
  EXPECT_THROW(m.elements("#[Array]1       99      a", list), mabo::SAERROR);
}
