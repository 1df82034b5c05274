#include <gtest/gtest.h>
#include <random>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "mabo/com/mstring.h"
#include "mabo/com/pool.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"
#include "support/testsupport.h"

using mabo::string;

namespace {

int refs(const string& s) { return s.getbuf() ? s.getrec()->refcnt : 0; }
int capa(const string& s) { return s.getbuf() ? s.getrec()->capa : 0; }

// Expects an assertion failure whose message names the condition.
template <class F>
void expectassert(F f, const char* cond) {
  try {
    f();
    ADD_FAILURE() << "no assertion failure for " << cond;
  } catch (mabo::XAssertionFailed& e) {
    EXPECT_NE(e.getmessage().find(cond), -1) << e.getmessage().cstr();
  }
}

}  // namespace

TEST(String, NullAndEmptyAreAlike) {
  string n, e("");
  EXPECT_EQ(n.getbuf(), nullptr);
  ASSERT_NE(e.getbuf(), nullptr);
  EXPECT_EQ(n.length(), 0);
  EXPECT_EQ(e.length(), 0);
  EXPECT_EQ(capa(e), 16);
  EXPECT_TRUE(n == e);
  EXPECT_TRUE(n == "");
  EXPECT_TRUE(e == nullptr);
  EXPECT_STREQ(n.cstr(), "");
  EXPECT_EQ(string(static_cast<const char*>(nullptr)).getbuf(), nullptr);
}

TEST(String, CapacityRule) {
  struct {
    int n, capa;
  } cases[] = {{0, 16}, {10, 26}, {32, 48}, {40, 60}, {100, 150}};
  for (auto c : cases) {
    EXPECT_EQ(string::capafor(c.n), c.capa) << c.n;
    EXPECT_EQ(capa(string(std::string(c.n, 'x').c_str())), c.capa) << c.n;
  }
  // Appending grows by the same rule from the needed length.
  string s("0123456789");
  s.append("0123456789012345678");  // 29 > 26
  EXPECT_EQ(capa(s), string::capafor(29));

  // A capacity beyond the 32-bit header is no block at all: XNoMemory, and
  // the string stays as it was.
  EXPECT_EQ(string::capafor(0x7fffff00), -1);
  EXPECT_EQ(string::capafor(-1), -1);
  string big;
  EXPECT_THROW(big.reservebuffer(0x7fffff00), mabo::XNoMemory);
  EXPECT_EQ(big.getbuf(), nullptr);
  string keep("abc");
  EXPECT_THROW(keep.reserve(0x7fffff00), mabo::XNoMemory);
  EXPECT_EQ(keep, "abc");
}

TEST(String, CopyOnWrite) {
  string a("abc");
  string b = a;
  EXPECT_EQ(a.getbuf(), b.getbuf());
  EXPECT_EQ(refs(a), 2);
  b.makeupper();
  EXPECT_NE(a.getbuf(), b.getbuf());
  EXPECT_EQ(a, "abc");
  EXPECT_EQ(b, "ABC");
  EXPECT_EQ(refs(a), 1);
  EXPECT_EQ(refs(b), 1);

  // Self-assignment and assignment between sharers keep the block.
  string c = a;
  a = a;
  a = c;
  EXPECT_EQ(a, "abc");
  EXPECT_EQ(refs(a), 2);

  // Every in-place change detaches.
  string d = a;
  d.addchar('d');
  string e2 = a;
  e2.erase(0, 1);
  string f = a;
  f.insert(1, "X");
  string g = a;
  g.append("!");
  EXPECT_EQ(a, "abc");
  EXPECT_EQ(d, "abcd");
  EXPECT_EQ(e2, "bc");
  EXPECT_EQ(f, "aXbc");
  EXPECT_EQ(g, "abc!");
}

TEST(String, AppendToNullShares) {
  string a("xy"), n;
  n.append(a);
  EXPECT_EQ(n.getbuf(), a.getbuf());
  EXPECT_EQ(refs(a), 2);
}

TEST(String, SelfAppend) {
  string a("abc");
  a.append(a);
  EXPECT_EQ(a, "abcabc");
  string b("xyz");
  b.append(b.cstr());
  EXPECT_EQ(b, "xyzxyz");
  // With a full block, so the append must reallocate under the argument.
  string c("q");
  while (c.length() < capa(c)) c.addchar('q');
  int n = c.length();
  c.append(c.cstr());
  EXPECT_EQ(c, std::string(2 * n, 'q').c_str());
  string d = c;
  d << d;
  EXPECT_EQ(d.length(), 4 * n);
  EXPECT_EQ(c.length(), 2 * n);
}

