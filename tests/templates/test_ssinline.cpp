#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "inlinehost.h"
#include "templates/ssinline.h"

using inlinetest::InlineTest;
using mabo::string;
using mabo::Strings;

namespace {

struct Case {
  const char* text;
  const char* outcome;  // as InlineTest::run reports it
  std::vector<std::pair<const char*, const char*>> vars;
  const char* log;  // the host calls in order; null when they do not matter
};

class StatementTest : public InlineTest {
 protected:
  void check(const std::vector<Case>& cases) {
    for (const Case& k : cases) {
      SCOPED_TRACE(k.text);
      m.getglobals().clear();
      m.subs.clear();
      host.log.clear();
      host.counter = 0;
      EXPECT_EQ(run(k.text), k.outcome);
      for (auto& v : k.vars) EXPECT_EQ(var(v.first), v.second) << v.first;
      if (k.log) {
        EXPECT_EQ(host.log, k.log);
      }
      EXPECT_EQ(m.scope, &m.getglobals());
    }
  }
};

// Sets the loop budget for one test.
class LoopBudget {
 public:
  explicit LoopBudget(int64_t steps) : saved(ss::InlineLimits::maxloopsteps) {
    ss::InlineLimits::maxloopsteps = steps;
  }
  ~LoopBudget() { ss::InlineLimits::maxloopsteps = saved; }

