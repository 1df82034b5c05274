// The instructions, run as compiled text through callmethod.
#include <gtest/gtest.h>

#include <string>

#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"
#include "mabo/kelo/vm/klvalues.h"
#include "tests/mabo/kelo/kelotest.h"

using namespace kelo;

namespace {

struct Case {
  const char* code;
  const char* result;  // "!" and an error text; "..." at its end: its start
};

void expectresult(const std::string& got, std::string want, const std::string& code) {
  if (want.size() > 3 && want.compare(want.size() - 3, 3, "...") == 0) {
    want.resize(want.size() - 3);
    EXPECT_EQ(got.substr(0, want.size()), want) << code;
  } else {
    EXPECT_EQ(got, want) << code;
  }
}

void runcases(const Case* cases, int n) {
  kelotest::Machine vm;
  for (int i = 0; i < n; ++i) expectresult(vm.run(cases[i].code), cases[i].result, cases[i].code);
}

}  // namespace

// The right operand is pushed first: the top value is the left one.
TEST(Instructions, Arithmetic) {
  const Case cases[] = {
      {"pushnum 1\npushnum 16777216\nfadd\ndoret 1\n", "16777217"},
      {"pushnum 3\npushnum 10\nfsub\ndoret 1\n", "7"},
      {"pushnum 4\npushnum 2.5\nfmul\ndoret 1\n", "10"},
      {"pushnum 0.0000001\npushnum 1\nfdiv\ndoret 1\n", "10000000"},
      {"pushnum 0.00000001\npushnum 1\nfdiv\ndoret 1\n", "!fdiv:Divide by zero"},
      {"pushnum 0\npushnum 1\nfdiv\ndoret 1\n", "!fdiv:Divide by zero"},
      {"pushnum 2\npushnum -7\nidiv\ndoret 1\n", "-3"},
      {"pushnum 2\npushnum -7\nimod\ndoret 1\n", "-1"},
      {"pushnum 2\npushnum 7\nimod\ndoret 1\n", "1"},
      {"pushnum 0\npushnum 7\nimod\ndoret 1\n", "!imod:Divide by zero"},
      {"pushnum 0\npushnum 7\nidiv\ndoret 1\n", "!idiv:Divide by zero"},
      // Operands are read with toint: a string through atol, 2.5 rounds up.
      {"pushnum 2.5\npushstr \"9x\"\nidiv\ndoret 1\n", "3"},
      // The one quotient that does not fit 32 bits.
      {"pushnum -1\npushnum -2147483648\nidiv\ndoret 1\n", "2147483648"},
      {"pushnum -1\npushnum -2147483648\nimod\ndoret 1\n", "0"},
      {"pushnum 2\nfaddc 0.5\ndoret 1\n", "2.5"},
      {"pushnum 2\nfmulc -3\ndoret 1\n", "-6"},
      {"pushstr \"4\"\nfaddc 1\ndoret 1\n", "5"},
      {"pushnull\nfaddc 1\ndoret 1\n", "1"},
  };
  runcases(cases, int(std::size(cases)));
}

TEST(Instructions, Comparisons) {
  const Case cases[] = {
      {"pushnum 2\npushnum 2\nfneq\ndoret 1\n", "false"},
      {"pushnum 3\npushnum 2\nfneq\ndoret 1\n", "true"},
      {"pushnum 2\npushnum 2\nfeq\ndoret 1\n", "true"},
      {"pushnum 3\npushnum 3\nfget\ndoret 1\n", "true"},
      {"pushnum 4\npushnum 3\nfget\ndoret 1\n", "false"},
      {"pushnum 3\npushnum 3\nflet\ndoret 1\n", "true"},
      {"pushnum 9\npushstr \"10\"\nflt\ndoret 1\n", "false"},
      {"pushnum 9\npushstr \"10\"\nfgt\ndoret 1\n", "true"},
      {"pushnum 5\npushnum 5\ntesteq\ndoret 1\n", "false"},
      {"pushnum 5\ndup 1\ntesteq\ndoret 1\n", "true"},
      {"pushnull\npushnull\ntesteq\ndoret 1\n", "true"},
  };
  runcases(cases, int(std::size(cases)));
}