// A text in an arena behaves as one on the heap: changed in place while
// it is private and has room, copied when shared, moved to the heap when
// it outgrows its block; and its block goes back to the arena, which goes
// with its last object.
TEST(String, TextsInAnArena) {
  struct Case {
    const char* name;
    std::function<void(string&)> change;
    const char* want;  // null: "Hello" and 200 x
    bool inplace;      // for a private text
  };
  const Case cases[] = {
      {"unchanged", [](string&) {}, "Hello", true},
      {"upper case", [](string& s) { s.makeupper(); }, "HELLO", true},
      {"erased", [](string& s) { s.erase(1, 2); }, "Hlo", true},
      {"trimmed", [](string& s) { s.erase(0, 4), s.append(" "), s.trimright(); }, "o", true},
      {"a character added", [](string& s) { s.addchar('!'); }, "Hello!", true},
      {"shortened", [](string& s) { s.detach(), s.setlen(2); }, "He", true},
      {"grown past its block", [](string& s) { s.append(std::string(200, 'x').c_str()); }, nullptr, false},
      {"appended to itself", [](string& s) { s.append(s.cstr()), s.append(s); }, "HelloHelloHelloHello", false},
      {"replaced everywhere", [](string& s) { s.replaceall("l", "LL"); }, "HeLLLLo", false},
  };
  for (const Case& c : cases) {
    std::string want = c.want ? c.want : "Hello" + std::string(200, 'x');
    mabo::BlockArena* a = mabo::BlockArena::make(4096);
    {
      string s = string::inarena(a, "Hello, world", 5);
      EXPECT_EQ(s, "Hello") << c.name;
      EXPECT_GE(s.room(), 5) << c.name;
      if (a) EXPECT_TRUE(mabo::BlockArena::owns(s.getrec())) << c.name;
      string shared = s;
      string mine = s;
      mine.detach();  // a private copy on the heap
      c.change(mine);
      c.change(s);  // shared: copied first
      EXPECT_EQ(shared, "Hello") << c.name;
      EXPECT_EQ(std::string(s.cstr()), want) << c.name;
      EXPECT_EQ(std::string(mine.cstr()), want) << c.name;
      string own = string::inarena(a, "Hello", 5);
      const char* was = own.getbuf();
      c.change(own);  // private: changed where it lies while it has room
      EXPECT_EQ(std::string(own.cstr()), want) << c.name;
      EXPECT_EQ(own.getbuf() == was, c.inplace) << c.name;
    }
    if (a) {
      EXPECT_EQ(a->livecount(), 1) << c.name;  // every block given back
      a->drop();
    }
  }
  // Without an arena, or too long for one, a text is made on the heap.
  EXPECT_GE(capa(string::inarena(nullptr, "abc", 3)), 3);
  mabo::BlockArena* a = mabo::BlockArena::make(4096);
  std::string longtext(string::ARENATEXT + 1, 'l');
  string l = string::inarena(a, longtext.c_str(), int(longtext.size()));
  EXPECT_EQ(std::string(l.cstr()), longtext);
  EXPECT_GE(capa(l), int(longtext.size()));
  if (a) a->drop();
}

TEST(String, Substring) {
  string s("hello");
  EXPECT_EQ(string(s, 1, 3), "ell");
  EXPECT_EQ(string(s, 5, 1).getbuf(), nullptr);
  EXPECT_EQ(string(s, 2, 100), "llo");
  EXPECT_EQ(string(string(), 0, 3).getbuf(), nullptr);
  // Script numbers arrive unchecked: negative positions or counts give "".
  EXPECT_EQ(string(s, -1, 3), "");
  EXPECT_EQ(string(s, 1, -2), "");
  EXPECT_EQ(string(s, 0x7fffffff, 0x7fffffff), "");
  EXPECT_EQ(string(s, 3, 0x7fffffff), "lo");
}

TEST(String, InsertAndErase) {
  string s("abc");
  s.insert(3, "d");
  EXPECT_EQ(s, "abcd");
  s.insert(0, "");
  EXPECT_EQ(s, "abcd");
  expectassert([&] { s.insert(5, "x"); }, "pos<=length()");
  expectassert([&] { s.insert(-1, "x"); }, "pos<=length()");
  EXPECT_EQ(s, "abcd");

  s.erase(1, 100);
  EXPECT_EQ(s, "a");
  expectassert([] { string().erase(0, 1); }, "pos<length()");
  expectassert([] { string("").erase(0, 1); }, "pos<length()");
  string t("xyz");
  expectassert([&] { t.erase(-1, 1); }, "pos<length()");
  t.erase(1, -5);  // a negative count removes nothing
  EXPECT_EQ(t, "xyz");
}

