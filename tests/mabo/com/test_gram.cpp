/*
 * Exercises the character classes and the text cursor of the grammar helpers. A CharClass is
 * checked as a 256-entry flag table, both for the predefined classes (the static_assert shows they
 * exist at compile time) and for classes built from range texts, including the errors those raise.
 * TextCursor is then driven through each reading step: blanks, comments, identifiers, numbers,
 * delimited, quoted and until-reads. Each step is checked for both its returned value and where
 * the cursor stops, because every later read starts from that position.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mabo/com/gram.h"
#include "support/testsupport.h"

using gram::CharClass;
using gram::TextCursor;
using mabo::string;

namespace {

// Collects every byte value whose flag is set, in ascending order, so a class compares as one
// string; the digits class gives "0123456789".
std::string members(const CharClass& c) {
  std::string r;
  for (int i = 0; i < 256; ++i)
    if (c.flags[i]) r += char(i);
  return r;
}

// Builds the inclusive run from..to. Both helpers go through char(i), so the two sides also agree
// for bytes above 127.
std::string range(int from, int to) {
  std::string r;
  for (int i = from; i <= to; ++i) r += char(i);
  return r;
}

}  // namespace

// Built by the compiler: usable before any set-up has run.
static_assert(gram::blanks.flags[32] && !gram::blanks.flags[0] && gram::xmltextstop.flags[0]);

TEST(CharClass, GlobalClassesAreReadyAndAscii) {
  std::string letters = range('A', 'Z') + range('a', 'z');
  std::string digits = range('0', '9');
  struct {
    const CharClass& c;
    std::string expect;
  } cases[] = {
      {gram::blanks, range(1, 32)},
      {gram::letters, letters},
      {gram::digits, digits},
      {gram::alnums, digits + letters},
      {gram::identchars, digits + range('A', 'Z') + "_" + range('a', 'z')},
      {gram::identstart, range('A', 'Z') + "_" + range('a', 'z')},
      {gram::xmlspecial, "\"&'<>"},
      {gram::xmlname, "-.0123456789:" + range('A', 'Z') + "_" + range('a', 'z')},
      {gram::xmltextstop, std::string(1, '\0') + "&<>"},
  };
  for (auto& c : cases) EXPECT_EQ(members(c.c), c.expect);
  // No byte of the high half continues an identifier, which is why the Windows-1250 letter in the
  // last identifier test ends the name.
  for (int i = 128; i < 256; ++i) EXPECT_FALSE(gram::identchars(char(i))) << i;
  EXPECT_TRUE(gram::xmltextstop('\0'));
  // NUL is a text stop but not a blank, so text scans halt at the end of the string while blank
  // skipping does not treat it as space.
  EXPECT_FALSE(gram::blanks('\0'));
}

// The cases show the range syntax. A leading '^' inverts the set, but byte 0 is never included. A
// reversed range is empty. A backslash escapes, and [n] gives a decimal code. An unescaped ']'
// ends the text, so "d" in "a-c]d" is ignored. A trailing dash is literal.
TEST(CharClass, RangeTexts) {
  struct {
    const char* text;
    std::string expect;
  } cases[] = {
      {"^a-z", range(1, 'a' - 1) + range('z' + 1, 255)},
      {"z-a", ""},
      {"\\n\\t\\]x", "\t\n]x"},
      {"[65]-[67]", "ABC"},
      {"[200]-[255]", range(200, 255)},
      {"a-c]d", "abc"},
      {"a-", "-a"},
      {"a-]", "-a"},
      {"a-z^b", range('a', 'z').erase(1, 1)},  // '^' flips and is removed itself
      {"^a^b", range(1, 'a' - 1) + range('a' + 1, 255)},
      {"", ""},
  };
  for (auto& c : cases) {
    CharClass k(c.text);
    EXPECT_EQ(members(k), c.expect) << c.text;
  }
  // set rebuilds from scratch.
  CharClass k("a-z");
  k.set("0");
  EXPECT_EQ(members(k), "0");
}

TEST(CharClass, MissingBracketIsAnError) {
  const char* text = "a[12x";
  try {
    CharClass k(text);
    FAIL();
  } catch (gram::AnalError& e) {
    EXPECT_EQ(e.getmessage(), "] expected");
    // The position points at 'x', four bytes in, where the ']' closing "[12" was expected.
    EXPECT_EQ(e.position, text + 4);
  }
  EXPECT_THROW(CharClass("[1]-[2"), gram::AnalError);
}

TEST(TextCursor, SkipsAndLookahead) {
  TextCursor c(" \t\n x");
  // The cursor stays on the nonblank character it returns, so a second call returns the same one;
  // an empty text yields '\0'.
  EXPECT_EQ(c.skipblanks(), 'x');
  EXPECT_EQ(c.skipblanks(), 'x');
  TextCursor d("aaab");
  EXPECT_EQ(d.skipchar('a'), 'b');
  EXPECT_EQ(d.skipchar('a'), 'b');
  TextCursor e("");
  EXPECT_EQ(e.skipblanks(), '\0');

  TextCursor n("   x");
  EXPECT_TRUE(n.nextis('x'));
  // nextis only looks ahead past blanks; the cursor itself does not move.
  EXPECT_EQ(*n, ' ');
  EXPECT_FALSE(TextCursor("   y").nextis('x'));
  // A blank equal to the character stops the look.
  EXPECT_TRUE(TextCursor("  \n  y").nextis('\n'));
  // Here 'y' comes before the line break, so the look stops there and fails.
  EXPECT_FALSE(TextCursor("  y\n").nextis('\n'));
  EXPECT_FALSE(TextCursor("").nextis('x'));
}

TEST(TextCursor, Comments) {
  TextCursor c("/* a */ // line\n z");
  c.skipcomments();
  EXPECT_EQ(*c, 'z');
  const char* open = "  /* never closed";
  TextCursor o(open);
  o.skipcomments();
  // A block comment that is never closed consumes the text up to its end.
  EXPECT_EQ(o.cur, open + std::strlen(open));
  TextCursor l("// only a line comment");
  l.skipcomments();
  EXPECT_EQ(*l, '\0');
  TextCursor s("/x");
  s.skipcomments();
  // A slash not followed by '*' or '/' is no comment and stays under the cursor.
  EXPECT_EQ(*s, '/');
}

