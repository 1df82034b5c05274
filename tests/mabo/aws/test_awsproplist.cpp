// The property list on the headless back end: rows from a form and sorted
// in byte order, the in-place editor driven by clicks and keys, commits and
// their "onchange" events, adding and erasing rows, the layout, and a click
// before the first layout.
#include <gtest/gtest.h>

#include "mabo/aws/awsproplist.h"
#include "mabo/aws/headless/hgraphics.h"
#include "stdsupport.h"

using namespace aws;
using namespace stdtest;
using formtest::Recorder;
using mabo::string;
using mabo::VarList;

namespace {

// Registered with the system by the fixture, so a "proplist" element in loaded markup becomes a
// PropertyList; any other name yields null.
struct PropCreator : Creator {
  Component* create(const string& n, Component* owner, System* sys) override {
    return n == "proplist" ? new PropertyList(owner, sys) : nullptr;
  }
};

// Passed to the edit field's onkeydown; handled stays false unless the field calls sethandled, and
// press returns it.
struct Message : awsEvent {
  void sethandled() override { handled = true; }
  bool handled = false;
};

awsKey key(KeyCode code, int shift = 0) {
  awsKey k;
  k.code = code;
  k.shift = ShiftState(shift);
  return k;
}

struct PropTest : FormFixture {
  PropTest() { sys.addcreator(new PropCreator); }
  PropertyList* pl = nullptr;
  Recorder rec;
  // The vars markup is wrapped in a 301 by 200 proplist whose onchange is "changed()". The
  // recorder is attached only after loading, so rec sees only events that follow the load.
  void make(const char* vars = "<vars x='1' y='2' z='3'/>") {
    load((std::string("<window><proplist name='pl' w='301' h='200' onchange='changed()'>") + vars +
          "</proplist></window>")
             .c_str());
    pl = find<PropertyList>(*form, "pl");
    form->addeventhandler(&rec);
  }
  PropertyListInner* inner() { return pl->inner; }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (int i = 0; i < inner()->vars.count(); ++i) out.push_back(inner()->vars[i]->name.cstr());
    return out;
  }
  // take drains the recorder, so each call counts only the "onchange:changed()" entries since the
  // previous take or changes call.
  int changes() {
    int n = 0;
    for (const auto& s : rec.take()) n += s == "onchange:changed()";
    return n;
  }
  // Clicks at x=5, one pixel below the row's top edge. With rowheight 21, row 2 gives y=43. The
  // rows exist only after layout, which is why tests call onresize first.
  void clickrow(int row) { inner()->onmousedown(5, row * inner()->rowheight + 1, MB_LEFT, ShiftState(), nullptr); }
  // Sends the key straight to the in-place editor, bypassing the list.
  bool press(awsKey k) {
    Message m;
    inner()->edit->onkeydown(k, &m);
    return m.handled;
  }
};

TEST_F(PropTest, RowsFromTheFormAndSortedInByteOrder) {
  mabotest::cleardiagnostics();
  // Rows read from the form keep markup order, x before b, with no sorting here.
  make("<vars x='1' b='2'/>");
  EXPECT_EQ(names(), (std::vector<std::string>{"x", "b"}));
  // The list reads "vars" itself: no unknown element to the form.
  EXPECT_EQ(mabotest::diagnostics(), "");
  EXPECT_EQ(inner()->vars.get("b"), "2");
  VarList v;
  v.add("b", "1");
  v.add("a", "2");
  v.add("C", "3");
  // With true, load sorts by bytes: "C" (0x43) comes before "a" (0x61) and "b". The test also
  // expects modified to be false afterwards.
  pl->load(v, true);
  EXPECT_EQ(names(), (std::vector<std::string>{"C", "a", "b"}));
  EXPECT_FALSE(pl->modified);
  VarList out;
  pl->save(out);
  EXPECT_EQ(out.count(), 3);
  EXPECT_EQ(out.get("a"), "2");
}

