// The Control, Window and Form natives: geometry, visibility and parent
// rules, fonts, tags, data, destruction; window titles, styles, message
// boxes and input; forms loading windows, their handler objects and the
// search for controls; the message box answers against stand-in services.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mabo/aws/headless/huser.h"
#include "mabo/kelo/gui/klcontrols.h"
#include "tests/mabo/kelo/gui/guiscript.h"

using namespace kelo;
using Lines = std::vector<std::string>;

namespace {

// Services that answer as told and remember what was asked.
struct Answering : mabo::MSystem {
  // yes answers every two-way question, and three is what askyesnocancel returns. asked keeps only
  // the last question, prefixed by the service that got it.
  bool yes = true;
  int three = 0;
  std::string asked;
  void showinfo(mabo::string t) override { asked = "info:" + std::string(t.cstr()); }
  void showerror(mabo::string t) override { asked = "error:" + std::string(t.cstr()); }
  bool askyesno(mabo::string t) override { asked = "yn:" + std::string(t.cstr()); return yes; }
  int askyesnocancel(mabo::string t) override { asked = "ync:" + std::string(t.cstr()); return three; }
  bool askretry(mabo::string t) override { asked = "ar:" + std::string(t.cstr()); return yes; }
  bool askok(mabo::string t) override { asked = "oc:" + std::string(t.cstr()); return yes; }
};

// Put before FORM so the file is a whole XML document.
const char* const PROLOG = "<?xml version=\"1.0\"?>\n";

// A window with one control of each standard class; "p" holds a button.
const char* const FORM = R"xml(<window rep.name="t.controls" name="main" text="Controls" w="400" h="400" onclose="closing(main)">
  <place name="p" x="0" y="0" w="200" h="200">
    <button name="b" x="10" y="20" w="30" h="40" text="Hi" onclick="clicked(b)"/>
    <button name="b2" x="50" y="20" w="30" h="40" text="Two"/>
  </place>
  <place name="q" x="200" y="0" w="100" h="100"/>
  <edit name="ed" root="@name" x="0" y="300" w="50" h="20"/>
  <place name="row" x="0" y="330" w="200" h="70" layout="vlist">
    <button name="l1" ll.vsize="30"/>
    <button name="l2" ll.vsize="30"/>
  </place>
</window>
)xml";

// Runs body with the form written to data/forms/controls.xml, where loadWindow finds it by its
// rep.name "t.controls".
std::vector<std::string> runwithform(const char* name, const std::string& body) {
  return guiscript::run(name, body, [](mabotest::AppHarness& h) {
    h.put("data/forms/controls.xml", std::string(PROLOG) + FORM);
  });
}

}  // namespace

// The three-way answer maps 0 to y, 1 to n and 2 to c. The two-way kinds follow yes, and "o" and
// "e" only inform, answering o whatever yes holds.
TEST(MsgBoxAnswer, EachKindAgainstTheServices) {
  struct Row {
    const char* kind;
    bool yes;
    int three;
    const char* answer;
    const char* asked;
  } rows[] = {
      {"yn", true, 0, "y", "yn:q"},   {"yn", false, 0, "n", "yn:q"},   {"ync", true, 0, "y", "ync:q"},
      {"ync", true, 1, "n", "ync:q"}, {"ync", true, 2, "c", "ync:q"},  {"ar", true, 0, "r", "ar:q"},
      {"ar", false, 0, "a", "ar:q"},  {"oc", true, 0, "o", "oc:q"},    {"oc", false, 0, "c", "oc:q"},
      {"o", false, 0, "o", "info:q"},   {"e", false, 0, "o", "error:q"},
      // An answer the three-way question does not have confirms nothing.
      {"ync", true, 3, "c", "ync:q"}, {"ync", true, -1, "c", "ync:q"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.kind) + " " + std::to_string(r.three));
    // A fresh service for each row, so asked holds only this row's question.
    Answering s;
    s.yes = r.yes;
    s.three = r.three;
    mabo::string answer;
    ASSERT_TRUE(msgboxanswer(s, "q", r.kind, answer));
    EXPECT_STREQ(answer.cstr(), r.answer);
    EXPECT_EQ(s.asked, r.asked);
  }
  // Kinds are matched with their case: upper-case, empty or unknown kinds return false before any
  // service is asked.
  for (const char* kind : {"YN", "", "y", "ok", "E"}) {
    Answering s;
    mabo::string answer;
    EXPECT_FALSE(msgboxanswer(s, "q", kind, answer)) << kind;
    EXPECT_EQ(s.asked, "") << kind;
  }
}

