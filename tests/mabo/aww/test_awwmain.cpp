#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/aww/awwmain.h"

namespace {

std::vector<std::string> split(const char* line) {
  std::string copy(line);
  std::vector<char> text(copy.begin(), copy.end());
  text.push_back(0);
  std::vector<char*> argv;
  aww::splitcommandline(text.data(), argv);
  EXPECT_FALSE(argv.empty());
  EXPECT_EQ(argv.back(), nullptr);
  std::vector<std::string> out;
  for (size_t i = 0; i + 1 < argv.size(); ++i) out.push_back(argv[i]);
  return out;
}

using Args = std::vector<std::string>;

TEST(SplitCommandLine, Table) {
  struct Case {
    const char* line;
    Args args;
  } cases[] = {
      {"", {}},
      {"   ", {}},                   // blanks only give no argument
      {"a b  ", {"a", "b"}},        // trailing blanks give no empty argument
      {"a b ", {"a", "b"}},
      {"-language:cz \"C:\\My Scores\\a.xml\"", {"-language:cz", "C:\\My Scores\\a.xml"}},
      {"a\tb", {"a\tb"}},           // a tab does not split
      {"\t\ta", {"a"}},             // leading tabs are skipped
      {"\"ab\"cd", {"ab", "cd"}},   // a closing quote ends the argument
      {"\"open ended", {"open ended"}},
      {"x\"y z", {"x\"y", "z"}},    // a quote inside an argument stays
      {"\"\" b", {"", "b"}},        // an empty quoted argument counts
      {"\xe8\xe1st b", {"\xe8\xe1st", "b"}},  // bytes over 127 are text
  };
  for (const Case& c : cases) EXPECT_EQ(split(c.line), c.args) << "line [" << c.line << "]";
}

TEST(SplitCommandLine, ArgumentsFollowTheProgramName) {
  EXPECT_EQ(aww::commandarguments(L"\"C:\\a b\\app.exe\" -x y"), " -x y");
  EXPECT_EQ(aww::commandarguments(L"app.exe"), "");
  EXPECT_EQ(aww::commandarguments(L"  app.exe \"q\""), " \"q\"");
  EXPECT_EQ(aww::commandarguments(nullptr), "");
}

}  // namespace
