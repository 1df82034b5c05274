/*
 * Tests the compiler for template expressions and code sections. The ExprTest helpers parse one
 * text into a Block and turn its instructions into a string with describe, so each case compares
 * the exact postfix stack sequence: operands are pushed before their operator. The other tests use
 * the fixture's render and message to compile and run whole templates, with "$[...]" for output
 * and "%[...]" for code. They then check the resulting values or error texts. All helpers share
 * the fixture's module m, so a sub registered by one compile can be called by a later render.
 */
#include <gtest/gtest.h>

#include <string>

#include "compilefixture.h"
#include "mabo/com/langman.h"
#include "templates/sscompile.h"

using mabo::string;
using namespace ss;
using sstest::describe;

namespace {

// Each helper builds a new Block and ModuleCursor over the fixture's module m. The instruction
// list therefore starts empty on every call, while variables and subs already on m stay visible.
class ExprTest : public sstest::CompileTest {
 protected:
  // The code of one expression, and where the cursor stopped.
  std::string expr(const char* text, std::string* rest = nullptr) {
    Block b(&m);
    ModuleCursor c(text, &m);
    TextChars chars;
    b.parseexpr(c, chars);
    if (rest) *rest = c.cur;
    return describe(b);
  }
  // Parses a whole code section and expects the cursor to stop on the terminating NUL. Any
  // unparsed trailing text therefore fails the case.
  std::string code(const char* text) {
    Block b(&m);
    ModuleCursor c(text, &m);
    TextChars chars;
    b.parsecode(c, chars);
    EXPECT_EQ(*c.cur, 0) << text;
    return describe(b);
  }
  // Returns the parse error's message plus its offset, found as the error position minus the start
  // of text. For example, "(a" gives ") expected @2". A text that parses returns "no error".
  std::string exprerror(const char* text) {
    Block b(&m);
    ModuleCursor c(text, &m);
    TextChars chars;
    try {
      b.parseexpr(c, chars);
    } catch (gram::AnalError& e) {
      return std::string(e.message.cstr()) + " @" + std::to_string(e.position - text);
    }
    return "no error";
  }
};

}  // namespace

