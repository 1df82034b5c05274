// The process console through redirected standard handles: printing
// writes the bytes without a line end, reading trims the line end and
// trailing blanks and takes at most 4095 bytes at a time.
#include <gtest/gtest.h>

#include <string>

#include "mabo/aww/awwconsole.h"
#include "mabo/aww/awwsystem.h"
#include "support/testsupport.h"

using mabo::string;

namespace {

// Standard input and output on pipes for the time of a test. The process
// gets its console first, so the console's own AllocConsole changes nothing.
class Redirected : public testing::Test {
 protected:
  void SetUp() override {
    AllocConsole();
    oldin = GetStdHandle(STD_INPUT_HANDLE);
    oldout = GetStdHandle(STD_OUTPUT_HANDLE);
    // Both pipes get 64 KiB buffers, so type() can write the longest test line, 5002 bytes, in one
    // call with no reader waiting.
    ASSERT_TRUE(CreatePipe(&inread, &inwrite, nullptr, 1 << 16));
    ASSERT_TRUE(CreatePipe(&outread, &outwrite, nullptr, 1 << 16));
    SetStdHandle(STD_INPUT_HANDLE, inread);
    SetStdHandle(STD_OUTPUT_HANDLE, outwrite);
  }
  // The saved handles are restored before the pipes are closed, so later tests do not inherit
  // closed standard handles.
  void TearDown() override {
    SetStdHandle(STD_INPUT_HANDLE, oldin);
    SetStdHandle(STD_OUTPUT_HANDLE, oldout);
    for (HANDLE h : {inread, inwrite, outread, outwrite}) CloseHandle(h);
  }
  void type(const std::string& text) {
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(inwrite, text.data(), DWORD(text.size()), &n, nullptr));
    ASSERT_EQ(n, DWORD(text.size()));
  }
  // Reads only what PeekNamedPipe reports as available, so it returns at once on an empty pipe
  // instead of blocking.
  std::string printed() {
    std::string out;
    DWORD avail = 0;
    while (PeekNamedPipe(outread, nullptr, 0, nullptr, &avail, nullptr) && avail) {
      char buffer[256];
      DWORD n = 0;
      if (!ReadFile(outread, buffer, sizeof buffer, &n, nullptr)) break;
      out.append(buffer, n);
    }
    return out;
  }

  aww::awwSystem sys;
  HANDLE oldin = nullptr, oldout = nullptr;
  HANDLE inread = nullptr, inwrite = nullptr, outread = nullptr, outwrite = nullptr;
};

TEST_F(Redirected, PrintWritesTheBytesWithoutALineEnd) {
  aws::Console* console = sys.getconsole();
  ASSERT_NE(console, nullptr);
  // Each call to getconsole answers the same object.
  EXPECT_EQ(sys.getconsole(), console);
  console->print("ab");
  console->print("cd\n");
  console->print(string("\x8a\xe8", 2));  // Windows-1250 bytes pass unchanged
  EXPECT_EQ(printed(), "abcd\n\x8a\xe8");
}

// Leading blanks are kept and only trailing ones go. "  spaced out \t \r\n" loses the tab, the
// blanks and the line end, and a line of blanks becomes empty.
TEST_F(Redirected, ReadlnAnswersTheLineWithoutItsTrailingBlanks) {
  struct Case {
    const char* typed;
    const char* line;
  };
  const Case cases[] = {
      {"hello\r\n", "hello"},
      {"  spaced out \t \r\n", "  spaced out"},
      {"   \r\n", ""},
      {"no line end", "no line end"},
  };
  aws::Console* console = sys.getconsole();
  for (const Case& c : cases) {
    type(c.typed);
    EXPECT_EQ(console->readln(), string(c.line)) << c.typed;
  }
}

// The first readln answers bytes 0 to 4094, and byte 4094 is 'y'. The second starts at 'z', byte
// 4095, and holds the other 905 bytes once "\r\n" is trimmed.
TEST_F(Redirected, ALongLineIsReadIn4095ByteParts) {
  std::string line(5000, 'x');
  line[4094] = 'y';
  line[4095] = 'z';
  type(line + "\r\n");
  aws::Console* console = sys.getconsole();
  string first = console->readln();
  ASSERT_EQ(first.length(), 4095);
  EXPECT_EQ(first.cstr()[4094], 'y');
  string rest = console->readln();
  EXPECT_EQ(rest.length(), 5000 - 4095);
  EXPECT_EQ(rest.cstr()[0], 'z');
}

// wait reads and drops the line "first", so the next readln sees "second".
TEST_F(Redirected, WaitConsumesOneLine) {
  aws::Console* console = sys.getconsole();
  type("first\r\n");
  console->wait();
  type("second\r\n");
  EXPECT_EQ(console->readln(), string("second"));
}

// With the write end closed and nothing buffered, the read fails and readln answers empty text.
TEST_F(Redirected, AFailedReadIsTheEmptyText) {
  CloseHandle(inwrite);
  inwrite = nullptr;
  EXPECT_EQ(sys.getconsole()->readln(), string(""));
}

// Only trailing codes 1 to 32 are removed: the leading blank stays, and '!' (33) is kept.
TEST(AwwTrimLine, RemovesCodesOneToThirtyTwoFromTheEndOnly) {
  EXPECT_EQ(aww::trimline(" a\x01\x1f \t\r\n", 8), string(" a"));
  EXPECT_EQ(aww::trimline("\t\t", 2), string(""));
  EXPECT_EQ(aww::trimline("a!", 2), string("a!"));
  EXPECT_EQ(aww::trimline("", 0), string(""));
}

}  // namespace
