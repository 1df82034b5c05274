// The note editor in a whole run on the headless back end: a form's
// "brevist" element, its one script object, and the natives driven from
// scripts and from a form's handler texts. The test natives paint an
// editor, post pointer events to it and deliver them at once, and give the
// points of cursor positions (a column's x, the middle staff line's y).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/edit/noteeditor.h"
#include "app/notobjs/klnoteeditor.h"
#include "app/notobjs/notobjs.h"
#include "mabo/aws/headless/hsystem.h"
#include "mabo/aws/headless/huser.h"
#include "mabo/kelo/gui/klwrap.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klintf.h"
#include "support/apptest.h"

using mabotest::AppHarness;
using mabotest::noted;
using Lines = std::vector<std::string>;

namespace {

awh::HSystem& hsys() { return *dynamic_cast<awh::HSystem*>(notes::appsystem); }

aws::NoteEditor* editorof(kelo::klObject* o) {
  auto* w = dynamic_cast<notes::klNoteEditor*>(o);
  return w ? w->geteditor() : nullptr;
}

// The steps of a test native whose first argument is a live editor.
aws::NoteEditor* accept(kelo::Interpreter* ip, int argc, int count, kelo::klObject**& a) {
  a = kelo::acceptnative<kelo::NoThis, kelo::AnyArg>(ip, argc, kelo::VARIADIC);
  if (!a || argc != count) return nullptr;
  return editorof(a[0]);
}

// Test.kind(object): the object's interface.
bool kind(kelo::Interpreter* ip, int argc) {
  kelo::klObject** a = kelo::acceptnative<kelo::NoThis, kelo::AnyArg>(ip, argc);
  return a && kelo::nativeresult::text(ip, argc, a[0]->intf->name);
}

// Test.wrapped(name): wrapcomponent of the control of that name.
bool wrapped(kelo::Interpreter* ip, int argc) {
  kelo::klObject** a = kelo::acceptnative<kelo::NoThis, kelo::AnyArg>(ip, argc);
  if (!a) return false;
  aws::Control* c = mabotest::findcontrol(hsys(), a[0]->tostring().cstr());
  return kelo::nativeresult::result(ip, argc, kelo::wrapcomponent(c, ip->runtime));
}

// Test.newEditor(): the wrapper of an editor made without a form, which the
// system object owns.
bool neweditor(kelo::Interpreter* ip, int argc) {
  if (!kelo::acceptnative<kelo::NoThis>(ip, argc)) return false;
  aws::Component* ed = new aws::NoteEditor(&hsys(), &hsys());
  return kelo::nativeresult::result(ip, argc, kelo::wrapcomponent(ed, ip->runtime));
}

// Test.paint(editor): the whole editor painted now; the passes it took.
bool paint(kelo::Interpreter* ip, int argc) {
  static awh::HCanvas device(800, 600);
  kelo::klObject** a;
  aws::NoteEditor* ed = accept(ip, argc, 1, a);
  if (!ed) return false;
  EXPECT_EQ(ed->images.get(), notes::appimages) << "an editor of a form draws with the run's glyph set";
  int before = ed->paintpasses;
  awh::paintnow(ed, device);
  return kelo::nativeresult::number(ip, argc, ed->paintpasses - before);
}

// Test.pump(): delivers every posted message now, as a modal loop would.
bool pump(kelo::Interpreter* ip, int argc) {
  if (!kelo::acceptnative<kelo::NoThis>(ip, argc)) return false;
  while (hsys().pending() > 0) hsys().processmessages();
  return kelo::nativeresult::none(ip, argc);
}

// Test.x(editor, line, column) and Test.y(...): a point just right of the
// cursor position, on the middle staff line.
template <bool Y>
bool point(kelo::Interpreter* ip, int argc) {
  kelo::klObject** a;
  aws::NoteEditor* ed = accept(ip, argc, 3, a);
  if (!ed) return false;
  aws::Point p = ed->getnotepart()->getcursorpos(a[1]->toint(), a[2]->toint(), ed->options);
  return kelo::nativeresult::number(ip, argc, Y ? p.y + ed->options.midy : p.x + ed->options.linedist);
}

// Test.head(editor, line, index): the x of the middle of an element of the
// first system.
bool head(kelo::Interpreter* ip, int argc) {
  kelo::klObject** a;
  aws::NoteEditor* ed = accept(ip, argc, 3, a);
  if (!ed) return false;
  notes::NPElem* e = ed->getnotepart()->getline(a[1]->toint())->elems.item(a[2]->toint());
  return kelo::nativeresult::number(ip, argc, ed->options.leftmargin + e->x + e->getwi(ed->options) / 2);
}

// Test.press(editor, x, y) posts a left button press there; Test.drag(...)
// a pointer move there and the release.
template <bool Drag>
bool pointer(kelo::Interpreter* ip, int argc) {
  kelo::klObject** a;
  aws::NoteEditor* ed = accept(ip, argc, 3, a);
  if (!ed) return false;
  int x = a[1]->toint(), y = a[2]->toint();
  if (Drag) hsys().postmousemove(ed, x, y);
  hsys().postmouse(ed, Drag ? aws::EV_MOUSEUP : aws::EV_MOUSEDOWN, x, y);
  return kelo::nativeresult::none(ip, argc);
}

// Test.view(editor): "row height, wrap width, relayout pending or not".
bool view(kelo::Interpreter* ip, int argc) {
  kelo::klObject** a;
  aws::NoteEditor* ed = accept(ip, argc, 1, a);
  if (!ed) return false;
  std::string t = std::to_string(ed->options.rowhi) + " " + std::to_string(ed->options.wrapwi) +
                  (ed->relayoutpending ? " pending" : " drawn");
  return kelo::nativeresult::text(ip, argc, t.c_str());
}

// Two editors in a form whose handler texts insert notes and rests.
const char* const FORM =
    "<?xml version=\"1.0\"?>\n<window rep.name=\"form.ed\" w=\"640\" h=\"500\">"
    "<brevist name=\"ed\" x=\"0\" y=\"0\" w=\"600\" h=\"220\" "
    "onmousedown=\"ed.mouseInsertNote(x, y, 144)\"/>"
    "<brevist name=\"other\" x=\"0\" y=\"240\" w=\"600\" h=\"220\" "
    "onmousedown=\"other.mouseInsertPause(x, y, 288)\"/></window>\n";

// Runs the body after the form is loaded ("ed", "other", the score "p" of
// ed) and gives what it noted. quarters(n) puts n quarter notes C1 one after
// the other into the first line; listing(field) gives that field of every
// element of the first line, in the line's order.
Lines run(const std::string& body) {
  AppHarness h("klnoteeditor");
  noted().clear();
  h.addnative("static_Test_note_1_", mabotest::notenative);
  h.addnative("static_Test_kind_1_", kind);
  h.addnative("static_Test_wrapped_1_", wrapped);
  h.addnative("static_Test_newEditor_0", neweditor);
  h.addnative("static_Test_paint_1_", paint);
  h.addnative("static_Test_pump_0", pump);
  h.addnative("static_Test_x_3_", point<false>);
  h.addnative("static_Test_y_3_", point<true>);
  h.addnative("static_Test_head_3_", head);
  h.addnative("static_Test_press_3_", pointer<false>);
  h.addnative("static_Test_drag_3_", pointer<true>);
  h.addnative("static_Test_view_1_", view);
  h.put("data/forms/editor.xml", FORM);
  h.put("data/lib/main.kl", R"kl(program module Main;
class Handler {
  constructor() {}
}
var f = new Form();
f.handler = new Handler();
f.loadWindow("form.ed").show();
var ed = f.search("ed");
var other = f.search("other");
var p = ed.notepart;
function quarters(count) {
  var n = new NPNote();
  n.len = 144;
  n.tone = Tone.fromString("C1");
  for (var i = 0; i < count; i++) { n.start = 144 * i; p[0].addCopy(n); }
}
function listing(field) {
  var s = "";
  var elems = p[0].elems;
  for (var i = 0; i < elems.count; i++) {
    s = s & elems[i].start;
    if (field == "len") s = s & ":" & elems[i].len;
    if (field == "tone") s = s & ":" & elems[i].tone;
    s = s & " ";
  }
  return s;
}
)kl" + body + "\nTest.pump();\n");
  h.run();
  EXPECT_EQ(h.escaped, "");
  EXPECT_TRUE(h.shown.empty()) << h.shown[0];
  EXPECT_EQ(h.klwprops, 0);
  return noted();
}

}  // namespace

