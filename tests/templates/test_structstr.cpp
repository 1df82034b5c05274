/*
 * Tests the two text encodings of this module. Arrays are a fixed 8-character `#[Array]` tag, then
 * an 8-character count field, then one 8-character absolute start position per element, then the
 * elements' text. Records are `#[Record]`, then `name:start;length.` entries, then `#`, then a
 * value area whose offsets the entries give. Small helpers convert between `std::vector` and
 * `Strings` and turn a thrown error into its message text. The tests pin exact layouts, round
 * trips, error wording, refusal of broken headers, the seven-digit position limit and clamping of
 * record offsets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/com/gram.h"
#include "mabo/com/utils.h"
#include "support/testsupport.h"
#include "templates/structstr.h"

using mabo::SAERROR;
using mabo::string;
using mabo::Strings;
using mabo::VarList;

namespace {

typedef std::vector<std::string> V;

Strings strings(const V& v) {
  Strings s;
  for (auto& e : v) s.add(string(e.c_str(), int(e.size())));
  return s;
}

V vec(const Strings& s) {
  V v;
  for (auto& e : s) v.push_back(std::string(e.cstr(), size_t(e.length())));
  return v;
}

// Returns the `SAERROR` message, or `"no error"`, so a call that fails to throw shows up as a
// plain mismatch in `EXPECT_EQ`.
std::string saerror(void (*f)(const string&), const string& text) {
  try {
    f(text);
  } catch (SAERROR& e) {
    return e.getmessage().cstr();
  }
  return "no error";
}

// Same as `saerror`, but for the `gram::AnalError` that the record parsers raise on broken
// entries.
std::string analerror(void (*f)()) {
  try {
    f();
  } catch (gram::AnalError& e) {
    return e.getmessage().cstr();
  }
  return "no error";
}

}  // namespace

TEST(StructStr, ArrayLayoutByteForByte) {
  // The empty array is just the tag plus a count field of `"0"` padded with spaces to 8
  // characters.
  EXPECT_EQ(mabo::makearray(strings({})), "#[Array]0       ");
  string ab = mabo::makearray(strings({"ab", "c"}));
  // Tag 8 + count 8 + two positions of 8 each = 32, so `"ab"` starts at 32, `"c"` at 34, and the
  // text is 35 long.
  EXPECT_EQ(ab, "#[Array]2       32      34      abc");
  EXPECT_EQ(ab.length(), 35);
  // Empty elements all start at the end of the header.
  EXPECT_EQ(mabo::makearray(strings({"", ""})), "#[Array]2       32      32      ");
  EXPECT_TRUE(mabo::isarray(ab));
  // A truncated tag is not an array.
  EXPECT_FALSE(mabo::isarray("#[Arra"));
}

TEST(StructStr, ArraysRoundTrip) {
  std::string longitem(6000, 'q');
  V cases[] = {
      {},
      {""},
      {"", "", ""},
      {"#", ":", ";", ".", "#[Array]0       ", "#[Record]#"},
      {"12345678", "0", "   ", "a\nb"},
      {"x", "", longitem, ""},
      {"\xe1\xe8\xed", "\x01"},
  };
  // Each case is read three ways: by count, by index, and by a full split.
  for (auto& c : cases) {
    string a = mabo::makearray(strings(c));
    ASSERT_EQ(mabo::arraycount(a), int(c.size()));
    for (int i = 0; i < int(c.size()); ++i) EXPECT_EQ(mabo::arrayitem(a, i).cstr(), c[i]);
    // Seeded with `"stale"` because the expected result equals the case exactly, so `splitarray`
    // must replace the list's contents rather than append.
    Strings back = strings({"stale"});
    mabo::splitarray(a, back);
    EXPECT_EQ(vec(back), c);
  }
  // An array as an element of another comes back whole.
  string inner = mabo::makearray(strings({"a", "b"}));
  string outer = mabo::makearray(strings({inner.cstr(), "c"}));
  EXPECT_EQ(mabo::arrayitem(outer, 0), inner);
}

TEST(StructStr, ArrayErrorTexts) {
  EXPECT_EQ(saerror(mabo::checkarray, "abc"), "abc neni SA pole");
  // The whole text goes into the message, however long.
  std::string big(5000, 'z');
  EXPECT_EQ(saerror(mabo::checkarray, big.c_str()), big + " neni SA pole");
  // `checkarray` accepts anything after the tag; the malformed header cases below are refused only
  // by the readers.
  EXPECT_NO_THROW(mabo::checkarray("#[Array]garbage"));

  string ab = mabo::makearray(strings({"ab", "c"}));
  struct {
    string text;
    int index;
    const char* message;
  } cases[] = {
      {ab, 2, "Index SA 2 mimo hranice 0..1"},
      {ab, -1, "Index SA -1 mimo hranice 0..1"},
      {mabo::makearray(strings({})), 0, "Index SA 0 mimo hranice 0..-1"},
      {"plain", 0, "plain neni SA pole"},
  };
  // The bounds in the message run from 0 to count-1, so an empty array reports `0..-1`.
  for (auto& c : cases) {
    try {
      mabo::arrayitem(c.text, c.index);
      ADD_FAILURE() << c.message;
    } catch (SAERROR& e) {
      EXPECT_EQ(e.getmessage(), c.message);
    }
  }
  EXPECT_EQ(mabo::arraycount(mabo::makearray(strings({}))), 0);
}

TEST(StructStr, MalformedArrayHeadersAreRefused) {
  const char* cases[] = {
      "#[Array]",                           // no count field
      "#[Array]0      ",                    // count field cut short
      "#[Array]        ",                   // no digits
      "#[Array]x       ",                   //
      "#[Array]1 x     24      a",          // not spaces after the digits
      "#[Array]12345678",                   // no room for a space
      "#[Array]2       32      ",           // position table beyond the text
      "#[Array]9999999 ",                   //
      "#[Array]1       99      a",          // position beyond the text
      "#[Array]1       3       a",          // position inside the header
      "#[Array]1       -1      a",          // a sign is no digit
      "#[Array]2       33      32      ab", // positions decrease
      "#[Array]1       24     7a",          // digits after spaces
      "#[Array]2       32      x       ab", // a bad field behind the one read
  };
  // Every malformed text must be refused by all three readers, each with the same message.
  for (const char* c : cases) {
    string text(c);
    std::string expected = std::string(c) + " neni SA pole";
    EXPECT_EQ(saerror([](const string& t) { mabo::arraycount(t); }, text), expected) << c;
    EXPECT_EQ(saerror([](const string& t) { mabo::arrayitem(t, 0); }, text), expected) << c;
    EXPECT_EQ(saerror(
                  [](const string& t) {
                    Strings l;
                    mabo::splitarray(t, l);
                  },
                  text),
              expected)
        << c;
  }
  // A failed split leaves the list as it was.
  Strings keep = strings({"k"});
  EXPECT_THROW(mabo::splitarray("#[Array]1       99      a", keep), SAERROR);
  EXPECT_EQ(vec(keep), V{"k"});
}

TEST(StructStr, MakeArrayRefusesTablesItCannotWrite) {
  // Positions need at most 7 digits: a second element behind ten million
  // characters cannot be written.
  std::string huge(10000000, 'h');
  // A single element always starts at position 32, so its own size never matters.
  EXPECT_NO_THROW(mabo::makearray(strings({huge})));
  try {
    // The second element would start at 32 + 10000000, which needs eight digits.
    mabo::makearray(strings({huge, "x"}));
    ADD_FAILURE() << "no error";
  } catch (SAERROR& e) {
    EXPECT_EQ(e.getmessage(), "#[Array] too large");
  }
  // The largest position that fits reads back.
  std::string edge(9999999 - 32, 'e');
  // With two elements the header is 32, so `"y"` starts at 32 + 9999967 = 9999999.
  string a = mabo::makearray(strings({edge, "y"}));
  EXPECT_EQ(mabo::arrayitem(a, 1), "y");
}

TEST(StructStr, RecordLayoutAndFields) {
  VarList l;
  l.set("name", "Jan");
  l.set("age", "42");
  string r = mabo::makerecord(l);
  // Offsets count from the start of the value area: `"Jan"` at 0 with length 3, `"42"` at 3 with
  // length 2.
  EXPECT_EQ(r, "#[Record]name:0;3.age:3;2.#Jan42");
  EXPECT_EQ(mabo::makerecord(VarList()), "#[Record]#");

  EXPECT_EQ(mabo::recordfield(r, "name"), "Jan");
  EXPECT_EQ(mabo::recordfield(r, "age"), "42");
  EXPECT_EQ(mabo::recordfield(r, "nick"), "");
  // Names must match whole; a prefix finds nothing.
  EXPECT_EQ(mabo::recordfield(r, "nam"), "");
  // Without the `#[Record]` tag the text is not read as a record.
  EXPECT_EQ(mabo::recordfield("name:0;3.#Jan", "name"), "");
  EXPECT_EQ(mabo::recordfield("#[Record]#", "a"), "");

  // The record is rewritten: `"Petra"` has length 5, so `age` moves to start 5.
  string changed = mabo::setrecordfield(r, "name", "Petra");
  EXPECT_EQ(changed, "#[Record]name:0;5.age:5;2.#Petra42");
  // A field not present is appended after the existing ones.
  EXPECT_EQ(mabo::setrecordfield(r, "town", "Brno"), "#[Record]name:0;3.age:3;2.town:5;4.#Jan42Brno");
  // A text that is not a record is treated as an empty record.
  EXPECT_EQ(mabo::setrecordfield("not a record", "a", "1"), "#[Record]a:0;1.#1");

  VarList back;
  back.set("age", "old");
  back.set("other", "stays");
  // `readrecord` merges into the list: it overwrites `age`, adds `name` and leaves `other` alone.
  mabo::readrecord(r, back);
  ASSERT_EQ(back.count(), 3);
  EXPECT_EQ(back.get("age"), "42");
  EXPECT_EQ(back.get("other"), "stays");
  EXPECT_EQ(back.get("name"), "Jan");
  // A text that is not a record leaves the list untouched.
  mabo::readrecord("plain", back);
  EXPECT_EQ(back.count(), 3);
}

TEST(StructStr, RecordValuesRoundTripNamesDoNot) {
  VarList l;
  // These values contain the record's own separators; they survive because values are located by
  // offset and length, not by scanning.
  const char* values[] = {"#", "a:b", "x;y.", "", "#[Record]a:0;1.#1", "12"};
  for (int i = 0; i < 6; ++i) l.set(mabo::fmtstr("f%d", i), values[i]);
  string r = mabo::makerecord(l);
  VarList back;
  mabo::readrecord(r, back);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(mabo::recordfield(r, mabo::fmtstr("f%d", i)), values[i]);
    EXPECT_EQ(back.get(mabo::fmtstr("f%d", i)), values[i]);
  }
  // Names are not escaped: one holding ':' is not found again.
  VarList bad;
  bad.set("a:b", "v");
  EXPECT_EQ(mabo::recordfield(mabo::makerecord(bad), "a:b"), "");
}

TEST(StructStr, BrokenRecords) {
  EXPECT_EQ(analerror([] { mabo::recordfield("#[Record]a:0x.#v", "a"); }), "; expected");
  EXPECT_EQ(analerror([] {
              VarList l;
              mabo::readrecord("#[Record]a:0;1x#v", l);
            }),
            ". expected");
  EXPECT_EQ(analerror([] {
              VarList l;
              mabo::readrecord("#[Record]a", l);
            }),
            "; expected");
  // A field lookup reads the entries up to its own only.
  EXPECT_EQ(mabo::recordfield("#[Record]a:0;1.b:1;x#vw", "a"), "v");

  // Positions and lengths beyond the value area are clamped to it.
  struct {
    const char* text;
    const char* value;
  } cases[] = {
      {"#[Record]a:1;99.#abc", "bc"},
      {"#[Record]a:5;1.#abc", ""},
      {"#[Record]a:99999999999999999999;5.#abc", ""},
      {"#[Record]a:0;99999999999999999999.#abc", "abc"},
      {"#[Record]a:0;3.", ""},  // no value area at all
  };
  // `recordfield` and `readrecord` must clamp the same way.
  for (auto& c : cases) {
    EXPECT_EQ(mabo::recordfield(c.text, "a"), c.value) << c.text;
    VarList l;
    mabo::readrecord(c.text, l);
    EXPECT_EQ(l.get("a"), c.value) << c.text;
  }
}
