// Numbers and Math as scripts use them: the natives run from compiled code
// on the standard natives and the binding prelude.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/kelo/std/klnumber.h"
#include "mabo/kelo/vm/klrt.h"
#include "tests/mabo/kelo/kelotest.h"
#include "tests/mabo/kelo/scripttest.h"

namespace {

using kelotest::call;
using kelotest::ret;
using kelotest::value;

struct Numbers : ::testing::Test {
  kelotest::Machine m{true};
  void check(const std::string& code, const std::string& expected) { kelotest::expectrun(m, ret(code), expected); }
};

const char* const DIVISION = "!Division by zero\nStack:\n...";

}  // namespace

TEST_F(Numbers, TextsAndRounding) {
  struct {
    std::string code;
    const char* expected;
  } cases[] = {
      {value("0.1"), "0.1"},
      {value("1234567.891"), "1234567.891"},
      {value("0.0000001"), "0"},
      {value("-0.0000001"), "-0"},
      {value("100000000000000000000"), "100000000000000000000"},
      {value("12.0"), "12"},
      {value("100"), "100"},
      {call("1", "op:div", {"3"}), "0.333333"},
      {call("2", "op:div", {"3"}), "0.666667"},
      {call("1.4999", "round"), "1"},
      {call("2.5", "round"), "3"},
      {call("-2.5", "round"), "-2"},
      {call("-0.5", "round"), "0"},
      {call("4294967301.2", "round"), "5"},
      // The constructor reads the argument's text.
      {call("@Number", "op:new", {"\"12abc\""}), "12"},
      {call("@Number", "op:new", {"\"abc\""}), "0"},
      {call("@Number", "op:new", {"\" 2.5e3\""}), "2500"},
      // new Number(1/3) * 3: the number passes through its text.
      {"pushnum 3\n" + call("1", "op:div", {"3"}) + "pushsys\ngetprop Number\ncm op:new 1\ncm op:mul 1\n", "0.999999"},
  };
  for (auto& c : cases) check(c.code, c.expected);
}

TEST_F(Numbers, Operators) {
  struct {
    std::string code;
    const char* expected;
  } cases[] = {
      {call("7", "op:add", {"0.5"}), "7.5"},
      {call("7", "op:sub", {"10"}), "-3"},
      {call("7", "op:mul", {"-2"}), "-14"},
      {call("7", "op:div", {"2"}), "3.5"},
      {call("1", "op:div", {"0"}), DIVISION},
      {call("0", "op:div", {"0"}), DIVISION},
      {call("1", "op:div", {"-0"}), DIVISION},
      {call("7", "op:mod", {"3"}), "1"},
      {call("-7", "op:mod", {"3"}), "-1"},
      {call("7", "op:mod", {"-3"}), "1"},
      {call("7.6", "op:mod", {"2.4"}), "0"},
      {call("5", "op:mod", {"0.5"}), "0"},
      {call("5", "op:mod", {"0.4"}), DIVISION},
      {call("5", "op:mod", {"0"}), DIVISION},
      {call("2", "op:eq", {"2"}), "true"},
      {call("2", "op:neq", {"2"}), "false"},
      {call("2", "op:lt", {"3"}), "true"},
      {call("2", "op:gt", {"3"}), "false"},
      {call("2", "op:let", {"2"}), "true"},
      {call("3", "op:let", {"2"}), "false"},
      {call("2", "op:get", {"3"}), "false"},
      {call("3", "op:get", {"3"}), "true"},
      {call("5", "op:inc"), "6"},
      {call("5", "op:dec"), "4"},
      {call("5", "op:minus"), "-5"},
      // No conversion between numbers and strings.
      {call("5", "op:eq", {"\"5\""}), "!XError:5:Number.instance:kelo::klNumber;..."},
      {call("5", "op:add", {"\"5\""}), "!XError:5:Number.instance:kelo::klNumber;..."},
      {call("5", "op:inc", {"1"}), "!XError:5:Number.instance:kelo::klNumber;..."},
  };
  for (auto& c : cases) check(c.code, c.expected);
  // The refusal names the method and its count.
  std::string t = m.run(ret(call("5", "op:eq", {"\"5\""})));
  EXPECT_NE(t.find(",method=op:eq,parcnt=1\n"), std::string::npos) << t;
}