// Identifiers are pushed as strings marked "#[ref]", member access becomes IDefer, and calls and
// indexing carry their argument counts. A minus before a number is folded into the literal. A
// minus before anything else compiles as an empty string minus the operand.
TEST_F(ExprTest, InstructionSequences) {
  struct {
    const char *text, *code;
  } cases[] = {
      {"total", "IPushStr '#[ref]total'"},
      {"2.50", "IPushStr '2.50'"},
      {"a + b * 2", "IPushStr '#[ref]a', IPushStr '#[ref]b', IPushStr '2', IMul, IAdd"},
      {"(a & '-') & b", "IPushStr '#[ref]a', IPushStr '-', IConc, IPushStr '#[ref]b', IConc"},
      {"not a == 1 or b", "IPushStr '#[ref]a', IPushStr '1', IEQ, INot, IPushStr '#[ref]b', IOr"},
      {"node.children[0]", "IPushStr '#[ref]node', IDefer 'children', IPushStr '0', IGetIndex 1"},
      {"f(x, 'y')", "IPushStr '#[ref]f', IPushStr '#[ref]x', IPushStr 'y', ICall 2"},
      {"item.name.trim()", "IPushStr '#[ref]item', IDefer 'name', IDefer 'trim', ICall 0"},
      {"i++", "IPushStr '#[ref]i', IPostInc"},
      {"i--", "IPushStr '#[ref]i', IPostDec"},
      {"a < b < c", "IPushStr '#[ref]a', IPushStr '#[ref]b', ILT, IPushStr '#[ref]c', ILT"},
      {"a<=b>=c!=d==e>f", "IPushStr '#[ref]a', IPushStr '#[ref]b', ILET, IPushStr '#[ref]c', IGET, IPushStr '#[ref]d', "
                          "INEQ, IPushStr '#[ref]e', IEQ, IPushStr '#[ref]f', IGT"},
      {"a && b || !c and d", "IPushStr '#[ref]a', IPushStr '#[ref]b', IAnd, IPushStr '#[ref]c', INot, "
                             "IPushStr '#[ref]d', IAnd, IOr"},
      {"a % b / c - d", "IPushStr '#[ref]a', IPushStr '#[ref]b', IMod, IPushStr '#[ref]c', IDiv, "
                        "IPushStr '#[ref]d', ISub"},
      {"1e3", "IPushStr '1e3'"},
      {"007", "IPushStr '007'"},
      {"$g._x", "IPushStr '#[ref]$g', IDefer '_x'"},
      {"r.$name", "IPushStr '#[ref]r', IDefer '$name'"},
      {"a.", "IPushStr '#[ref]a', IDefer ''"},
      {"a . b", "IPushStr '#[ref]a', IDefer 'b'"},
      {"m[1 2, 3]()", "IPushStr '#[ref]m', IPushStr '1', IPushStr '2', IPushStr '3', IGetIndex 3, ICall 0"},
      {"x[]", "IPushStr '#[ref]x', IGetIndex 0"},
      {"/* c */ a // line\n + b", "IPushStr '#[ref]a', IPushStr '#[ref]b', IAdd"},
      {"notx", "IPushStr '#[ref]notx'"},
      {"a&&b", "IPushStr '#[ref]a', IPushStr '#[ref]b', IAnd"},
      // A minus with no number negates the operand after it.
      {"2 * -3", "IPushStr '2', IPushStr '-3', IMul"},
      {"-x", "IPushStr '', IPushStr '#[ref]x', ISub"},
      {"2 * -x", "IPushStr '2', IPushStr '', IPushStr '#[ref]x', ISub, IMul"},
      {"-f(1).y", "IPushStr '', IPushStr '#[ref]f', IPushStr '1', ICall 1, IDefer 'y', ISub"},
      {"a - -b", "IPushStr '#[ref]a', IPushStr '', IPushStr '#[ref]b', ISub, ISub"},
      {"'it\\'s'", "IPushStr 'it's'"},
      {"'a\\tb'", "IPushStr 'atb'"},
      {"\"line\\n\"", "IPushStr 'line\n'"},
      {"'back\\\\slash\\s'", "IPushStr 'back\\slashs'"},
      {"'open", "IPushStr 'open'"},
      {"'end\\", "IPushStr 'end'"},
  };
  for (auto& c : cases) EXPECT_EQ(expr(c.text), c.code) << c.text;
}

TEST_F(ExprTest, WhereExpressionsEnd) {
  std::string rest;
  // After "++" no selector follows; a '.' selector needs no blank before the next one.
  EXPECT_EQ(expr("i++.x", &rest), "IPushStr '#[ref]i', IPostInc");
  EXPECT_EQ(rest, ".x");
  EXPECT_EQ(expr("a.b .c", &rest), "IPushStr '#[ref]a', IDefer 'b'");
  EXPECT_EQ(rest, ".c");
  // parseexpr stops before "=", so the assignment is left in rest.
  EXPECT_EQ(expr("a = b", &rest), "IPushStr '#[ref]a'");
  EXPECT_EQ(rest, "= b");
  // A number ends at the first character that cannot continue it, so "1abc" yields '1' and leaves
  // "abc".
  EXPECT_EQ(expr("1abc", &rest), "IPushStr '1'");
  EXPECT_EQ(rest, "abc");
}

// The 300-digit literal must be kept whole, so subtracting the same 300-digit decimal from itself
// renders exactly 0.
TEST_F(ExprTest, LongNumbersAreReadWhole) {
  std::string digits(300, '7');
  EXPECT_EQ(expr(digits.c_str()), "IPushStr '" + digits + "'");
  EXPECT_EQ(render("$[" + digits + ".5 - " + digits + ".5]"), "0");
}

