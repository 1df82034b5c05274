// The derived form's variable and call sites: what a site learnt of where a
// variable lives through the joined objects, or of which method takes a
// call, must give way whenever a search would now end elsewhere. Each site
// below is a near-called block run several times by one method, with the
// scope or the receiver changed between the runs.
#include <gtest/gtest.h>

#include <string>

#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klintf.h"
#include "mabo/kelo/vm/klobj.h"
#include "mabo/kelo/vm/klrt.h"
#include "mabo/kelo/vm/klvalues.h"
#include "tests/mabo/kelo/kelotest.h"

namespace {

using kelo::klInstance;

// The locals join "this", then the system object; the global x is 1.
const std::string SCOPE =
    "pushthis\npushlocals\njoin\npolypop 2\n"
    "pushsys\npushlocals\njoin\npolypop 2\n"
    "pushnum 1\npushsys\nsetprop x\npolypop 2\n";
// Block 1 pushes the variable x; block 2 assigns it the top value.
const std::string BLOCKS =
    "@1:\npushlocals\nfind 01 x\ngetprop x\nxchg 1 2\nretnear\n"
    "@2:\nxchg 1 2\npushlocals\nfind 01 x\nassignprop x\npop\npop\nretnear\n";

std::string setthis(const std::string& value) { return "pushnum " + value + "\npushthis\nsetprop x\npolypop 2\n"; }

TEST(ScopeCache, ReadsFollowTheScope) {
  kelotest::Machine vm;
  klInstance* holder = new klInstance(&vm.rt, "");
  vm.rt.getsystem()->setprop("holder", holder);
  holder->release();
  const std::string code = SCOPE +
                           "callnear 1\n"                                 // the global: 1
                           + setthis("2") + "callnear 1\n"                // this's own comes first: 2
                           + "pushthis\ndeleteprops 1\npop\ncallnear 1\n"  // gone again: 1
                           + "pushnum 3\npushsys\ngetprop holder\nsetprop x\npolypop 2\n"
                             "pushsys\ngetprop holder\npushthis\njoin\npolypop 2\ncallnear 1\n"  // joined into this: 3
                           + "pushnum 4\npushsys\ngetprop holder\nsetprop x\npolypop 2\ncallnear 1\n"  // a new value: 4
                           + "cat 5\ndoret 1\n" + BLOCKS;
  EXPECT_EQ(vm.run(code), "43121");
}

// A join after the objects the search passed changes nothing; a variable
// that is gone from every object raises the error of the words, searched
// objects and all.
TEST(ScopeCache, LaterJoinsAndMissingVariables) {
  kelotest::Machine vm;
  klInstance* late = new klInstance(&vm.rt, "");
  late->setprop("x", vm.rt.getnull());
  vm.rt.getsystem()->setprop("late", late);
  late->release();
  EXPECT_EQ(vm.run(SCOPE + "callnear 1\npushsys\ngetprop late\npushlocals\njoin\npolypop 2\ncallnear 1\ncat 2\ndoret 1\n" +
                   BLOCKS),
            "11");
  std::string gone =
      vm.run(SCOPE + "callnear 1\npop\npushsys\ndeleteprops 1\npop\ncallnear 1\ndoret 1\n" + BLOCKS);
  EXPECT_EQ(gone.rfind("!Property not found:x,Searched in:\n:Interface.empty:kelo::klInstance;", 0), 0u) << gone;
  EXPECT_NE(gone.find(":C1.instance:kelo::klInstance;"), std::string::npos) << gone;
}

// An assignment goes to the object a search finds now.
TEST(ScopeCache, AssignmentsFollowTheScope) {
  kelotest::Machine vm;
  const std::string code = SCOPE + "pushnum 5\ncallnear 2\n" + setthis("0") + "pushnum 6\ncallnear 2\n" +
                           "pushthis\ngetprop x\npushsys\ngetprop x\ncat 2\ndoret 1\n" + BLOCKS;
  EXPECT_EQ(vm.run(code), "56");
}

// One method run on several receivers of a class: its sites learn where
// "this" holds x, and each receiver must still be searched as it is (x in
// another record, x only in the global, x assigned anew).
TEST(ScopeCache, FieldsOfEachReceiver) {
  kelotest::Machine vm;
  const std::string join = "pushthis\npushlocals\njoin\npolypop 2\npushsys\npushlocals\njoin\npolypop 2\n";
  const std::string get = "sub get 0\ncode\n" + join + "pushlocals\nfind 01 x\ngetprop x\ndoret 1\nend\n";
  const std::string put = "sub put 1\ncode\n" + join +
                          "pushparam 0\npushlocals\nfind 01 x\nassignprop x\npop\npop\npushnull\ndoret 1\nend\n";
  klInstance* a = static_cast<klInstance*>(vm.object("F.instance", get + put));
  auto receiver = [&vm](const char* name) {
    auto* r = new klInstance(&vm.rt, "F.instance");
    vm.objects.push_back(r);
    vm.rt.getsystem()->setprop(name, r);
    return r;
  };
  vm.rt.getsystem()->setprop("a", a);
  klInstance* b = receiver("b");
  receiver("c");  // no x of its own
  auto setnumber = [&vm](klInstance* o, const char* name, double v) {
    kelo::klObject* n = kelo::makenumber(v, &vm.rt);
    o->setprop(name, n);
    n->release();
  };
  setnumber(a, "x", 1);
  setnumber(b, "y", 0);
  setnumber(b, "x", 2);
  setnumber(vm.rt.getsystem(), "x", 9);
  auto read = [](const char* r) { return std::string("pushsys\ngetprop ") + r + "\ncm get 0\n"; };
  auto write = [](const char* r, const char* v) {
    return std::string("pushnum ") + v + "\npushsys\ngetprop " + r + "\ncm put 1\npop\n";
  };
  EXPECT_EQ(vm.run(read("a") + read("b") + read("a") + read("c") + read("a") + "cat 5\ndoret 1\n"), "19121");
  EXPECT_EQ(vm.run(write("a", "5") + write("b", "6") + write("c", "7") + write("a", "8") + read("b") + read("c") +
                   read("a") + "cat 3\ndoret 1\n"),
            "876");
  EXPECT_EQ(b->props.count(), 2);
  EXPECT_EQ(b->getprop("y")->tostring(), "0");
}

// A method whose frame stays lazy (it only joins "this" and takes its
// arguments) reads a name that is no argument from the fields of "this"
// and what "this" joins: a field added or removed between two reads of
// one site, or a receiver of another shape, is found as a search finds it,
// and an argument hides a field of its name.
TEST(ScopeCache, FieldsOfThisInALazyFrame) {
  kelotest::Machine vm;
  const std::string prologue = "pushthis\npushlocals\njoin\npolypop 2\npushparam 0\npushlocals\ninitprop a\npolypop 2\n";
  const std::string readx = "@1:\npushlocals\nfind 01 x\ngetprop x\nxchg 1 2\nretnear\n";
  const std::string setx = "pushnum 5\npushthis\nsetprop x\npolypop 2\n";
  const std::string dropx = "pushthis\ndeleteprops 1\npop\n";
  const std::string methods =
      // read: x, x once "this" has one, x once it is gone again, and the argument.
      "sub read 1\ncode\n" + prologue + "callnear 1\n" + setx + "callnear 1\n" + dropx +
      "callnear 1\npushlocals\nfind 01 a\ngetprop a\ncat 4\ndoret 1\n" + readx + "end\n" +
      // put: the argument into x, wherever the search finds x.
      "sub put 1\ncode\n" + prologue + "pushlocals\nfind 01 a\ngetprop a\npushlocals\nfind 01 x\nassignprop x\npop\npop\n"
      "pushnull\ndoret 1\nend\n"
      // shadow: x is its argument, whatever "this" holds.
      "sub shadow 1\ncode\npushthis\npushlocals\njoin\npolypop 2\npushparam 0\npushlocals\ninitprop x\npolypop 2\n"
      "callnear 1\n" + setx + "callnear 1\ncat 2\ndoret 1\n" + readx + "end\n";
  kelo::klObject* f = vm.object("F.instance", methods);
  vm.rt.getsystem()->setprop("f", f);
  auto* g = new klInstance(&vm.rt, "F.instance");
  vm.objects.push_back(g);
  vm.rt.getsystem()->setprop("g", g);
  const std::string joins = "pushnum 1\npushsys\nsetprop x\npolypop 2\n"
                            "pushsys\npushsys\ngetprop f\njoin\npolypop 2\npushsys\npushsys\ngetprop g\njoin\npolypop 2\n";
  auto call = [](const char* receiver, const char* method, const char* arg) {
    return std::string("pushnum ") + arg + "\npushsys\ngetprop " + receiver + "\ncm " + method + " 1\n";
  };
  // cat puts the last first.
  EXPECT_EQ(vm.run(joins + call("f", "read", "7") + call("g", "read", "8") + call("f", "read", "9") + "cat 3\ndoret 1\n"),
            "915181517151");
  EXPECT_EQ(vm.run(joins + call("f", "shadow", "3") + call("f", "shadow", "4") + "cat 2\ndoret 1\n"), "4433");
  // f has x now (shadow set it): put writes f's own, then, x gone, the global.
  EXPECT_EQ(vm.run(call("f", "put", "6") + "pop\npushsys\ngetprop f\ngetprop x\npushsys\ngetprop f\ndeleteprops 1\npop\n" + call("f", "put", "2") +
                   "pop\npushsys\ngetprop x\ncat 2\ndoret 1\n"),
            "26");
}

// ---- number instructions ----

// A "directly" block's number instructions convert their operands
// themselves and call no method: run on two values (left on top) in each
// form the run loop gives them, their results, errors and branches must be
// the handlers' own, for numbers and for texts a conversion reads.
TEST(DirectSites, NumberInstructionsInEachForm) {
  struct Case {
    const char* op;
    const char* left;
    const char* right;
    const char* value;  // "!" and the error where the handler raises
  };
  const Case cases[] = {
      {"fadd", "pushnum 2", "pushnum 3", "5"},
      {"fadd", "pushstr \"1.5\"", "pushnum 1", "2.5"},
      {"fsub", "pushnum 7", "pushnum 2", "5"},
      {"fmul", "pushnum 1.5", "pushnum 4", "6"},
      {"fdiv", "pushnum 1", "pushnum 4", "0.25"},
      {"fdiv", "pushnum 1", "pushnum 0.00000001", "!fdiv:Divide by zero"},
      {"imod", "pushnum -7.6", "pushnum 3", "-2"},
      {"imod", "pushnum 7.5", "pushnum -2", "0"},
      {"imod", "pushnum 7", "pushnum 0.4", "!imod:Divide by zero"},
      {"flt", "pushnum 1", "pushnum 2", "true"},
      {"fgt", "pushnum 1", "pushnum 2", "false"},
      {"fget", "pushnum 2", "pushnum 2", "true"},
      {"flet", "pushnum 3", "pushnum 2", "false"},
      {"feq", "pushstr \"2\"", "pushnum 2", "true"},
      {"fneq", "pushnum 2", "pushnum 2", "false"},
  };
  const std::string local = "pushnull\npushlocals\ninitprop v\npolypop 2\n";
  const std::string into = "pushlocals\nfind 01 v\nassignprop v\npop\npop\npushlocals\nfind 01 v\ngetprop v\n";
  const std::string branch = "condjmp 1\npushstr \"f\"\ndoret 1\n@1:\npushstr \"t\"\n";
  for (const Case& c : cases) {
    kelotest::Machine vm;
    std::string op = std::string(c.op) + "\n";
    std::string constants = std::string(c.right) + "\n" + c.left + "\n";
    std::string stack = constants + "dup 1\npop\n";  // the operands are no constants of the site then
    std::string value = c.value, truth = value[0] == '!' ? value : value == "false" ? "f" : "t";
    for (const std::string& operands : {constants, stack}) {
      EXPECT_EQ(vm.run(operands + op + "doret 1\n"), value) << c.op << " " << c.left << " " << operands;
      EXPECT_EQ(vm.run(local + operands + op + into + "doret 1\n"), value) << c.op << " " << c.left << " into";
      EXPECT_EQ(vm.run(operands + op + branch + "doret 1\n"), truth) << c.op << " " << c.left << " branch";
    }
  }
}

// ---- call sites ----

// Block 1 calls f without arguments on the top value; on(g) runs it on the
// global g.
const std::string CALLF = "@1:\nxchg 1 2\ncm f 0\nxchg 1 2\nretnear\n";
std::string on(const std::string& global) { return "pushsys\ngetprop " + global + "\ncallnear 1\n"; }

std::string sub(const std::string& name, int params, const std::string& result) {
  return "sub " + name + " " + std::to_string(params) + "\ncode\npushstr \"" + result + "\"\ndoret 1\nend\n";
}

using kelotest::nativecalls;
using kelotest::nativef;
using kelotest::refusing;

struct CallSites : ::testing::Test {
  CallSites() {
    refusing = false;
    nativecalls = 0;
    vm.rt.addsub("T_f_0", nativef);
  }
  void global(const char* name, kelo::klObject* value) { vm.rt.getsystem()->setprop(name, value); }

