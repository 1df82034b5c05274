// Strings, string buffers and character maps as scripts use them: every
// native reached through its declared name from compiled code on the
// standard natives and the binding prelude.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mabo/com/utils.h"
#include "tests/mabo/kelo/kelotest.h"

namespace {

using kelotest::call;
using kelotest::caught;
using kelotest::ret;
using kelotest::str;

std::string S(const std::string& t) { return str(t); }
std::string newof(const std::string& cls) { return call("@" + cls, "op:new"); }
// Stores the top value as the local x; local(x) pushes it again.
std::string keep(const std::string& x) { return "pushlocals\ninitprop " + x + "\npolypop 2\n"; }
std::string local(const std::string& x) { return "pushlocals\ngetprop " + x + "\n"; }
// A statement: the call's result is dropped.
std::string does(const std::string& code) { return code + "pop\n"; }

// A CharMap with the source and target, kept as the local m.
std::string charmap(const std::string& source, const std::string& target) {
  return newof("CharMap") + keep("m") + does(call(local("m"), "set:source", {S(source)})) +
         does(call(local("m"), "set:target", {S(target)}));
}

const char* const NOMETHOD = "!XError:...";

struct Strings : ::testing::Test {
  kelotest::Machine m{true};
  void check(const std::vector<kelotest::Case>& cases) { kelotest::expectruns(m, cases); }
};

}  // namespace

TEST_F(Strings, ComparisonsAndConversions) {
  check({
      // A String operator reads its argument's text: a number by its text,
      // null as the empty text.
      {call(S("5"), "op:eq", {"5"}), "true"},
      {call(S("0.5"), "op:eq", {"0.5"}), "true"},
      {call(S(""), "op:eq", {"pushnull\n"}), "true"},
      {call(S("ab"), "op:add", {"5"}), "ab5"},
      {call(S("ab"), "op:add", {"pushnull\n"}), "ab"},
      // A number on the left has no operator that takes a String.
      {call("5", "op:eq", {S("5")}), "!XError:5:Number.instance:kelo::klNumber;..."},
      // Equality is byte for byte, order ignores the case of ASCII letters.
      {call(S("a"), "op:eq", {S("A")}), "false"},
      {call(S("a"), "op:neq", {S("A")}), "true"},
      {call(S("a"), "op:neq", {S("a")}), "false"},
      {call(S("a"), "op:lt", {S("B")}), "true"},
      {call(S("B"), "op:gt", {S("a")}), "true"},
      {call(S("a"), "op:lt", {S("A")}), "false"},
      {call(S("a"), "op:gt", {S("A")}), "false"},
      {call(S("a"), "op:let", {S("A")}), "true"},
      {call(S("a"), "op:get", {S("A")}), "true"},
      {call(S("b"), "op:let", {S("A")}), "false"},
      {call(S("A"), "op:get", {S("b")}), "false"},
      // compare gives the sign of the difference only.
      {call("@String", "compare", {S("a"), S("B")}), "-1"},
      {call("@String", "compare", {S("z"), S("a")}), "1"},
      {call("@String", "compare", {S(""), S("abc")}), "-1"},
      {call("@String", "compare", {S("x"), S("X")}), "0"},
      {call("@String", "compare", {"10", S("10")}), "0"},
      {call("@String", "op:new", {"2.5"}), "2.5"},
      {call("@String", "op:new", {"pushnull\n"}), ""},
  });
}