TEST(NoteEditorObject, FormElementGivesOneWrapperAndTheDefaults) {
  EXPECT_EQ(run(R"kl(
Test.note(Test.kind(ed));
Test.note(ed === f.search("ed") && ed === Test.wrapped("ed") ? "same" : "other");
Test.note(ed.viewSize & " " & (ed.wrap ? "wrap" : "nowrap") & " " & (ed.modified ? "modified" : "clean") & " [" & ed.mouseMoveMode & "]");
Test.note(ed.W & "x" & ed.H);
Test.note(p.count);
Test.note(Test.kind(Test.newEditor()));
)kl"),
            (Lines{"NoteEditor.instance", "same", "4 wrap clean []", "600x220", "0", "NoteEditor.instance"}));
}

// The handler text inserts; what it inserted is found after the paint, not
// before, and goes into the saved score.
TEST(NoteEditorObject, MouseDownTextInsertsANote) {
  EXPECT_EQ(run(R"kl(
p.insertLine(0);
Test.paint(ed);
var x = Test.x(ed, 0, 0);
var y = Test.y(ed, 0, 0);
Test.note(ed.elemAt(x, y) is NPElem ? "element" : "nothing");
Test.press(ed, x, y);
Test.pump();
Test.note(ed.modified ? "modified" : "clean");
Test.note(p[0].elems.count & " " & (ed.elemAt(x, y) is NPElem ? "element" : "nothing"));
Test.paint(ed);
Test.note(ed.elemAt(x, y) is NPElem ? "element" : "nothing");
var e = ed.elemAt(Test.head(ed, 0, 0), y);
Test.note(e is NPNote ? "note " & e.start & " " & e.len & " " & e.tone : "nothing");
var xml = new XMLNode();
p.save(xml);
var q = new Notepart();
q.load(xml);
Test.note(q[0].elems.count & " " & q[0][0].len & " " & q[0][0].tone);
ed.modified = false;
Test.note(ed.modified ? "modified" : "clean");
)kl"),
            (Lines{"nothing", "modified", "1 nothing", "nothing", "note 0 144 H1", "1 144 H1", "clean"}));
}