TEST(String, AssertionReportIsByteExact) {
  mabotest::cleardiagnostics();
  expectassert([] { string("").erase(0, 1); }, "pos<length()");
  EXPECT_EQ(mabotest::diagnostics(),
            "mabo::XAssertionFailed\n"
            "Podminka:pos<length();Soubor:mstring;\n"
            "Funkce:string::erase;\n"
            "Radka:136\n"
            "\n"
            "--------------------------\n\n");
  ASSERT_FALSE(mabotest::testsystem().shown.empty());
  EXPECT_EQ(mabotest::testsystem().shown.back(),
            "mabo::XAssertionFailed\nPodminka:pos<length();Soubor:mstring;\nFunkce:string::erase;\nRadka:136\n"
            "\n(tento popis je v souboru stderr)");
}

TEST(String, Replace) {
  string a("hello");
  string b = a;
  EXPECT_FALSE(b.replace("zz", "y"));
  EXPECT_EQ(a.getbuf(), b.getbuf());  // no match, no detach
  EXPECT_TRUE(b.replace("l", "LL"));
  EXPECT_EQ(b, "heLLlo");
  EXPECT_EQ(a, "hello");
}

TEST(String, ReplaceAll) {
  struct {
    const char *text, *a, *b, *result;
    int count;
  } cases[] = {
      {"aaa", "a", "b", "bbb", 3},
      {"aab", "ab", "b", "b", 2},  // restarts find matches made by a replacement
      {"abc", "", "x", "abc", 0},  // empty search text: nothing to do
      {"aXa", "a", "aa", "aaXaa", 2},  // replacement holds the search text
      {"ab", "a", "ba", "bab", 1},
      {"xx", "x", "", "", 2},
      {"", "a", "b", "", 0},
  };
  for (auto c : cases) {
    string s(c.text);
    EXPECT_EQ(s.replaceall(c.a, c.b), c.count) << c.text << " " << c.a << "->" << c.b;
    EXPECT_EQ(s, c.result) << c.text << " " << c.a << "->" << c.b;
  }
}

// The one-pass replaceall against the rule it keeps: every search from the
// start, except behind a replacement that holds the search text.
TEST(String, ReplaceAllAgreesWithSearchingFromTheStart) {
  std::mt19937 rnd(11);
  auto word = [&](int maxlen) {
    std::string w;
    for (int n = int(rnd() % unsigned(maxlen + 1)); n > 0; --n) w += "ab"[rnd() % 2];
    return w;
  };
  int compared = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text = word(12), a = word(3), b = word(4);
    if (a.empty()) continue;
    bool loops = b.find(a) != std::string::npos;
    std::string ref = text;
    int refcount = 0;
    size_t from = 0;
    for (; refcount < 1000; ++refcount) {
      size_t p = ref.find(a, loops ? from : 0);
      if (p == std::string::npos) break;
      ref.replace(p, a.size(), b);
      from = p + b.size();
    }
    string s(text.c_str());
    if (refcount == 1000) continue;  // long or endless: ReplaceAllThatNeverEndsRaises
    EXPECT_EQ(s.replaceall(a.c_str(), b.c_str()), refcount) << text << " " << a << "->" << b;
    EXPECT_EQ(s, ref.c_str()) << text << " " << a << "->" << b;
    ++compared;
  }
  EXPECT_GT(compared, 10000);
}

// Mended: a replacement forming a new match with what stands before it grew
// the text without end. It now ends with an error and the text unchanged.
// The search stops at a NUL inside the text, as it always did; what follows
// the NUL is kept.
TEST(String, ReplaceAllKeepsTheTextBehindANul) {
  string s("a;b\0c;", 6);
  EXPECT_EQ(s.replaceall(";", "<>"), 1);
  ASSERT_EQ(s.length(), 7);
  EXPECT_EQ(std::memcmp(s.cstr(), "a<>b\0c;", 8), 0);
}

