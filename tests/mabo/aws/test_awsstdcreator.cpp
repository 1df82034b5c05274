// The standard creator's element and layout names under native and drawn
// capability settings, and the inline control hosting a registered
// component.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "creatorsupport.h"
#include "mabo/aws/awschecklist.h"
#include "mabo/aws/awscolortable.h"
#include "mabo/aws/awsextctrls.h"
#include "mabo/aws/awshtml.h"
#include "mabo/aws/awslist.h"
#include "mabo/aws/awspager.h"
#include "mabo/aws/awspaint.h"
#include "mabo/aws/awsproplist.h"
#include "mabo/aws/awssettings.h"
#include "mabo/aws/awstable.h"
#include "mabo/aws/awstree.h"

namespace {

using namespace aws;

// One element name with the exact dynamic type create must return in each capability setting; the
// last two rows expect null for a capitalised name and for an empty one, so name lookup is
// case-sensitive and has no fallback.
struct Row {
  const char* name;
  const std::type_info* native;  // null: nothing is made
  const std::type_info* drawn;   // with every capability flag 0
};

// Every name of the table in table order.
const Row rows[] = {
    {"button", &typeid(Button), &typeid(SpeedButton)},
    {"listbox", &typeid(ListBox), &typeid(CheckList)},
    {"list", &typeid(ListBox), &typeid(CheckList)},
    {"packedlist", &typeid(PackedList), &typeid(PackedList)},
    {"combobox", &typeid(PackedList), &typeid(PackedList)},
    {"combo", &typeid(PackedList), &typeid(PackedList)},
    {"place", &typeid(Place), &typeid(Place)},
    {"panel", &typeid(Panel), &typeid(Panel)},
    {"edit", &typeid(Edit), &typeid(Edit)},
    {"label", &typeid(Label), &typeid(Label)},
    {"labedit", &typeid(LabeledEdit), &typeid(LabeledEdit)},
    {"fontbut", &typeid(FontButton), &typeid(FontButton)},
    {"printopt", &typeid(PrinterOptions), &typeid(PrinterOptions)},
    {"settings", &typeid(Settings), &typeid(Settings)},
    {"wraplabel", &typeid(WrapLabel), &typeid(WrapLabel)},
    {"memo", &typeid(Memo), &typeid(Memo)},
    {"radiogroup", &typeid(RadioGroup), &typeid(RadioGroup)},
    {"checkbox", &typeid(CheckBox), &typeid(CheckBox)},
    {"groupbox", &typeid(GroupBox), &typeid(GroupBox)},
    {"scrollbox", &typeid(ScrollBox), &typeid(ScrollBox)},
    {"window", &typeid(Window), &typeid(Window)},
    {"paintbox", &typeid(PaintControl), &typeid(PaintControl)},
    {"scrpaint", &typeid(ScrolledPainter), &typeid(ScrolledPainter)},
    {"proplist", &typeid(PropertyList), &typeid(PropertyList)},
    {"inline", &typeid(InlineControl), &typeid(InlineControl)},
    {"speedbutton", &typeid(SpeedButton), &typeid(SpeedButton)},
    {"pager", &typeid(PageControl), &typeid(awsPager)},
    {"pagecontrol", &typeid(PageControl), &typeid(awsPager)},
    {"table", &typeid(Table), &typeid(Table)},
    {"tree", &typeid(Tree), &typeid(Tree)},
    {"speedgroup", &typeid(SpeedGroup), &typeid(SpeedGroup)},
    {"trackbar", &typeid(TrackBar), &typeid(TrackBar)},
    {"html", &typeid(HTMLView), &typeid(HTMLView)},
    {"checklist", &typeid(CheckList), &typeid(CheckList)},
    {"colortable", &typeid(ColorTable), &typeid(ColorTable)},
    {"Button", nullptr, nullptr},
    {"", nullptr, nullptr},
};

TEST(StdCreator, MakesEveryElementNameUnderBothCapabilitySettings) {
  // A fresh system per pass keeps the flags cleared in the drawn pass from leaking into the native
  // pass.
  for (bool drawn : {false, true}) {
    creatortest::StdCreatorSystem sys;
    if (drawn)
      for (uint8_t& flag : sys.caps.native) flag = 0;
    Window owner(&sys, &sys);
    for (const Row& r : rows) {
      const std::type_info* want = drawn ? r.drawn : r.native;
      Component* c = sys.create(r.name, &owner);
      if (!want) {
        EXPECT_EQ(c, nullptr) << r.name << (drawn ? " drawn" : " native");
        continue;
      }
      ASSERT_NE(c, nullptr) << r.name;
      // typeid of the dereferenced pointer is the dynamic type, so a subclass of the expected type
      // also fails here.
      EXPECT_EQ(typeid(*c), *want) << r.name;
      EXPECT_NE(dynamic_cast<Control*>(c), nullptr) << r.name;
      EXPECT_EQ(c->owner, &owner) << r.name;
      // Only the check list of its own name shows its boxes.
      if (auto* list = dynamic_cast<CheckList*>(c)) {
        // In the drawn pass listbox and list also yield CheckList, so this expects visiblecheck
        // false for those rows and true only for the checklist row.
        EXPECT_EQ(list->visiblecheck, r.name == std::string("checklist")) << r.name;
      }
    }
  }
}

// One system serves both passes, so the flags cleared in the second pass stay cleared; each name
// expects the same layout type in both passes.
TEST(StdCreator, LayoutNames) {
  creatortest::StdCreatorSystem sys;
  Window w(&sys, &sys);
  const std::pair<const char*, const std::type_info*> names[] = {
      {"grid", &typeid(GridLayout)},  {"vlist", &typeid(VListLayout)}, {"hlist", &typeid(HListLayout)},
      {"hflow", &typeid(HFlowLayout)}, {"1", &typeid(Layout1)},          {"auto", &typeid(AutoLayout)},
      {"", nullptr},                  {"Grid", nullptr},               {"list", nullptr}};
  for (bool drawn : {false, true}) {
    if (drawn)
      for (uint8_t& flag : sys.caps.native) flag = 0;
    for (const auto& n : names) {
      // The test owns each returned layout; unique_ptr deletes it at the end of the iteration, and
      // a null result compares equal to nullptr below.
      std::unique_ptr<Layout> l(StdCreator().createlayout(n.first, &w));
      if (!n.second) {
        EXPECT_EQ(l, nullptr) << n.first;
        continue;
      }
      ASSERT_NE(l, nullptr) << n.first;
      EXPECT_EQ(typeid(*l), *n.second) << n.first;
    }
  }
}

// The window and the place each get their layout from their own layout attribute while both are
// loaded in one form.
TEST(StdCreator, FormsLoadThroughIt) {
  creatortest::StdCreatorSystem sys;
  Form form(&sys, &sys);
  Window* w = form.loadwindow(formtest::xml(
      "<window layout='vlist'><edit name='e'/><place name='p' layout='grid' ly.cols='2' ly.rows='1'/></window>"));
  EXPECT_EQ(typeid(*w->getlayout()), typeid(VListLayout));
  EXPECT_NE(dynamic_cast<Edit*>(form.search("e")), nullptr);
  EXPECT_EQ(typeid(*dynamic_cast<Place*>(form.search("p"))->getlayout()), typeid(GridLayout));
  // A name no creator knows makes no control, and the load says so.
  mabotest::cleardiagnostics();
  // Checklist with a capital C matches no row, yet the load still returns a window, only with no
  // children.
  Window* other = form.loadwindow(formtest::xml("<window><Checklist name='scores'/></window>"));
  mabo::TCntVec<Control*> kids;
  other->getcontrols(kids);
  EXPECT_EQ(kids.count(), 0);
  EXPECT_EQ(mabotest::diagnostics(), "Form load: no creator knows the element \"Checklist\" named \"scores\"\n");
}

// addinline registers an existing control under a name; an inline element whose inlined attribute
// names it takes it as a child, while an unknown name or a missing attribute leaves the inline
// control empty.
TEST(InlineControl, HostsTheRegisteredComponent) {
  creatortest::StdCreatorSystem sys;
  Form form(&sys, &sys);
  Edit* hosted = new Edit(&form, &sys);
  form.addinline("editor", hosted);
  Window* w = form.loadwindow(formtest::xml(
      "<window w='200' h='100' layout='1'>"
      "<inline name='in' inlined='editor' x='0' y='0' w='120' h='60'/>"
      "<inline name='empty' inlined='nobody'/>"
      "<inline name='noname'/>"
      "</window>"));
  auto* in = dynamic_cast<InlineControl*>(form.search("in"));
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(typeid(*in->getlayout()), typeid(Layout1));
  EXPECT_EQ(hosted->getparent(), in);
  EXPECT_EQ(hosted->owner, &form);  // keeps its owner
  mabo::TCntVec<Control*> kids;
  dynamic_cast<InlineControl*>(form.search("empty"))->getcontrols(kids);
  EXPECT_EQ(kids.count(), 0);
  // kids is not cleared between the two calls, so a count of 0 here shows that neither call added
  // anything.
  dynamic_cast<InlineControl*>(form.search("noname"))->getcontrols(kids);
  EXPECT_EQ(kids.count(), 0);
  (void)w;
}

}  // namespace