// x, y, z pushed in that order (z on top); cat 3 writes the top value first.
TEST(Instructions, StackPictures) {
  const char* xyz = "pushstr \"x\"\npushstr \"y\"\npushstr \"z\"\n";
  struct {
    const char* op;
    const char* result;
  } cases[] = {
      {"", "zyx"},
      {"move 3 1\n", "xzy"},  // y, z, x
      {"move 1 3\n", "yxz"},  // z, x, y
      {"move 2 2\n", "zyx"},
      {"move 2 1\n", "yzx"},  // x, z, y
      {"xchg 1 3\n", "xyz"},  // z, y, x
      {"xchg 2 2\n", "zyx"},
      {"dup 3\ncat 2\n", "xzyx"},  // x, y, "xz"
      {"polypop 2\npushstr \"w\"\npushstr \"v\"\n", "vwx"},
  };
  kelotest::Machine vm;
  for (auto& c : cases) EXPECT_EQ(vm.run(std::string(xyz) + c.op + "cat 3\ndoret 1\n"), c.result) << c.op;
  EXPECT_EQ(vm.run("cat 0\ndoret 1\n"), "");
  EXPECT_EQ(vm.run("pushnum 1.5\npushstr \"a\"\ncat 2\ndoret 1\n"), "a1.5");
}

TEST(Instructions, Jumps) {
  const Case cases[] = {
      // 0 and "" are true: only null is false.
      {"pushnum 0\ncondjmp 1\npushstr \"fell\"\ndoret 1\n@1:\npushstr \"jumped\"\ndoret 1\n", "jumped"},
      {"pushstr \"\"\ncondnotjmp 1\npushstr \"fell\"\ndoret 1\n@1:\npushstr \"jumped\"\ndoret 1\n", "fell"},
      {"pushnull\ncondjmp 1\npushstr \"fell\"\ndoret 1\n@1:\npushstr \"jumped\"\ndoret 1\n", "fell"},
      {"pushnull\ncondnotjmp 1\npushstr \"fell\"\ndoret 1\n@1:\npushstr \"jumped\"\ndoret 1\n", "jumped"},
      // A backward jump: counts 3 down to 0.
      {"pushnum 3\n@1:\nfaddc -1\ndup 1\npushnum 0\nxchg 1 2\nfgt\ncondjmp 1\ndoret 1\n", "0"},
      // A near call runs the shared block and comes back after itself.
      {"callnear 1\npushlocals\ngetprop seen\ndoret 1\n@1:\npushstr \"f\"\npushlocals\nsetprop seen\npolypop 2\nretnear\n",
       "f"},
      {"pushnum 5\nretnear\n", "!retnear:bad stack"},
      // A non-address under retnear, caught by the open try block.
      {"pushtry 1\npushnum 5\nretnear\n@1:\ndoret 1\n", "retnear:bad stack"},
  };
  runcases(cases, int(std::size(cases)));
}

TEST(Instructions, Properties) {
  const Case cases[] = {
      // setprop leaves the value and the object; a pop leaves the value.
      {"pushstr \"v\"\npushlocals\nsetprop a\npop\ndoret 1\n", "v"},
      {"pushstr \"v\"\npushlocals\nsetprop a\ndoret 1\n", ""},
      {"pushstr \"v\"\npushlocals\nsetprop a\npolypop 2\npushlocals\ngetprop a\ndoret 1\n", "v"},
      {"pushstr \"v\"\npushlocals\ninitprop a\ninitprop a\ndoret 1\n", "!Property cannot be initialized:a"},
      {"pushstr \"v\"\npushlocals\nassignprop b\ndoret 1\n", "!Property cannot be assigned:b"},
      {"pushstr \"v\"\npushnum 1\nsetprop a\ndoret 1\n", "!Property cannot be set:a"},
      {"pushstr \"v\"\npushnum 1\ninitprop a\ndoret 1\n", "!Property cannot be initialized:a"},
      {"pushstr \"v\"\npushlocals\nsetprop a\ndeleteprops 1\ngetprop a\ndoret 1\n",
       "!Property not found:a,Searched in:\n:Interface.empty:kelo::klInstance;..."},
      {"pushlocals\ndeleteprops 1\ndoret 1\n", "!Properties cannot be deleted"},
      {"pushnum 1\ndeleteprops 0\ndoret 1\n", "!Properties cannot be deleted"},
      {"pushnum 1\nfind 1 m\ndoret 1\n", "!Property not found:m,Searched in:\n1:Number.instance:kelo::klNumber;..."},
      {"pushthis\nfind 1 m\npushthis\ntesteq\ndoret 1\n", "true"},
  };
  runcases(cases, int(std::size(cases)));
}

