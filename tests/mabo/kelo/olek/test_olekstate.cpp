/*
 * Checks the compile state that startcompilation resets: the unique-number counter and the module
 * name, the parse errors that locate the cursor inside the compiled text, and the compile failures
 * thrown as MError.
 */
#include <gtest/gtest.h>

#include "mabo/com/xerror.h"
#include "mabo/kelo/olek/olekstate.h"
#include "support/testsupport.h"

using kelo::compilestate;
using mabo::string;

TEST(OlekState, UniqueNumbersStartAtOneForEachCompilation) {
  kelo::startcompilation("module m;");
  EXPECT_EQ(kelo::uniquenumber(), 1);
  EXPECT_EQ(kelo::uniquenumber(), 2);
  EXPECT_EQ(kelo::uniquenumber(), 3);
  // Set by hand so the next startcompilation can be seen clearing it.
  compilestate.modulename = "m";
  kelo::startcompilation("x");
  EXPECT_EQ(compilestate.modulename, "");
  EXPECT_EQ(kelo::uniquenumber(), 1);
}

TEST(OlekState, ParseErrorsAreLocatedAtTheCursor) {
  string text("module m;\nx = ;\n");
  kelo::startcompilation(text);
  compilestate.cursor = compilestate.text.cstr() + 15;  // just past the ";" of line 2
  try {
    kelo::parseerror("Unexpected case");
    FAIL() << "no error";
  } catch (mabo::CommonParseError& e) {
    EXPECT_EQ(e.message, "Unexpected case");
    EXPECT_EQ(e.text, text);
    EXPECT_EQ(e.pos, 15);
    EXPECT_EQ(e.line, 1);
    EXPECT_EQ(e.column, 5);
    EXPECT_EQ(e.filename, "");
  }

  // A null text is the empty text; the error stands at its start.
  kelo::startcompilation(string());
  EXPECT_EQ(kelo::cursoroffset(), 0);
  try {
    kelo::parseerror("Command expected");
    FAIL() << "no error";
  } catch (mabo::CommonParseError& e) {
    EXPECT_EQ(e.pos, 0);
    EXPECT_EQ(e.message, "Command expected");
  }
}

TEST(OlekState, CompileFailuresAreMErrors) {
  try {
    kelo::compilefailed("File compilation failed");
    FAIL() << "no error";
  } catch (mabo::MError& e) {
    EXPECT_EQ(e.getmessage(), "File compilation failed");
  }
}
