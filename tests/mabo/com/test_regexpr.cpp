#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <regex>
#include <string>
#if !defined(_WIN32)
#include <sys/resource.h>
#endif

#include "mabo/com/regexpr.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"
#include "support/testsupport.h"

using mabo::RegularExpr;
using mabo::string;
using mabo::StringOffset;

namespace {

// Compiles with the standard error stream captured; returns what was written.
std::string compileerr(RegularExpr& r, const char* pattern) {
  testing::internal::CaptureStderr();
  r.compile(pattern);
  return testing::internal::GetCapturedStderr();
}

std::string span(const RegularExpr& r, int g) {
  StringOffset o = r.getspan(g);
  return std::to_string(o.begin) + "," + std::to_string(o.end);
}

}  // namespace

TEST(RegularExpr, MatchesAndSpans) {
  struct {
    const char* pattern;
    const char* subject;
    const char* whole;  // "begin,end", or null for no match
  } cases[] = {
      {"a(b|c)+d", "xabcbd", "1,6"},
      {"x*", "abc", "0,0"},
      {"c$", "abc", "2,3"},
      {"c$", "abca", nullptr},
      {"^ab", "abab", "0,2"},
      {"^b", "ab", nullptr},
      {"b^", "b", nullptr},  // '^' only at the very start
      {"a$b", "a$b", nullptr},
      {"$", "abc", "3,3"},
      {"^$", "", "0,0"},
      {"a\nb", "xa\nb", "1,4"},  // a line feed is an ordinary character
      {"a.c", "a\nc", "0,3"},
      {"[]a]+", "x]a]", "1,4"},
      {"[a-]+", "x-a-", "1,4"},
      {"[^0-9]+", "12ab3", "2,4"},
      {"[\\d]+", "x\\dd", "1,4"},  // no escapes in a set: the backslash is a member
      {"\\.", "a.b", "1,2"},
      {"\\d", "1d", "1,2"},  // a backslash before a letter is the letter
      {"a]{}-", "a]{}-", "0,5"},
      {"ab*", "abbb", "0,4"},  // the operator takes only the last character
      {"ab+", "a", nullptr},
      {"(ab)+", "ababx", "0,4"},
      {"a?b", "b", "0,1"},
      {"(a|ab)(c|bcd)(d*)", "abcd", "0,4"},
      {"a|", "b", "0,0"},
      {"|a", "a", "0,0"},
      {"a*a*a*b", "aaaaab", "0,6"},
      {"[a-c]*c", "abcbc", "0,5"},
      {"A", "a", nullptr},
      {"\xe8+", "x\xe8\xe8", "1,3"},
  };
  for (auto& c : cases) {
    RegularExpr r(c.pattern);
    ASSERT_TRUE(r.iscompiled()) << c.pattern;
    EXPECT_EQ(r.match(string(c.subject)), c.whole != nullptr) << c.pattern << " on " << c.subject;
    EXPECT_EQ(span(r, 0), c.whole ? c.whole : "0,0") << c.pattern << " on " << c.subject;
  }
}

TEST(RegularExpr, Groups) {
  RegularExpr r("a(b|c)+d");
  ASSERT_TRUE(r.match(string("xabcbd")));
  EXPECT_EQ(span(r, 1), "4,5");  // the last repetition
  EXPECT_EQ(r.groupcount(), 1);
  EXPECT_EQ(span(r, 2), "0,0");
  EXPECT_EQ(span(r, -1), "0,0");
  EXPECT_EQ(span(r, 10), "0,0");

  RegularExpr alt("(a)|(b)");
  ASSERT_TRUE(alt.match(string("b")));
  EXPECT_EQ(span(alt, 1), "0,0");
  EXPECT_EQ(span(alt, 2), "0,1");
  EXPECT_EQ(alt.groupcount(), 0);

  RegularExpr nine("(a)(b)(c)(d)(e)(f)(g)(h)(i)");
  ASSERT_TRUE(nine.match(string("abcdefghi")));
  EXPECT_EQ(nine.groupcount(), 9);
  EXPECT_EQ(span(nine, 9), "8,9");

  // Groups undone by backtracking do not show.
  RegularExpr back("(a)*(ab)");
  ASSERT_TRUE(back.match(string("aab")));
  EXPECT_EQ(span(back, 1), "0,1");
  EXPECT_EQ(span(back, 2), "1,3");

  RegularExpr opt("a(b)?c");
  ASSERT_TRUE(opt.match(string("ac")));
  EXPECT_EQ(opt.groupcount(), 0);
  ASSERT_TRUE(opt.match(string("abc")));
  EXPECT_EQ(opt.groupcount(), 1);

  // A failed match clears the groups.
  EXPECT_FALSE(r.match(string("none")));
  EXPECT_EQ(r.groupcount(), 0);
  EXPECT_EQ(span(r, 0), "0,0");
  EXPECT_EQ(span(r, 1), "0,0");
}

