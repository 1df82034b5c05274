#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "mabo/com/gram.h"
#include "mabo/com/xerror.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"
#include "mabo/kelo/vm/klvalues.h"
#include "support/testsupport.h"
#include "templates/klhost/ssrunner.h"
#include "templates/ssinline.h"
#include "tests/mabo/kelo/kelotest.h"

using kelo::klObject;
using mabo::string;
using mabo::Strings;

namespace {

struct Releaser {
  void operator()(klObject* o) const { o->release(); }
};
// One reference of the test's own.
using Owned = std::unique_ptr<klObject, Releaser>;

Strings list(std::initializer_list<string> items) {
  Strings r;
  for (const string& i : items) r.add(i);
  return r;
}

// The objects the script module hands over with Keep.line(x), in order.
std::vector<klObject*>& kept() {
  static std::vector<klObject*> objects;
  return objects;
}

bool keepline(kelo::Interpreter* ip, int argc) {
  klObject** a = kelo::acceptnative<kelo::AnyArg, kelo::AnyArg>(ip, argc);
  if (!a) return false;
  kept().push_back(a[0]->addref());
  ip->pushresult(kelo::makenull(ip->runtime), argc);
  return true;
}

const char* const KEEPSECTION =
    "interface Keep.module\n"
    "initproc=@registermodule,-2\n"
    "autocreate=1\n"
    "begin\n"
    "sub @registermodule 0\ncode\npushthis\npushsys\nsetprop Keep\npolypop 2\npushnull\ndoret 1\nend\n"
    "native line Test_keep_1_\n"
    "end\n"
    // A method that leaves nothing on the stack.
    "interface Quiet.instance\nbegin\nsub nothing 0\ncode\ndoret 0\nend\nend\n";

// A form with its controls: kept()[0] is the form, [1] and [2] controls.
const char* const FORM = R"(program module Handlers;
class Control {
  readonly text;
  constructor(t) { text = t; }
  function settext(t) { text = t; return t; }
}
class Form {
  var calls;
  constructor() { calls = 0; }
  function add(a, b) { return new Number(a) + new Number(b); }
  function hold(x) { Keep.line(x); return "held"; }
  function echo(x) { return x; }
  function count() { calls = calls + 1; return calls; }
  function note(x) { calls = calls + new Number(x); return calls; }
  function fail() { return 1 / 0; }
  function same(a, b) { if (a === b) return "same"; return "different"; }
}
Keep.line(new Form());
Keep.line(new Control("hello"));
Keep.line(new Control("world"));
)";

// The variable source of a form: its controls by name.
class Controls : public klssData {
 public:
  klObject* getvar(const char* name) override {
    ++asked;
    auto i = byname.find(name);
    return i == byname.end() ? nullptr : i->second->addref();
  }
  std::map<std::string, klObject*> byname;
  int asked = 0;
};

// What the event bridge does with one event: one runner, the this object
// and the source set, a variable per field, the text run, every MException
// caught and shown (here its message is kept), the runner destroyed. The
// outcome gives the shown error ("" when none) and the globals named in
// want, read before the runner goes.
struct Outcome {
  std::string shown;
  std::map<std::string, std::string> vars;
};

struct Field {
  const char* name;
  klObject* value;  // null: the text field below
  const char* text;
};

Outcome runevent(kelo::Runtime& rt, klObject* self, klssData* source, const std::vector<Field>& fields,
                 const char* text, const std::vector<std::string>& want) {
  Outcome out;
  if (!self) return out;
  ssRunner runner(&rt);
  runner.thisobj = self;
  runner.source = source;
  try {
    for (const Field& f : fields) {
      if (f.value)
        runner.setvar(f.name, f.value);
      else
        runner.module.getglobals().set(string(f.name), string(f.text));
    }
    runner.runscript(text);
  } catch (mabo::MException& e) {
    out.shown = e.getmessage().cstr();
  }
  for (const std::string& w : want) out.vars[w] = runner.module.getglobals().get(w.c_str()).cstr();
  return out;
}

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kept().clear();
    rt.addsub("Test_keep_1_", keepline);
    mabo::sFile dir = mabotest::freshfolder("ssrunner");
    mabotest::putfile(dir.join("handlers.kl"), FORM);
    rt.adddirectory(dir.cstr());
    try {
      kelotest::startstd(rt, KEEPSECTION);
    } catch (mabo::MException& e) {
      FAIL() << e.getmessage().cstr();
    }
    ASSERT_EQ(kept().size(), 3u);
    form = kept()[0];
    controls.byname = {{"first", kept()[1]}, {"second", kept()[2]}};
  }
  void TearDown() override {
    for (klObject* o : kept()) o->release();
    kept().clear();
  }

  // The counts of the kept objects.
  std::vector<int32_t> counts() const {
    std::vector<int32_t> r;
    for (klObject* o : kept()) r.push_back(o->refcnt);
    return r;
  }

  kelo::Runtime rt;
  klObject* form = nullptr;
  Controls controls;
};

}  // namespace