// Loads a translation table so that "$$title" inside a quoted literal is replaced while compiling.
// A literal without "$$" stays as written.
TEST_F(ExprTest, TranslationKeysInLiteralsAtCompileTime) {
  mabo::LanguageManager::init();
  mabo::LanguageManager::instance->parse("title=Nadpis\n", mabo::sFile());
  EXPECT_EQ(expr("'[$$title]'"), "IPushStr '[Nadpis]'");
  EXPECT_EQ(expr("'$$no-key!'"), "IPushStr 'no key!'");
  EXPECT_EQ(expr("'$x $'"), "IPushStr '$x $'");
  mabo::LanguageManager::instance->parse("", mabo::sFile());
}

// A case whose expected text starts with '@' means the generic primary-expression message. For
// example, "a +" expects that message followed by "@3", the offset just past the plus.
TEST_F(ExprTest, Errors) {
  const char* primary = "String, identifier, number or expression in parentheses expected";
  struct {
    const char *text, *error;
  } cases[] = {
      {"!!a", "@1"}, {"a +", "@3"}, {"", "@0"}, {"(a", ") expected @2"}, {"f(a", ") expected @3"},
      {"x[1", "] expected @3"}, {"a != != b", "@5"}, {"!= a", "@1"}, {"-", "@1"}, {"2 * ]", "@4"},
  };
  for (auto& c : cases) {
    // Prefixes the generic message and a blank only when the case gives just an offset.
    std::string want = c.error[0] == '@' ? primary + std::string(" ") + c.error : c.error;
    EXPECT_EQ(exprerror(c.text), want) << c.text;
  }
}

// x and s are set on the module before each render. Every case is wrapped in "$[...]", so it goes
// through both compile and run. "x++ + x" gives 11 because x++ pushes 5 and then raises x to 6.
TEST_F(ExprTest, Values) {
  m.setvar("x", "5");
  m.setvar("s", " pad ");
  struct {
    const char *text, *value;
  } cases[] = {
      {"2 * -x", "-10"},        {"-x", "-5"},           {"2 - -x", "7"},        {"-3 * 2", "-6"},
      {"1 + 2 * 3", "7"},       {"(1 + 2) * 3", "9"},   {"7 % 4 + 10 / 4", "5.5"}, {"'a' & 1 + 2", "2"},
      {"1 < 2 < 1", "0"},       {"not 1 == 2", "1"},    {"!x", "0"},            {"x == 5 and 0", "0"},
      {"'' or 'y'", "1"},       {"s.trim()", "pad"},    {"s.trim().replace('a', 'o')", "pod"},
      {"record('k', 'v').k", "v"}, {"-(x - 8)", "3"}, {"x++ + x", "11"},
  };
  for (auto& c : cases) EXPECT_EQ(render(std::string("$[") + c.text + "]"), c.value) << c.text;
}