TEST(RegularExpr, SubjectIsKept) {
  RegularExpr r("b+");
  string s("abbc");
  ASSERT_TRUE(r.match(s));
  s = "zzzz";
  EXPECT_EQ(r.getspan(0).extract(r.subject), "bb");
  EXPECT_EQ(r.substitute(string("<\\0>")), "<\\0>");

  StringOffset o;
  o.begin = 1;
  o.end = 3;
  EXPECT_EQ(o.length(), 2);
  EXPECT_EQ(o.substring(string("abcd")), "bc");
  EXPECT_EQ(o.extract(string("ab")), "b");  // never past the subject's end
  o.begin = -1;
  EXPECT_EQ(o.extract(string("abcd")), "");
  o.begin = 3;
  EXPECT_EQ(o.extract(string("abcd")), "");
}

TEST(RegularExpr, CompileErrors) {
  struct {
    const char* pattern;
    const char* message;
  } cases[] = {
      {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "too many ()"},
      {"(a", "unmatched ()"},
      {"a)", "unmatched ()"},
      {"((a)", "unmatched ()"},
      {"(a*)*", "*+ operand could be empty"},
      {"^*", "*+ operand could be empty"},
      {"(|a)+", "*+ operand could be empty"},
      {"a**", "nested *?+"},
      {"a+?", "nested *?+"},
      {"[z-a]", "invalid [] range"},
      {"[abc", "unmatched []"},
      {"[]", "unmatched []"},
      {"[^", "unmatched []"},
      {"*a", "?+* follows nothing"},
      {"a|+b", "?+* follows nothing"},
      {"(?a)", "?+* follows nothing"},
      {"a\\", "trailing \\"},
  };
  for (auto& c : cases) {
    RegularExpr r;
    EXPECT_EQ(compileerr(r, c.pattern), std::string("regerror: ") + c.message + "\n") << c.pattern;
    EXPECT_FALSE(r.iscompiled());
    EXPECT_FALSE(r.match(string("abc")));
    EXPECT_EQ(span(r, 0), "0,0");
    EXPECT_EQ(r.groupcount(), 0);
  }
  RegularExpr r;
  EXPECT_EQ(compileerr(r, nullptr), "regerror: NULL argument\n");
  EXPECT_EQ(compileerr(r, std::string(40000, 'a').c_str()), "regerror: regexp too big\n");
  // Allowed forms.
  for (const char* ok : {"(a*)?", "$?", "[b-a]", "", "()", "a|", "x{2}", "[a-a]"})
    EXPECT_EQ(compileerr(r, ok), "") << ok;
  // A failed compile drops the previous program.
  r.compile("a");
  compileerr(r, "(");
  EXPECT_FALSE(r.match(string("a")));
}

TEST(RegularExpr, SubstituteAndReplace) {
  RegularExpr r("a(b)c");
  EXPECT_EQ(r.replace(string("xabcx"), string("[\\1]")), "x[b]x");
  EXPECT_EQ(r.substitute(string("\\1\\2\\0\\q\\")), "b\\0\\q\\");
  EXPECT_EQ(r.replace(string("none"), string("y")), "none");

  RegularExpr x("x*");
  EXPECT_EQ(x.replace(string("abc"), string("y")), "yabc");

  RegularExpr alt("(a)|(b)");
  EXPECT_EQ(alt.replace(string("b"), string("<\\2\\1>")), "<b>");

  RegularExpr o("o");
  EXPECT_EQ(o.replaceall(string("foo"), string("0")), "f00");
  RegularExpr a("a");
  EXPECT_EQ(a.replaceall(string("aaa"), string("b")), "bbb");
  RegularExpr g("(x+)");
  EXPECT_EQ(g.replaceall(string("axxbx"), string("[\\1]")), "a[xx]b[x]");

  RegularExpr none;
  EXPECT_EQ(none.replace(string("abc"), string("x")), "abc");
  EXPECT_EQ(none.replaceall(string("abc"), string("x")), "abc");
}

