// Dates as scripts use them, in a time zone with daylight-saving time set by
// the test (Central European: UTC+1, summer UTC+2).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "tests/mabo/kelo/scripttest.h"

namespace {

// Every test first sets a time zone one hour ahead of UTC with summer time, so each case checks
// both the local clock text and the UTC-based ticks; a zone change made here lasts for the rest of
// the process.
class Dates : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    _putenv("TZ=CET-1CEST");
    _tzset();
#else
    // In a POSIX TZ rule the offset sign is inverted, so "-1" means UTC+1; summer time runs from
    // the last Sunday of March to the last Sunday of October, ending at 3:00. The Windows form
    // above gives the zone names but no transition rule.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
#endif
    // Probe date 1 July 2003 at 12:00: tm_year counts from 1900 (103 gives 2003) and tm_mon from 0
    // (6 gives July).
    std::tm summer{};
    summer.tm_year = 103;
    summer.tm_mon = 6;
    summer.tm_mday = 1;
    summer.tm_hour = 12;
    // -1 lets mktime decide whether summer time applies; after the call, tm_isdst is positive only
    // if the zone really uses it on that day.
    summer.tm_isdst = -1;
    std::mktime(&summer);
    if (summer.tm_isdst <= 0) GTEST_SKIP() << "no daylight-saving time zone on this platform";
  }

  // Runs the statements; each printed line is one result.
  static std::vector<std::string> run(const std::string& body) {
    // Each Print.line of the script becomes one element of the returned vector, in order.
    return kelotest::runmodule("kldate", "program module Dates;\n" + body);
  }
};

TEST_F(Dates, TextForms) {
  EXPECT_EQ(run(R"(var d = new Date("24.12.2003 18:05:09");
Print.line(d);
Print.line(d.asString);
Print.line(d.sortString);
Print.line(d.format("@file"));
Print.line(d.format("@filed"));
Print.line(d.format("@SORT"));
Print.line(d.format(""));
)"),
            (std::vector<std::string>{"24.12.2003 18:05:09", "24.12.2003 18:05:09", "2003/12/24 18:05:09",
                                      "2003_12_24_18_05_09", "2003_12_24", "24.12.2003 18:05:09", "24.12.2003 18:05:09"}));
}

// Each text printed as the parser reads it, then its ticks.
TEST_F(Dates, Parser) {
  // Case: the text given to the constructor, how the Date then prints, and its ticks. Example:
  // 1.2.2003 7:05 local is 6:05 UTC, so 1044079500. 1.1.1970 0:00 local is 23:00 UTC the day
  // before, which is before tick 0, so -1. 19.1.2038 4:14:07 local is 2147483647, the largest
  // 32-bit tick.
  struct Case {
    const char* text;
    const char* shown;
    const char* ticks;
  } cases[] = {
      {"1.2.2003 7:05", "1.2.2003 7:05:00", "1044079500"},
      {"1 . 2 . 2003 7 : 05", "1.2.2003 7:05:00", "1044079500"},
      {"1.2.2003   7:05:09 and more", "1.2.2003 7:05:09", "1044079509"},
      {"5.3.2003", "5.3.2003 0:00:00", "1046818800"},
      {"1.7.2003 12:30:00", "1.7.2003 12:30:00", "1057055400"},  // summer: still 12:30
      {"5.3", "5.3.1900 0:00:00", "-1"},                         // no year: 1900 is out of range
      {"", "0.1.1900 0:00:00", "-1"},
      {"1.1.1970 0:00:00", "1.1.1970 0:00:00", "-1"},  // an hour before the first moment
      {"1.1.1970 1:00:00", "1.1.1970 1:00:00", "0"},
      {"19.1.2038 4:14:07", "19.1.2038 4:14:07", "2147483647"},
      {"19.1.2038 4:14:08", "19.1.2038 4:14:08", "-1"},
  };
  std::string body;
  std::vector<std::string> want;
  for (const Case& c : cases) {
    // One block per case, printing two lines, so want holds the shown text and then the ticks for
    // each case, in the same order.
    body += std::string("{ var d = new Date(\"") + c.text + "\"); Print.line(d); Print.line(d.ticks); }\n";
    want.push_back(c.shown);
    want.push_back(c.ticks);
  }
  EXPECT_EQ(run(body), want);
  // The setter reads the same way.
  EXPECT_EQ(run("var d = new Date(); d.asString = \"1 . 2 . 2003 7 : 05\"; Print.line(d);\n"),
            std::vector<std::string>{"1.2.2003 7:05:00"});
}

TEST_F(Dates, SettersCarryAndKeepTheClockTime) {
  // Setters carry over into the next unit: day 32 of January gives 1 February, and minutes -1 at
  // 1.3.2003 0:00 borrows back to 28.2.2003 23:59. Last line: 1 January to 1 July is 181 days, and
  // summer time moves the clock one hour, so 181 * 86400 - 3600.
  EXPECT_EQ(run(R"(var d = new Date("31.1.2003 12:00:00");
d.day = 32; Print.line(d);
d = new Date("15.6.2003 12:00:00"); d.month = 13; Print.line(d);
d = new Date("31.12.2003 12:00:00"); d.hours = 25; Print.line(d);
d = new Date("1.3.2003 0:00:00"); d.minutes = -1; Print.line(d);
d = new Date("1.3.2003 0:00:00"); d.seconds = 61; d.year = 2004; Print.line(d);
Print.line(d.day); Print.line(d.month); Print.line(d.year); Print.line(d.hours); Print.line(d.minutes); Print.line(d.seconds);
d = new Date("15.1.2003 12:00:00"); d.month = 7; Print.line(d);
d = new Date("15.7.2003 12:00:00"); d.month = 1; Print.line(d);
Print.line(new Date("1.7.2003 12:00:00").ticks - new Date("1.1.2003 12:00:00").ticks);
)"),
            (std::vector<std::string>{"1.2.2003 12:00:00", "15.1.2004 12:00:00", "1.1.2004 1:00:00", "28.2.2003 23:59:00",
                                      "1.3.2004 0:01:01", "1", "3", "2004", "0", "1", "1", "15.7.2003 12:00:00",
                                      "15.1.2003 12:00:00", std::to_string(181 * 86400 - 3600)}));
}

TEST_F(Dates, Ticks) {
  // Setting ticks to -1 throws "Date out of range" and leaves the date as it was. Year 2040 lies
  // past the 32-bit tick range, so its ticks read -1 while year still reads 2040.
  EXPECT_EQ(run(R"(var d = new Date("24.12.2003 18:05:09");
d.ticks = 0; Print.line(d); Print.line(d.ticks);
d.ticks = 2147483647; Print.line(d);
d.ticks = 1057055400; Print.line(d);
try { d.ticks = -1; } catch (e) { Print.line(e); }
Print.line(d);
d.year = 2040; Print.line(d.ticks); Print.line(d.year);
var now = new Date(); Print.line(now.ticks > 1500000000);
)"),
            (std::vector<std::string>{"1.1.1970 1:00:00", "0", "19.1.2038 4:14:07", "1.7.2003 12:30:00",
                                      "Date out of range", "1.7.2003 12:30:00", "-1", "2040", "true"}));
}

}  // namespace