TEST(Instructions, FindAndJoin) {
  kelotest::Machine vm;
  // The locals take a joined instance; find with the joined bit reaches it.
  klObject* other = vm.object("Other.instance", "sub hello 0\ncode\npushstr \"hi\"\ndoret 1\nend\n");
  vm.rt.getsystem()->setprop("other", other);
  EXPECT_EQ(vm.run("pushsys\ngetprop other\npushlocals\njoin\nfind 11 hello\ncm hello 0\ndoret 1\n"), "hi");
  // Without the joined bit the locals alone are asked; the text lists the
  // joined object too.
  std::string notfound = vm.run("pushsys\ngetprop other\npushlocals\njoin\nfind 1 hello\ndoret 1\n");
  expectresult(notfound, "!Property not found:hello,Searched in:\n:Interface.empty:kelo::klInstance;...", "find 1");
  EXPECT_NE(notfound.find("\n:Other.instance:kelo::klInstance;"), std::string::npos);
  // Joining an object with itself names only that object.
  std::string same = vm.run("pushlocals\ndup 1\njoin\ndoret 1\n");
  expectresult(same, "!Join the same names:\n:Interface.empty:kelo::klInstance;...", "join self");
  EXPECT_EQ(same.find('\n', 22), std::string::npos);
  // The locals into other, then other into the locals: a cycle.
  std::string cycle = vm.run(
      "pushlocals\npushsys\ngetprop other\njoin\npolypop 1\npushsys\ngetprop other\npushlocals\njoin\ndoret 1\n");
  expectresult(cycle, "!Join names error or cycle:\nImported:\n:Other.instance:kelo::klInstance;...", "cycle");
  EXPECT_NE(cycle.find("Importing:\n:Interface.empty"), std::string::npos);
  EXPECT_NE(cycle.find("\nLocals::Interface.empty"), std::string::npos);
  EXPECT_NE(cycle.find("\nThis::C"), std::string::npos);
}

// pushlocals runs a variable read or assignment (find then getprop, or find,
// assignprop, pop, pop) at once; with another instruction between the steps
// they run one by one. Both give the same results and errors, through the
// locals' own properties, a joined object, a method search and a try block.
TEST(Instructions, VariableRuns) {
  kelotest::Machine vm;
  klObject* other = vm.object("Other.instance", "sub hello 0\ncode\npushstr \"hi\"\ndoret 1\nend\n");
  vm.rt.getsystem()->setprop("other", other);
  const std::string join = "pushsys\ngetprop other\npushlocals\njoin\npolypop 2\n";
  const std::string local = "pushstr \"a\"\npushlocals\ninitprop x\npolypop 2\n";
  const std::string field = "pushstr \"f\"\npushsys\ngetprop other\nsetprop f\npolypop 2\n";
  const Case cases[] = {
      {"pushlocals\nfind 011 x\ngetprop x\ndoret 1\n", "a"},
      {"pushstr \"b\"\npushlocals\nfind 011 x\nassignprop x\npop\npop\npushlocals\nfind 011 x\ngetprop x\ndoret 1\n", "b"},
      {"pushlocals\nfind 011 f\ngetprop f\ndoret 1\n", "f"},
      {"pushstr \"g\"\npushlocals\nfind 011 f\nassignprop f\npop\npop\npushsys\ngetprop other\ngetprop f\ndoret 1\n", "g"},
      {"pushlocals\nfind 011 nope\ngetprop nope\ndoret 1\n", "!Property not found:nope,Searched in:\n..."},
      {"pushnull\npushlocals\nfind 011 nope\nassignprop nope\npop\npop\ndoret 1\n", "!Property not found:nope,..."},
      {"pushlocals\nfind 111 hello\ngetprop hello\ndoret 1\n", "!Property not found:hello,Searched in:\n..."},
      {"pushnull\npushsys\nfind 111 hello\npop\npushlocals\nfind 011 hello\nassignprop hello\npop\npop\ndoret 1\n",
       "!Property not found:hello,..."},
      {"pushtry 1\npushlocals\nfind 011 nope\ngetprop nope\npoptry\ndoret 1\n@1:\npushstr \"caught\"\ndoret 1\n", "caught"},
  };
  // Object identities differ from run to run.
  auto plain = [](std::string t) {
    for (size_t at = t.find(';'); at != std::string::npos; at = t.find(';', at + 1)) {
      size_t end = at + 1;
      while (end < t.size() && (isdigit(static_cast<unsigned char>(t[end])) || t[end] == '-')) ++end;
      t.erase(at + 1, end - at - 1);
    }
    return t;
  };
  for (const Case& c : cases) {
    std::string code = join + local + field + c.code;
    std::string split = code;
    for (size_t at = split.find("pushlocals\nfind"); at != std::string::npos; at = split.find("pushlocals\nfind", at + 1))
      split.insert(at + 11, "dup 1\npop\n");
    std::string fused = vm.run(code);
    expectresult(fused, c.result, code);
    EXPECT_EQ(plain(fused), plain(vm.run(split))) << code;
  }
}