// A template that repeats a group multiplies its length: the expansion is
// summed before it is built, so one that cannot be held is refused at once
// (it used to grow to 2 GiB first) and the subject is left as it was.
TEST(RegularExpr, ExpansionsPastTheLimitAreRefusedBeforeTheyAreBuilt) {
  std::string x(1 << 20, 'x'), groups;
  for (int i = 0; i < 1 << 16; ++i) groups += "\\1";  // 2^36 characters
  string text(x.c_str()), templ(groups.c_str());
  RegularExpr g("(x+)");
  EXPECT_THROW(g.replace(text, templ), mabo::XNoMemory);
  EXPECT_THROW(g.replaceall(text, templ), mabo::XNoMemory);
  ASSERT_TRUE(g.match(text));
  EXPECT_THROW(g.substitute(templ), mabo::XNoMemory);
  EXPECT_EQ(text.length(), 1 << 20);
#if defined(_WIN32) || defined(__SANITIZE_ADDRESS__)
  // Windows has no limit to set; the sanitizer's shadow passes any.
#else
  // A gibibyte, within the longest string but past the child's limit: the
  // library's error, not the heap's bad_alloc halfway through.
  std::string kibi;
  for (int i = 0; i < 1 << 10; ++i) kibi += "\\1";
  auto refused = [&] {
    try {
      RegularExpr r("(x+)");
      r.replaceall(text, string(kibi.c_str()));
    } catch (mabo::XNoMemory&) {
      return 0;
    } catch (...) {
      return 3;
    }
    return 1;
  };
  EXPECT_EQ(mabotest::inchildunder(RLIMIT_AS, uint64_t(512) << 20, refused), 0);
#endif
}

TEST(RegularExpr, ReplaceallMatchesAgainFromTheStart) {
  struct {
    const char *pattern, *text, *templ, *expect;
  } cases[] = {
      {"ab", "aab", "b", "b"},           // the replacement makes a new match before it
      {"ba", "bbbaaa", "ab", "aaabbb"},  // repeated until nothing matches
      {"a+b", "aab", "b", "b"},
      {"(.)(.)c", "xyc", "\\2\\1", "yx"},
      {"^a", "aaa", "", ""},
      {"a$", "baaa", "", "b"},
      {"[0-9]+", "a1b22c333", "#", "a#b#c#"},
  };
  for (auto& c : cases) {
    RegularExpr r(c.pattern);
    EXPECT_EQ(r.replaceall(string(c.text), string(c.templ)), c.expect) << c.pattern << " in " << c.text;
  }
}

// Mended: replaceall used to run forever on these.
TEST(RegularExpr, ReplaceallEnds) {
  struct {
    const char *pattern, *text, *templ, *expect;
  } cases[] = {
      {"x*", "abc", "-", "-a-b-c-"},     // empty matches: each replaced once
      {"$", "abc", "!", "abc!"},
      {"^", "abc", ">", ">abc"},
      {"a*", "baac", "-", "-b--c-"},
      {"x*", "", "-", "-"},
      {"a", "aba", "aa", "aabaa"},       // the replacement matches again
      {"a", "a", "ab", "ab"},
      {"(a)(b)|(b)(a)", "ab", "\\2\\1\\4\\3", "ba"},
      {"ab", "aab", "bab", "babbab"},
  };
  for (auto& c : cases) {
    RegularExpr r(c.pattern);
    EXPECT_EQ(r.replaceall(string(c.text), string(c.templ)), c.expect) << c.pattern << " in " << c.text;
  }
  // The subject after the last pass is the result, without groups.
  RegularExpr r("a");
  string res = r.replaceall(string("xax"), string("b"));
  EXPECT_EQ(r.subject, res);
  EXPECT_EQ(r.groupcount(), 0);
}

// Mended: an empty match at the end of the text inserts there.
TEST(RegularExpr, ReplaceAtTheEnd) {
  RegularExpr end("$");
  EXPECT_EQ(end.replace(string("abc"), string("!")), "abc!");
  EXPECT_EQ(end.replace(string(""), string("!")), "!");
  RegularExpr x("x*");
  EXPECT_EQ(x.replace(string(""), string("y")), "y");
}