// Setting one coordinate keeps the other and the size (or the position).
TEST(ControlNatives, GeometryKeepsTheOtherValue) {
  struct Row {
    const char* set;
    const char* expected;  // X,Y,W,H after it
  } rows[] = {
      {"b.X = 5;", "5,20,30,40"},   {"b.Y = 7;", "10,7,30,40"},  {"b.W = 60;", "10,20,60,40"},
      {"b.H = 9;", "10,20,30,9"},   {"b.X = \"3\";", "3,20,30,40"},
  };
  std::string body = "var f = new Form();\nvar w = f.loadWindow(\"t.controls\");\nvar b = f->b;\n";
  // Each row first resets b to 10,20,30,40, so it sees only its own change. The text "3" sets X as
  // the number 3.
  for (const Row& r : rows)
    body += std::string("b.X = 10; b.Y = 20; b.W = 30; b.H = 40;\n") + r.set +
            "\nTest.note(\"\" + b.X + \",\" + b.Y + \",\" + b.W + \",\" + b.H);\n";
  body += "w.X = 11; w.W = 222; Test.note(\"\" + w.X + \",\" + w.W);\n";
  Lines got = runwithform("geometry", body);
  // One note per row, plus one for the window.
  ASSERT_EQ(got.size(), std::size(rows) + 1) << testing::PrintToString(got);
  for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(got[i], rows[i].expected) << rows[i].set;
  EXPECT_EQ(got.back(), "11,222");
}

// b reads invisible while its window is not shown, yet show makes it visible. A button given as
// parent is refused and b stays in p, while place q is taken. Each read of font makes a new
// object, so f1 === f2 is false, and the window's parent notes as false.
TEST(ControlNatives, VisibilityParentFontTagAndData) {
  Lines got = runwithform("controlstate", R"kl(var f = new Form();
var w = f.loadWindow("t.controls");
var b = f->b;
Test.note(b.visible);
b.visible = false;
Test.note(b.visible);
b.show();
Test.note(b.visible);
b.hide();
Test.note(b.visible);
b.enabled = false;
Test.note(b.enabled);
b.enabled = 1;
Test.note(b.enabled);
Test.note(b.parent === f->p);
b.parent = f->b2;
Test.note(b.parent === f->p);
b.parent = f->q;
Test.note(b.parent === f->q);
Test.note(w.parent);
var f1 = b.font;
var f2 = b.font;
Test.note(f1 === f2);
b.font = f1;
b.tag = 42;
Test.note(b.tag);
w.show();
)kl");
  EXPECT_EQ(got, (Lines{"false", "false", "true", "false", "false", "true", "true", "true", "true", "false", "false",
                        "42"}));
}

// Data saved and loaded through the window and through one control; the
// properties of an XML element; children cleared.
TEST(ControlNatives, DataPropertiesAndChildren) {
  // The edit's root "@name" is the key in the data node, both for the whole window and for the
  // edit alone. loadProps sets X and tag from the node, and clearChilds removes b from p while p
  // keeps its width.
  Lines got = runwithform("controldata", R"kl(var f = new Form();
var w = f.loadWindow("t.controls");
var d = new XMLNode();
f->ed.text = "abc";
w.saveData(d);
Test.note(d.getVar("name"));
d.setVar("name", "xyz");
w.loadData(d);
Test.note(f->ed.text);
f->ed.text = "";
f->ed.loadData(d);
Test.note(f->ed.text);
f->ed.text = "uvw";
var e = new XMLNode();
f->ed.saveData(e);
Test.note(e.getVar("name"));
var n = new XMLNode();
n.setVar("name", "b2");
n.setVar("x", "77");
n.setVar("tag", "fromxml");
f->b2.loadProps(n, f);
Test.note(f->b2.X);
Test.note(f->b2.tag);
f->p.clearChilds();
Test.note(f->b);
Test.note(f->p.W);
)kl");
  EXPECT_EQ(got, (Lines{"abc", "xyz", "xyz", "uvw", "77", "fromxml", "false", "200"}));
}

// After destroy and one pass of the loop every native refuses the wrapper;
// its parent reads as null.
TEST(ControlNatives, DestroyedControlRefusesCalls) {
  // Right after destroy, b still answers 10. Only after Test.pass are its natives refused, and
  // b.parent and f->b then note false.
  Lines got = runwithform("destroyed", R"kl(var f = new Form();
var w = f.loadWindow("t.controls");
var b = f->b;
b.destroy();
Test.note(b.X);
Test.pass();
try { Test.note(b.X); } catch (e) { Test.note("refused"); }
try { b.visible = true; Test.note("taken"); } catch (e) { Test.note("refused"); }
try { Test.note(b.tag); } catch (e) { Test.note("refused"); }
try { b.text = "x"; Test.note("taken"); } catch (e) { Test.note("refused"); }
Test.note(b.parent);
Test.note(f->b);
)kl");
  EXPECT_EQ(got, (Lines{"10", "refused", "refused", "refused", "refused", "false", "false"}));
}