TEST(TextCursor, Identifiers) {
  char buf[8];
  TextCursor c("_ab1 rest");
  EXPECT_TRUE(c.readident(buf, 8));
  EXPECT_STREQ(buf, "_ab1");
  EXPECT_EQ(*c, ' ');

  TextCursor one("abc");
  // The size counts the terminator: a size of 1 holds only the NUL, consumes nothing and still
  // returns true. With size 4, "abc" is kept and the cursor stops at 'd'.
  EXPECT_TRUE(one.readident(buf, 1));
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(*one, 'a');

  TextCursor cut("abcdef");
  EXPECT_TRUE(cut.readident(buf, 4));
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(*cut, 'd');

  TextCursor none("1abc");
  std::strcpy(buf, "old");
  // A leading digit is no identifier start: false, an emptied buffer, and an unmoved cursor.
  EXPECT_FALSE(none.readident(buf, 8));
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(*none, '1');

  std::strcpy(buf, "old");
  // With size 0 nothing is written, so the buffer keeps "old".
  EXPECT_FALSE(TextCursor("abc").readident(buf, 0));
  EXPECT_STREQ(buf, "old");

  std::string longname(300, 'n');
  char big[400];
  TextCursor any(longname.c_str());
  // A size of -1 imposes no limit here: all 300 characters are copied.
  EXPECT_TRUE(any.readident(big, -1));
  EXPECT_EQ(std::string(big), longname);

  TextCursor g("name2(x)");
  EXPECT_EQ(g.getident(), "name2");
  EXPECT_EQ(*g, '(');
  const char* bad = "(x)";
  TextCursor b(bad);
  try {
    b.getident();
    FAIL();
  } catch (gram::AnalError& e) {
    EXPECT_EQ(e.getmessage(), "Identifier expected");
    EXPECT_EQ(e.position, bad);
  }
  // Windows-1250 letters do not start or continue an identifier.
  TextCursor cz("a\xe8");
  EXPECT_EQ(cz.getident(), "a");
}

TEST(TextCursor, Numbers) {
  struct {
    const char* text;
    double value;
    const char* consumed;
  } cases[] = {{"3.5e2x", 350, "3.5e2"}, {"-0.25,", -0.25, "-0.25"}, {"12", 12, "12"},
               {"x1", 0, ""},          {"", 0, ""},              {"1e", 1, "1"}};
  // "1e" yields only "1": an exponent without digits is left unread. All three overloads must
  // consume the same text and agree on the value.
  for (auto& c : cases) {
    char buf[32];
    TextCursor t(c.text);
    EXPECT_DOUBLE_EQ(t.readfloat(buf, 32), c.value) << c.text;
    EXPECT_STREQ(buf, c.consumed);
    EXPECT_EQ(t.cur, c.text + std::strlen(c.consumed));
    string s;
    TextCursor u(c.text);
    EXPECT_DOUBLE_EQ(u.readfloat(s), c.value);
    EXPECT_EQ(s, c.consumed);
    TextCursor v(c.text);
    EXPECT_DOUBLE_EQ(v.readfloat(), c.value);
    EXPECT_EQ(v.cur, u.cur);
  }
  // A small buffer gets the start of the number; the cursor passes all of it.
  char small[4];
  TextCursor t("123456.5;");
  // The buffer keeps the first three characters, while the value and the cursor cover the whole
  // number.
  EXPECT_DOUBLE_EQ(t.readfloat(small, 4), 123456.5);
  EXPECT_STREQ(small, "123");
  EXPECT_EQ(*t, ';');

  TextCursor u("0042z");
  EXPECT_EQ(u.readuint(), 42);
  EXPECT_EQ(*u, 'z');
  EXPECT_EQ(TextCursor("-1").readuint(), 0);
  // No overflow check: wraps like unsigned arithmetic.
  EXPECT_EQ(TextCursor("4294967297").readuint(), 1);
}

