// The natives of the views: one table of calls per class against its
// control, the HTML view's pictures asked for and registered inside a
// parse, the property list's list exchange, the drawn stand-ins for the
// list box and the tab control, and calls refused on the wrong class, on
// a destroyed control or with an argument of the wrong class.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "mabo/aws/awspager.h"
#include "mabo/kelo/gui/klgui.h"
#include "mabo/kelo/gui/klwrap.h"
#include "tests/mabo/kelo/gui/guiscript.h"
#include "tests/mabo/kelo/gui/guitest.h"

using namespace kelo;
using Lines = std::vector<std::string>;

namespace {

const char* const FORM = R"xml(<?xml version="1.0"?>
<window rep.name="t.views" text="Views" w="400" h="400">
  <checklist name="cl" items="a;b;c" w="100" h="100"/>
  <colortable name="ct" w="100" h="50"/>
  <paintbox name="pb"/>
  <scrpaint name="sp"/>
  <proplist name="pl"><vars b="2" a="1"/></proplist>
  <pager name="pg"><page text="One"/><page text="Two"/></pager>
  <settings name="st"/>
  <html name="hv" onfindpicture="find(src)"/>
  <speedbutton name="sb"/>
</window>
)xml";

// The same elements where the back end draws list boxes and tabs itself.
const char* const DRAWN = R"xml(<?xml version="1.0"?>
<window rep.name="t.drawn" text="Drawn" w="400" h="400">
  <list name="ls"/>
  <pager name="dp"><page text="One"/><page text="Two"/></pager>
</window>
)xml";

// Test.drawn(): from now on the system has no native list box or tabs.
bool drawn(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  guiscript::hsys()->caps.native[aws::CAP_LISTBOX] = 0;
  guiscript::hsys()->caps.native[aws::CAP_PAGECONTROL] = 0;
  return nativeresult::none(ip, argc);
}

Lines runviews(const char* name, const std::string& body) {
  return guiscript::run(name,
                        "class H {\n"
                        "  constructor() { }\n"
                        "  function find(s) {\n"
                        "    Test.note(\"find \" + s);\n"
                        "    if (s == \"none.bmp\") return;\n"
                        "    var p = new Picture();\n"
                        "    p.W = 7;\n"
                        "    system->view.searchedPicture(s, p);\n"
                        "  }\n"
                        "}\n"
                        "var f = new Form();\nf.handler = new H();\nvar w = f.loadWindow(\"t.views\");\n"
                        "system->view = f->hv;\n" +
                            body,
                        [](mabotest::AppHarness& h) {
                          h.put("data/forms/views.xml", FORM);
                          h.put("data/forms/drawn.xml", DRAWN);
                          h.addnative("static_Test_drawn_0", drawn);
                        });
}

using guiscript::Row;

// Runs the rows as one script against the form.
void expectrows(const char* name, const std::vector<Row>& rows) {
  guiscript::expectnoted(rows, runviews(name, guiscript::notingbody(rows)));
}

}  // namespace

TEST(ViewNatives, CheckList) {
  expectrows("checklist", {
                              {"f->cl.items", "a\nb\nc\n"},
                              {"f->cl.cur", "-1"},
                              {"f->cl.cur = -5; f->cl.cur", "0"},
                              {"f->cl.cur = 10; f->cl.cur", "2"},
                              {"f->cl.checked", "0;0;0;"},
                              {"f->cl.checked = \"0;1\"; f->cl.checked", "0;1;0;"},
                              {"f->cl.checked = \"1;x;1;1;1\"; f->cl.checked", "1;0;1;"},
                              // New items: all unchecked, the current one kept within them.
                              {"f->cl.items = \"x\\ny\\n\"; f->cl.checked", "0;0;"},
                              {"f->cl.cur", "1"},
                              {"f->cl.items = \"\"; f->cl.cur", "-1"},
                          });
}