TEST_F(Strings, Reading) {
  check({
      {call(S(""), "get:length"), "0"},
      {call(S("abc"), "get:length"), "3"},
      {call(S("abc"), "op:get:index", {"1"}), "b"},
      {call(S("abc"), "charAt", {"2"}), "c"},
      {call(S("abc"), "charAt", {S("1")}), "b"},
      // Outside the text: null, not a read outside the string.
      {call(S("abc"), "op:get:index", {"3"}), "false"},
      {call(S("abc"), "op:get:index", {"-1"}), "false"},
      {call(S("abc"), "charAt", {"3"}), "false"},
      {call(S(""), "charAt", {"0"}), "false"},
      {call(S("abc"), "beginsWith", {S("ab")}), "true"},
      {call(S("abc"), "beginsWith", {S("")}), "true"},
      {call(S("abc"), "beginsWith", {S("abcd")}), "false"},
      {call(S("abc"), "endsWith", {S("bc")}), "true"},
      {call(S("abc"), "endsWith", {S("")}), "true"},
      {call(S("abc"), "endsWith", {S("xabc")}), "false"},
      {call(S("abc"), "substr", {"1", "10"}), "bc"},
      {call(S("abc"), "substr", {"3", "1"}), ""},
      {call(S("abc"), "substr", {"-1", "2"}), ""},
      {call(S("abc"), "substr", {"1", "-1"}), ""},
      {call(S("abc"), "substring", {"1", "2"}), "b"},
      {call(S("abc"), "substring", {"2", "1"}), ""},
      {call(S("abc"), "substring", {"0", "2147483647"}), "abc"},
      {call(S("abc"), "substring", {"-2", "2147483647"}), ""},
      {call(S("abc"), "substring", {"2", "-2147483648"}), ""},
      {call(S("aZ\xe9{"), "toUpperCase"), "AZ\xe9{"},
      {call(S("AbC\xc9@"), "toLowerCase"), "abc\xc9@"},
      {call(S("  x\t"), "trim"), "x"},
      // Leading white space only, trailing codes 1 to 32.
      {call(S("\x01x\x01"), "trim"), "\x01x"},
      {call(S(" \x01 x \x02 "), "trim"), "\x01 x"},
      {call(S("abc"), "indexOf", {S("d")}), "-1"},
      {call(S("abc"), "indexOf", {S("")}), "0"},
      {call(S(""), "indexOf", {S("")}), "0"},
      {call(S("abcabc"), "indexOf", {S("ca")}), "2"},
      {call(S("Hello $open-file now"), "translate"), "Hello open file now"},
      {call(S("plain"), "translate"), "plain"},
  });
}

TEST_F(Strings, Split) {
  // An Array's text: each piece followed by a line feed.
  check({
      {call(S("a,,b"), "split", {S(",")}), "a\n\nb\n"},
      {call(S("a,"), "split", {S(",")}), "a\n"},
      {call(S(",a"), "split", {S(",")}), "\na\n"},
      {call(S(""), "split", {S(",")}), ""},
      {call(S("a b;c"), "split", {S(" ;")}), "a\nb\nc\n"},
      {call(S("abc"), "split", {S("")}), "abc\n"},
      {call(S(";;"), "split", {S(";")}), "\n\n"},
      // Used as a number, an Array is its count.
      {call("@Math", "max", {call(S("a b c"), "split", {S(" ")})}), "3"},
  });
}

TEST_F(Strings, ReplacingText) {
  check({
      {call(S("aaa"), "replace", {S("a"), S("b")}), "baa"},
      {call(S("aaa"), "replaceAll", {S("a"), S("b")}), "bbb"},
      {call(S("abc"), "replace", {S(""), S("x")}), "xabc"},
      {call(S(""), "replace", {S(""), S("x")}), "x"},
      {call(S("abc"), "replace", {S("d"), S("x")}), "abc"},
      {call(S("abc"), "replace", {"pushnull\n", S("x")}), "xabc"},
      // Occurrences a replacement makes are replaced in turn ...
      {call(S("aab"), "replaceAll", {S("ab"), S("b")}), "b"},
      // ... but a replacement holding the search text is not searched again,
      // and an empty search text changes nothing: both end.
      {call(S("aa"), "replaceAll", {S("a"), S("ba")}), "baba"},
      {call(S("abc"), "replaceAll", {S(""), S("x")}), "abc"},
      {call(S(""), "replaceAll", {S(""), S("x")}), ""},
      // Replacements that feed themselves for ever stop with a script error
      // a try block catches.
      {caught(call(S("aab"), "replaceAll", {S("ab"), S("bbaa")})) + "cm op:add 0\n",
       "replaceall: the replacements do not come to an end"},
  });
}