TEST_F(RunnerTest, ValuesBecomeTexts) {
  ssRunner runner(&rt);
  Owned text(kelo::makestring(string("abc"), &rt));
  Owned half(kelo::makenumber(2.5, &rt));
  Owned three(kelo::makenumber(3.0, &rt));
  runner.setvar("$s", text.get());  // no '$' rule: the name stays as given
  runner.setvar("h", half.get());
  runner.setvar("t", three.get());
  runner.setvar("a", form);
  runner.setvar("b", form);
  runner.setvar("c", kept()[1]);
  mabo::VarList& g = runner.module.getglobals();
  EXPECT_STREQ(g.get("$s").cstr(), "abc");
  EXPECT_EQ(g.get("$s").cstr(), text->tostring().cstr());  // the String's own characters
  EXPECT_STREQ(g.get("h").cstr(), "2.5");
  EXPECT_STREQ(g.get("t").cstr(), "3");
  EXPECT_STREQ(g.get("a").cstr(), "#[obj]0:4163338");
  EXPECT_STREQ(g.get("b").cstr(), "#[obj]0:4163338");
  EXPECT_STREQ(g.get("c").cstr(), "#[obj]1:4163339");
  EXPECT_EQ(runner.module.items.count(), 2);

  // Back from text: the item's object, or a new String (also for a number).
  Owned back(runner.fromtext(g.get("a")));
  EXPECT_EQ(back.get(), form);
  Owned num(runner.fromtext(string("3")));
  ASSERT_NE(dynamic_cast<kelo::klString*>(num.get()), nullptr);
  EXPECT_STREQ(num->tostring().cstr(), "3");
  Owned stale(runner.fromtext(string("#[obj]0:1")));
  ASSERT_NE(dynamic_cast<kelo::klString*>(stale.get()), nullptr);
}

// The script calls the host operations make, one case a row.
TEST_F(RunnerTest, CallsReachScriptMethods) {
  Owned quiet(new kelo::klInstance(&rt, "Quiet.instance"));
  ssRunner runner(&rt);
  runner.thisobj = form;
  string f = runner.tostring(form);
  string c = runner.tostring(kept()[1]);
  string q = runner.tostring(quiet.get());
  ss::Module& m = runner.module;
  struct Row {
    const char* what;
    string got;
    const char* expected;
  } rows[] = {
      {"a handed over argument", runner.callitem(m.getitem(f), "hold", list({"3"}), m), "held"},
      {"a result Number comes back as text", runner.callitem(m.getitem(f), "add", list({"2", "0.5"}), m), "2.5"},
      {"an item argument arrives as its object", runner.callitem(m.getitem(f), "same", list({c, c}), m), "same"},
      {"an object result comes back as its item", runner.callitem(m.getitem(f), "echo", list({c}), m), c.cstr()},
      {"a getter", runner.getitemprop(m.getitem(c), "text", m), "hello"},
      {"a getter the class lacks", runner.getitemprop(m.getitem(c), "colour", m), ""},
      {"a method the class lacks", runner.callitem(m.getitem(c), "missing", list({"1"}), m), ""},
      {"a method leaving nothing", runner.callitem(m.getitem(q), "nothing", Strings(), m), ""},
      {"a function is a method of this", runner.callfunction("echo", list({"x"}), m), "x"},
      {"a function this lacks", runner.callfunction("missing", Strings(), m), ""},
      {"trim when this lacks it", runner.callfunction("trim", list({"  a "}), m), "a"},
      {"no source", runner.getvar("first", m), ""},
  };
  for (const Row& r : rows) EXPECT_STREQ(r.got.cstr(), r.expected) << r.what;

  // Passing 3 delivers the String "3".
  ASSERT_EQ(kept().size(), 4u);
  ASSERT_NE(dynamic_cast<kelo::klString*>(kept()[3]), nullptr);
  EXPECT_STREQ(kept()[3]->tostring().cstr(), "3");

  string result("untouched");
  EXPECT_FALSE(runner.callmethod(form, "add", list({"1"}), result));
  EXPECT_STREQ(result.cstr(), "untouched");
  EXPECT_TRUE(runner.callmethod(quiet.get(), "nothing", Strings(), result));
  EXPECT_STREQ(result.cstr(), "");
}

