/*
 * Tests how errors are raised. raiseindex, raiseassert, raiseerror and raiseerrormsg build an
 * error whose message lists its location fields, write a report block to the diagnostics and mark
 * the error reported. CommonParseError turns a text and an offset into a line, a column and two
 * marked forms of that line. showexception appends messages with no separator. The support helpers
 * clear and read the collected diagnostics text between tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "mabo/com/msystem.h"
#include "mabo/com/xerror.h"
#include "support/testsupport.h"

using mabo::string;

namespace {
// Polymorphic, so typeid(h) gives the type name that the message prints as its object field.
struct Holder {
  virtual ~Holder() = default;
};
}  // namespace

TEST(XError, IndexErrorMessageAndReport) {
  mabotest::cleardiagnostics();
  Holder h;
  try {
    mabo::raiseindex(5, 3, "arrays", "MemoryArray<T,Base>::item", 170, &typeid(h));
    FAIL();
  } catch (mabo::XIndexError& e) {
    EXPECT_EQ(e.index, 5);
    EXPECT_EQ(e.count, 3);
    // getname gives the qualified error class name, which also heads the report block.
    EXPECT_EQ(e.getname(), "mabo::XIndexError");
    EXPECT_EQ(e.getmessage(),
              "index=5,count=3;\nSoubor:arrays;\nFunkce:MemoryArray<T,Base>::item;\nObjekt:(anonymous "
              "namespace)::Holder;\nRadka:170\n");
  }
  // A report block is the class name, the message, then a blank line, a dashed line and a blank
  // line.
  string d = mabotest::diagnostics();
  EXPECT_TRUE(d.beginswith("mabo::XIndexError\nindex=5,count=3;\n")) << d.cstr();
  EXPECT_TRUE(d.endswith("Radka:170\n\n--------------------------\n\n")) << d.cstr();
}

TEST(XError, AssertionWithObjectPutsConditionOnItsOwnLine) {
  Holder h;
  try {
    mabo::raiseassert("arrays", "MemoryArray<T,Base>::pop", 200, "count>0", &typeid(h));
    FAIL();
  } catch (mabo::XAssertionFailed& e) {
    EXPECT_TRUE(e.getmessage().beginswith("Podminka:count>0;\nSoubor:arrays;\nFunkce:MemoryArray<T,Base>::pop;\n"));
  }
}

TEST(XError, ReportingTwiceAppendsTwoBlocks) {
  mabotest::cleardiagnostics();
  // Each raise reports on its own, so the diagnostics hold two identical blocks.
  for (int i = 0; i < 2; ++i) EXPECT_THROW(mabo::raiseerror<mabo::XNoMemory>("strcom", "challoc", 139), mabo::XNoMemory);
  const char* block = "mabo::XNoMemory\nSoubor:strcom;\nFunkce:challoc;\nRadka:139\n\n--------------------------\n\n";
  EXPECT_EQ(mabotest::diagnostics(), string(block) + string(block));
}

TEST(XError, LocatedMessage) {
  try {
    // After the location fields raiseerrormsg adds ";\n" and then the given text as a field of its
    // own.
    mabo::raiseerrormsg<mabo::XCallingOfAbstractMethod>("klint", "f", 1, "boom");
  } catch (mabo::XError& e) {
    EXPECT_EQ(e.getmessage(), "Soubor:klint;\nFunkce:f;\nRadka:1\n;\nZprava:boom");
  }
}

TEST(XError, NoCallbackStillWritesDiagnostics) {
  mabo::MessageCallback saved = mabo::messagecallback;
  // With no callback nothing is shown through the test system, yet the report still reaches the
  // diagnostics.
  mabo::messagecallback = nullptr;
  mabotest::cleardiagnostics();
  size_t shown = mabotest::testsystem().shown.size();
  EXPECT_THROW(mabo::raiseerror<mabo::XBINREAD>("bms", "read", 1), mabo::XBINREAD);
  mabo::messagecallback = saved;
  EXPECT_EQ(mabotest::testsystem().shown.size(), shown);
  EXPECT_TRUE(mabotest::diagnostics().beginswith("mabo::XBINREAD\n"));
}

TEST(ParseError, PositionsAndForms) {
  struct {
    const char* text;
    int pos, line, column;
    const char *marked, *caret;
  } cases[] = {
      {"ab", 0, 0, 0, "*****ab", "ab\n^"},
      {"ab\ncd", 3, 1, 0, "*****cd", "cd\n^"},
      {"ab\ncd", 4, 1, 1, "c*****d", "cd\n-^"},
      {"ab\ncd", 5, 2, 0, "*****", "\n^"},
      {"ab   \nx", 4, 0, 4, "ab  *****", "ab\n----^"},  // column on trimmed blanks pads
      {"a\r\nb", 1, 0, 1, "a*****", "a\n-^"},
  };
  for (auto c : cases) {
    mabo::CommonParseError e;
    e.set(c.text, "bad", c.pos, "f.xml");
    EXPECT_EQ(e.line, c.line) << c.text << c.pos;
    EXPECT_EQ(e.column, c.column) << c.text << c.pos;
    EXPECT_EQ(e.markedline, c.marked) << c.text << c.pos;
    EXPECT_EQ(e.caretline, c.caret) << c.text << c.pos;
  }
  mabo::CommonParseError e;
  e.set("ab", "Identifier expected", 0, "f.xml");
  // getmessage uses the asterisk form, while format(false) uses the caret form; the header numbers
  // start at 1, so offset 0 gives 1(1,1).
  EXPECT_EQ(e.getmessage(), "f.xml:1(1,1)\nIdentifier expected\n*****ab\n");
  EXPECT_EQ(e.format(false), "f.xml:1(1,1)\nIdentifier expected\nab\n^\n");
}

TEST(ParseError, LongLinesDoNotOverflow) {
  std::string line(5000, 'x');
  mabo::CommonParseError e;
  // Column 4000 on a 5000-char line: the marked line is 5000 + 5 asterisks = 5005, and the caret
  // form is the line, a newline, then 4000 dashes and the caret.
  e.set(line.c_str(), "m", 4000, "f");
  EXPECT_EQ(e.column, 4000);
  EXPECT_EQ(e.markedline.length(), 5005);
  EXPECT_EQ(e.caretline.length(), 5000 + 1 + 4001);
}

TEST(ShowException, AppendsMessageWithoutSeparator) {
  mabotest::cleardiagnostics();
  // Each message goes to the diagnostics exactly as given and is also shown, so the last one shown
  // is the second.
  mabo::showexception(mabo::MError("first"));
  mabo::showexception(mabo::MError("second\n"));
  EXPECT_EQ(mabotest::diagnostics(), "firstsecond\n");
  EXPECT_EQ(mabotest::testsystem().shown.back(), "second\n");
}

// A raised error carries its report with it: a handler further up reports
// only what nobody reported.
TEST(XError, ReportedFlagTravelsWithTheThrownError) {
  // An error built directly is not reported; only a raise reports it.
  mabo::XIndexError quiet(1, 0, "quiet");
  EXPECT_FALSE(quiet.reported);
  try {
    mabo::raiseassert("tests/mabo/com", "reported", 1, "false");
  } catch (const mabo::XError& e) {
    EXPECT_TRUE(e.reported);
  }
}

// Mended: with the heap spent, making the texts of a failed allocation
// failed in turn and raised again, without end, until the stack ran out and
// the process ended. The report failing (a callback standing in for its
// allocation) now sends the error up bare, and the next raise is whole.
TEST(XError, AFailedAllocationThatCannotBeReportedGoesUpBare) {
  mabo::MessageCallback saved = mabo::messagecallback;
  // The callback raises XNoMemory itself, so reporting the outer error fails.
  mabo::messagecallback = [](const char*) { mabo::raiseerror<mabo::XNoMemory>("mstring", "string::newblock", 40); };
  try {
    mabo::raiseerror<mabo::XNoMemory>("pool", "poolheapalloc", 13);
    ADD_FAILURE() << "no error";
  } catch (const mabo::XNoMemory& e) {
    // The outer error arrives unreported and with an empty message, not as the callback's error.
    EXPECT_FALSE(e.reported);
    EXPECT_TRUE(e.getmessage().isempty());
  }
  mabo::messagecallback = saved;
  try {
    // With the callback restored, the same raise builds and reports its full message.
    mabo::raiseerror<mabo::XNoMemory>("pool", "poolheapalloc", 13);
  } catch (const mabo::XNoMemory& e) {
    EXPECT_TRUE(e.reported);
    EXPECT_EQ(e.getmessage(), "Soubor:pool;\nFunkce:poolheapalloc;\nRadka:13\n");
  }
}
