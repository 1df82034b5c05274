// The natives of the standard controls: one table of calls against the
// state of each class's control, translated captions, selections, speed
// groups and buttons (colours, shared images, buttons made from scripts),
// an empty onclick text, and calls refused on the wrong wrapper class or a
// destroyed control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/aws/headless/huser.h"
#include "mabo/com/langman.h"
#include "tests/mabo/kelo/gui/guiscript.h"
#include "mabo/kelo/gui/klgui.h"
#include "mabo/kelo/gui/klwrap.h"
#include "tests/mabo/kelo/gui/guitest.h"
#include "tests/support/testsupport.h"

using namespace kelo;
using Lines = std::vector<std::string>;

namespace {

// The window that runstd loads as "t.std" has one control of each standard class, plus a speed
// group holding three speed buttons g0 to g2.
const char* const FORM = R"xml(<?xml version="1.0"?>
<window rep.name="t.std" text="Std" w="400" h="400">
  <button name="bt" text="B"/>
  <radiogroup name="rg" text="R"/>
  <checkbox name="cb" text="C"/>
  <speedbutton name="sb"/>
  <speedbutton name="sb2"/>
  <speedgroup name="sg">
    <speedbutton name="g0"/>
    <speedbutton name="g1"/>
    <speedbutton name="g2"/>
  </speedgroup>
  <listbox name="lb"/>
  <packedlist name="pl"/>
  <edit name="ed"/>
  <memo name="me"/>
  <label name="la"/>
  <wraplabel name="wl"/>
  <trackbar name="tb"/>
</window>
)xml";

// The form file is put at data/forms/std.xml before the script runs. Each body starts with f
// holding the form of the loaded window, and controls are reached as f->name.
Lines runstd(const char* name, const std::string& body) {
  return guiscript::run(name, "var f = new Form();\nvar w = f.loadWindow(\"t.std\");\n" + body,
                        [](mabotest::AppHarness& h) { h.put("data/forms/std.xml", FORM); });
}

}  // namespace

// Each row sets a property and reads it back through the natives.
TEST(StandardControls, NativesAgainstControlState) {
  // hello translates to Hallo, so "$hello" reads back as Hallo on the button, radio group,
  // checkbox, speed button and both labels. The edit, the memo and the radio group's items keep
  // the text as it was set.
  mabotest::Translations table("hello=Hallo\n");
  // The values are converted on the way in: a Store as the radio group's cur reads 0, null as
  // checked reads false, 1 as switched reads true, and cur 99 in a three-button speed group reads
  // -1.
  const std::vector<guiscript::Row> rows = {
      {"f->bt.text = \"$hello\"; f->bt.text", "Hallo"},
      {"f->bt.onclick = \"go()\"; f->bt.onclick", "go()"},
      {"f->rg.text = \"$hello\"; f->rg.text", "Hallo"},
      {"f->rg.items = \"$x\\ny\"; f->rg.items", "$x\ny"},
      {"f->rg.cur = \"1\"; f->rg.cur", "1"},
      {"f->rg.cur = new Store(); f->rg.cur", "0"},
      {"f->cb.text = \"$hello\"; f->cb.text", "Hallo"},
      {"f->cb.checked = true; f->cb.checked", "true"},
      {"f->cb.checked = null; f->cb.checked", "false"},
      {"f->sb.text = \"$hello\"; f->sb.text", "Hallo"},
      {"f->sb.onclick = \"push()\"; f->sb.onclick", "push()"},
      {"f->sb.switched = 1; f->sb.switched", "true"},
      {"f->sb.color = \"Red\"; f->sb.color", "Red"},
      {"f->sg.cur", "-1"},
      // A speed group has no font of its own.
      {"f->sg.font", "false"},
      {"f->sg.cur = 2; f->sg.cur", "2"},
      {"f->sg.cur = 99; f->sg.cur", "-1"},
      {"f->lb.items = \"a\\nb\\nc\\nd\"; f->lb.items", "a\nb\nc\nd"},
      {"f->lb.cur = 2; f->lb.cur", "2"},
      {"f->lb.multiSelect = true; f->lb.multiSelect", "true"},
      {"f->lb.selected = \"0;3;\"; f->lb.selected", "0;3;"},
      {"f->lb.selected = \"1;\"; f->lb.selected", "1;"},
      {"f->pl.items = \"p\\nq\"; f->pl.items", "p\nq"},
      {"f->pl.cur = 1; f->pl.cur", "1"},
      {"f->ed.text = \"$hello\"; f->ed.text", "$hello"},
      {"f->ed.modified = true; f->ed.modified", "true"},
      {"f->me.text = \"$hello\"; f->me.text", "$hello"},
      {"f->me.modified = false; f->me.modified", "false"},
      {"f->la.text = \"$hello\"; f->la.text", "Hallo"},
      {"f->wl.text = \"$hello\"; f->wl.text", "Hallo"},
      {"f->tb.max = 50; f->tb.max", "50"},
      {"f->tb.min = 5; f->tb.min", "5"},
      {"f->tb.cur = 20; f->tb.cur", "20"},
      {"f->tb.frequency = 10; f->tb.frequency", "10"},
  };
  // notingbody makes one script that notes each row's value, and expectnoted compares the notes
  // row by row.
  guiscript::expectnoted(rows, runstd("stdtable", guiscript::notingbody(rows)));
}