TEST(NoteEditorObject, KeyboardCursorAndInsertion) {
  EXPECT_EQ(run(R"kl(
p.insertLine(0);
p.insertLine(1);
quarters(2);
Test.paint(ed);
ed.kbLine = 1;
Test.note(ed.kbLine);
ed.kbLine = 7;
Test.note(ed.kbLine);
ed.kbLine = 0;
ed.kbStart = 144;
Test.paint(ed);
Test.note(ed.kbLine & " " & ed.kbStart);
var m = new NPNote();
m.len = 72;
m.tone = Tone.fromString("E1");
ed.kbInsert(m, false);
Test.paint(ed);
Test.note(listing("len"));
Test.note(ed.kbStart & " " & (m.line ? "in a line" : "detached"));
ed.kbStart = 0;
m.len = 144;
ed.kbInsert(m, true);
Test.paint(ed);
Test.note(listing("tone"));
Test.note(m.line ? "in a line" : "detached");
)kl"),
            (Lines{"1", "1", "0 144", "0:144 216:144 144:72 ", "216 detached", "0:C1 216:C1 144:E1 0:E1 ",
                   "detached"}));
}

// An element of a score goes in as a copy and stays where it was.
TEST(NoteEditorObject, ScoreElementInsertedAsACopy) {
  EXPECT_EQ(run(R"kl(
p.insertLine(0);
quarters(2);
Test.paint(ed);
ed.kbStart = 144;
var first = p[0][0];
ed.kbInsert(first, true);
Test.paint(ed);
Test.note(listing("") & "| " & first.start & " " & (first.line ? "in a line" : "detached"));
)kl"),
            (Lines{"0 144 144 | 0 in a line"}));
}

