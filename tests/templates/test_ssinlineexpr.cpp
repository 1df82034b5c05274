/*
 * Checks the inline template expression evaluator end to end. Each case runs a short script
 * through the InlineTest fixture and compares the variable r with the expected text. It can also
 * compare the log of host calls, whose entries look like "fn f()", "prop x", "item getindex(3)" or
 * "var r". Between cases, check empties the globals and items and zeroes the host counter, sets up
 * the shared variables, then clears the log. Further tests cover post-increment, division by zero
 * and the cursor-level entries condition, expression and readname.
 */
#include <gtest/gtest.h>

#include <string>

#include "inlinehost.h"
#include "templates/ssinline.h"

using inlinetest::InlineTest;
using mabo::string;

namespace {

// One expression, the text r must hold afterwards, and the expected host log.
struct Case {
  const char* expr;
  const char* value;
  const char* log;  // the host calls in order; null when they do not matter
};

// Each case runs "x = 4; a = 5; b = 2; s = 'text'; o = obj(); r = EXPR".
class ExpressionTest : public InlineTest {
 protected:
  // Any failing ASSERT returns from check, so the remaining cases in the list are skipped.
  void check(std::initializer_list<Case> cases) {
    for (const Case& k : cases) {
      SCOPED_TRACE(k.expr);
      // Each case starts from empty globals and no items, with the host counter at zero, so no
      // case sees another's variables or objects.
      m.getglobals().clear();
      m.clearitems();
      host.counter = 0;
      ASSERT_EQ(run("x = 4; a = 5; b = 2; s = 'text'; o = obj()"), "");
      // Clearing the log after setup keeps the call made by obj() out of the comparison, so the
      // log holds only what the expression itself asked of the host.
      host.log.clear();
      EXPECT_EQ(run(std::string("r = ") + k.expr), "");
      EXPECT_EQ(var("r"), k.value);
      // An empty log text demands that no host call happened at all, while a null one skips the
      // check.
      if (k.log) {
        EXPECT_EQ(host.log, k.log);
      }
    }
  }
};

}  // namespace

// Texts count by their numeric prefix: "'1.50' + 1" is 2.5, "s + 1" is 0 + 1. '&' concatenates and
// binds looser than '+', so "1 + 2 & 3 + 4" computes 3 and 7 first and gives "37".
TEST_F(ExpressionTest, Arithmetic) {
  // In the last case "fn f()" is logged before "prop x": the call runs while the expression is
  // read, but the property is read only when '&' computes.
  check({
      {"10 - 4", "6", ""},
      {"7 / 2", "3.5", ""},
      {"1 + 1", "2", ""},
      {"'1.50' + 1", "2.5", ""},
      {"2 * 3 + 4", "10", ""},
      {"2 + 3 * 4", "14", ""},
      {"(2 + 3) * 4", "20", ""},
      {"10 - 4 - 3", "3", ""},
      {"8 / 2 / 2", "2", ""},
      {"'12abc' * 2", "24", ""},
      {"s + 1", "1", ""},
      {"'1' & '1'", "11", ""},
      {"s & x & 'y'", "text4y", ""},
      {"1 + 2 & 3 + 4", "37", ""},
      // Literals are the characters strtod read.
      {"007", "007", ""},
      {"1.50", "1.50", ""},
      {"1e3", "1e3", ""},
      {"-3", "-3", ""},
      {"2 * -3", "-6", ""},
      // A '-' that begins no number negates the operand after it.
      {"2 * -x", "-8", ""},
      {"-x", "-4", ""},
      {"-x * 2", "-8", ""},
      {"- x", "-4", ""},
      {"- -x", "4", ""},
      {"a - -b", "7", ""},
      {"a--b", "7", ""},
      {"-s", "0", ""},
      {"-(a + b)", "-7", ""},
      {"-o.n", "0", "prop n"},
      {"-r", "0", "var r"},
      // Operands are dereferenced when the operator computes.
      {"a + a++", "11", ""},
      {"a++ + a", "11", ""},
      {"o.x & f()", "p:xf:f()", "fn f(); prop x"},
  });
}

// '<' and '>' compare numbers ("'10' > '9'" is 1, "s < 1" is 0 < 1), while '==' compares text.
// Chains go left to right on 0/1 results: "3 > 2 > 1" is 1 > 1, hence 0. 'not' and '!' take
// everything after them: "not 0 and 0" is not(0 and 0), which is 1. "notx" is a variable name, not
// 'not x'.
TEST_F(ExpressionTest, ComparisonsAndLogic) {
  check({
      {"1 < 2", "1", ""},
      {"2 <= 2", "1", ""},
      {"3 >= 4", "0", ""},
      {"3 > 2", "1", ""},
      {"'10' > '9'", "1", ""},
      {"s < 1", "1", ""},
      {"'1' == '1.0'", "0", ""},
      {"1 == 1", "1", ""},
      {"'a' != 'b'", "1", ""},
      {"x == 4", "1", ""},
      {"1 < 2 < 3", "1", ""},
      {"3 > 2 > 1", "0", ""},
      {"x + 1 == 5", "1", ""},
      {"not 0 and 0", "1", ""},
      {"!1 or 1", "0", ""},
      {"! x", "0", ""},
      {"not x == 4", "0", ""},
      {"1 and 0", "0", ""},
      {"0 or 2", "1", ""},
      {"1 && s", "1", ""},
      {"0 || 0", "0", ""},
      {"1 and 0 or 1", "1", ""},
      {"0 or 1 and 0", "0", ""},
      {"'a' & 'b' && 1", "1", ""},
      {"x", "4", ""},
      {"(x)", "4", ""},
      // Both operands are always evaluated.
      {"0 and yes()", "0", "fn yes()"},
      {"yes() or next() or next()", "1", "fn yes(); fn next(); fn next()"},
      {"notx", "", "var notx"},
      {"not(0)", "1", ""},
  });
}