TEST(RegularExpr, ReplaceallOnLongTextsIsLinear) {
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "ab1 ";
  RegularExpr r("[0-9]+");
  string out = r.replaceall(string(text.c_str()), string("<\\0>"));
  std::string expect;
  for (int i = 0; i < 200000; ++i) expect += "ab<\\0> ";
  EXPECT_EQ(std::string(out.cstr()), expect);
}

// Mended: a match that reached the cap on choice points answered "no
// match" with only a line on the standard error stream. Every way into the
// matcher now raises the error, the state of the expression stays sound,
// and shorter subjects still match.
TEST(RegularExpr, DeepBacktrackingRaisesTheLimit) {
  string text((std::string(2100000, 'a') + "d").c_str());
  RegularExpr r("(a|bc)*d");
  testing::internal::CaptureStderr();
  try {
    r.match(text);
    ADD_FAILURE() << "no error";
  } catch (const mabo::MError& e) {
    EXPECT_NE(std::strstr(e.getmessage().cstr(), "backtracking too deep"), nullptr) << e.getmessage().cstr();
  }
  EXPECT_EQ(r.groupcount(), 0);
  EXPECT_EQ(span(r, 0), "0,0");
  EXPECT_THROW(r.replace(text, string("x")), mabo::MError);
  EXPECT_THROW(r.replaceall(text, string("x")), mabo::MError);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(r.match(string("aabcd")));
  EXPECT_EQ(span(r, 1), "2,4");
}

// Mended: "(a|b)*" took a choice point per character, so a long run hit the
// cap. A loop over a group of one-character alternatives now repeats like a
// set, and its group spans the last character taken, as before.
TEST(RegularExpr, OneCharacterGroupLoopsMatchLongTexts) {
  std::string as(2100000, 'a');
  struct {
    const char* pattern;
    std::string subject;
    const char* group;  // span of group 1
  } cases[] = {
      {"(a|b)*c", as + "c", "2099999,2100000"},
      {"(a|b)+c", as + "c", "2099999,2100000"},
      {"(a)*b", as + "b", "2099999,2100000"},
      {"([ab]|.)*$", as, "2099999,2100000"},
      {"x(a|b)*c", "xc", "0,0"},  // no repetition: the group did not match
  };
  for (const auto& c : cases) {
    RegularExpr r(c.pattern);
    ASSERT_TRUE(r.match(string(c.subject.c_str()))) << c.pattern;
    EXPECT_EQ(span(r, 1), c.group) << c.pattern;
  }
}