TEST(Instructions, MissingMembers) {
  const Case cases[] = {
      {"pushlocals\nxgetprop foo\nxcm foo 0\nxraise\n",
       "!XError:symbol not found\n"
       "interface=Interface.empty;type=kelo::klInstance;method=foo\n"
       "interface=Interface.empty;type=kelo::klInstance;property=foo\n"
       "Arguments(0)\n"},
      {"xraise\n", "!XError:symbol not found\n"},
      {"pushnum 7\npushlocals\nxcm nope 1\njnx 1\nxraise\n@1:\ndoret 1\n",
       "!XError:symbol not found\ninterface=Interface.empty;type=kelo::klInstance;method=nope\nArguments(1)\n"
       "7:Number.instance:kelo::klNumber;..."},
      // jx jumps on a miss; a found property clears the records.
      {"pushlocals\nxgetprop foo\njx 1\npushstr \"found\"\ndoret 1\n@1:\npushstr \"missed\"\ndoret 1\n", "missed"},
      {"pushstr \"v\"\npushlocals\nsetprop foo\nxgetprop foo\njnx 1\npushstr \"missed\"\ndoret 1\n@1:\ndoret 1\n", "v"},
      {"pushlocals\nxgetprop foo\npushstr \"v\"\npushlocals\nsetprop foo\nxgetprop foo\nxraise\n", "!XError:symbol not found\n"},
  };
  runcases(cases, int(std::size(cases)));
  // A full record stack drops its oldest record.
  std::string code = "pushlocals\n";
  for (int i = 0; i < 300; ++i) code += "xgetprop p" + std::to_string(i) + "\n";
  kelotest::Machine vm;
  std::string text = vm.run(code + "xraise\n");
  EXPECT_EQ(text.substr(text.find('\n') + 1, 62), "interface=Interface.empty;type=kelo::klInstance;property=p299\n");
  EXPECT_NE(text.find("property=p44\nArguments(0)\n"), std::string::npos);
  EXPECT_EQ(text.find("property=p43\n"), std::string::npos);
}

