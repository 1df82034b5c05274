// Regular expressions as scripts use them: RegExp and RegResult, and the
// RegExp forms of String's replace and replaceAll, reached through their
// declared names from compiled code on the binding prelude.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/mabo/kelo/kelotest.h"

namespace {

using kelotest::call;
using kelotest::caught;
using kelotest::ret;
using kelotest::str;

std::string S(const std::string& t) { return str(t); }
std::string regexp(const std::string& pattern) { return call("@RegExp", "op:new", {S(pattern)}); }
// The result of matching the text, kept as the local r.
std::string matched(const std::string& pattern, const std::string& text) {
  return call(regexp(pattern), "match", {S(text)}) + "pushlocals\ninitprop r\npolypop 2\n";
}
std::string r(const std::string& method, const std::vector<std::string>& args = {}) {
  return call("pushlocals\ngetprop r\n", method, args);
}
std::string outside(int count, int group) {
  return "RegResult:group out of bounds,count=" + std::to_string(count) + ",group=" + std::to_string(group);
}

struct RegExps : ::testing::Test {
  kelotest::Machine m{true};
  void check(const std::vector<kelotest::Case>& cases) { kelotest::expectruns(m, cases); }
};

}  // namespace

TEST_F(RegExps, Results) {
  check({
      // A result holds group 0 and the consecutive groups that took part.
      {matched("a(b)?c", "ac") + r("get:count"), "1"},
      {matched("a(b)?c", "ac") + caught(r("op:get:index", {"1"})), outside(1, 1)},
      {matched("a(b)?c", "abc") + r("get:count"), "2"},
      {matched("a(b)?c", "abc") + r("op:get:index", {"1"}), "b"},
      {matched("(a)|(b)", "b") + r("get:count"), "1"},
      {matched("(a)|(b)", "b") + caught(r("op:get:index", {"2"})), outside(1, 2)},
      {matched("b+", "abbc") + r("begin", {"0"}), "1"},
      {matched("b+", "abbc") + r("end", {"0"}), "3"},
      {matched("b+", "abbc") + r("get:match"), "bb"},
      {matched("b+", "abbc") + r("get:text"), "abbc"},
      {matched("b+", "abbc") + caught(r("begin", {"-1"})), outside(1, -1)},
      {matched("b+", "abbc") + caught(r("end", {"1"})), outside(1, 1)},
      {call(regexp("b+"), "op:mul", {S("abbc")}) + "cm get:match 0\n", "bb"},
      // The result's own expansion: only its groups can be named; "\0" and
      // a backslash before anything else stand for themselves.
      {matched("(x+)", "axxb") + r("replace", {S("[\\1]")}), "[xx]"},
      {matched("(x+)", "axxb") + r("replace", {S("\\0")}), "\\0"},
      {matched("(x+)", "axxb") + r("replace", {S("\\q\\")}), "\\q\\"},
      {matched("(x+)", "axxb") + caught(r("replace", {S("<\\2>")})), outside(2, 2)},
      // No match, a case-sensitive one, and a rejected pattern: null.
      {call(regexp("z"), "match", {S("abc")}), "false"},
      {call(regexp("A"), "match", {S("a")}), "false"},
      {call(regexp("("), "match", {S("(")}), "false"},
      // A RegExp has no text.
      {call("@String", "op:new", {regexp("abc")}), ""},
      // A result keeps its match when its RegExp matches again.
      {regexp("a+") + "pushlocals\ninitprop e\npolypop 2\n" +
           call("pushlocals\ngetprop e\n", "match", {S("baab")}) + "pushlocals\ninitprop r\npolypop 2\n" +
           call("pushlocals\ngetprop e\n", "match", {S("a")}) + "pop\n" + r("get:text") + r("get:match") +
           "cm op:add 1\n",
       "aabaab"},
  });
}

TEST_F(RegExps, Replacing) {
  check({
      // The RegExp forms come before the text forms, which would take the
      // RegExp by its empty text.
      {call(S("abc"), "replace", {regexp("b"), S("x")}), "axc"},
      {call(S("abab"), "replaceAll", {regexp("b"), S("x")}), "axax"},
      {call(S("abc"), "replace", {S(""), S("x")}), "xabc"},
      // A group that did not take part gives the empty text here.
      {call(S("b"), "replace", {regexp("(a)|(b)"), S("<\\2>")}), "<b>"},
      {call(S("b"), "replace", {regexp("(a)|(b)"), S("<\\1\\9\\0>")}), "<\\0>"},
      {call(S("abc"), "replace", {regexp("x*"), S("y")}), "yabc"},
      {call(S("abc"), "replace", {regexp("z"), S("y")}), "abc"},
      {call(S("abc"), "replace", {regexp("("), S("y")}), "abc"},
      // An empty match at the end of the text inserts there.
      {call(S("abc"), "replace", {regexp("$"), S("!")}), "abc!"},
      {call(S(""), "replace", {regexp("x*"), S("y")}), "y"},
      {call(S("aaa"), "replaceAll", {regexp("a"), S("b")}), "bbb"},
      {call(S("aab"), "replaceAll", {regexp("ab"), S("b")}), "b"},
      {call(S("x=1, y=22"), "replaceAll", {regexp("([a-z])=([0-9]+)"), S("\\2:\\1")}), "1:x, 22:y"},
      // Patterns that match the empty text end.
      {call(S("abc"), "replaceAll", {regexp("x*"), S("-")}), "-a-b-c-"},
      {call(S("abc"), "replaceAll", {regexp("$"), S("!")}), "abc!"},
      // Replacements that feed themselves for ever stop with a script error.
      // (Sets, not the literal ab: the sanitizers' strstr reads the whole
      // text on each of the million steps.)
      {caught(call(S("aab"), "replaceAll", {regexp("[a][b]"), S("bbaa")})) + "cm op:add 0\n",
       "replaceall: the replacements do not come to an end"},
  });
}

// Empty matches everywhere in a long text: every position once.
TEST_F(RegExps, EmptyMatchesInALongText) {
  std::string text(200000, 'a');
  std::string got = m.run(ret(call(S(text), "replaceAll", {regexp("b*"), S("-")}) + "cm get:length 0\n"));
  EXPECT_EQ(got, std::to_string(2 * text.size() + 1));
}

TEST_F(RegExps, RejectedPatternIsReported) {
  testing::internal::CaptureStderr();
  kelotest::expectrun(m, ret(call(regexp("a("), "match", {S("a(")})), "false");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("regerror: ", 0), 0u) << err;
  EXPECT_EQ(err.back(), '\n');
}