// The loops above against std::regex, groups included, on short subjects
// where giving back characters decides the match.
TEST(RegularExpr, OneCharacterGroupLoopsAgreeWithStdRegex) {
  const char* patterns[] = {"(a|b)*b",     "(a|b)+(b)",   "x(a|[bc])*c(.)", "((a|b)*)c",   "(a|b)*(a|b)+",
                            "(c|[^a])+a", "(.|a)*x",     "^(b|a)+$",       "(a|b)*?",     "((a|b)+c)*x",
                            "(a)*(ab)",   "(a|.)+(.)$", "c(b|x)*(a)",     "(x)+(ab|a)*"};
  std::mt19937 rng(11);
  int compared = 0;
  for (const char* p : patterns) {
    RegularExpr r;
    testing::internal::CaptureStderr();
    r.compile(p);
    testing::internal::GetCapturedStderr();
    if (!r.iscompiled()) continue;
    std::regex s(p);
    for (int k = 0; k < 300; ++k) {
      std::string subj;
      int len = int(rng() % 10);
      for (int i = 0; i < len; ++i) subj += "abcx"[rng() % 4];
      std::smatch m;
      bool theirs = std::regex_search(subj, m, s);
      ASSERT_EQ(r.match(string(subj.c_str())), theirs) << p << " on " << subj;
      if (!theirs) continue;
      for (size_t g = 0; g < m.size() && g < 10; ++g) {
        std::string expect = m[g].matched ? std::to_string(m.position(g)) + "," +
                                                std::to_string(m.position(g) + m.length(g))
                                          : "0,0";
        ASSERT_EQ(span(r, int(g)), expect) << p << " on " << subj << " group " << g;
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 1500);
}

// Mended: folding read a backslash inside a set as an escape, so "[\]a"
// folded stopped matching what it matches unfolded.
TEST(RegularExpr, FoldedSetWithBackslash) {
  RegularExpr plain(RegularExpr::preparepattern("[\\]a").cstr());
  RegularExpr folded(RegularExpr::preparepattern("\\c-[\\]a").cstr());
  EXPECT_TRUE(plain.match("\\a"));
  EXPECT_TRUE(folded.match("\\a"));
  EXPECT_TRUE(folded.match("\\A"));
  RegularExpr notin(RegularExpr::preparepattern("\\c-[^\\a]").cstr());
  EXPECT_FALSE(notin.match("A"));
  EXPECT_TRUE(notin.match("b"));
}

// Mended: the matcher bounded its depth, not its work. Nine groups of ten
// empty alternatives walk 10^9 paths before the 'x' fails; the work budget
// ends that with an error. A text without the literal is refused at once.
TEST(RegularExpr, WorkIsBounded) {
  std::string p;
  for (int i = 0; i < 9; ++i) p += "(|||||||||)";
  p += "x";
  RegularExpr r(p.c_str());
  ASSERT_TRUE(r.iscompiled());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(r.match("y"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // Mended: a spent budget answered "no match"; it is an error now.
  EXPECT_THROW(r.match("yx"), mabo::MError);
  RegularExpr nested("(.*.)*-c");
  try {
    nested.match(string(("-c" + std::string(20, 'x')).c_str()));
    ADD_FAILURE() << "no error";
  } catch (const mabo::MError& e) {
    EXPECT_NE(std::strstr(e.getmessage().cstr(), "backtracking too long"), nullptr) << e.getmessage().cstr();
  }
  // The budget grows with the text: long ordinary work still completes.
  std::string big(3000000, 'a');
  RegularExpr star("a*b|a*c");
  EXPECT_TRUE(star.match(string((big + "c").c_str())));
}

// Mended: each replacement grew the text and the whole text was read again,
// for minutes; the replacements now end with the error of a run that never
// ends, the text of the call unchanged.
TEST(RegularExpr, ReplaceallWorkIsBounded) {
  RegularExpr r("((a).+|[^a][^a])");
  testing::internal::CaptureStderr();
  EXPECT_THROW(r.replaceall(string("bab"), string("\\a\\1")), mabo::MError);
  testing::internal::GetCapturedStderr();
}

TEST(RegularExpr, Preparepattern) {
  struct {
    const char *in, *out;
  } cases[] = {
      {"a\\c-b\\c+c", "a[Bb]c"},
      {"\\n\\t\\r", "\n\t\r"},
      {"\\.\\(", "\\.\\("},
      {"\\c-[ab]", "[AaBb]"},
      {"\\c-[^a]x", "[^Aa][Xx]"},
      {"\\c-1.", "1."},
      {"\\cx", "\\cx"},
      {"\\c-\\cx", "\\[Cc][Xx]"},
      {"a\\", "a\\"},
      {"[a-c]", "[a-c]"},
      {"\\c-[]a]", "[]Aa]"},
      // Inside a set a backslash is a member, folded or not.
      {"\\c-[\\]a", "[\\][Aa]"},
      {"\\c-[^\\a]", "[^\\Aa]"},
      {"[\\]a", "[\\]a"},
      {"\\c-[\\-a]", "[\\\\-aA-A]"},
  };
  for (auto& c : cases) EXPECT_EQ(RegularExpr::preparepattern(c.in), c.out) << c.in;
}

// Mended: a folded letter range used to become an invalid range.
TEST(RegularExpr, FoldedRanges) {
  struct {
    const char* pattern;
    const char* yes;
    const char* no;
  } cases[] = {
      {"\\c-[a-c]+", "AbC", "d"},
      {"\\c-[A-C]+", "aBc", "D"},
      {"\\c-[^a-c]", "d", "B"},
      {"\\c-[0-9x-z]+", "5XyZ", "w"},
      {"\\c-[0-z]", "Q", "~"},
      {"\\c-[a-c-e]+", "EaD", "f"},
      {"\\c-[-a-b]+", "-B", "c"},
      {"\\c-[a-]+", "A-", "b"},
  };
  for (auto& c : cases) {
    string p = RegularExpr::preparepattern(c.pattern);
    RegularExpr r;
    ASSERT_EQ(compileerr(r, p.cstr()), "") << c.pattern << " -> " << p.cstr();
    ASSERT_TRUE(r.match(string(c.yes))) << c.pattern;
    EXPECT_EQ(r.getspan(0).length(), int(std::strlen(c.yes))) << c.pattern;
    EXPECT_FALSE(r.match(string(c.no))) << c.pattern;
  }
  RegularExpr r;
  EXPECT_EQ(compileerr(r, RegularExpr::preparepattern("\\c-[z-a]").cstr()), "regerror: invalid [] range\n");
}

// The engine against the standard library's backtracking engine on random
// patterns: both take the leftmost match and try alternatives and
// repetitions in the same order, so the whole match must agree.
TEST(RegularExpr, AgreesWithStdRegex) {
  std::mt19937 rng(4);
  const char* atoms[] = {"a", "b", "c", ".", "[ab]", "[^a]", "(a|b)", "(ab|a)", "(b|)", "(a*b)", "(c|a+)"};
  const char* ops[] = {"", "", "", "*", "+", "?"};
  int compared = 0;
  for (int iter = 0; iter < 3000; ++iter) {
    std::string pat;
    int n = 1 + int(rng() % 4);
    if (rng() % 8 == 0) pat += "^";
    for (int i = 0; i < n; ++i) {
      pat += atoms[rng() % (sizeof atoms / sizeof atoms[0])];
      pat += ops[rng() % (sizeof ops / sizeof ops[0])];
      if (rng() % 10 == 0 && i + 1 < n) pat += "|";
    }
    if (rng() % 8 == 0) pat += "$";
    RegularExpr r;
    testing::internal::CaptureStderr();
    r.compile(pat.c_str());
    testing::internal::GetCapturedStderr();
    if (!r.iscompiled()) continue;
    std::regex s(pat);
    for (int k = 0; k < 4; ++k) {
      std::string subj;
      int len = int(rng() % 9);
      for (int i = 0; i < len; ++i) subj += "abcx"[rng() % 4];
      std::smatch m;
      bool theirs = std::regex_search(subj, m, s);
      bool ours = r.match(string(subj.c_str()));
      ASSERT_EQ(ours, theirs) << pat << " on " << subj;
      if (ours) {
        ASSERT_EQ(r.getspan(0).begin, int(m.position(0))) << pat << " on " << subj;
        ASSERT_EQ(r.getspan(0).length(), int(m.length(0))) << pat << " on " << subj;
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 4000);
}

// replaceall resumes each pass where a repeat from the start could first
// differ; on random cases it must give what plain passes of replace give.
TEST(RegularExpr, ReplaceallEqualsRepeatedReplace) {
  std::mt19937 rng(7);
  const char* atoms[] = {"a", "b", "c", "[ab]", "(a|bc)", "(ab)", "a+", "b*", ".", "c?"};
  const char* templs[] = {"", "a", "b", "ab", "ba", "\\1", "x", "c", "bb"};
  int compared = 0;
  for (int iter = 0; iter < 4000; ++iter) {
    std::string pat;
    int n = 1 + int(rng() % 3);
    for (int i = 0; i < n; ++i) pat += atoms[rng() % (sizeof atoms / sizeof atoms[0])];
    if (rng() % 6 == 0) pat += "$";
    RegularExpr r(pat.c_str());
    ASSERT_TRUE(r.iscompiled()) << pat;
    string templ(templs[rng() % (sizeof templs / sizeof templs[0])]);
    std::string subj;
    int len = int(rng() % 14);
    for (int i = 0; i < len; ++i) subj += "abcx"[rng() % 4];
    // Plain passes, given up where they would not end.
    string t(subj.c_str());
    int insb = -1, inse = -1, passes = 0;
    bool usable = true;
    while (r.match(t)) {
      StringOffset o = r.getspan(0);
      if (o.length() == 0 || (o.begin >= insb && o.end <= inse) || ++passes > 300) {
        usable = false;
        break;
      }
      string ins = r.substitute(templ);
      t = r.replace(t, templ);
      insb = o.begin;
      inse = o.begin + ins.length();
    }
    if (!usable) continue;
    RegularExpr q(pat.c_str());
    ASSERT_EQ(q.replaceall(string(subj.c_str()), templ), t) << pat << " in " << subj << " by " << templ.cstr();
    ++compared;
  }
  EXPECT_GT(compared, 1500);
}
