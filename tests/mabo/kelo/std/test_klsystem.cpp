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

// A script body run after a common head, with the lines it prints.
struct ScriptCase {
  const char* body;
  Lines out;
};

template <size_t N>
void runcases(const std::string& head, const ScriptCase (&cases)[N]) {
  for (const auto& c : cases) EXPECT_EQ(run(head + c.body), c.out) << c.body;
}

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
  const ScriptCase cases[] = {
      {"Print.line(dumped(\"x\", \"y\"));", {"xy:a;b;c;s;"}},
      {"Print.line(late(1));", {"12,101"}},
      {"Print.line(caught(2));", {"4:x;y;s;"}},
      {"try { deeper(0); } catch (e) { Print.line((\"\" & e).beginsWith(\"Stack overflow\")); }\n"
       "Print.line(dumped(1, 2)); Print.line(caught(3)); Print.line(late(2));",
       {"true", "12:a;b;c;s;", "6:x;y;s;", "13,101"}},
  };
  runcases(head, cases);
}

// A method whose code only joins "this" and takes its arguments keeps them
// in their slots until its locals can be seen: whatever looks sees them
// complete and current, and calls to and from methods with locals made at
// entry, deep recursion and errors go as they would with the locals made.
TEST(System, ArgumentsInSlotsWhenSeen) {
  const std::string head = R"(var depth = 0;
var st = system;
function listed(state) {
  var l = state.getSub("locals"); var t = "";
  for (var i = 0; i < l.count; i = i + 1) t = t & l[i].getVar("name") & "=" & l[i].getSub("value").getVar("tostring") & ";";
  return t;
}
function seen(a, b) { return listed(st.interpretState); }
function missing(a, b) { return a & nothere; }
function adder(a, b) { var f = ({ value + a }); return f(new (value = b)); }
function down(n) { if (n == 0) return listed(st.interpretState); return plain(n - 1) & n; }
function plain(n) { var m = n; return down(m) & m; }
function thrower(a) { return a / 0; }
function guarded(a) { try { return thrower(a); } catch (e) { return listed(st.interpretState); } }
function lazydeep(n) { depth = n; return lazydeep(n + 1); }
function madedeep(n) { var k = n; depth = k; return madedeep(k + 1); }
)";
  const ScriptCase cases[] = {
      {"Print.line(seen(1, \"two\"));", {"a=1;b=two;"}},
      {"Print.line(adder(5, 2) & \",\" & adder(6, 3));", {"7,9"}},
      {"Print.line(down(3));", {"n=0;011223"}},
      {"Print.line(guarded(4));",
       {"a=4;e=Division by zero\\nStack:\\nSys.module ... thrower\\nSys.module ... guarded\\nSys.module ... @init\\n;"}},
      {"try { lazydeep(1); } catch (e) { Print.line(depth); }\n"
       "try { madedeep(1); } catch (e) { Print.line(depth); }\n"
       "Print.line(seen(3, 4)); Print.line(down(1));",
       {"1023", "1023", "a=3;b=4;", "n=0;01"}},
  };
  runcases(head, cases);
  // The search of a missing variable starts at the frame's locals.
  Lines out = run(head + "try { missing(1, 2); } catch (e) { Print.line(\"\" & e); }");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].rfind("Property not found:nothere,Searched in:\n:Interface.empty:kelo::klInstance;", 0), 0u) << out[0];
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