TEST(String, ReplaceAllThatNeverEndsRaises) {
  string s("xxy");
  try {
    s.replaceall("xy", "yyxx");
    ADD_FAILURE() << "no error";
  } catch (mabo::MError& e) {
    EXPECT_EQ(e.getmessage(), "replaceall: the replacements do not come to an end");
  }
  EXPECT_EQ(s, "xxy");
  // A swap that moves matches backwards ends: it sorts the text.
  string t("xxyy");
  EXPECT_EQ(t.replaceall("xy", "yx"), 4);
  EXPECT_EQ(t, "yyxx");
}

// Mended: lengths were summed in int, so two halves of 2^30 characters
// wrapped to a negative length (in an append, a copy past the block). Each
// sum now raises XNoMemory before anything changes. The halves are one block
// shared by reference count and never written: its pages cost nothing.
TEST(String, LengthsPastTheHeaderRaiseBeforeTheyWrap) {
  if (sizeof(void*) < 8) GTEST_SKIP() << "a 32-bit process has no room for the half";
  const int half = 1 << 30;
  string h;
  h.reservebuffer(half);
  h.setlen(half);
  const char* block = h.getbuf();
  struct {
    const char* name;
    std::function<void(string&)> join;
  } cases[] = {
      {"concatenation", [&](string&) { static_cast<void>(h + h); }},
      {"append", [&](string& s) { s.append(h); }},
      {"append to itself", [&](string& s) { s.append(s); }},
      {"insert", [&](string& s) { s.insert(1, h); }},
  };
  for (auto& c : cases) {
    string s = h;
    EXPECT_THROW(c.join(s), mabo::XNoMemory) << c.name;
    EXPECT_EQ(s.getbuf(), block) << c.name;
    EXPECT_EQ(s.length(), half) << c.name;
  }
  EXPECT_EQ(refs(h), 1);
}

// A result of known least length is refused before it is built: each of a
// thousand characters becomes a mebibyte, a gibibyte in all.
TEST(String, ReplaceAllRefusesAResultPastTheLimit) {
  std::string text(1000, 'x'), mebibyte(1 << 20, 'y');
  string huge(text.c_str());
  EXPECT_THROW(huge.replaceall("x", (mebibyte + mebibyte + mebibyte).c_str()), mabo::XNoMemory);  // past 2^31
  EXPECT_EQ(huge, text.c_str());
#if defined(_WIN32) || defined(__SANITIZE_ADDRESS__)
  // Windows has no limit to set; the sanitizer's shadow passes any.
#else
  auto refused = [&] {
    string s(text.c_str());
    try {
      s.replaceall("x", mebibyte.c_str());
    } catch (mabo::XNoMemory&) {
      return s == text.c_str() ? 0 : 2;
    } catch (...) {
      return 3;
    }
    return 1;
  };
  EXPECT_EQ(mabotest::inchildunder(RLIMIT_AS, uint64_t(512) << 20, refused), 0);
#endif
}

TEST(String, TrimAndCase) {
  string s("  x \t");
  EXPECT_EQ(s.trim(), "x");
  string e = string("").trim();
  EXPECT_NE(e.getbuf(), nullptr);
  EXPECT_EQ(e.length(), 0);
  EXPECT_NE(string().trim().getbuf(), nullptr);
  string t("ab\x01\x20");
  t.trimright();
  EXPECT_EQ(t, "ab");

  // Only the 26 ASCII letters change; Windows-1250 letters stay.
  string u("abz\xf8\x9a");
  EXPECT_EQ(u.toupper(), "ABZ\xf8\x9a");
  EXPECT_EQ(string("ABZ\xd8\x8a").tolower(), "abz\xd8\x8a");
  EXPECT_EQ(u, "abz\xf8\x9a");
}

TEST(String, BeginsEnds) {
  EXPECT_FALSE(mabo::strends("abc", "ab"));
  EXPECT_TRUE(mabo::strbegins("", "ab"));
  EXPECT_FALSE(string().beginswith("a"));
  EXPECT_TRUE(string().beginswith(""));
  EXPECT_TRUE(string("abc").endswith("bc"));
  EXPECT_TRUE(string("abc").beginswith(string("ab")));
  EXPECT_TRUE(mabo::equalsnocase("aBc", "AbC"));
  EXPECT_FALSE(mabo::equalsnocase("abc", "ab"));
  EXPECT_TRUE(mabo::beginswithnocase("AB", "abc"));
  EXPECT_FALSE(mabo::beginswithnocase("abcd", "abc"));
}