TEST_F(Strings, CharMaps) {
  const std::string accents = charmap("\xe9\xe8\xea", "eee");
  check({
      {accents + call(local("m"), "get:source"), "\xe9\xe8\xea"},
      {accents + call(local("m"), "get:target"), "eee"},
      {call(newof("CharMap"), "get:target"), ""},
      // A plain pattern found in an accented text, and the other way round.
      {accents + call(S("caf\xe9 cr\xe8me"), "mapIndexOf", {S("creme"), local("m")}), "5"},
      {accents + call(S("cafe"), "mapIndexOf", {S("caf\xea"), local("m")}), "0"},
      {accents + call(S("cafe"), "indexOf", {S("caf\xea")}), "-1"},
      {accents + call(S("cafe"), "mapIndexOf", {S("cafes"), local("m")}), "-1"},
      // An empty map searches exactly; an empty pattern is found in a
      // non-empty text only.
      {charmap("", "") + call(S("abcabc"), "mapIndexOf", {S("ca"), local("m")}), "2"},
      {charmap("", "") + call(S("abc"), "mapIndexOf", {S("C"), local("m")}), "-1"},
      {charmap("", "") + call(S("abc"), "mapIndexOf", {S(""), local("m")}), "0"},
      {charmap("", "") + call(S(""), "mapIndexOf", {S(""), local("m")}), "-1"},
      {accents + call(S("\xe9t\xe9"), "mapBeginsWith", {S("\xeat"), local("m")}), "true"},
      {accents + call(S("\xe9t\xe9"), "mapBeginsWith", {S("\xeat\xe8!"), local("m")}), "false"},
      // Outside the source any character matches any other outside it, and
      // none inside it.
      {accents + call(S("abc"), "mapBeginsWith", {S("xyz"), local("m")}), "true"},
      {accents + call(S("\xe9t\xe9"), "mapBeginsWith", {S("et"), local("m")}), "false"},
      {accents + call(S("\xe9t"), "mapBeginsWith", {S("xt"), local("m")}), "false"},
      {accents + call(S("xt"), "mapBeginsWith", {S("\xe9t"), local("m")}), "false"},
      // A source character without a target maps to itself.
      {charmap("yz", "") + call(S("ay"), "mapIndexOf", {S("z"), local("m")}), "-1"},
      {charmap("yz", "") + call(S("ay"), "mapIndexOf", {S("y"), local("m")}), "1"},
      {charmap("xyz", "X") + call(S("ay"), "mapBeginsWith", {S("az"), local("m")}), "false"},
      {charmap("xyz", "X") + call(S("x"), "mapIndexOf", {S("X"), local("m")}), "0"},
      // A CharMap argument must be one.
      {call(S("abc"), "mapIndexOf", {S("b"), S("m")}), NOMETHOD},
      {call(S("abc"), "mapBeginsWith", {S("b"), "pushnull\n"}), NOMETHOD},
  });
}

TEST_F(Strings, Buffers) {
  // The buffer "abcdef" as the local b.
  const std::string abcdef = newof("StringBuffer") + keep("b") + does(call(local("b"), "add", {S("abc")})) +
                             does(call(local("b"), "add", {S("def")}));
  auto erased = [&](const std::string& from, const std::string& to) {
    return abcdef + does(call(local("b"), "erase", {from, to})) + local("b");
  };
  const std::string erase = "StringBuffer.erase:index out of bounds,length=6,from=";
  check({
      {call(newof("StringBuffer"), "add", {"5"}), "false"},
      {newof("StringBuffer") + keep("b") + does(call(local("b"), "add", {"5"})) +
           does(call(local("b"), "add", {"pushnull\n"})) + does(call(local("b"), "add", {S("x")})) + local("b"),
       "5x"},
      {erased("1", "3"), "adef"},
      {erased("0", "6"), ""},
      {erased("1", "100"), "a"},
      {erased("5", "6"), "abcde"},
      {erased("2", "2"), "abcdef"},
      {erased("2", "1"), "abcdef"},
      // From outside the text: a script error, the buffer unchanged.
      {caught(erased("6", "7")), erase + "6"},
      {caught(erased("-1", "2")), erase + "-1"},
      {abcdef + "pushtry 1\n" + does(call(local("b"), "erase", {"9", "10"})) + "poptry\npushnull\n@1:\npop\n" +
           local("b"),
       "abcdef"},
      {call(newof("StringBuffer"), "erase", {"0", "1"}) , "!StringBuffer.erase:index out of bounds,length=0,from=0..."},
      // A text handed out stays as it was when the buffer changes.
      {abcdef + call("@String", "op:new", {local("b")}) + keep("t") + does(call(local("b"), "add", {S("g")})) +
           call(local("t"), "op:add", {local("b")}),
       "abcdefabcdefg"},
      // The buffer's first text is the String's own block, which the next
      // addition leaves as it was; a buffer added to itself doubles.
      {S("abc") + keep("s") + newof("StringBuffer") + keep("b") + does(call(local("b"), "add", {local("s")})) +
           does(call(local("b"), "add", {S("d")})) + call(local("s"), "op:add", {local("b")}),
       "abcabcd"},
      {abcdef + does(call(local("b"), "add", {local("b")})) + does(call(local("b"), "add", {local("b")})) +
           local("b"),
       "abcdefabcdefabcdefabcdef"},
  });
}

