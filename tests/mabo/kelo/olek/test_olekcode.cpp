/*
 * Tests the olek compiler's code writer. Each expression is parsed inside a one-statement module,
 * and the KLCWriter text is compared with expected lines, both in the default mode, where
 * operators become op: method calls, and in the directly mode, where number opcodes are used.
 * Every line produced is also read back through the instruction table. Other tests cover nested
 * function calls, inline method procedures, refused targets and names, number text, the format of
 * each emitter, the shared output text, and the deepest expressions written on a small stack.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mabo/com/xerror.h"
#include "mabo/kelo/olek/klinstr.h"
#include "mabo/kelo/olek/olekparse.h"
#include "support/testsupport.h"
#include "tests/mabo/kelo/klctext.h"
#include "tests/mabo/kelo/smallstack.h"

using namespace kelo;
using mabo::string;

namespace {

// Copies the writer's text out through cstr so it can be compared with std::string.
std::string str(const string& s) { return s.cstr(); }

// Expected lines are written with '|' between them.
std::string lines(const std::string& bars) {
  // For example, "pushnum 2|fadd" becomes "pushnum 2\nfadd\n", with one final line feed, the way
  // the writer ends every line.
  std::string r;
  for (char c : bars) r += c == '|' ? '\n' : c;
  return r + "\n";
}

// A depth-first search: a child that passes the test is kept; otherwise its own children are
// searched. Once a node is found, every later visit returns at once, so the first match in
// visiting order wins.
struct FirstOf : ForEachAction {
  explicit FirstOf(bool (*t)(P_Node*)) : test(t) {}
  void visit(P_Node* child, P_Node*) override {
    if (found) return;
    if (test(child)) found = child;
    else child->forEachChild(*this);
  }
  bool (*test)(P_Node*);
  P_Node* found = nullptr;
};

// The code of the expression of a module holding that one expression
// statement; the labels start at 1 unless the text has inline methods. The
// module header keeps a leading "system" from reading as one.
std::string code(const std::string& text, bool directly = false) {
  // Wrapping the text as "module m; <text>;" makes it the module's first element, which must be an
  // expression statement.
  PtrTo<P_Module> m(parsemodule(("module m; " + text + ";").c_str()));
  P_ElemCommand* e = dynamic_cast<P_ElemCommand*>(m->elements->items.item(0));
  P_ExprCom* c = e ? dynamic_cast<P_ExprCom*>(e->command.get()) : nullptr;
  if (!c) return "not an expression";
  // A fresh writer writes only the expression's code, without sub framing; directly picks opcodes
  // over op: calls.
  KLCWriter w;
  w.directly = directly;
  c->expr->writeCode(w);
  return str(w.getstring());
}

// The code of the first call in the text.
std::string callcode(const char* text) {
  // The text is parsed as a whole module, with no prefix added.
  PtrTo<P_Module> m(parsemodule(text));
  FirstOf f([](P_Node* n) { return n->asCall() != nullptr; });
  m->forEachChild(f);
  if (!f.found) return "no call";
  KLCWriter w;
  static_cast<P_Expr*>(f.found)->writeCode(w);
  return str(w.getstring());
}

// The MError or assertion text a compilation of text gives.
std::string failure(const std::string& text) {
  // Returns "accepted" when the code was written and the MError text when it was refused; other
  // exceptions, such as parse errors, pass through.
  try {
    code(text);
    return "accepted";
  } catch (mabo::MError& e) {
    return str(e.getmessage());
  }
}

// Every line reads back through the instruction table: a label line, the
// procedure framing, or a known mnemonic with operands of its kinds.
std::string badline(const std::string& text) {
  // Every line must end in a line feed, must not be empty and must not end in a carriage return.
  // Label lines must read @N:, and comment, sub, code and end lines are skipped; every other line
  // must pass badinstruction.
  size_t at = 0;
  while (at < text.size()) {
    size_t nl = text.find('\n', at);
    if (nl == std::string::npos) return "no line feed after: " + text.substr(at);
    std::string line = text.substr(at, nl - at);
    at = nl + 1;
    if (line.empty() || line.back() == '\r') return "bad line: " + line;
    if (line[0] == '@') {
      if (!kelotest::islabelline(line)) return line;
      continue;
    }
    if (line[0] == ';' || line == "code" || line == "end" || line.rfind("sub ", 0) == 0) continue;
    std::string bad = kelotest::badinstruction(line);
    if (!bad.empty()) return bad;
  }
  return "";
}

// In mode 2 the same expected text is checked in both modes.
struct Case {
  const char* source;
  int mode;  // 0 clear, 1 directly, 2 both alike
  const char* expected;
};

// Each expression's lines; every row also reads back through the table.
const Case cases[] = {
    // literals and simple values
    {"3", 2, "pushnum 3"},
    {"'a\\nb'", 2, "pushstr \"a\\nb\""},
    {"null", 2, "pushnull"},
    {"false", 2, "pushnull"},
    {"true", 2, "pushsys"},
    {"system", 2, "pushsys"},
    {"this", 2, "pushthis"},
    {"x", 2, "pushlocals|find 011 x|getprop x"},
    {"(x)", 2, "pushlocals|find 011 x|getprop x"},
    {"[1, 2]", 2, "pushnum 1|pushnum 2|pushsys|cm createArray 2"},
    {"[]", 2, "pushsys|cm createArray 0"},
    // reads
    {"this.x", 2, "pushthis|getprop x"},
    {"system.x", 2, "pushsys|getprop x"},
    {"o.x", 2, "pushlocals|find 011 o|getprop o|cm get:x 0"},
    {"o[1]", 2, "pushnum 1|pushlocals|find 011 o|getprop o|cm op:get:index 1"},
    {"o[1, 2]", 2, "pushnum 1|pushnum 2|pushlocals|find 011 o|getprop o|cm op:get:index 2"},
    {"o->k", 2, "pushstr \"k\"|pushlocals|find 011 o|getprop o|cm op:get:prop 1"},
    {"o-/k", 2, "pushstr \"k\"|pushlocals|find 011 o|getprop o|cm op:get:elem 1"},
    // operators, right operand first
    {"a - b", 0, "pushlocals|find 011 b|getprop b|pushlocals|find 011 a|getprop a|cm op:sub 1"},
    {"a - b", 1, "pushlocals|find 011 b|getprop b|pushlocals|find 011 a|getprop a|fsub"},
    {"1 + 2", 0, "pushnum 2|pushnum 1|cm op:add 1"},
    {"1 + 2", 1, "pushnum 2|pushnum 1|fadd"},
    {"1 * 2", 0, "pushnum 2|pushnum 1|cm op:mul 1"},
    {"1 * 2", 1, "pushnum 2|pushnum 1|fmul"},
    {"1 / 2", 0, "pushnum 2|pushnum 1|cm op:div 1"},
    {"1 / 2", 1, "pushnum 2|pushnum 1|fdiv"},
    {"1 % 2", 0, "pushnum 2|pushnum 1|cm op:mod 1"},
    {"1 % 2", 1, "pushnum 2|pushnum 1|imod"},
    {"1 == 2", 0, "pushnum 2|pushnum 1|cm op:eq 1"},
    {"1 == 2", 1, "pushnum 2|pushnum 1|feq"},
    {"1 != 2", 0, "pushnum 2|pushnum 1|cm op:neq 1"},
    {"1 != 2", 1, "pushnum 2|pushnum 1|fneq"},
    {"1 > 2", 0, "pushnum 2|pushnum 1|cm op:gt 1"},
    {"1 > 2", 1, "pushnum 2|pushnum 1|fgt"},
    {"1 < 2", 0, "pushnum 2|pushnum 1|cm op:lt 1"},
    {"1 < 2", 1, "pushnum 2|pushnum 1|flt"},
    {"1 >= 2", 0, "pushnum 2|pushnum 1|cm op:get 1"},
    {"1 >= 2", 1, "pushnum 2|pushnum 1|fget"},
    {"1 <= 2", 0, "pushnum 2|pushnum 1|cm op:let 1"},
    {"1 <= 2", 1, "pushnum 2|pushnum 1|flet"},
    {"1 & 2", 2, "pushnum 2|pushnum 1|cat 2"},
    {"-1", 2, "pushnum 1|cm op:minus 0"},
    {"1 === 2", 2, "pushnum 2|pushnum 1|testeq"},
    {"1 is 2", 2, "pushnum 2|pushnum 1|cm isInstanceOf 1"},
    // logical and conditional: labels A, B taken before the operands
    {"1 || 2", 2, "pushnum 1|condjmp 1|pushnum 2|condjmp 1|pushnull|jmp 2|@1:|pushsys|@2:"},
    {"1 && 2", 2, "pushnum 1|condnotjmp 1|pushnum 2|condnotjmp 1|pushsys|jmp 2|@1:|pushnull|@2:"},
    {"!1", 2, "pushnum 1|condjmp 1|pushsys|jmp 2|@1:|pushnull|@2:"},
    {"1 ? 2 : 3", 2, "pushnum 1|condnotjmp 1|pushnum 2|jmp 2|@1:|pushnum 3|@2:"},
    {"!(1 && 2)", 2,
     "pushnum 1|condnotjmp 3|pushnum 2|condnotjmp 3|pushsys|jmp 4|@3:|pushnull|@4:|condjmp 1|pushsys|jmp 2|@1:|"
     "pushnull|@2:"},
    // creation and method values
    {"new C(1, 2)", 2, "pushnum 1|pushnum 2|pushlocals|find 011 C|getprop C|cm op:new 2"},
    {"new (a = 1, 'b' = 2)", 2,
     "pushsys|getprop Store|cm op:new 0|pushnum 1|xchg 1 2|setprop a|xchg 1 2|pop|pushnum 2|xchg 1 2|setprop b|"
     "xchg 1 2|pop"},
    {"new ('get' = 1)", 2, "pushsys|getprop Store|cm op:new 0|pushnum 1|xchg 1 2|setprop get|xchg 1 2|pop"},
    {"detach o.m(1)", 2,
     "pushlocals|find 011 o|getprop o|pushstr \"m\"|pushnum 1|pushsys|cm createInterruptFunction 3"},
    {"delegate n(o)", 2, "pushstr \"n\"|pushlocals|find 011 o|getprop o|pushsys|cm createDelegate 2"},
    // calls
    {"o.m(1, 2)", 2, "pushnum 1|pushnum 2|pushlocals|find 011 o|getprop o|cm m 2"},
    {"this.f(1)", 2, "pushnum 1|pushthis|cm f 1"},
    {"f(1)", 2, "pushnum 1|pushthis|xcm f 1|jnx 1|pop|pushlocals|find 011 f|getprop f|cm op:call 1|@1:"},
    {"f()", 2, "pushthis|xcm f 0|jnx 1|pop|pushlocals|find 011 f|getprop f|cm op:call 0|@1:"},
    {"f(!1)", 2,
     "pushnum 1|condjmp 1|pushsys|jmp 2|@1:|pushnull|@2:|pushthis|xcm f 1|jnx 3|pop|pushlocals|find 011 f|"
     "getprop f|cm op:call 1|@3:"},
    {"o[1](2)", 2, "pushnum 2|pushnum 1|pushlocals|find 011 o|getprop o|cm op:get:index 1|cm op:call 1"},
    // assignments
    {"this.n = 1", 2, "pushnum 1|pushthis|setprop n|pop"},
    {"system.n = 1", 2, "pushnum 1|pushsys|setprop n|pop"},
    {"o.n = 1", 2, "pushnum 1|pushlocals|find 011 o|getprop o|cm set:n 1"},
    {"o[1, 2] = 3", 2, "pushnum 1|pushnum 2|pushnum 3|pushlocals|find 011 o|getprop o|cm op:set:index 3"},
    {"o->k = 1", 2, "pushstr \"k\"|pushnum 1|pushlocals|find 011 o|getprop o|cm op:set:prop 2"},
    {"o-/k = 1", 2, "pushstr \"k\"|pushnum 1|pushlocals|find 011 o|getprop o|cm op:set:elem 2"},
    {"x = 5", 2, "pushnum 5|pushlocals|find 011 x|assignprop x|pop"},
    // compound assignments
    {"x += 1", 0, "pushlocals|find 011 x|dup 1|getprop x|pushnum 1|xchg 1 2|cm op:add 1|xchg 1 2|assignprop x|pop"},
    {"x -= 1", 1, "pushlocals|find 011 x|dup 1|getprop x|pushnum 1|xchg 1 2|fsub|xchg 1 2|assignprop x|pop"},
    {"this.n *= 2", 0, "pushnum 2|pushthis|getprop n|cm op:mul 1|pushthis|assignprop n|pop"},
    {"this.n /= 2", 1, "pushnum 2|pushthis|getprop n|fdiv|pushthis|assignprop n|pop"},
    {"o.n %= 2", 1,
     "pushlocals|find 011 o|getprop o|dup 1|cm get:n 0|pushnum 2|xchg 1 2|imod|xchg 1 2|cm set:n 1"},
    {"o[i] += 1", 0,
     "pushlocals|find 011 i|getprop i|pushlocals|find 011 o|getprop o|dup 2|dup 2|cm op:get:index 1|pushnum 1|"
     "xchg 1 2|cm op:add 1|xchg 1 2|cm op:set:index 2"},
    {"x[i, j] += 1", 0,
     "pushlocals|find 011 i|getprop i|pushlocals|find 011 j|getprop j|pushlocals|find 011 x|getprop x|dup 3|dup 3|"
     "dup 3|cm op:get:index 2|pushnum 1|xchg 1 2|cm op:add 1|xchg 1 2|cm op:set:index 3"},
    {"o->k -= 1", 0,
     "pushstr \"k\"|pushlocals|find 011 o|getprop o|dup 2|dup 2|cm op:get:prop 1|pushnum 1|xchg 1 2|cm op:sub 1|"
     "xchg 1 2|cm op:set:prop 2"},
    // increment and decrement
    {"i++", 0,
     "pushlocals|find 011 i|dup 1|getprop i|dup 1|cm op:inc 0|xchg 2 3|xchg 1 2|assignprop i|polypop 2"},
    {"i++", 1, "pushlocals|find 011 i|dup 1|getprop i|dup 1|faddc 1|xchg 2 3|xchg 1 2|assignprop i|polypop 2"},
    {"++i", 0, "pushlocals|find 011 i|dup 1|getprop i|cm op:inc 0|xchg 1 2|assignprop i|pop"},
    {"--i", 1, "pushlocals|find 011 i|dup 1|getprop i|faddc -1|xchg 1 2|assignprop i|pop"},
    {"o.n--", 0,
     "pushlocals|find 011 o|getprop o|dup 1|cm get:n 0|dup 1|cm op:dec 0|xchg 2 3|xchg 1 2|cm set:n 1|pop"},
    {"++o.n", 1, "pushlocals|find 011 o|getprop o|dup 1|cm get:n 0|faddc 1|dup 1|xchg 2 3|xchg 1 2|cm set:n 1|pop"},
    {"o->k++", 0,
     "pushlocals|find 011 o|getprop o|pushstr \"k\"|dup 1|dup 3|cm op:get:prop 1|dup 1|cm op:inc 0|xchg 2 4|"
     "xchg 1 2|cm op:set:prop 2|pop"},
    {"--o-/k", 1,
     "pushlocals|find 011 o|getprop o|pushstr \"k\"|dup 1|dup 3|cm op:get:elem 1|faddc -1|dup 1|xchg 2 4|"
     "xchg 1 2|cm op:set:elem 2|pop"},
    {"o[i]++", 0,
     "pushlocals|find 011 i|getprop i|pushlocals|find 011 o|getprop o|dup 2|dup 2|cm op:get:index 1|dup 1|"
     "cm op:inc 0|move 2 4|xchg 1 2|cm op:set:index 2|pop"},
    {"x[i, j]++", 1,
     "pushlocals|find 011 i|getprop i|pushlocals|find 011 j|getprop j|pushlocals|find 011 x|getprop x|dup 3|dup 3|"
     "dup 3|cm op:get:index 2|dup 1|faddc 1|move 2 5|xchg 1 2|cm op:set:index 3|pop"},
    {"this.n++", 0, "pushthis|getprop n|dup 1|cm op:inc 0|pushthis|assignprop n|polypop 2"},
    {"++this.n", 1, "pushthis|getprop n|faddc 1|dup 1|pushthis|assignprop n|polypop 2"},
    {"--system.n", 0, "pushsys|getprop n|cm op:dec 0|dup 1|pushsys|assignprop n|polypop 2"},
};

}  // namespace

// For each case and each mode, builds the code and checks it: mode 0 runs only with directly
// false, mode 1 only with it true, and mode 2 runs twice against the same expected text. Parse,
// MError and internal errors are turned into text, so a failing row shows its error and the loop
// goes on with the next row.
TEST(OlekCode, ExpressionLines) {
  for (const Case& c : cases)
    for (int directly = 0; directly < 2; ++directly) {
      if (c.mode != 2 && c.mode != directly) continue;
      std::string got;
      try {
        got = code(c.source, directly != 0);
      } catch (mabo::CommonParseError& e) {
        got = "parse error: " + str(e.message);
      } catch (mabo::MError& e) {
        got = "error: " + str(e.getmessage());
      } catch (mabo::XError& e) {
        got = "internal error: " + str(e.getmessage());
      }
      EXPECT_EQ(got, lines(c.expected)) << c.source << (directly ? " (directly)" : "");
      EXPECT_EQ(badline(got), "") << c.source;
    }
}

// A regular expression pushes its pattern, fetches the RegExp global and calls op:new with that
// one argument.
TEST(OlekCode, RegularExpressionAndInlineMethodValues) {
  PtrTo<P_RegExp> r(new P_RegExp("a.c"));
  KLCWriter w;
  r->writeCode(w);
  EXPECT_EQ(str(w.getstring()), lines("pushstr \"a.c\"|pushsys|getprop RegExp|cm op:new 1"));

  // The inline method took number 1 while parsing; the writer's labels follow.
  EXPECT_EQ(code("x = ({ !1 }) && 2"),
            lines("pushlocals|pushthis|pushstr \"@inline1:m\"|pushsys|cm createInlineMethod 3|condnotjmp 2|"
                  "pushnum 2|condnotjmp 2|pushsys|jmp 3|@2:|pushnull|@3:|pushlocals|find 011 x|assignprop x|pop"));
}

// A call to a function declared in another function adds the locals frame as one extra argument:
// g(1) gives 1+1=2, and g() called from h gives 0+1=1, reaching f's locals through @funcparent.
TEST(OlekCode, CallsOfNestedFunctions) {
  EXPECT_EQ(callcode("function f() { function g() {} g(1); }"),
            lines("pushnum 1|pushlocals|pushthis|cm f::g 2"));
  // One function level deeper: the declaring level's locals via @funcparent.
  EXPECT_EQ(callcode("function f() { function g() {} function h() { g(); } }"),
            lines("pushlocals|getprop @funcparent|pushthis|cm f::g 1"));
  // A module-level function is not found: the call asks this first.
  EXPECT_EQ(callcode("function g() {} function f() { g(); }"),
            lines("pushthis|xcm g 0|jnx 1|pop|pushlocals|find 011 g|getprop g|cm op:call 0|@1:"));
}

// The prologue joins this, then parameter 0, then parameter 1 into the locals frame, each with
// join followed by polypop 2. After the body's doret comes a fallback that returns null.
TEST(OlekCode, InlineMethodProcedures) {
  const std::string prologue =
      "pushthis|pushlocals|join|polypop 2|pushparam 0|pushlocals|join|polypop 2|pushparam 1|pushlocals|join|"
      "polypop 2|";
  // findmethods collects the module's inline methods; this text holds exactly one.
  PtrTo<P_Module> m(parsemodule("module m; x = ({ 1 + 2 });"));
  MethodList methods;
  findmethods(m.get(), methods);
  ASSERT_EQ(methods.count(), 1);
  KLCWriter w;
  w.directly = true;
  methods.item(0)->write_method(w);
  EXPECT_EQ(str(w.getstring()),
            lines(";------------------------|sub @inline1:m 2 2|code|" + prologue +
                  "pushnum 2|pushnum 1|fadd|doret 1|pushnull|doret 1|end"));
  EXPECT_EQ(badline(str(w.getstring())), "");

  // An empty methodid makes write_method fail an assertion whose message includes the checked
  // condition.
  P_RetComExpr unnamed(new P_Number(1));
  unnamed.methodid = string();
  try {
    KLCWriter w2;
    unnamed.write_method(w2);
    FAIL() << "no assertion";
  } catch (mabo::XAssertionFailed& e) {
    EXPECT_NE(str(e.getmessage()).find("mtdid!=\"\""), std::string::npos) << str(e.getmessage());
  }
}

// Plain, compound, increment and decrement assignments all refuse a call, a literal, a
// parenthesized sum or an array literal as their target.
TEST(OlekCode, NotAssignable) {
  for (const char* s : {"1 = 2", "f() += 1", "f()++", "--(1 + 2)", "[] -= 1"}) EXPECT_EQ(failure(s), "Assign to not lvalue") << s;
}

// A 256-character name is refused, while 255 passes the name check; the test only requires that no
// invalid-name error appears for it. A space, a tab or an empty name is refused, and get is
// accepted as a property name.
TEST(OlekCode, InvalidNames) {
  std::string longname(256, 'x');
  EXPECT_EQ(failure(longname), "Invalid name:" + longname);
  EXPECT_NE(failure(std::string(255, 'x')), "Invalid name:" + std::string(255, 'x'));
  EXPECT_EQ(failure("new ('a b' = 1)"), "Invalid name:a b");
  EXPECT_EQ(failure("new ('' = 1)"), "Invalid name:");
  EXPECT_EQ(failure("new ('a\tb' = 1)"), "Invalid name:a\tb");
  EXPECT_EQ(failure("new ('get' = 1)"), "accepted");
  KLCWriter w;
  // The writer checks names itself, apart from the parser.
  EXPECT_THROW(w.writesubstart("a b", 0, 0), mabo::MError);
  EXPECT_THROW(w.cm("", 0), mabo::MError);
}

// Numbers are written as plain decimals: 1e21 gives 22 digits, 1e-7 gives seven decimal places,
// and 1/3 gives sixteen digits.
TEST(OlekCode, Numbers) {
  struct N {
    double v;
    const char* text;
  } table[] = {
      {3, "3"},           {100, "100"},     {-1, "-1"},     {0.5, "0.5"},
      {0.1, "0.1"},       {2.25, "2.25"},   {1234567.5, "1234567.5"},
      {1e-7, "0.0000001"}, {1.0 / 3, "0.3333333333333333"}, {1e21, "1000000000000000000000"},
  };
  for (const N& n : table) EXPECT_EQ(str(numbertext(n.v)), n.text) << n.v;

  // Awkward doubles read back exactly.
  for (double v : {0.1 + 0.2, 1.0 / 3, -2.0 / 3, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
                   123456789.123456789, 9007199254740993.0, -0.0}) {
    // There is never an exponent. The read-back is compared with memcmp, so -0.0 must keep its
    // sign; == would treat it as equal to 0.0.
    std::string t = str(numbertext(v));
    EXPECT_EQ(t.find_first_of("eE"), std::string::npos) << t;
    double back = std::strtod(t.c_str(), nullptr);
    EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << t;
  }

  // Infinities and NaN are refused by both pushnum and faddc before any text is written, so the
  // writer stays empty.
  for (double bad : {HUGE_VAL, -HUGE_VAL, std::nan("")}) {
    KLCWriter w;
    try {
      w.pushnum(bad);
      FAIL() << bad;
    } catch (mabo::MError& e) {
      EXPECT_EQ(str(e.getmessage()), "Number out of range");
    }
    EXPECT_THROW(w.faddc(bad), mabo::MError);
    EXPECT_EQ(str(w.getstring()), "");
  }
}

// pushstr escapes a quote, a double quote and a backslash, and leaves tab, CR and byte E9 as they
// are. find always writes the mask 011. polypop, deleteprops and removelocals with 0 write
// nothing, while removelocals(2) writes pushlocals, deleteprops 2 and pop. pushbycode 0, 1 and 2
// push sys, this and locals. writesubend adds a return of null.
TEST(OlekCode, EmitterFormats) {
  KLCWriter w;
  w.cm("op:add", 1);
  w.xcm("@init_instance:Base", 0);
  w.getprop("@funcparent");
  w.find("counter");
  w.jmp(7);
  w.label(7);
  w.dup(2);
  w.xchg(1, 2);
  w.move(2, 4);
  w.pushnum(0.5);
  w.faddc(-1);
  w.pushstr("It's");
  w.pushstr("a\tb");
  w.pushstr("");
  w.pushstr(string());
  w.pushstr("q\"\\\r\xe9");
  w.polypop(0);
  w.deleteprops(0);
  w.removelocals(0);
  w.removelocals(2);
  w.pushbycode(0);
  w.pushbycode(1);
  w.pushbycode(2);
  w.writesubstart("f", 0, 3);
  w.writesubend();
  std::string got = str(w.getstring());
  EXPECT_EQ(got, lines("cm op:add 1|xcm @init_instance:Base 0|getprop @funcparent|find 011 counter|jmp 7|@7:|dup 2|"
                       "xchg 1 2|move 2 4|pushnum 0.5|faddc -1|pushstr \"It\\'s\"|pushstr \"a\tb\"|pushstr \"\"|"
                       "pushstr \"\"|pushstr \"q\\\"\\\\\r\xe9\"|pushlocals|deleteprops 2|pop|pushsys|pushthis|"
                       "pushlocals|;------------------------|sub f 0 3|code|pushnull|doret 1|end"));
  EXPECT_EQ(badline(got), "");

  // Values the loader would refuse never become a line.
  KLCWriter bad;
  // Out-of-range numbers fail an assertion and bad names throw MError; in both cases nothing
  // reaches the text.
  EXPECT_THROW(bad.dup(-1), mabo::XAssertionFailed);
  EXPECT_THROW(bad.jmp(-2), mabo::XAssertionFailed);
  EXPECT_THROW(bad.pushbycode(3), mabo::XAssertionFailed);
  EXPECT_THROW(bad.cm("a b", 1), mabo::MError);
  EXPECT_THROW(bad.find(""), mabo::MError);
  EXPECT_EQ(str(bad.getstring()), "");
}

TEST(OlekCode, BinopAndIncDecNames) {
  struct B {
    const char* name;
    bool directly;
    const char* line;
  } table[] = {
      {"cat", true, "cat 2"},        {"cat", false, "cat 2"},           {"pow", true, "cm op:pow 1"},
      {"addx", true, "cm op:addx 1"}, {"inc", false, "cm op:inc 0"},     {"dec", true, "faddc -1"},
      {"neg", true, "cm op:neg 0"},
  };
  // cat becomes cat 2 in both modes. pow, addx and neg have no opcode, so they stay cm calls even
  // with directly set, while dec with directly set becomes faddc -1.
  for (const B& b : table) {
    KLCWriter w;
    w.directly = b.directly;
    if (std::strcmp(b.name, "inc") == 0 || std::strcmp(b.name, "dec") == 0 || std::strcmp(b.name, "neg") == 0)
      w.writeincdec(b.name);
    else
      w.writebinop(b.name);
    EXPECT_EQ(str(w.getstring()), lines(b.line)) << b.name;
  }
}

// By default code and header are one stream, so a header line and a code line come out in the
// order written.
TEST(OlekCode, WriterOutputsShareOneText) {
  KLCWriter w;
  EXPECT_FALSE(w.directly);
  EXPECT_EQ(w.code, w.header);
  w.header->putstr("initproc=x\n");
  w.pop();
  EXPECT_EQ(str(w.getstring()), "initproc=x\npop\n");
}

namespace {

std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// Parses the text and writes the code of its first statement's expression
// on a small stack; gives the number of lines written.
std::string writeonsmallstack(const std::string& text) {
  // The result stays "not run" if the callback never runs. Otherwise it holds the count of written
  // lines or the error text.
  std::string result = "not run";
  runonsmallstack([&] {
    try {
      std::string c = code(text);
      result = std::to_string(std::count(c.begin(), c.end(), '\n')) + " lines";
    } catch (mabo::MError& e) {
      result = str(e.getmessage());
    } catch (mabo::CommonParseError& e) {
      result = str(e.message);
    }
  });
  return result;
}

}  // namespace

// The deepest expressions the parser lets through are written within the
// stack.
TEST(OlekCode, DeepestExpressionsFitTheStack) {
  // n stays 10 below the parser's depth limit. The line counts follow the default mode: each a
  // takes 3 lines and each + one cm op:add line, giving 3(n+1)+n. Each ! adds 6 lines, each array
  // 2, each f( call 9 and each a = 4.
  const int n = maxtreedepth - 10;
  struct {
    std::string text;
    int lines;
  } cases[] = {
      {"a" + repeat("+a", n), 3 * (n + 1) + n},
      {repeat("(", n) + "1" + repeat(")", n), 1},
      {repeat("- ", n) + "1", 1 + n},
      {repeat("!", n) + "1", 1 + 6 * n},
      {repeat("[", n / 2) + repeat("]", n / 2), 2 * (n / 2)},
      {repeat("f(", n / 2) + repeat(")", n / 2), 9 * (n / 2)},
      {repeat("a = ", n / 2) + "1", 1 + 4 * (n / 2)},
  };
  // Only the first 40 characters of a long text are shown in a failure message.
  for (auto& c : cases) EXPECT_EQ(writeonsmallstack(c.text), std::to_string(c.lines) + " lines") << c.text.substr(0, 40);
}