TEST(String, NumbersAndFormatting) {
  struct {
    double v;
    const char* text;
  } cases[] = {{2.5, "2.5"}, {3.0, "3"}, {0.0, "0"}, {-0.0000001, "-0"}, {0.000001, "0.000001"}, {-2.25, "-2.25"},
               {100.0, "100"}, {-0.0, "-0"}, {-7.0, "-7"}, {2147483648.0, "2147483648"},
               {999999999999999.0, "999999999999999"}, {-1e15, "-1000000000000000"}, {1e20, "100000000000000000000"},
               {1e15 + 0.5, "1000000000000000.5"}};
  for (auto c : cases) EXPECT_EQ(mabo::floattostr(c.v), c.text) << c.v;
  EXPECT_EQ(mabo::inttostr(-42), "-42");
  EXPECT_EQ(mabo::strtoint("12abc"), 12);
  EXPECT_EQ(mabo::strtoint("x"), 0);
  // atol's reading, held at the int range alike in 32- and 64-bit builds.
  struct {
    const char* text;
    int expect;
  } numbers[] = {{"  \t-17x", -17}, {"+5", 5}, {"", 0}, {"- 5", 0}, {"2147483647", 2147483647},
                 {"2147483648", 2147483647}, {"-2147483649", -2147483647 - 1},
                 {"99999999999999999999999", 2147483647}, {"-99999999999999999999999", -2147483647 - 1},
                 {"4294967296", 2147483647}};
  for (auto n : numbers) EXPECT_EQ(mabo::strtoint(n.text), n.expect) << n.text;
  EXPECT_EQ(mabo::strtoint(nullptr), 0);
  EXPECT_EQ(mabo::fmtstr("%s-%d", "a", 5), "a-5");

  std::string big(4095, 'x');
  EXPECT_EQ(mabo::fmtstr("%s", big.c_str()).length(), 4095);
  big += 'x';
  EXPECT_THROW(mabo::fmtstr("%s", big.c_str()), mabo::XMemoryOverwrited);
}

TEST(String, RoundingToInt) {
  struct {
    double v;
    int r;
  } cases[] = {{1.4999, 1},      {2.5, 3},       {-2.5, -2},           {-0.5, 0},           {-0.6, -1},
               {2147483647.0, 2147483647},     {-2147483648.0, INT32_MIN},                {4294967296.0 + 5.2, 5},
               {3e9, int(int64_t(3e9) - 4294967296LL)},             {-4294967296.0 - 1.0, -1}, {1e30, -1},
               {-1e30, 0},       {std::nan(""), 0}, {INFINITY, -1},       {-INFINITY, 0}};
  for (auto c : cases) EXPECT_EQ(mabo::roundint(c.v), c.r) << c.v;
  EXPECT_EQ(mabo::intremainder(7, 3), 1);
  EXPECT_EQ(mabo::intremainder(-7, 3), -1);
  EXPECT_EQ(mabo::intremainder(7, -3), 1);
  EXPECT_EQ(mabo::intremainder(INT32_MIN, -1), 0);
}

TEST(String, StripCr) { EXPECT_EQ(mabo::stripcr("a\r\nb\r"), "a\nb"); }

TEST(String, BufWriterFlushesInBlocks) {
  mabo::TBufStringWriter<128> w;
  for (int i = 0; i < 300; ++i) w << char('a' + i % 26);
  EXPECT_EQ(w.buffered(), 44);
  string r = w.getstring();
  EXPECT_EQ(r.length(), 300);
  EXPECT_EQ(r[299], char('a' + 299 % 26));
  w << string("!");
  EXPECT_EQ(w.getstring().length(), 301);
}

TEST(PlainTexts, Helpers) {
  char buf[64];
  const char* t = "hello world";
  EXPECT_EQ(mabo::strcopyrange(buf, t + 6, t + 11), 5);
  EXPECT_STREQ(buf, "world");
  EXPECT_EQ(mabo::strcopyrange(buf, t, nullptr), 11);
  EXPECT_EQ(mabo::strcopyrange(buf, nullptr, nullptr), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(mabo::strcopyrange(buf, t + 5, t + 2), 0);  // reversed range copies nothing
  std::strcpy(buf, "ad");
  mabo::strinsert(buf + 1, "bc");
  EXPECT_STREQ(buf, "abcd");
  std::strcpy(buf, "  \t");
  mabo::strtrimright(buf);
  EXPECT_STREQ(buf, "");
  const char* p = " \t x";
  mabo::skipspaces(&p);
  EXPECT_STREQ(p, "x");
  EXPECT_EQ(mabo::safestrlen(nullptr), 0);
  char* n = mabo::strnew("abc");
  EXPECT_STREQ(n, "abc");
  std::free(n);
}