TEST(TextCursor, ReadtoTrimsTheEnd) {
  char buf[32];
  TextCursor c("  value  ;rest");
  // readto keeps leading blanks, drops those before the delimiter, and steps past the delimiter.
  EXPECT_TRUE(c.readto(buf, 32, ';'));
  EXPECT_STREQ(buf, "  value");
  EXPECT_EQ(*c, 'r');
  TextCursor e("   ");
  EXPECT_TRUE(e.readto(buf, 32, ';'));
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(*e, '\0');
  TextCursor cut("abcdef;x");
  // A truncated read returns false but still moves past the delimiter, here to 'x'.
  EXPECT_FALSE(cut.readto(buf, 4, ';'));
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(*cut, 'x');
  TextCursor s("  a b \t;x");
  EXPECT_EQ(s.getto(';'), "  a b");
  EXPECT_EQ(*s, 'x');
  TextCursor n("tail");
  // Without a delimiter, getto takes the rest of the text.
  EXPECT_EQ(n.getto(';'), "tail");
  EXPECT_EQ(*n, '\0');
}

TEST(TextCursor, Quoted) {
  char buf[32];
  TextCursor c("a\\\"b\" x");
  // A backslash escapes the quote; reading stops after the closing quote.
  EXPECT_TRUE(c.readquoted(buf, 32, '"'));
  EXPECT_STREQ(buf, "a\"b");
  EXPECT_EQ(*c, ' ');
  TextCursor g("l1\\nl2\\\\'z");
  EXPECT_EQ(g.getquoted('\''), "l1\nl2\\");
  EXPECT_EQ(*g, 'z');
  // No closing quote, and a backslash before the end.
  TextCursor open("abc\\");
  EXPECT_EQ(open.getquoted('"'), "abc");
  EXPECT_EQ(*open, '\0');
  TextCursor cut("abcdef\"x");
  // Size 3 keeps "ab" and returns false, yet the cursor still passes the closing quote.
  EXPECT_FALSE(cut.readquoted(buf, 3, '"'));
  EXPECT_STREQ(buf, "ab");
  EXPECT_EQ(*cut, 'x');
  std::string longtext = std::string(1000, 'q') + "\"";
  TextCursor l(longtext.c_str());
  // getquoted has no fixed buffer: all 1000 characters come back.
  EXPECT_EQ(l.getquoted('"').length(), 1000);

  TextCursor s("a\\\"b\"c");
  s.skipquoted('"');
  EXPECT_EQ(*s, 'c');
  TextCursor s2("ab\\");
  s2.skipquoted('"');
  EXPECT_EQ(*s2, '\0');
}

TEST(TextCursor, Until) {
  char buf[10];
  TextCursor a("abc");
  // Returns -2 when the buffer fills first. The buffer then holds "ab", the cursor rests at 'c',
  // and -1 is returned when the text ends.
  EXPECT_EQ(a.readuntil(buf, 3, ";", false), -2);
  EXPECT_STREQ(buf, "ab");
  EXPECT_EQ(*a, 'c');
  TextCursor b("abc");
  EXPECT_EQ(b.readuntil(buf, 10, ";", false), -1);
  EXPECT_STREQ(buf, "abc");
  TextCursor c("ab;c");
  // When a stop character is found, its index in the set is returned, so ';' gives 1 in ",;". A
  // true flag steps past the stop character.
  EXPECT_EQ(c.readuntil(buf, 10, ",;", true), 1);
  EXPECT_STREQ(buf, "ab");
  EXPECT_EQ(*c, 'c');
  TextCursor d("ab;c");
  // "ab" exactly fills size 3, so ';' is still found (index 0); without the flag the cursor stays
  // on it.
  EXPECT_EQ(d.readuntil(buf, 3, ";", false), 0);
  EXPECT_EQ(*d, ';');

  TextCursor e("key=value");
  EXPECT_EQ(e.getuntil("=", true), "key");
  EXPECT_EQ(e.getuntil("=", true), "value");
  EXPECT_EQ(*e, '\0');
}

TEST(TextCursor, SkippastAndError) {
  const char* text = "a --> b";
  TextCursor c(text);
  EXPECT_TRUE(c.skippast("-->"));
  EXPECT_EQ(*c, ' ');
  // A failed skippast leaves the cursor at the end of the text.
  EXPECT_FALSE(c.skippast("-->"));
  EXPECT_EQ(c.cur, text + std::strlen(text));
  try {
    TextCursor(text + 2).error("bad");
    FAIL();
  } catch (mabo::MException& e) {
    EXPECT_EQ(e.getmessage(), "bad");
    // error throws an AnalError, caught here through MException, whose position is the cursor's.
    EXPECT_EQ(dynamic_cast<gram::AnalError&>(e).position, text + 2);
  }
}
