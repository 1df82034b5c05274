// The system object's services from scripts: arrays from argument lists,
// globals by computed name, the call stack and interpreter state, the clock
// and commands; and the script class Exception.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "mabo/kelo/std/klsystem.h"
#include "mabo/kelo/vm/klrt.h"
#include "tests/mabo/kelo/kelotest.h"
#include "tests/mabo/kelo/scripttest.h"

using namespace kelo;

namespace {

using kelotest::Lines;

const kelotest::ModuleRunner run{"klsystem", "program module Sys;\n"};

TEST(System, ArraysAndGlobals) {
  EXPECT_EQ(run(R"(var e = [];
Print.line(e.count);
var n = null;
var a = [1, "two", n, e];
Print.line(a.count);
Print.line(a[1]);
Print.line(a[2]);
Print.line(a[3] === e);
Print.line(system.createArray("x", "y").join("+"));
var name = "g" & 1;
Print.line(system[name]);
system->g1 = 5;
Print.line(system[name] + system->g1);
Print.line(system->Sys === system["Sys"]);
)"),
            (Lines{"0", "4", "two", "false", "true", "x+y", "false", "10", "true"}));
}

TEST(System, StackTraceAndState) {
  Lines out = run(R"(function inner(x) { var local = x; return system.getStackTrace(); }
function outer() { return inner("v"); }
Print.line(outer());
function state(x) { var local = x; var s = system; return s.interpretState; }
var st = state("seen");
Print.line(st.name);
Print.line(st.getSub("locals").count > 0);
)");
  ASSERT_EQ(out.size(), 3u);
  EXPECT_NE(out[0].find("inner\n"), std::string::npos) << out[0];
  EXPECT_LT(out[0].find("inner\n"), out[0].find("outer\n")) << "innermost first";
  EXPECT_EQ(out[1], "interpret_state");
  EXPECT_EQ(out[2], "true");
}

// A frame's locals are complete whenever something looks at them: the
// state dump, an inline method made mid-call, a catch in the frame; frames
// given back at the "Stack overflow" limit serve the next calls.
TEST(System, FrameLocalsWhenSeen) {
  const std::string head = R"(function listed(st) {
  var l = st.getSub("locals"); var t = "";
  for (var i = 0; i < l.count; i = i + 1) t = t & l[i].getVar("name") & ";";
  return t;
}
function dumped(a, b) { var c = a & b; var s = system; return c & ":" & listed(s.interpretState); }
function late(n) {
  var k = n; var h = ({ value + k }); k = k + 1;
  var r = h(new (value = 10)); k = 100;
  return r & "," & h(new (value = 1));
}
function caught(x) {
  var y = x;
  try { var z = 1 / 0; } catch (e) { y = y + x; }
  var s = system; return y & ":" & listed(s.interpretState);
}
function deeper(n) { var k = n; return deeper(k + 1); }
)";
  const struct {
    const char* body;
    Lines out;
  } cases[] = {
      {"Print.line(dumped(\"x\", \"y\"));", {"xy:a;b;c;s;"}},
      {"Print.line(late(1));", {"12,101"}},
      {"Print.line(caught(2));", {"4:x;y;s;"}},
      {"try { deeper(0); } catch (e) { Print.line((\"\" & e).beginsWith(\"Stack overflow\")); }\n"
       "Print.line(dumped(1, 2)); Print.line(caught(3)); Print.line(late(2));",
       {"true", "12:a;b;c;s;", "6:x;y;s;", "13,101"}},
  };
  for (const auto& c : cases) EXPECT_EQ(run(head + c.body), c.out) << c.body;
}

TEST(System, ClockAndCommand) {
  double a = programclock();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  double b = programclock();
  EXPECT_GE(b - a, 0.025);
  EXPECT_GE(a, 0.0);
  EXPECT_NEAR(b * 1000, std::round(b * 1000), 1e-6) << "whole milliseconds";

  EXPECT_EQ(run(R"(var s = system;
var t = s.clock;
Print.line(t is Number);
Print.line(s.clock >= t);
Print.line(s.command("exit 3"));
Print.line(s.command("exit 0"));
)"),
            (Lines{"true", "true", "3", "0"}));
}

TEST(System, Exceptions) {
  EXPECT_EQ(run(R"(var e = new Exception("boom");
Print.line(e);
Print.line(e is Exception);
try { throw new Exception(42); } catch (x) { Print.line(x); }
try { var z = 1 / 0; } catch (x) { Print.line(x is Exception); }
)"),
            (Lines{"boom", "true", "42", "true"}));
}

}  // namespace