 private:
  int64_t saved;
};

std::string repeat(const char* s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

}  // namespace

TEST_F(StatementTest, Loops) {
  check({
      {"i = 0; while (i < 3) { i = i + 1 }", "", {{"i", "3"}}, nullptr},
      {"i = 5; while (i < 3) { i = i + 1 } j = 1", "", {{"i", "5"}, {"j", "1"}}, nullptr},
      // The condition is read again before every pass.
      {"n = 0; while (next() < 4) { n++ }", "", {{"n", "3"}}, "fn next(); fn next(); fn next(); fn next()"},
      {"i = 0; do { i = i + 1 } (i < 3) j = 1", "", {{"i", "3"}, {"j", "1"}}, nullptr},
      {"i = 5; do { i = i + 1 } (i < 3); j = 1", "", {{"i", "6"}, {"j", "1"}}, nullptr},
      // A do loop at the very end of the text repeats while its condition holds.
      {"i = 0; do { i++ } (i < 3)", "", {{"i", "3"}}, nullptr},
      {"i = 0; do { i++ } (i < 3);", "", {{"i", "3"}}, nullptr},
      {"i = 0; do { i++ } (i < 3) // done", "", {{"i", "3"}}, nullptr},
      {"for i = 1 to 3 { s = s & i }", "", {{"s", "123"}, {"i", "3"}}, nullptr},
      {"for i = 1 to 0 { s = 1 } t = 2", "", {{"s", "<unset>"}, {"i", "<unset>"}, {"t", "2"}}, ""},
      {"a = 2; b = 4; for k = a to b { s = s & k }", "", {{"s", "234"}}, nullptr},
      {"for k = '1.5x' to '3abc' { s = s & k & ',' }", "", {{"s", "1.5,2.5,"}, {"k", "2.5"}}, nullptr},
      // Both bounds are read once; the variable does not steer the count.
      {"n = 3; for k = 1 to n { n = 10; c++ }", "", {{"c", "3"}, {"k", "3"}}, nullptr},
      {"for k = 1 to 3 { k = 10; c++ }", "", {{"c", "3"}, {"k", "10"}}, nullptr},
      {"for k = next() to next() { s = s & k }", "", {{"s", "12"}}, "fn next(); fn next(); var s"},
      // At 2^53 the counter no longer grows: the loop ends.
      {"for k = 9007199254740990 to 1e300 { c++ }", "", {{"c", "3"}}, nullptr},
      {"for k = 1 to 2 { for j = 1 to 2 { s = s & k & j } }", "", {{"s", "11122122"}}, nullptr},
  });
}

TEST_F(StatementTest, Conditionals) {
  check({
      {"if (1) { a = 1 } else { a = 2 }", "", {{"a", "1"}}, nullptr},
      {"if ('') { a = 1 } else { a = 2 }", "", {{"a", "2"}}, nullptr},
      {"if (0) { a = 1 }", "", {{"a", "<unset>"}}, nullptr},
      // Every elif condition is evaluated; only the first true branch runs.
      {"if (0) { a = 1 } elif (yes()) { a = 2 } elif (yes()) { a = 3 } else { a = 4 }", "", {{"a", "2"}},
       "fn yes(); fn yes()"},
      {"if (1) { a = 1 } elif (x++) { a = 2 } elif (x++) { a = 3 } else { a = 4 }", "", {{"a", "1"}, {"x", "2"}},
       nullptr},
      {"if (0) { a = 1 } elif ('0') { a = 2 } else { a = 3 }", "", {{"a", "3"}}, nullptr},
      {"if (0) {} elif (1) { if (0) { a = 1 } else { a = 2 } } b = 3", "", {{"a", "2"}, {"b", "3"}}, nullptr},
      // "else" alone names a variable; its block is a nested block.
      {"else { a = 1 }", "", {{"a", "1"}}, ""},
      {"elif (1) { a = 1 }", "", {{"a", "1"}}, "fn elif(1)"},
  });
}

TEST_F(StatementTest, StatementSyntax) {
  check({
      {"a = 1 b = 2; c = 3;", "", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, nullptr},
      {"{ a = 1 { b = 2; } }; c = 3", "", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, nullptr},
      {"a = 1; // b = 2\n /* c = 3 */ d = 4 // end", "", {{"a", "1"}, {"b", "<unset>"}, {"c", "<unset>"}, {"d", "4"}},
       nullptr},
      {"/* a */ if /* b */ (1) // c\n { a = 1 } /* d */ else { a = 2 }", "", {{"a", "1"}}, nullptr},
      // Braces in quoted texts and comments do not end a skipped block.
      {"if (0) { s = '}'; t = \"{\"; /* } */ // }\n u = 'it\\'s }'; w = \"a\\\"}\" } v = 1", "",
       {{"s", "<unset>"}, {"t", "<unset>"}, {"u", "<unset>"}, {"w", "<unset>"}, {"v", "1"}}, ""},
      {"while (0) { { { } } } v = 1", "", {{"v", "1"}}, nullptr},
      // A skipped block that the text never closes ends the skip quietly.
      {"a = 1; if (0) { b = 2", "", {{"a", "1"}, {"b", "<unset>"}}, nullptr},
      // Keywords count only as whole words.
      {"whilex = 1; do_it = 2; format = 3; iffy = 4; subtotal = 5; returned = 6; notes = 7; android = 8",
       "",
       {{"whilex", "1"}, {"do_it", "2"}, {"format", "3"}, {"iffy", "4"}, {"subtotal", "5"}, {"returned", "6"},
        {"notes", "7"}, {"android", "8"}},
       nullptr},
      {"while(0){a=1}do{b=1}(0)for i=1to 1{c=1}if(1){d=1}", "", {{"a", "<unset>"}, {"b", "1"}, {"c", "1"}, {"d", "1"}},
       nullptr},
      // An expression statement runs for its effects and receives references.
      {"f(1); obj().go(2); x++", "", {{"x", "1"}}, "fn f(1); fn obj(); item go(2); var x"},
      {"(x) = 3; $y = 4; z = y", "", {{"x", "3"}, {"y", "4"}, {"z", "4"}}, nullptr},
      {"a = hostvar", "", {{"a", "H"}}, "var hostvar"},
      // Assignments to anything but a variable change nothing.
      {"1 = 2; 'a' = 3; o = obj(); o.x = 4", "", {{"1", "<unset>"}, {"a", "<unset>"}}, "fn obj()"},
  });
}

TEST_F(StatementTest, Subs) {
  check({
      {"sub f(x) { result = x * 2 } a = f(4)", "", {{"a", "8"}, {"x", "<unset>"}, {"result", "<unset>"}}, nullptr},
      {"sub g(x) { return x + 1 } a = g(1)", "", {{"a", "2"}}, nullptr},
      {"sub h() { result = 5; return; result = 6 } a = h()", "", {{"a", "5"}}, nullptr},
      {"sub h() { result = 7; if (1) { return } result = 8 } a = h()", "", {{"a", "7"}}, nullptr},
      {"sub h() { } a = h()", "", {{"a", ""}}, nullptr},
      // Extra arguments are ignored; missing parameters stay unset (and so
      // reach the host).
      {"sub f(x) { result = x } a = f(1, 2)", "", {{"a", "1"}}, ""},
      {"sub f(x, y) { result = x & '/' & y } a = f(1)", "", {{"a", "1/"}}, "var y"},
      {"sub f(x y , z,) { result = x & y & z } a = f(1, 2, 3)", "", {{"a", "123"}}, nullptr},
      // The first definition of a name stays; a definition counts once reached.
      {"sub f() { result = 1 } sub f() { result = 2 } a = f()", "", {{"a", "1"}}, nullptr},
      {"a = f(); sub f() { result = 1 } b = f()", "", {{"a", "f:f()"}, {"b", "1"}}, "fn f()"},
      // Plain names are locals inside a sub, '$' names the globals.
      {"x = 1; sub f() { x = 2; $y = x + 1; result = $x } a = f()", "", {{"x", "1"}, {"y", "3"}, {"a", "1"}}, ""},
      {"sub fact(n) { if (n <= 1) { return 1 } return n * fact(n - 1) } a = fact(5)", "", {{"a", "120"}}, nullptr},
      {"sub outer() { sub inner() { return 'in' } return inner() } a = outer(); b = inner()", "",
       {{"a", "in"}, {"b", "in"}}, nullptr},
      {"sub f() { for i = 1 to 2 { s = s & i } return s } a = f()", "", {{"a", "12"}, {"i", "<unset>"}}, nullptr},
      // "return" outside any sub leaves the run.
      {"a = 1; return a + 1; b = 2", "return:2", {{"a", "1"}, {"b", "<unset>"}}, nullptr},
      {"result = 4; { return }", "return:4", {}, nullptr},
      {"result = 4; return;", "return:4", {}, nullptr},
  });
}

TEST_F(StatementTest, SubsServeTheModule) {
  ASSERT_EQ(run("sub twice(x) { return x & x }"), "");
  ASSERT_EQ(m.subs.count(), 1);
  Strings args;
  args.add("ab");
  EXPECT_EQ(m.callfunction("twice", args), "abab");
  EXPECT_EQ(m.callsub("twice", args), "abab");

  mabo::RefTo<ss::FnDef> def(new ss::FnDef(&m));
  EXPECT_EQ(def->call(args), "");  // no body read yet
  const char* text = "  name_1 ( a, b ) /* c */ { }";
  ss::ModuleCursor c(text, &m);
  def->readheader(c);
  EXPECT_STREQ(def->name, "name_1");
  ASSERT_EQ(def->params.count(), 2);
  EXPECT_EQ(def->params.items[1], "b");
  EXPECT_EQ(def->body, text + 26);
  EXPECT_EQ(c.cur, def->body);
}

TEST_F(StatementTest, ErrorsStopWhereTheyAreFound) {
  check({
      {"a = 1; b = (1", ") expected@13", {{"a", "1"}, {"b", "<unset>"}}, nullptr},
      {"y = 2; x = y = 3", "@13", {{"x", "2"}}, nullptr},
      {"if (1 { }", ") expected@6", {}, nullptr},
      {"if 1 { }", "( expected@3", {}, nullptr},
      {"a = 1; while (1) a = 2", "{ expected@17", {{"a", "1"}}, nullptr},
      {"while (0) a = 2", "{ expected@10", {}, nullptr},
      {"a = 1; { b = 2", "} expected@14", {{"a", "1"}, {"b", "2"}}, nullptr},
      {"do { a = 1 } b = 2", "( expected@13", {{"a", "1"}}, nullptr},
      {"for = 1 to 2 {}", "Identifier expected@4", {}, nullptr},
      {"for $i = 1 to 2 {}", "Identifier expected@4", {}, nullptr},
      {"for i 1 to 2 {}", "= expected@6", {}, nullptr},
      {"for i = 1 till 2 {}", "'to' expected@10", {}, nullptr},
      {"for i = 1 tox {}", "'to' expected@10", {}, nullptr},
      {"for i = 1 to 2 a = 1", "{ expected@15", {{"i", "1"}}, nullptr},
      {"sub (x) {}", "Identifier expected@4", {}, nullptr},
      {"sub f x {}", "( expected@6", {}, nullptr},
      {"sub f(x, 1) {}", "Identifier expected@9", {}, nullptr},
      {"sub f(x", ") expected@7", {}, nullptr},
      {"sub f(x) a = f()", "{ expected@9", {}, nullptr},
      {"a = ", "@4", {}, nullptr},
      {"a = )", "@4", {}, nullptr},
      {"a = 1 + * 2", "@8", {}, nullptr},
      {"a = !!b", "@5", {}, nullptr},
      {"}", "@0", {}, nullptr},
      {"a = 1;; b = 2", "@6", {{"a", "1"}, {"b", "<unset>"}}, nullptr},
      {"a = 1; return", "@13", {{"a", "1"}}, nullptr},
      {"a = f(1 2", "", {{"a", "f:f(1,2)"}}, nullptr},
      {"sub f() { a = 1; b = ( } c = 1; f(); d = 1", "@23", {{"a", "<unset>"}, {"c", "1"}, {"d", "<unset>"}},
       nullptr},
      {"a = 1 / 0", "error:Division by zero", {{"a", "<unset>"}}, nullptr},
      {"sub f() { x = fail() } a = 1; f(); b = 1", "error:host failed", {{"a", "1"}, {"b", "<unset>"}}, nullptr},
  });
}

TEST_F(StatementTest, NamesAndLiteralsOfAnyLength) {
  std::string name(5000, 'n');
  std::string literal(10000, 'q');
  std::string digits = "1" + std::string(400, '0');
  EXPECT_EQ(run("for " + name + " = 1 to 2 { " + name + "x = '" + literal + "' } d = " + digits), "");
  EXPECT_EQ(var(name.c_str()), "2");
  EXPECT_EQ(var((name + "x").c_str()), literal);
  EXPECT_EQ(var("d"), digits);
  EXPECT_EQ(run("sub f(" + name + ") { return " + name + " } a = f(5)"), "");
  EXPECT_EQ(var("a"), "5");
}

TEST_F(StatementTest, NestingTooDeep) {
  const int max = ss::InlineLimits::MAXNESTING;
  // head, the opening repeated, the innermost operand, the closing repeated;
  // the level opens at the character named last.
  struct {
    const char *head, *open, *inner, *close;
    char opens;
  } kinds[] = {
      {"", "{", "a = 1", "}", '{'},      {"a = ", "(", "1", ")", '('},   {"a = ", "f(", "1", ")", '('},
      {"a = ", "x[", "1", "]", '['},     {"a = ", "-", "x", "", '-'},    {"a = 2 * ", "- ", "x", "", '-'},
  };
  for (auto& k : kinds) {
    for (int levels : {max, max + 1}) {
      std::string text = k.head + repeat(k.open, levels) + k.inner + repeat(k.close, levels);
      SCOPED_TRACE(text.substr(0, 20));
      if (levels == max) {
        EXPECT_EQ(run(text), "");
      } else {
        // Where the level one too many opens.
        size_t at = text.find(k.opens, std::string(k.head).size());
        for (int i = 0; i < max; ++i) at = text.find(k.opens, at + 1);
        EXPECT_EQ(run(text), "Nesting too deep@" + std::to_string(at));
      }
    }
  }
  // Texts far deeper than any stack could take.
  EXPECT_EQ(run("a = " + repeat("(", 100000)), "Nesting too deep@204");
  EXPECT_EQ(run("a = " + repeat("-", 100000) + "1"), "Nesting too deep@204");
  EXPECT_EQ(run(repeat("{", 100000)), "Nesting too deep@200");
  EXPECT_EQ(m.scope, &m.getglobals());
}

TEST_F(StatementTest, SubCallsWithoutEndStop) {
  EXPECT_EQ(run("n = 0; sub f() { $n++; f() } f()"), "error:Sub calls nested too deep");
  EXPECT_EQ(var("n"), "200");
  EXPECT_EQ(run("sub a() { if (1) { { b() } } } sub b() { x = (((a()))) } a()"), "error:Sub calls nested too deep");
  // Each sub body may nest to the limit, but not every body at once: here a
  // body holds 151 levels (its own block and 150 more).
  std::string deep = "sub g() { $n++; " + repeat("{", 150) + "g()" + repeat("}", 150) + " } n = 0; g()";
  const int total = ss::InlineLimits::MAXTOTALNESTING;
  const int bodies = total / 151;  // fully open when the limit is reached
  const int inbody = total - bodies * 151 + 1;  // the level that fails, counted in its body
  EXPECT_EQ(run(deep), "Nesting too deep@" + std::to_string(16 + inbody - 2));
  EXPECT_EQ(var("n"), std::to_string(bodies + 1));
  EXPECT_EQ(m.scope, &m.getglobals());
  // The counts go back down: the next run is unaffected.
  EXPECT_EQ(run("sub f(k) { if (k < 150) { return f(k + 1) } return k } a = f(0)"), "");
  EXPECT_EQ(var("a"), "150");
}

TEST_F(StatementTest, LoopsWithoutEndStop) {
  LoopBudget budget(1000);
  for (const char* text : {"while (1) { }", "do { } (1)", "for i = 1 to 1e9 { }", "while (1) { while (1) { } }",
                           "sub f() { while (1) { } } f()", "for i = 1 to 30 { for j = 1 to 40 { } }"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(run(text), "error:Loop runs too long");
  }
  // The budget is per outermost run.
  EXPECT_EQ(run("for i = 1 to 1000 { }"), "");
  EXPECT_EQ(run("for i = 1 to 1000 { }"), "");
}