TEST_F(PropTest, ClicksAndKeysCommitAndMove) {
  make();
  pl->onresize(301, 200);
  clickrow(0);
  EXPECT_EQ(pl->getcurrent(), 0);
  // Clears the events from opening row 0 and resets modified, so the commit below is the only
  // thing that can set it again.
  rec.take();
  pl->modified = false;
  inner()->edit->settext("one");
  // Clicking another row commits the editor text "one" to x, then opens row 2 with its stored
  // value "3" at (namecol, 2 * rowheight).
  clickrow(2);
  EXPECT_EQ(inner()->vars.get("x"), "one");
  EXPECT_TRUE(pl->modified);
  EXPECT_EQ(pl->getcurrent(), 2);
  EXPECT_EQ(inner()->edit->gettext(), "3");
  EXPECT_EQ(inner()->edit->getpos(), Point(inner()->namecol, 2 * inner()->rowheight));
  EXPECT_EQ(changes(), 2);

  // Down on the last row and Up on the first change nothing.
  EXPECT_TRUE(press(key(KC_DOWN)));
  EXPECT_EQ(pl->getcurrent(), 2);
  EXPECT_TRUE(press(key(KC_UP)));
  EXPECT_EQ(pl->getcurrent(), 1);
  // From row 1, the first Up reaches row 0 and the second is the no-op on the first row.
  press(key(KC_UP));
  press(key(KC_UP));
  EXPECT_EQ(pl->getcurrent(), 0);
  rec.take();

  // Esc restores without a commit; leaving then commits the restored text.
  inner()->edit->settext("typed");
  EXPECT_TRUE(press(key(KC_ESC)));
  EXPECT_EQ(inner()->edit->gettext(), "one");
  EXPECT_EQ(changes(), 0);
  // Losing focus closes the editor: nothing is current and the field is hidden. It still commits
  // and fires one onchange, although "one" equals the stored value.
  inner()->edit->onkillfocus(nullptr);
  EXPECT_EQ(pl->getcurrent(), -1);
  EXPECT_FALSE(inner()->edit->getvisible());
  EXPECT_EQ(inner()->vars.get("x"), "one");
  EXPECT_EQ(changes(), 1);

  // Enter commits and stays; other keys go to the field.
  clickrow(1);
  inner()->edit->settext("two");
  EXPECT_TRUE(press(key(KC_ENTER)));
  EXPECT_EQ(inner()->vars.get("y"), "two");
  EXPECT_EQ(pl->getcurrent(), 1);
  // Shift+Enter and KC_NONE are not handled, so the field keeps them.
  EXPECT_FALSE(press(key(KC_ENTER, SS_SHIFT)));
  EXPECT_FALSE(press(key(KC_NONE)));
}

TEST_F(PropTest, AddAndEraseRows) {
  make();
  pl->onresize(301, 200);
  // y already exists, so addvar replaces its value instead of adding a row. Called with true, it
  // leaves row 1 current with the editor showing "new".
  pl->addvar("y", "new", true);
  EXPECT_EQ(names(), (std::vector<std::string>{"x", "y", "z"}));
  EXPECT_EQ(inner()->vars.get("y"), "new");
  EXPECT_EQ(pl->getcurrent(), 1);
  EXPECT_EQ(inner()->edit->gettext(), "new");
  pl->modified = false;
  // Removes the current row, marks the list modified, and leaves nothing current.
  pl->erasevar();
  EXPECT_EQ(names(), (std::vector<std::string>{"x", "z"}));
  EXPECT_TRUE(pl->modified);
  EXPECT_EQ(pl->getcurrent(), -1);
  // Nothing current: nothing to erase, and no key acts.
  pl->erasevar();
  press(key(KC_DOWN));
  press(key(KC_ENTER));
  EXPECT_EQ(inner()->vars.count(), 2);
  EXPECT_EQ(pl->getcurrent(), -1);
}

TEST_F(PropTest, LayoutFollowsTheFontAndTheWidth) {
  make();
  // With this headless font, the test expects a row height of 21.
  awh::HFont font;
  font.size = 13;
  inner()->setfont(&font);
  // The size is set first and onresize gets zeros, so the layout checked below follows the client
  // rect, not the arguments.
  pl->setsize(301 + 10, 200);
  pl->onresize(0, 0);
  Rect c = pl->getclientrect();
  // Rect corners are inclusive, hence +1. The name column takes half the width, the inner panel is
  // three rows tall, and the editor is 2 pixels narrower than the value half.
  int w = c.right - c.left + 1;
  EXPECT_EQ(inner()->rowheight, 21);
  EXPECT_EQ(inner()->namecol, w / 2);
  EXPECT_EQ(inner()->getsize(), Size(w, inner()->rowheight * 3));
  EXPECT_EQ(inner()->edit->getsize().w, w / 2 - 2);
  awh::HCanvas device(400, 200);
  Canvas cv = device.canvas();
  // Painting into a 400 by 200 headless canvas logs drawn text; the quoted row name 'y' must
  // appear in it.
  inner()->paint(&cv, nullptr);
  EXPECT_NE(std::string(device.logtext().cstr()).find("'y'"), std::string::npos);
}

TEST_F(PropTest, AClickBeforeTheFirstLayoutSelectsNothing) {
  make();
  // A zero row height, as before any layout; the click must neither select a row nor fire
  // onchange.
  inner()->rowheight = 0;
  inner()->onmousedown(5, 10, MB_LEFT, ShiftState(), nullptr);
  EXPECT_EQ(pl->getcurrent(), -1);
  EXPECT_EQ(changes(), 0);
}

}  // namespace