// A selection dragged from right to left: the getters give the ends in
// order, and keep them so.
TEST(NoteEditorObject, SelectionGettersOrderTheEnds) {
  EXPECT_EQ(run(R"kl(
p.insertLine(0);
quarters(4);
Test.paint(ed);
ed.beginMouseSelect(Test.x(ed, 0, 3), Test.y(ed, 0, 3));
Test.drag(ed, Test.x(ed, 0, 1), Test.y(ed, 0, 1));
Test.pump();
Test.note(ed.selBeginLine & " " & ed.selEndLine & " " & ed.selBeginPos & " " & ed.selEndPos);
Test.note(ed.selBeginStart & " " & ed.selEndStart);
Test.note(ed.selBeginPos & " " & ed.selEndPos);
)kl"),
            (Lines{"0 0 1 3", "144 432", "1 3"}));
}

TEST(NoteEditorObject, PointsAtTheEndsOfTheIntRangeHitNothing) {
  EXPECT_EQ(run(R"kl(
p.insertLine(0);
quarters(2);
Test.paint(ed);
ed.beginMouseSelect(-2147483648, -2147483648);
ed.beginMouseSelect(2147483647, 2147483647);
ed.beginMouseSelect(-2147483648, 2147483647);
Test.note(ed.elemAt(-2147483648, 2147483647) is NPElem ? "element" : "nothing");
ed.mouseInsertNote(-2147483648, -2147483648, 144);
ed.mouseInsertPause(2147483647, -2147483648, 144);
Test.note(p[0].elems.count);
)kl"),
            (Lines{"nothing", "2"}));
}

// A form's editor has had no resize yet: its wrap width stays 0 until a
// setter derives it from the control's width.
TEST(NoteEditorObject, ViewSettersLayOutAgain) {
  EXPECT_EQ(run(R"kl(
p.insertLine(0);
Test.paint(ed);
Test.note(Test.view(ed));
ed.wrap = false;
Test.note((ed.wrap ? "wrap " : "nowrap ") & Test.view(ed));
ed.wrap = true;
Test.note(Test.view(ed));
ed.viewSize = 6;
Test.note(ed.viewSize & " " & Test.view(ed));
Test.paint(ed);
ed.viewSize = 100;
Test.note(ed.viewSize & " " & Test.view(ed));
ed.mouseMoveMode = "insnote";
Test.note(ed.mouseMoveMode & " " & Test.view(ed));
)kl"),
            (Lines{"96 0 drawn", "nowrap 96 -1 pending", "96 580 pending", "6 144 580 pending",
                   "100 1536 580 pending", "insnote 1536 580 pending"}));
}

// Another editor made a viewer of the same score sees every edit.
TEST(NoteEditorObject, TwoEditorsShareOneScore) {
  EXPECT_EQ(run(R"kl(
p.insertLine(0);
other.notepart = ed.notepart;
Test.paint(ed);
Test.paint(other);
Test.press(other, Test.x(other, 0, 0), Test.y(other, 0, 0));
Test.pump();
Test.note(Test.view(ed) & " " & Test.view(other));
Test.note(p[0].elems.count & " " & (p[0][0] is NPPause ? "rest" : "?") & " " & p[0][0].len);
other.notepart.insertLine(1);
Test.note(ed.notepart.count & " " & (other.modified ? "modified" : "clean") & " " & (ed.modified ? "modified" : "clean"));
)kl"),
            (Lines{"96 0 pending 96 0 pending", "1 rest 288", "2 modified clean"}));
}

// No match: the call raises the script's error, which the script catches.
TEST(NoteEditorObject, RefusedCalls) {
  EXPECT_EQ(run(R"kl(
p.insertLine(0);
quarters(1);
var e = p[0][0];
p[0][0].remove();
try { ed.kbInsert(e, false); Test.note("taken"); } catch (x) { Test.note("gone element refused"); }
try { ed.kbInsert(p, false); Test.note("taken"); } catch (x) { Test.note("score as element refused"); }
try { ed.notepart = new NPNote(); Test.note("taken"); } catch (x) { Test.note("element as score refused"); }
Test.note(p[0].elems.count);
other.destroy();
Test.pump();
try { other.viewSize = 5; Test.note("taken"); } catch (x) { Test.note("destroyed refused"); }
try { Test.note(other.modified); } catch (x) { Test.note("destroyed refused"); }
)kl"),
            (Lines{"gone element refused", "score as element refused", "element as score refused", "0",
                   "destroyed refused", "destroyed refused"}));
}