// Only objects reach the host. "o.child.name" logs just "prop child", because the first property
// gives plain text and '.name' on it returns "" without a host call. In "f(g(1))" the argument is
// called before the function that receives it.
TEST_F(ExpressionTest, MembersCallsAndIndexes) {
  check({
      {"o.name", "p:name", "prop name"},
      {"o.get(1, 'two', x)", "m:get(1,two,4)", "item get(1,two,4)"},
      {"o[3]", "m:getindex(3)", "item getindex(3)"},
      {"o[x, x + 1]", "m:getindex(4,5)", "item getindex(4,5)"},
      {"o.child.name", "", "prop child"},
      {"o . name", "p:name", "prop name"},
      {"o.", "p:", "prop "},
      {"f(x, x + 1)", "f:f(4,5)", "fn f(4,5)"},
      {"f()", "f:f()", "fn f()"},
      {"f(g(1))", "f:f(f:g(1))", "fn g(1); fn f(f:g(1))"},
      {"obj()[2]", "m:getindex(2)", "fn obj(); item getindex(2)"},
      {"o.name(1)[2]", "", "item name(1)"},
      // Functions of the module itself.
      {"record('k', x).k", "4", ""},
      {"' a '.trim()", "a", ""},
      {"s.replace('t', 'T')", "TexT", ""},
      {"s.length", "", ""},
      // Quoted texts.
      {"'a\\nb'", "a\nb", ""},
      {"'it\\'s'", "it's", ""},
      {"\"say \\\"hi\\\"\"", "say \"hi\"", ""},
      {"'}{'", "}{", ""},
      {"'unclosed", "unclosed", ""},
  });
}

// 'x++' yields the old value and stores one more. An unset name reads as empty, i.e. 0, so three
// "n++" leave n at 3 and m = 2 + 10 = 12. A text steps from its numeric prefix: '2.5x' becomes
// 3.5.
TEST_F(ExpressionTest, PostIncrement) {
  EXPECT_EQ(run("a = 5; b = a++"), "");
  EXPECT_EQ(var("a"), "6");
  EXPECT_EQ(var("b"), "5");
  EXPECT_EQ(run("n++; n++; m = n++ + 10"), "");
  EXPECT_EQ(var("n"), "3");
  EXPECT_EQ(var("m"), "12");
  EXPECT_EQ(run("t = '2.5x'; t++"), "");
  EXPECT_EQ(var("t"), "3.5");
  // Inside a sub the local is stepped; the global stays.
  EXPECT_EQ(run("k = 1; sub f(k) { k++; return k } r = f(7)"), "");
  EXPECT_EQ(var("r"), "8");
  EXPECT_EQ(var("k"), "1");
}

// A zero divisor stops the whole run with the error text and leaves r unset, but the assignment
// before it keeps its effect. A divisor that is no number, like 'x', reads as 0, and a zero
// dividend is no error.
TEST_F(ExpressionTest, DivisionByZero) {
  for (const char* text : {"a = 1; r = 1 / 0", "a = 1; r = 1 / (2 - 2)", "a = 1; r = 5 / 'x'"}) {
    SCOPED_TRACE(text);
    m.getglobals().clear();
    EXPECT_EQ(run(text), "error:Division by zero");
    EXPECT_EQ(var("a"), "1");
    EXPECT_EQ(var("r"), "<unset>");
  }
  EXPECT_EQ(run("r = 0 / 5"), "");
  EXPECT_EQ(var("r"), "0");
}

// With its default argument, condition consumes the leading space and the parentheses and leaves
// the cursor right after ')'. With false it reads a bare expression and stops at the terminator,
// having skipped the space before it. readname takes letters, digits, '$' and '_', and returns ""
// when the cursor starts on any other character.
TEST_F(ExpressionTest, ConditionAndExpressionEntries) {
  const char* text = " (x == 4) rest";
  ss::ModuleCursor c(text, &m);
  m.getglobals().set("x", "4");
  EXPECT_TRUE(ss::condition(c));
  EXPECT_STREQ(c.cur, " rest");
  ss::ModuleCursor d("x - 4 ;", &m);
  EXPECT_FALSE(ss::condition(d, false));
  EXPECT_STREQ(d.cur, ";");
  // A reference comes back as it is, for an assignment or a call.
  ss::ModuleCursor e("o.name = 2", &m);
  EXPECT_EQ(ss::expression(e), "#[fld]name.");
  EXPECT_STREQ(e.cur, "= 2");
  ss::ModuleCursor f("x", &m);
  EXPECT_EQ(ss::expression(f), "#[ref]x");
  ss::ModuleCursor g("a$b_1+", &m);
  EXPECT_EQ(ss::readname(g), "a$b_1");
  EXPECT_EQ(ss::readname(g), "");
}