// Mended: controls that sum or scale their sizes (a settings panel splits
// its width 1:3 with w * 3 / 4) overflowed on sizes near the ends of the int
// range. Every element the creator makes, loaded and resized with such
// values, stays defined (the sanitized build stops on an overflow).
TEST(StdCreator, ExtremeSizesDoNotOverflow) {
  // Each value is read as an int attribute: the two ends of the int range, -1 and 0.
  const char* values[] = {"2147483647", "-2147483648", "-1", "0"};
  // Mixed cases such as INT32_MAX by 1 sit beside both extremes; the settings test expects a tree
  // width of 536870911 for a width of INT32_MAX.
  const Size sizes[] = {Size(INT32_MAX, INT32_MAX), Size(INT32_MIN, INT32_MIN), Size(INT32_MAX, 1), Size(-1, -1)};
  for (bool drawn : {false, true}) {
    creatortest::StdCreatorSystem sys;
    if (drawn)
      for (uint8_t& flag : sys.caps.native) flag = 0;
    Form form(&sys, &sys);
    for (const Row& r : rows) {
      // Rows that make nothing in the current setting are skipped, and the window row is left out
      // as well.
      if (!(drawn ? r.drawn : r.native) || std::string(r.name) == "window") continue;
      for (const char* v : values) {
        SCOPED_TRACE(std::string(r.name) + " " + v + (drawn ? " drawn" : ""));
        // For v = -1 this gives x='-1' y='-1' w='-1' h='-1', set on the element, on the edit
        // nested in it and on the enclosing window.
        std::string a = std::string("x='") + v + "' y='" + v + "' w='" + v + "' h='" + v + "'";
        Window* w = form.loadwindow(formtest::xml("<window " + a + " clientw='" + v + "' clienth='" + v + "'><" +
                                                  r.name + " " + a + "><edit " + a + "/></" + r.name + "></window>"));
        for (Size s : sizes) {
          w->setsize(s);
          mabo::TCntVec<Control*> kids;
          w->getcontrols(kids);
          // Each control is given the size and then told of it through onresize, so arithmetic a
          // control runs on resizing sees every extreme value.
          for (Control* k : kids) {
            k->setsize(s);
            k->onresize(s.w, s.h);
          }
        }
      }
    }
  }
}
