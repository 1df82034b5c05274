// Keys, shift states and consoles through scripts run by the application
// harness: one table of key texts against code, modifiers, character, text
// and equality; variadic printing into the standard console and into a
// console window, a line read from posted keys, the empty line once the
// window is gone, and no match after the console's destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/aws/awsconsole.h"
#include "mabo/aws/awsstdctrls.h"
#include "mabo/aws/headless/huser.h"
#include "tests/mabo/kelo/gui/guiscript.h"

namespace {

using Lines = std::vector<std::string>;

struct KeyRow {
  const char* text;
  const char* other;  // compared with ==
  // shift alt ctrl lshift rshift, key, text, equal
  const char* expected;
};

}  // namespace

TEST(ScriptKey, TextsAgainstCodeModifiersCharacterAndEquality) {
  const KeyRow rows[] = {
      {"Ctrl+A", "CTRL+A", "false false true false false|A|Ctrl+A|true"},
      {"Ctrl+A", "Ctrl+a", "false false true false false|A|Ctrl+A|false"},
      {"Ctrl+a", "ctrl+a", "false false true false false|a|Ctrl+A|true"},
      {"Enter", "enter", "false false false false false||Enter|true"},
      {"Shift+F5", "F5", "true false false false false||Shift+F5|false"},
      {"alt+shift+ctrl+Delete", "Shift+Ctrl+Alt+Delete", "true true true false false||Shift+Ctrl+Alt+Delete|true"},
      {" ", "Space", "false false false false false||Space|true"},
      {"BackSpace", "backspace", "false false false false false||BackSpace|true"},
      {"x", "", "false false false false false|x|X|false"},
      {"", "no such key", "false false false false false|||true"},
  };
  // Truth values as texts: the script's true has no text of its own.
  std::string body = "function b(x) { if (x) return \"true\"; return \"false\"; }\nvar k;\n";
  for (const KeyRow& r : rows) {
    body += std::string("k = new Key(\"") + r.text + "\");\n";
    body += "Test.note(b(k.shift) + \" \" + b(k.alt) + \" \" + b(k.ctrl) + \" \" + b(k.lshift) + \" \" + "
            "b(k.rshift) + \"|\" + k.key + \"|\" + k + \"|\");\n";
    body += std::string("Test.note(k == \"") + r.other + "\");\nTest.note(k != \"" + r.other + "\");\n";
  }
  Lines got = guiscript::run("keys", body);
  ASSERT_EQ(got.size(), 3 * std::size(rows)) << testing::PrintToString(got);
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].text);
    std::string expected = rows[i].expected;
    std::string equal = expected.substr(expected.rfind('|') + 1);
    EXPECT_EQ(got[3 * i], expected.substr(0, expected.rfind('|') + 1));
    EXPECT_EQ(got[3 * i + 1], equal);
    EXPECT_EQ(got[3 * i + 2], equal == "true" ? "false" : "true");
  }
}

TEST(ScriptConsole, StandardConsolePrintsAndReads) {
  Lines got = guiscript::run("stdconsole", R"(var c = Console.std;
Test.note(c === Console.std);
c.print();
c.print(1, "a", null);
c.println();
c.println("b", 2.5);
Test.input("typed");
Test.note(c.readln());
Test.note(c.readln());
c.wait();
c.close();
Test.note(Test.output());
)");
  EXPECT_EQ(got, (Lines{"true", "typed", "", "1a\nb2.5\n"}));
}

TEST(ScriptConsole, WindowConsoleReadsPostedKeysAndEnds) {
  Lines got = guiscript::run("windowconsole",
                             R"(var c = new Console();
c.println("Name?", 1);
Test.note(c.readln());
Test.dropwindow(c);
Test.note("[" + c.readln() + "]");
c.print("nowhere");
c.wait();
c.destroy();
Test.pass();
try { c.print("x"); Test.note("taken"); } catch (e) { Test.note("refused"); }
try { c.readln(); Test.note("taken"); } catch (e) { Test.note("refused"); }
try { c.destroy(); Test.note("taken"); } catch (e) { Test.note("refused"); }
var d = new Console();
d.print("again");
Test.note(d === c);
)",
                             [](mabotest::AppHarness& h) {
                               h.post([](awh::HSystem& sys) {
                                 // The console window made by the script.
                                 aws::Memo* memo = nullptr;
                                 sys.forall(
                                     [](void* arg, aws::Component* c) {
                                       if (auto* w = dynamic_cast<aws::ConsoleImpl*>(c))
                                         *static_cast<aws::Memo**>(arg) = w->memo;
                                     },
                                     &memo);
                                 ASSERT_NE(memo, nullptr);
                                 EXPECT_EQ(memo->gettext(), "Name?1\n");
                                 awh::posttype(sys, memo, memo->gettext() + "Ann\n");
                                 aws::awsKey enter;
                                 enter.setcode(aws::KC_ENTER);
                                 sys.postkey(memo, aws::EV_KEYDOWN, enter);
                               });
                             });
  EXPECT_EQ(got, (Lines{"Ann", "[]", "refused", "refused", "refused", "false"}));
}

// A ShiftState is a snapshot of the system object's state: its five
// getters read the modifier bits and the two Shift sides.
TEST(ScriptShiftState, SnapshotsOfTheSystemsState) {
  Lines got = guiscript::run("shiftstates", R"(function b(x) { if (x) return "1"; return "0"; }
function bits(s) { return b(s.shift) + b(s.alt) + b(s.ctrl) + b(s.lshift) + b(s.rshift); }
var ctrl = Test.shiftstate(4, 0);
var all = Test.shiftstate(7, 3);
var left = Test.shiftstate(1, 1);
var right = Test.shiftstate(1, 2);
Test.note(bits(ctrl) + " " + bits(all) + " " + bits(left) + " " + bits(right));
)");
  EXPECT_EQ(got, (Lines{"00100 11111 10010 10001"}));
}