TEST(ViewNatives, ColorTable) {
  expectrows("colortable", {
                               {"f->ct.rows", "1"},  // a form without "rows"
                               {"f->ct.cols = 4; f->ct.cols", "4"},
                               {"f->ct.rows = 0; f->ct.rows", "1"},
                               {"f->ct.rows = -3; f->ct.rows", "1"},
                               {"f->ct.rows = 2; f->ct.rows", "2"},
                               {"f->ct[1, 2]", "none"},
                               {"f->ct[1, 2] = \"Blue\"", "Blue"},
                               {"f->ct[1, 2]", "Blue"},
                               {"f->ct[1, 2] = \"#00FF80\"; f->ct[1, 2]", "#00FF80"},
                               // The text as given, even when it names no colour.
                               {"f->ct[1, 2] = \"nosuch\"", "nosuch"},
                               {"f->ct[1, 2]", "none"},
                               // Cells outside the grid are cells all the same.
                               {"f->ct[9, -1] = \"Red\"; f->ct[9, -1]", "Red"},
                           });
}

TEST(ViewNatives, PaintBoxAndScrolledPainter) {
  expectrows("painters", {
                             {"f->pb.onpaint", ""},
                             {"f->pb.onpaint = \"draw(canvas)\"; f->pb.onpaint", "draw(canvas)"},
                             {"f->pb.onpaint = \"\"; f->pb.onpaint", ""},
                             {"f->pb.repaint()", "false"},
                             {"f->sp.onpaint = \"draw(canvas)\"; f->sp.onpaint", "draw(canvas)"},
                             {"f->sp.setInSize(500, \"700\"); f->sp.repaint()", "false"},
                         });
}

TEST(ViewNatives, PropertyListPagerAndSettings) {
  expectrows("proplist", {
                             {"var v = new VarList(); f->pl.save(v); v->a + v->b", "12"},
                             {"f->pl.modified", "false"},
                             // Loaded sorted by name, copies only.
                             {"v->c = \"3\"; v->a = \"0\"; f->pl.load(v); v->a = \"9\"; "
                              "var u = new VarList(); f->pl.save(u); u->a + u->c",
                              "03"},
                             {"f->pl.eraseVar(); f->pl.save(u); u->c", "3"},
                             {"f->pl.addVar(\"a\"); f->pl.save(u); \"[\" + u->a + \"]\"", "[]"},
                             {"f->pl.modified", "true"},
                             {"f->pl.eraseVar(); f->pl.save(u); \"[\" + u->a + \"]\"", "[]"},
                             {"f->pl.modified = false; f->pl.modified", "false"},
                             {"f->pg.cur", "-1"},  // as the back end starts it
                             {"f->pg.cur = 1; f->pg.cur", "1"},
                             {"f->st.createAll()", "false"},
                         });
}

// The parse runs "onfindpicture" inside the native; the handler's picture
// is registered in time for the same parse, and the first registration of
// a name stays.
TEST(ViewNatives, HTMLViewPicturesRegisteredFromTheHandler) {
  Lines got = runviews("htmlview", R"kl(f->hv.text = "<img src='a.bmp'>x";
Test.note("set");
Test.note(f->hv.text);
f->hv.text = "<img src='a.bmp'><img src='none.bmp'>";
Test.note("again");
var empty = f->sb.image;
f->hv.searchedPicture("b.bmp", empty);
f->hv.text = "<img src='b.bmp'>";
f->hv.text = "<img src='b.bmp'>";
Test.note("end");
)kl");
  EXPECT_EQ(got, (Lines{"find a.bmp", "set", "<img src='a.bmp'>x", "find none.bmp", "again",
                        // Mended: the empty Picture object registered nothing.
                        "find b.bmp", "end"}));
}