// A statement that leaves an unused value ends with IPop, while assignments do not. An elif
// compiles as a nested IIf after "next", and the else branch after "else".
TEST_F(ExprTest, Statements) {
  EXPECT_EQ(code("%[ x = 1; y = x + 1 ]"),
            "IPushStr '#[ref]x', IPushStr '1', IAssign, IPushStr '#[ref]y', IPushStr '#[ref]x', IPushStr '1', IAdd, "
            "IAssign");
  EXPECT_EQ(code("%[ f(1) ]"), "IPushStr '#[ref]f', IPushStr '1', ICall 1, IPop");
  EXPECT_EQ(code("%[ do { i++ } while (i < 3) ]"),
            "IRepeat 0 {IPushStr '#[ref]i', IPostInc, IPop | IPushStr '#[ref]i', IPushStr '3', ILT}");
  EXPECT_EQ(code("%[ do {} while(1) ]"), "IRepeat 0 { | IPushStr '1'}");
  EXPECT_EQ(code("%[ return; ]"), "IPushStr '', IReturn");
  EXPECT_EQ(code("%[ { return } ]"), "IPushStr '', IReturn");
  EXPECT_EQ(code("%[ return a & b ]"), "IPushStr '#[ref]a', IPushStr '#[ref]b', IConc, IReturn");
  EXPECT_EQ(code("%[ if (a) { b } elif (c) { d } else { e } ]"),
            "IIf {IPushStr '#[ref]a' | IPushStr '#[ref]b', IPop | next IIf {IPushStr '#[ref]c' | "
            "IPushStr '#[ref]d', IPop | else IPushStr '#[ref]e', IPop}}");
  EXPECT_EQ(code("%[ while (i < 2) { i++; } ]"),
            "IWhile {IPushStr '#[ref]i', IPushStr '2', ILT | IPushStr '#[ref]i', IPostInc, IPop}");
  EXPECT_EQ(code("%[ for $i = 1 to n { s = s & $i } ]"),
            "IFor '$i' {IPushStr '1' | IPushStr '#[ref]n' | IPushStr '#[ref]s', IPushStr '#[ref]s', "
            "IPushStr '#[ref]$i', IConc, IAssign}");
  EXPECT_EQ(code("%[ for e in list.items {} ]"), "IForEach 'e' {IPushStr '#[ref]list', IDefer 'items' | }");
  EXPECT_EQ(code("%[ a=1 b=2; ]"), "IPushStr '#[ref]a', IPushStr '1', IAssign, IPushStr '#[ref]b', IPushStr '2', IAssign");
  // A sub registers at once and appends nothing.
  EXPECT_EQ(code("%[ if (0) { sub twice(x) { return x & x } } ]"), "IIf {IPushStr '0' | }");
  // twice stays registered on m after the compile above, even though the if (0) branch around its
  // definition never runs.
  EXPECT_EQ(render("$[twice('ab')]"), "abab");
}

TEST_F(ExprTest, StatementErrors) {
  struct {
    const char *text, *error;
  } cases[] = {
      {"%[ if (a) b = 1 ]", "{ expected"},
      {"%[ if a { } ]", "( expected"},
      {"%[ x = 1", "] expected"},
      {"%[ do { } (1) ]", "'while' expected"},
      {"%[ for i 1 to 2 { } ]", "'in' expected"},
      {"%[ for i = 1 2 { } ]", "'to' expected"},
      {"%[ for i = 1 to 2 ]", "{ expected"},
      {"%[ sub f(a b 1) { } ]", "Identifier expected"},
      {"%[ sub f a { } ]", "( expected"},
      {"%[ while (1) {", "} expected"},
      {"%[ x = ]", "String, identifier, number or expression in parentheses expected"},
  };
  // Compares only the message text as the fixture's message helper returns it, without any offset.
  for (auto& c : cases) EXPECT_EQ(message(c.text), c.error) << c.text;
}

TEST_F(ExprTest, CodeSectionsRun) {
  EXPECT_EQ(render("%[ i = 0; s = '' while (i < 3) { s = s & i; i++ } ]$[s]"), "012");
  // The do body runs once before its condition is tested, so n becomes 1 even though n < 0 is
  // false from the start.
  EXPECT_EQ(render("%[ n = 0 do { n = n + 1 } while (n < 0) ]$[n]"), "1");
  EXPECT_EQ(render("%[ for k = 2 to 4 { t = t & k } ]$[t]"), "234");
  EXPECT_EQ(render("%[ if (0) { r = 'a' } elif (1) { r = 'b' } else { r = 'c' } ]$[r]"), "b");
  // A return outside a sub ends the run with its value, not the output.
  EXPECT_EQ(render("before%[ return 'v' ]after"), "v");
  EXPECT_EQ(render("before%[ return; ]after"), "");
  // A sub's value: its return, else its local "result"; locals do not leak.
  EXPECT_EQ(render("%[ sub r1(a) { result = a & '!' } sub r2() { x = 'in' } ]$[r1('hi')]$[r2()]<$[x]>"),
            "hi!<>");
  // The recursion multiplies 5, 4, 3 and 2 and returns 1 when n < 2, giving 120.
  EXPECT_EQ(render("%[ sub fact(n) { if (n < 2) { return 1 } return n * fact(n - 1) } ]$[fact(5)]"), "120");
}