  kelotest::Machine vm;
};

// One site meets script methods of several classes, an included method, a
// subclass's own one that hides it, and a native.
TEST_F(CallSites, ReceiversOfSeveralClasses) {
  global("a", vm.object("A.instance", sub("f", 0, "a")));
  global("b", vm.object("B.instance", sub("f", 0, "b")));
  global("n", vm.object("N.instance", "native f T_f_0\n"));
  kelotest::loadtext(vm.rt, ("interface I.instance\ninclude=A.instance\nbegin\nend\n"
                             "interface S.instance\ninclude=A.instance\nbegin\n" + sub("f", 0, "s") + "end\n")
                                .c_str());
  vm.rt.loadall();  // links the includes
  for (const char* name : {"I.instance", "S.instance"}) {
    vm.objects.push_back(new klInstance(&vm.rt, name));
    global(name[0] == 'I' ? "i" : "s", vm.objects.back());
  }
  std::string code = on("a") + on("b") + on("a") + on("n") + on("i") + on("s") + on("n") + on("a") + "cat 8\ndoret 1\n";
  EXPECT_EQ(vm.run(code + CALLF), "ansanaba");  // cat puts the last first
}

// A first method that refuses passes the call to the next of its name in
// table order; when all refuse, the error is the call instruction's own.
TEST_F(CallSites, RefusalsAndArgumentCounts) {
  kelo::klObject* m = vm.object("M.instance", "native f T_f_0\n" + sub("f", 0, "m"));
  kelo::klObject* one = vm.object("One.instance", sub("f", 1, "1"));
  global("m", m);
  global("one", one);
  EXPECT_EQ(vm.run(on("m") + on("m") + "cat 2\ndoret 1\n" + CALLF), "nn");
  refusing = true;
  nativecalls = 0;
  EXPECT_EQ(vm.run(on("m") + on("m") + "cat 2\ndoret 1\n" + CALLF), "mm");
  EXPECT_EQ(nativecalls, 2);  // asked once a call
  std::string wrong = vm.run(on("m") + on("one") + "doret 1\n" + CALLF);
  EXPECT_EQ(wrong, "!" + std::string(kelo::methoderrortext(one, "f", 0).cstr())) << wrong;
}

// A tolerant call (xcm) that no method takes leaves the receiver and a
// missing-member record, also at a site that went straight to a method
// before; the next taken call clears the record.
TEST_F(CallSites, TolerantCalls) {
  global("a", vm.object("A.instance", sub("f", 0, "a")));
  global("one", vm.object("One.instance", sub("f", 1, "1")));
  const std::string XCALLF = "@2:\nxchg 1 2\nxcm f 0\njnx 3\npop\npushstr \"-\"\n@3:\nxchg 1 2\nretnear\n";
  auto x = [](const std::string& global) { return "pushsys\ngetprop " + global + "\ncallnear 2\n"; };
  EXPECT_EQ(vm.run(x("a") + x("one") + x("a") + "cat 3\njx 4\ndoret 1\n@4:\nxraise\n" + XCALLF), "a-a");
  std::string missed = vm.run(x("a") + x("one") + "xraise\n" + XCALLF);
  EXPECT_EQ(missed.rfind("!XError:symbol not found\ninterface=One.instance;type=kelo::klInstance;method=f\n", 0), 0u)
      << missed;
}

// A method added to a receiver's table between two calls of the site takes
// the call that the earlier one refused.
bool addnativef(kelo::Interpreter* ip, int argc) {
  auto* m = new kelo::NativeMethod(ip->runtime);
  m->setname("f");
  m->handler = nativef;
  ip->runtime->findinterface("One.instance")->methods.add(m);
  ip->pushresult(kelo::makestring("+", ip->runtime), argc);
  return true;
}

TEST_F(CallSites, MethodAddedBetweenCalls) {
  vm.rt.addsub("T_grow_0", addnativef);
  global("one", vm.object("One.instance", sub("f", 1, "1")));
  global("g", vm.object("G.instance", "native grow T_grow_0\n"));
  const std::string code = "pushtry 2\n" + on("one") + "poptry\n@2:\n"  // refused: the error is caught
                           "pushsys\ngetprop g\ncm grow 0\n" + on("one") + "cat 2\ndoret 1\n" + CALLF;
  EXPECT_EQ(vm.run(code), "n+");
}

}  // namespace