TEST(Instructions, Calls) {
  kelotest::Machine vm;
  vm.object("Callee.instance",
            "sub pair 2\ncode\npushparam 1\npushparam 0\ncat 2\ndoret 1\nend\n"
            "sub self 0\ncode\npushparam 0\ndoret 1\nend\n");
  vm.rt.getsystem()->setprop("callee", vm.objects.back());
  EXPECT_EQ(vm.run("pushstr \"a\"\npushstr \"b\"\npushsys\ngetprop callee\ncm pair 2\ndoret 1\n"), "ab");
  // Argument N equal to the count is "this".
  EXPECT_EQ(vm.run("pushsys\ngetprop callee\ncm self 0\npushsys\ngetprop callee\ntesteq\ndoret 1\n"), "true");
  std::string miss = vm.run("pushstr \"a\"\npushsys\ngetprop callee\ncm pair 1\ndoret 1\n");
  expectresult(miss, "!XError::Callee.instance:kelo::klInstance;...", "cm pair 1");
  EXPECT_EQ(miss.substr(miss.size() - 22), ",method=pair,parcnt=1\n");
  // co makes an object of the interface; an unknown one is no script error.
  vm.rt.findinterface("Callee.instance")->resolvecreator();
  EXPECT_EQ(vm.run("co Callee.instance\ncm self 0\nfind 1 pair\npop\npushstr \"ok\"\ndoret 1\n"), "ok");
  EXPECT_EQ(vm.run("pushtry 1\nco Nope.instance\n@1:\ndoret 1\n"), "!Interface not found:Nope.instance");
  // A site keeps the interface it found: for its runtime, and only while no
  // interface is made or deleted. A missing one is searched for every time.
  kelo::klObject* maker = vm.method("co Callee.instance\ndoret 1\n");
  kelo::klObject* failing = vm.method("co Later.instance\ndoret 1\n");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(maker->callmethod("m", nullptr, 0)->intf, vm.rt.findinterface("Callee.instance"));
    kelotest::expectmerror([&] { failing->callmethod("m", nullptr, 0); },
                           "Interface not found:Later.instance\nCallStack:\n" +
                               std::string(failing->intf->name) + " ... m\n");
  }
  vm.object("Later.instance", "");
  vm.rt.findinterface("Later.instance")->resolvecreator();
  EXPECT_EQ(failing->callmethod("m", nullptr, 0)->intf, vm.rt.findinterface("Later.instance"));
}

// Operands that would reach outside the occupied stack are refused.
TEST(Instructions, Assertions) {
  struct {
    const char* code;
    const char* condition;
  } cases[] = {
      // The method's "this" is the one value on the stack at its start.
      {"pop\npop\n", "basew>basestack"},
      {"polypop 2\n", "basew-basestack>=cnt"},
      {"cm m 1\n", "basew-basestack>ip[2].i"},
      {"xcm m 1\n", "basew-basestack>ip[2].i"},
      {"pop\ngetprop a\n", "1<=basew-basestack"},
      {"pop\nxgetprop a\n", "1<=basew-basestack"},
      {"setprop a\n", "2<=basew-basestack"},
      {"initprop a\n", "2<=basew-basestack"},
      {"assignprop a\n", "2<=basew-basestack"},
      {"poptry\n", "tryw>trystack"},
      {"dup 0\n", "ip[1].i>0"},
      {"dup 2\n", "ip[1].i<=basew-basestack"},
      {"xchg 2 1\n", "ip[1].i<=basew-basestack"},
      {"xchg 1 2\n", "ip[2].i<=basew-basestack"},
      {"xchg 1 0\n", "ip[2].i>0"},
      {"move 1 2\n", "ip[2].i<=basew-basestack"},
      {"move 2 1\n", "ip[1].i<=basew-basestack"},
      {"cat 2\n", "ip[1].i<=basew-basestack"},
      {"pushparam 1\n", "argbase+ip[1].i<basew"},
      {"doret 2\n", "ip[1].i<=basew-argbase"},
      {"fadd\n", "2<=basew-basestack"},
      {"pop\nfaddc 1\n", "1<=basew-basestack"},
      {"pop\nraise\n", "basew>basestack"},
  };
  kelotest::Machine vm;
  for (auto& c : cases) {
    klObject* o = vm.method(c.code);
    try {
      o->callmethod("m", nullptr, 0);
      ADD_FAILURE() << c.code;
    } catch (mabo::XAssertionFailed& e) {
      EXPECT_NE(e.message.find((std::string("Podminka:") + c.condition + ";").c_str()), -1) << c.code << e.message.cstr();
      EXPECT_NE(e.message.find("Funkce:Interpreter::"), -1);
      EXPECT_NE(e.message.find("Soubor:mabo/kelo/klint;"), -1);
    }
  }
}

// END and label have no handler: running into END is no script error.
TEST(Instructions, EmptyInstruction) {
  kelotest::Machine vm;
  klObject* o = vm.method("pushtry 1\npushnull\n@1:\n");
  try {
    o->callmethod("m", nullptr, 0);
    ADD_FAILURE();
  } catch (mabo::MException&) {
    ADD_FAILURE() << "not an XError";
  } catch (mabo::XError& e) {
    EXPECT_NE(e.message.find("Calling of empty instruction:END"), -1);
    EXPECT_NE(e.message.find("Interpreter::empty"), -1);
  }
}