TEST_F(Numbers, FunctionsAndStatics) {
  struct {
    std::string code;
    const char* expected;
  } cases[] = {
      {call("0", "sin"), "0"},
      {call("0", "cos"), "1"},
      {call("1", "atan") + "pushnum 4\nxchg 1 2\ncm op:mul 1\n", "3.141593"},
      {call("1", "asin"), "1.570796"},
      {call("1", "acos"), "0"},
      {call("1", "tan"), "1.557408"},
      {call("1", "exp"), "2.718282"},
      {call("1", "log"), "0"},
      {call("2", "power", {"10"}), "1024"},
      {call("2", "power", {"\"3\""}), "8"},
      {call("-2.5", "abs"), "2.5"},
      {call("-3", "sgn"), "-1"},
      {call("0", "sgn"), "0"},
      {call("0.001", "sgn"), "1"},
      {call("@Number", "compare", {"1", "2"}), "-1"},
      {call("@Number", "compare", {"2", "2"}), "0"},
      {call("@Number", "compare", {"\"3\"", "2"}), "1"},
      {call("@Math", "get:PI"), "3.141593"},
      {call("@Math", "get:E"), "2.718282"},
      {"pushnum 3.141592653589793\n" + call("@Math", "get:PI") + "cm op:eq 1\n", "true"},
      {"pushnum 2.718281828459045\n" + call("@Math", "get:E") + "cm op:eq 1\n", "true"},
      {call("@Math", "min"), "0"},
      {call("@Math", "max"), "0"},
      {call("@Math", "min", {"3", "1", "1"}), "1"},
      {call("@Math", "max", {"2", "\"5\""}), "5"},
      {call("@Math", "max", {"-1", "-3"}), "-1"},
      {call("@Math", "min", {"7"}), "7"},
      // Equal values keep the earlier: -0 and 0 tell which.
      {call("@Math", "min", {"-0", "0"}), "-0"},
      {call("@Math", "min", {"0", "-0"}), "0"},
      {call("@Math", "max", {"0", "-0"}), "0"},
      // Static members belong to the class object, instance ones to numbers.
      {call("5", "rand"), "!XError:5:Number.instance:kelo::klNumber;..."},
      {call("@Number", "sin"), "!XError::Number.class:kelo::klInstance;..."},
  };
  for (auto& c : cases) check(c.code, c.expected);
}

TEST_F(Numbers, MinAndMaxTakeManyArguments) {
  std::string code;
  for (int i = 0; i < 3000; ++i) code += "pushnum " + std::to_string((i * 7919) % 3001) + "\n";
  check(code + value("@Math") + "cm max 3000\n", "3000");
  check(code + value("@Math") + "cm min 3000\n", "0");
}

// A call instruction that met two numbers before runs the operator at once
// the next time; the results, errors and refusals are the native's. The
// subroutine at @1 runs one call site with the locals l and r.
TEST_F(Numbers, OperatorsAtARepeatedCallSite) {
  auto twice = [](const std::string& op, const std::string& l, const std::string& r1, const std::string& r2) {
    auto set = [](const std::string& name, const std::string& v) {
      return value(v) + "pushlocals\nsetprop " + name + "\npolypop 2\n";
    };
    return set("l", l) + set("r", r1) + "callnear 1\n" + set("r", r2) +
           "callnear 1\npushlocals\ngetprop out\ndoret 1\n@1:\npushlocals\ngetprop r\npushlocals\ngetprop l\ncm " + op +
           " 1\npushlocals\nsetprop out\npolypop 2\nretnear\n";
  };
  struct {
    const char* op;
    const char* r2;
    const char* expected;
  } cases[] = {
      {"op:add", "0.5", "7.5"},   {"op:sub", "10", "-3"},      {"op:mul", "-2", "-14"},    {"op:div", "2", "3.5"},
      {"op:div", "0", DIVISION},  {"op:div", "-0", DIVISION},  {"op:mod", "-3", "1"},     {"op:mod", "0.4", DIVISION},
      {"op:eq", "7", "true"},     {"op:neq", "7", "false"},    {"op:lt", "8", "true"},     {"op:gt", "8", "false"},
      {"op:let", "7", "true"},    {"op:get", "8", "false"},
      // Not a number: the native refuses as before.
      {"op:add", "\"5\"", "!XError:7:Number.instance:kelo::klNumber;..."},
      {"op:eq", "@Number", "!XError:7:Number.instance:kelo::klNumber;..."},
  };
  for (auto& c : cases) kelotest::expectrun(m, twice(c.op, "7", "1", c.r2), c.expected);
}