// The shown messages come after the script's notes in the output: the "o" box, the empty alert,
// then a and 1, each ending a line. The refused "YN" box shows nothing.
TEST(WindowNatives, TitleStyleMessagesAndResolution) {
  Lines got = guiscript::run("window", R"kl(var w = new Window();
Test.note(w.visible);
w.text = "Title";
Test.note(w.text);
w.style = "dialog";
Test.note(w.style);
Test.note(Window.msgbox("Sure?", "o"));
try { Window.msgbox("Sure?", "YN"); Test.note("taken"); } catch (e) { Test.note(e); }
Window.alert();
Window.alert("a", 1, null);
Test.note(Window.ppmmx > 0);
Test.note(Window.ppmmy > 0);
)kl");
  // At least six lines, so the indexed checks below stay in range.
  ASSERT_GE(got.size(), 6u) << testing::PrintToString(got);
  EXPECT_EQ(got[0], "true");
  EXPECT_EQ(got[1], "Title");
  EXPECT_EQ(got[2], "dialog");
  EXPECT_EQ(got[3], "o");
  EXPECT_NE(got[4].find("Unknown argument for Window.msgbox:YN"), std::string::npos) << got[4];
  EXPECT_EQ(Lines(got.begin() + 5, got.end()),
            (Lines{"true", "true", "shown: Sure?", "shown: ", "shown: a\n1\n"}));
}

// denyClose in the onclose handler text keeps the window.
TEST(WindowNatives, DenyCloseKeepsTheWindow) {
  bool kept = false;
  Lines got = guiscript::run(
      "denyclose",
      R"kl(class H {
  constructor() { }
  function closing(w) { Test.note("closing " + w.text); w.denyClose(); }
}
var f = new Form();
f.handler = new H();
var w = f.loadWindow("t.controls");
w.show();
system->keep = f;
Harness.run();
)kl",
      [&](mabotest::AppHarness& h) {
        h.put("data/forms/controls.xml", std::string(PROLOG) + FORM);
        // The first posted step closes the window, so the onclose text runs closing(main), which
        // calls denyClose. The second step reads whether the window is still visible.
        h.post([](awh::HSystem& sys) { dynamic_cast<aws::Window*>(mabotest::findcontrol(sys, "main"))->close(); });
        h.post([&](awh::HSystem& sys) {
          aws::Control* w = mabotest::findcontrol(sys, "main");
          kept = w && w->getvisible();
        });
      });
  EXPECT_EQ(got, (Lines{"closing Controls"}));
  EXPECT_TRUE(kept);
}

// After destroy and a pass, setting the handler is still taken while search is refused. A handler
// never set notes as false, and a missing resource ends the run with its error as the last line.
TEST(FormNatives, LoadingSearchingAndTheHandler) {
  Lines got = runwithform("form", R"kl(class H {
  constructor() { }
  function clicked(b) { Test.note("clicked " + b.text); }
  function closing(w) { }
}
var f = new Form();
Test.note(f.handler);
var h = new H();
f.handler = h;
Test.note(f.handler === h);
var w = f.loadWindow("t.controls");
Test.note(w.text);
Test.note(f.search("b") === f->b);
Test.note(f.search("none"));
Test.note(f->none);
f.destroy();
Test.pass();
f.handler = null;
Test.note(f.handler);
try { f.search("b"); Test.note("taken"); } catch (e) { Test.note("refused"); }
var g = new Form(w);
Test.note(g.handler);
g.loadWindow("t.missing");
)kl");
  ASSERT_EQ(got.size(), 10u) << testing::PrintToString(got);
  EXPECT_EQ(got[0], "false");
  EXPECT_EQ(got[1], "true");
  EXPECT_EQ(got[2], "Controls");
  EXPECT_EQ(got[3], "true");
  EXPECT_EQ(got[4], "false");
  EXPECT_EQ(got[5], "false");
  EXPECT_EQ(got[6], "false");
  EXPECT_EQ(got[7], "refused");
  // A form made for a wrapper whose window is gone belongs to the system.
  EXPECT_EQ(got[8], "false");
  EXPECT_NE(got[9].find("XML not found:t.missing"), std::string::npos) << got[9];
}

// A click runs the handler text on the form's handler object.
TEST(FormNatives, ClickRunsTheHandlerText) {
  // The posted click on b runs its onclick text "clicked(b)" on H, which notes the button's text.
  Lines got = guiscript::run(
      "formclick",
      R"kl(class H {
  constructor() { }
  function clicked(b) { Test.note("clicked " + b.text); }
  function closing(w) { }
}
var f = new Form();
f.handler = new H();
var w = f.loadWindow("t.controls");
system->keep = f;
Harness.run();
)kl",
      [](mabotest::AppHarness& h) {
        h.put("data/forms/controls.xml", std::string(PROLOG) + FORM);
        h.post([](awh::HSystem& sys) { awh::postclick(sys, dynamic_cast<aws::Button*>(mabotest::findcontrol(sys, "b"))); });
      });
  EXPECT_EQ(got, (Lines{"clicked Hi"}));
}