TEST_F(RunnerTest, VariableSourceFindsControls) {
  ssRunner runner(&rt);
  runner.source = &controls;
  int32_t before = kept()[1]->refcnt;
  string first = runner.getvar("first", runner.module);
  EXPECT_STREQ(first.cstr(), "#[obj]0:4163338");
  EXPECT_STREQ(runner.getvar("first", runner.module).cstr(), first.cstr());
  EXPECT_STREQ(runner.getvar("nobody", runner.module).cstr(), "");
  EXPECT_EQ(kept()[1]->refcnt, before + 1);  // the module's one hold, not the source's
}

// Handler texts as the event bridge runs them.
TEST_F(RunnerTest, HandlerTexts) {
  struct Case {
    const char* text;
    const char* shown;  // the start of the error shown; "" for none
    std::map<std::string, std::string> vars;
  } cases[] = {
      // Methods of this with arguments, their results stored.
      {"a = add(1, 2); b = echo('x' & a); n = count(); n = count()", "", {{"a", "3"}, {"b", "x3"}, {"n", "2"}}},
      // Controls through the source; a global (an event field) comes first.
      {"t = first.text; u = second.text; v = x", "", {{"t", "hello"}, {"u", "world"}, {"v", "field"}}},
      {"first = 'mine'; t = first", "", {{"t", "mine"}}},
      {"first.settext('changed'); t = first.text; w = nobody", "", {{"t", "changed"}, {"w", ""}}},
      {"t = first.colour & '|' & first.missing(1) & '|' & missing()", "", {{"t", "||"}}},
      // Subs and loops.
      {"sub twice(v) { return v & v } s = ''; for i = 1 to 3 { s = s & twice(i) } n = 0; while (n < 4) { n = n + 1 }",
       "",
       {{"s", "112233"}, {"n", "4"}}},
      // The form keeps its count from the first case (2) across events.
      {"sub log(v) { note(v) } for i = 1 to 2 { log(i) } s = note(10)", "", {{"s", "15"}}},
      // Errors reach the bridge; what ran before stays.
      {"a = 1; b = fail(); c = 3", "Division by zero", {{"a", "1"}, {"b", ""}, {"c", ""}}},
      {"a = 1; b = (1", ") expected", {{"a", "1"}, {"b", ""}}},
      {"a = 1; b = 1 / 0", "Division by zero", {{"a", "1"}}},
      // A return outside any sub ends the handler quietly.
      {"a = 1; return; a = 2", "", {{"a", "1"}}},
      {"a = 1; if (a) { return 5 } a = 2", "", {{"a", "1"}}},
  };
  Field text{"x", nullptr, "field"};
  for (const Case& k : cases) {
    std::vector<std::string> want;
    for (auto& v : k.vars) want.push_back(v.first);
    Outcome out = runevent(rt, form, &controls, {text}, k.text, want);
    if (*k.shown) {
      EXPECT_EQ(out.shown.substr(0, strlen(k.shown)), k.shown) << k.text;
    }
    EXPECT_EQ(out.vars, k.vars) << k.text;
  }
}

TEST_F(RunnerTest, ErrorsAsTheBridgeShowsThem) {
  Outcome script = runevent(rt, form, &controls, {}, "fail()", {});
  EXPECT_NE(script.shown.find("\nCallStack:\n"), std::string::npos) << script.shown;
  Outcome parse = runevent(rt, form, &controls, {}, "if 1 { }", {});
  EXPECT_EQ(parse.shown, "( expected");
}

// Every object a run registers is held once while the runner lives and
// released once when it goes; the source's references go back at once.
TEST_F(RunnerTest, ReferencesBalance) {
  std::vector<int32_t> before = counts();
  {
    ssRunner runner(&rt);
    runner.thisobj = form;
    runner.source = &controls;
    runner.setvar("f", form);
    runner.setvar("g", form);
    runner.setvar("c", kept()[2]);
    runner.runscript("for i = 1 to 3 { t = first.text; e = echo(first); s = same(f, g) } u = echo(c)");
    EXPECT_STREQ(runner.module.getglobals().get("s").cstr(), "same");
    std::vector<int32_t> during = counts();
    EXPECT_EQ(during, (std::vector<int32_t>{before[0] + 1, before[1] + 1, before[2] + 1}));
    EXPECT_EQ(runner.module.items.count(), 3);
  }
  EXPECT_EQ(counts(), before);
  EXPECT_GT(controls.asked, 0);

  // An error half way leaves nothing held either.
  runevent(rt, form, &controls, {{"f", form, nullptr}}, "t = first.text; fail()", {});
  EXPECT_EQ(counts(), before);
}