// "x = a op b" may write the result over the number x held, when nothing
// else holds it: no script can tell. Shared numbers, constants of the code
// and numbers seen elsewhere keep their values; identity stays as it was.
// Each function runs three times: a call site takes the short way only once
// it has met two numbers.
TEST(RecycledNumbers, NothingCanTell) {
  const kelotest::ModuleRunner run{"klnumrecycle", R"(program module Recycle;
function yes(c) { if (c) return "yes"; return "no"; }
function fresh() { var x = 1 + 0; x = x + 1; return yes((x + 1) === (x + 1)); }
function shared() { var a = 1 + 2; var b = a; a = a + 1; return "" + b + "," + a + "," + yes(a === b); }
function same() { var a = 1 + 2; var b = a; a = a + 0; b = a; a = a; return yes(a === b); }
function sum(n) { var s = 0; for (var i = 1; i <= n; i = i + 1) s = s + i; return s; }
function kept() { var a = []; var s = 0; for (var i = 0; i < 3; i = i + 1) { s = s + 1; a.push(s); } return a.join(","); }
function late() { var s = 10 + 0; s = s + 1; var f = ({ s }); s = s * 2; return f(new (value = 1)); }
function zero() { var z = 7 + 0; z = z + 0; try { z = z / 0; } catch (e) { return "caught " + z; } return z; }
for (var k = 0; k < 3; k = k + 1)
  Print.line("" + fresh() + ";" + shared() + ";" + same() + ";" + sum(4) + ";" + kept() + ";" + late() + ";" + zero());
)"};
  std::string line = "no;3,4,no;yes;10;1,2,3;22;caught 7";
  EXPECT_EQ(run(""), (kelotest::Lines{line, line, line}));
}

// Variable reads and writes, operators and compare-and-branch run as one
// step each at a site that has met them before; what a site learnt must give
// way when the locals are laid out otherwise, the variable is not the
// frame's own, or another class answers the operator at the same site.
// Each function runs four times, and the loops pass their sites often.
TEST(FusedOperations, SitesThatChange) {
  const kelotest::ModuleRunner run{"klfused", R"(program module Fused;
var g = 5;
class V {
  readonly n;
  constructor(x) { n = x; }
  operator +(o) { return new V(n + 10 * o); }
  operator <(o) { return n > o; }
}
function value(x) { if (x is V) return x.n; return x; }
function layout(c) { if (c) { var a = 1; } var b = 2; b = b + 1; return b; }
function global(n) { var s = 0; var i = 0; while (i < n) { s = s + g; i = i + 1; } return s; }
function mixed() {
  var t = "";
  var i = 0;
  var v = 1;
  while (i < 12) { if (i == 6) v = new V(1); v = v + 1; if (v < 3) t = t + "<"; i = i + 1; }
  return t + value(v);
}
function divide(z) { var x = 6 + 0; x = x / z; return x; }
)"};
  const std::string line = "33;60;<<<<<<<61";
  const std::string caught = "Division by zero\nStack:\nFused.module ... divide\nFused.module ... @init\n";
  kelotest::Lines expected;
  for (int k = 0; k < 4; ++k) expected.insert(expected.end(), {line, caught});
  expected.push_back("2");
  EXPECT_EQ(run(R"(for (var k = 0; k < 4; k = k + 1) {
  Print.line("" + layout(k % 2 == 0) + layout(k % 2 == 1) + ";" + global(12) + ";" + mixed());
  try { divide(0); } catch (e) { Print.line("" + e); }
}
Print.line(divide(3));
)"),
            expected);
  kelotest::Lines failure = run("divide(0);");
  ASSERT_EQ(failure.size(), 1u);
  EXPECT_EQ(failure[0].rfind("!Division by zero\nStack:\nFused.module ... divide\n", 0), 0u) << failure[0];
}

// "x = a op b", "a op b" and compare-and-branch whose operands are
// variables or constants use the values where they are, without pushing
// them: a number is written over only while its variable, field or global
// is its one holder, never while an array, another variable or the code
// holds it too. A site whose operands were not numbers for a while goes on
// right when they are; a missing operand raises the error of the words.
TEST(FusedOperations, OperandsWhereTheyAre) {
  const kelotest::ModuleRunner run{"kloperands", R"(program module Operands;
var g = 1 + 0;
class C {
  readonly n;
  constructor() { n = 0 + 0; }
  function bump(x) { n = n + x; return n; }
}
function fields() {
  var c = new C();
  var a = [];
  for (var i = 0; i < 4; i = i + 1) a.push(c.bump(1));
  return a.join(",") + "/" + c.n;
}
function globals() {
  var keep = g;
  for (var i = 0; i < 3; i = i + 1) g = g + 2;
  return "" + keep + "," + g;
}
function constants() {
  var s = 0;
  var t = "";
  for (var i = 1; i <= 3; i = i + 1) { s = s + i; var lt = i < 2; if (lt) t = t + "<"; t = t + (1 + i); }
  return t + s;
}
function join(a, b) { var t = a; t = t + b; return t; }
function missing() { var s = 0; s = s + nothere; return s; }
)"};
  std::string mixed;
  for (int k = 0; k < 12; ++k) mixed += k < 10 ? "join(\"a\", \"b\") + " : "join(3, 4) + ";
  std::string line = "1,2,3,4/4;1,7;<2346;";
  for (int k = 0; k < 10; ++k) line += "ab";
  line += "77";
  EXPECT_EQ(run("for (var k = 0; k < 3; k = k + 1) { g = 1 + 0; Print.line(fields() + \";\" + globals() + \";\" + "
                "constants() + \";\" + " +
                mixed + "\"\"); }"),
            (kelotest::Lines{line, line, line}));
  kelotest::Lines failure = run("missing();");
  ASSERT_EQ(failure.size(), 1u);
  EXPECT_EQ(failure[0].rfind("!Property not found:nothere,Searched in:\n", 0), 0u) << failure[0];
  EXPECT_NE(failure[0].find("Operands.module ... missing\n"), std::string::npos) << failure[0];
}