TEST(StandardControls, SpeedButtonImagesColoursAndNewButtons) {
  // Reading the image gives a different object from p, yet one Picture's data: W set to 9 through
  // q shows on p and on the button. Setting sb2's empty image removes sb's image while p keeps 9.
  // An unknown colour name reads "none", and a speed button made from a script is 20×20.
  Lines got = runstd("sbimage", R"kl(var p = new Picture();
p.W = 7;
f->sb.image = p;
var q = f->sb.image;
Test.note(q === p);
q.W = 9;
Test.note(p.W);
Test.note(f->sb.image.W);
var e = f->sb2.image;
try { Test.note(e.W); } catch (x) { Test.note("empty"); }
f->sb.image = e;
try { Test.note(f->sb.image.W); } catch (x) { Test.note("removed"); }
Test.note(p.W);
f->sb.color = "#12AB9F";
Test.note(f->sb.color);
f->sb.color = "nosuchcolour";
Test.note(f->sb.color);
var b = new SpeedButton(f);
Test.note("" + b.W + "x" + b.H);
)kl");
  EXPECT_EQ(got, (Lines{"false", "9", "9", "empty", "removed", "9", "#12AB9F", "none", "20x20"}));
}

// An empty onclick text leaves the button without a handler: the click
// reaches the form's handler object with nothing to run.
TEST(StandardControls, EmptyOnclickRunsNothing) {
  // H.go would note "ran" if the click ran it, so a single note "[]" shows that the empty onclick
  // text left nothing to run.
  Lines got = guiscript::run(
      "emptyonclick",
      R"kl(class H {
  constructor() { }
  function go() { Test.note("ran"); }
}
var f = new Form();
f.handler = new H();
var w = f.loadWindow("t.std");
f->bt.onclick = "go()";
f->bt.onclick = "";
Test.note("[" + f->bt.onclick + "]");
system->keep = f;
Harness.run();
)kl",
      [](mabotest::AppHarness& h) {
        h.put("data/forms/std.xml", FORM);
        // The click on bt is posted to the headless system, and the click is handled when the
        // script calls Harness.run().
        h.post([](awh::HSystem& sys) { awh::postclick(sys, dynamic_cast<aws::Button*>(mabotest::findcontrol(sys, "bt"))); });
      });
  EXPECT_EQ(got, (Lines{"[]"}));
}

namespace {

using Wrappers = guitest::NativeCalls;

}  // namespace

// A native takes only "this" of its own wrapper class, and only while the
// control lives.
TEST_F(Wrappers, WrongClassAndDestroyedControlRefused) {
  // Three controls on one window, each wrapped, are each called with a native of another class:
  // Edit on a Memo, ListBox on a PackedList, Button on an Edit. Each of those calls fails, while
  // the natives of their own classes and Control_get_X succeed.
  aws::Window* win = new aws::Window(&sys, &sys);
  aws::Memo* memo = new aws::Memo(win, &sys);
  aws::PackedList* packed = new aws::PackedList(win, &sys);
  aws::Edit* edit = new aws::Edit(win, &sys);
  klObject* m = wrapcomponent(memo, &rt);
  klObject* p = wrapcomponent(packed, &rt);
  klObject* e = wrapcomponent(edit, &rt);
  EXPECT_FALSE(call(natives::Edit_get_text, m));
  EXPECT_FALSE(call(natives::ListBox_get_items, p));
  EXPECT_FALSE(call(natives::Button_get_text, e));
  EXPECT_TRUE(call(natives::Memo_get_text, m));
  EXPECT_TRUE(call(natives::PackedList_get_items, p));
  EXPECT_TRUE(call(natives::Edit_get_text, e));
  EXPECT_TRUE(call(natives::Control_get_X, e));
  delete edit;
  // The wrapper e outlives its control, and after the delete even the Control natives refuse,
  // except get_parent.
  EXPECT_FALSE(call(natives::Edit_get_text, e));
  EXPECT_FALSE(call(natives::Control_get_X, e));
  EXPECT_TRUE(call(natives::Control_get_parent, e)) << "a lost parent reads as null";
  for (klObject* o : {m, p, e}) o->release();
  delete win;
}