TEST_F(Strings, SaveWritesTheBytes) {
  std::filesystem::path file = std::filesystem::temp_directory_path() / "mabo_klstring_save.txt";
  std::filesystem::remove(file);
  std::string text = "a\r\nb\nc\x01";
  kelotest::expectrun(m, ret(call(S(text), "save", {S(file.string())})), "false");
  EXPECT_EQ(std::string(mabo::readfile(file.string().c_str(), "rb").cstr()), text);
  // Replaces what is there; an unwritable path reports nothing.
  kelotest::expectrun(m, ret(call(S("x"), "save", {S(file.string())})), "false");
  EXPECT_EQ(std::string(mabo::readfile(file.string().c_str(), "rb").cstr()), "x");
  kelotest::expectrun(m, ret(call(S("x"), "save", {S((file / "no" / "such").string())})), "false");
  std::filesystem::remove(file);
}

// Mended: texts grew until the heap gave out (minutes under ulimit -v, and
// splitting ended the process). Below a ceiling standing in for the
// process's memory limit, results whose size is known first are refused at
// once with the library's error, which ends the script; within it the same
// calls work.
TEST(StringScripts, ResultsPastTheMemoryLimitEndTheScript) {
  struct Ceiling {
    Ceiling() { mabo::capmemorylimit(uint64_t(1) << 20); }
    ~Ceiling() { mabo::capmemorylimit(0); }
  } ceiling;
  const std::string head = "program module Limits;\nvar x = \"x\";\nvar i;\n";
  struct {
    const char* name;
    std::string body;
  } cases[] = {
      // 65,536 pieces, each an object and a block.
      {"split", "for (i = 0; i < 16; i++) x = x + x;\nx.split(\"x\");\n"},
      // A thousand characters, each becoming 4,096.
      {"replaceAll", "var y = \"y\";\nfor (i = 0; i < 12; i++) y = y + y;\n"
                     "for (i = 0; i < 10; i++) x = x + x;\nx.replaceAll(\"x\", y);\n"},
      {"concatenation", "for (i = 0; i < 31; i++) x = x + x;\n"},
      {"StringBuffer", "var b = new StringBuffer();\nb.add(x);\nfor (i = 0; i < 31; i++) b.add(b);\n"},
      // A template repeating its group 2,048 times over a thousand characters.
      {"RegExp replaceAll", "var t = \"\\\\1\";\nfor (i = 0; i < 11; i++) t = t + t;\n"
                            "for (i = 0; i < 10; i++) x = x + x;\nx.replaceAll(new RegExp(\"(x+)\"), t);\n"},
  };
  for (auto& c : cases) {
    kelo::Runtime rt;
    EXPECT_THROW(kelotest::startsource(rt, "kllimits", "limits.kl", (head + c.body).c_str()), mabo::XNoMemory)
        << c.name;
  }
  kelo::Runtime rt;
  kelotest::startsource(rt, "kllimits", "limits.kl",
                        (head + "for (i = 0; i < 12; i++) x = x + x;\nPrint.line(x.split(\"x\").count);\n"
                                "Print.line(x.replaceAll(\"xx\", \"yyy\").length);\n")
                            .c_str());
  EXPECT_EQ(kelotest::printed(), (std::vector<std::string>{"4096", "6144"}));
}

namespace {

const char* const TEXTS = R"kl(program module Texts;
var s = "abc";
Print.line(s[1] + s.charAt(2) + s.length);
Print.line(s[3]);
Print.line("a" < "B");
Print.line("a" <= "A" && "a" >= "A" && "a" != "A");
Print.line("5" == 5);
Print.line(String.compare("b", "A"));
Print.line(" x;y,,z ".trim().split(";,"));
Print.line("aab".replaceAll("ab", "b"));
var re = new RegExp("([a-z])=([0-9]+)");
Print.line("x=1, y=22".replaceAll(re, "\\2:\\1"));
var r = re.match("k=7");
Print.line(r[2] + r.count + r.begin(2));
var b = new StringBuffer();
b.add("abc");
b.add(5);
b.erase(1, 2);
Print.line(b);
try {
  b.erase(-1, 1);
} catch (e) {
  Print.line(e);
}
try {
  Print.line(r[3]);
} catch (e) {
  Print.line(e);
}
)kl";

}  // namespace

// The same through the compiler: a source module on the standard natives.
TEST(StringScripts, SourceModule) {
  kelo::Runtime rt;
  kelotest::startsource(rt, "klstringsource", "texts.kl", TEXTS);
  EXPECT_EQ(kelotest::printed(),
            (std::vector<std::string>{"bc3", "false", "true", "true", "true", "1", "x\ny\n\nz\n", "b", "1:x, 22:y", "732",
                                      "ac5", "StringBuffer.erase:index out of bounds,length=3,from=-1",
                                      "RegResult:group out of bounds,count=3,group=3"}));
}