TEST_F(Numbers, DivisionErrorText) {
  // Caught by a try block like any script error, with the call stack.
  std::string caught = m.run("pushtry 1\n" + call("1", "op:div", {"0"}) + "poptry\ndoret 1\n@1:\ndoret 1\n");
  std::string name = m.objects.back()->intf->name;
  EXPECT_EQ(caught, "Division by zero\nStack:\n" + name + " ... m\n");

  // A deep stack: longer than one formatted text may be.
  kelo::klObject* o = m.object("Deep.instance",
                               "sub r 1\ncode\npushnum 0\npushparam 0\ncm op:eq 1\ncondnotjmp 1\n" +
                                   call("1", "op:div", {"0"}) +
                                   "doret 1\n@1:\npushnum 1\npushparam 0\ncm op:sub 1\npushthis\ncm r 1\ndoret 1\nend\n");
  kelo::klObject* depth = kelo::makenumber(300, &m.rt);
  try {
    o->callmethod("r", &depth, 1);
    ADD_FAILURE() << "no error";
  } catch (mabo::MError& e) {
    std::string t = e.message.cstr();
    std::string stack = t.substr(0, t.find("\nCallStack:\n"));
    EXPECT_GT(stack.size(), 4096u);
    EXPECT_EQ(stack.rfind("Division by zero\nStack:\n", 0), 0u);
    size_t lines = 0;
    for (char c : stack) lines += c == '\n';
    EXPECT_EQ(lines, 2u + 301u);
  }
  depth->release();
}

// rand(0) has no remainder: the division error, not a trap. Likewise the
// remainder of -2147483648 by -1 is 0.
TEST_F(Numbers, NoIntegerTraps) {
  check(call("@Number", "rand", {"0"}), DIVISION);
  check(call("@Number", "rand", {"0.4"}), DIVISION);
  check(call("-2147483648", "op:mod", {"-1"}), "0");
  check(call("-2147483648", "op:mod", {"2147483647"}), "-1");
}

// One generator of 15-bit results for both natives and every build: the
// same sequence everywhere, rand() never above 1.
TEST_F(Numbers, RandomNumbers) {
  kelo::seedrandom(1);
  std::vector<std::string> first;
  for (int i = 0; i < 5; ++i) first.push_back(m.run(ret(call("@Number", "rand", {"100000"}))));
  EXPECT_EQ(first, (std::vector<std::string>{"41", "18467", "6334", "26500", "19169"}));

  kelo::seedrandom(1);
  EXPECT_EQ(m.run(ret(call("@Number", "rand"))), "0.001251");  // 41 / 32767

  // Every draw in range: rand(5) and rand(-5) in 0..4, rand() in [0, 1],
  // rand(n) for n above the range gives the draw itself.
  std::string loop =
      "pushnum 0\npushlocals\ninitprop i\npolypop 2\n@1:\n"
      "pushnum 20000\npushlocals\ngetprop i\ncm op:lt 1\ncondnotjmp 2\n"
      "pushnum 0\npushnum 5\npushsys\ngetprop Number\ncm rand 1\ncm op:get 1\ncondnotjmp 3\n"
      "pushnum 4\npushnum -5\npushsys\ngetprop Number\ncm rand 1\ncm op:let 1\ncondnotjmp 3\n"
      "pushnum 1\npushsys\ngetprop Number\ncm rand 0\ncm op:let 1\ncondnotjmp 3\n"
      "pushnum 32767\npushnum 1000000\npushsys\ngetprop Number\ncm rand 1\ncm op:let 1\ncondnotjmp 3\n"
      "pushlocals\ngetprop i\ncm op:inc 0\npushlocals\nassignprop i\npolypop 2\njmp 1\n"
      "@2:\npushsys\ndoret 1\n@3:\npushlocals\ngetprop i\ndoret 1\n";
  EXPECT_EQ(m.run(loop), "true");
}