// The views' own events reach the form's handler object with their
// records' fields: the checked line and its state, the chosen cell.
TEST(ViewNatives, HandlerTextsReadTheViewsRecords) {
  const char* form = R"xml(<?xml version="1.0"?>
<window rep.name="t.events" w="400" h="400">
  <checklist name="cl" items="a;b;c" w="100" h="100" oncheck="ticked(line, checked)" onchange="moved()"/>
  <colortable name="ct" x="0" y="100" w="100" h="50" cols="4" rows="2" onselect="pick(x, y)"/>
</window>
)xml";
  Lines got = guiscript::run("viewevents", R"kl(class H {
  constructor() { }
  function ticked(l, c) { Test.note("check " + l + "=" + c); }
  function moved() { Test.note("moved"); }
  function pick(x, y) { Test.note("pick " + x + "," + y); }
}
var f = new Form();
f.handler = new H();
f.loadWindow("t.events");
system->keep = f;
Harness.run();
)kl",
                             [&](mabotest::AppHarness& h) {
                               h.put("data/forms/events.xml", form);
                               h.post([](awh::HSystem& sys) {
                                 auto* list = dynamic_cast<aws::CheckList*>(mabotest::findcontrol(sys, "cl"));
                                 list->onmousedown(10, 25, aws::MB_LEFT, aws::ShiftState(), nullptr);
                                 auto* table = dynamic_cast<aws::ColorTable*>(mabotest::findcontrol(sys, "ct"));
                                 table->onmousedown(30, 30, aws::MB_LEFT, aws::ShiftState(), nullptr);
                               });
                             });
  EXPECT_EQ(got, (Lines{"check 2=1", "moved", "pick 1,1"}));
}

TEST(ViewNatives, DrawnStandIns) {
  Lines got = runviews("drawn", R"kl(Test.drawn();
var g = new Form();
g.loadWindow("t.drawn");
g->ls.items = "a\nb";
Test.note(g->ls.items);
Test.note(g->ls.checked);
try { Test.note(g->dp.cur); } catch (x) { Test.note("refused"); }
Test.note(g->dp.W);
)kl");
  EXPECT_EQ(got, (Lines{"a\nb\n", "0;0;", "refused", "0"}));
}

using Calls = guitest::NativeCalls;

TEST_F(Calls, WrappersAndRefusals) {
  aws::Window* win = new aws::Window(&sys, &sys);
  for (uint8_t& flag : sys.caps.native) flag = 0;
  aws::Component* pager = sys.create("pager", win);
  aws::Component* list = sys.create("listbox", win);
  aws::PaintControl* box = new aws::PaintControl(win, &sys);
  aws::ColorTable* table = new aws::ColorTable(win, &sys);
  aws::HTMLView* html = new aws::HTMLView(win, &sys);
  klObject* p = wrapcomponent(pager, &rt);
  klObject* l = wrapcomponent(list, &rt);
  klObject* b = wrapcomponent(box, &rt);
  klObject* t = wrapcomponent(table, &rt);
  klObject* h = wrapcomponent(html, &rt);
  // The drawn pager is a plain control to scripts.
  EXPECT_EQ(typeid(*p), typeid(klControl));
  EXPECT_FALSE(call(natives::Pager_get_cur, p));
  EXPECT_TRUE(call(natives::Control_get_W, p));
  EXPECT_EQ(typeid(*l), typeid(klCheckList));
  EXPECT_EQ(typeid(*t), typeid(klColorTable));
  EXPECT_EQ(typeid(*h), typeid(klHTMLView));
  // A colour table is a paint control, but not a PaintBox to scripts.
  EXPECT_FALSE(call(natives::PaintBox_repaint, t));
  EXPECT_TRUE(call(natives::PaintBox_repaint, b));

  klObject* number = makenumber(5, &rt);
  klObject* text = makestring("draw()", &rt);
  klObject* empty = makestring("", &rt);
  EXPECT_FALSE(call(natives::PaintBox_set_onpaint, b, {number}));
  EXPECT_TRUE(call(natives::PaintBox_set_onpaint, b, {text}));
  EXPECT_EQ(box->onpaint.text, "draw()");
  EXPECT_TRUE(call(natives::PaintBox_set_onpaint, b, {empty}));
  EXPECT_EQ(box->onpaint.ifset(), nullptr);
  EXPECT_FALSE(call(natives::HTMLView_searchedPicture, h, {text, number}));
  EXPECT_FALSE(call(natives::PropertyList_load, b, {number}));
  EXPECT_FALSE(call(natives::ColorTable_op_get_index, t, {number}));
  EXPECT_TRUE(call(natives::ColorTable_op_get_index, t, {number, number}));

  delete table;
  EXPECT_FALSE(call(natives::ColorTable_get_rows, t));
  for (klObject* o : {p, l, b, t, h, number, text, empty}) o->release();
  delete win;
}
