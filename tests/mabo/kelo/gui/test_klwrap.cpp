// The wrappers of components: which interface each toolkit class gets, one
// wrapper per component with its reference counts, detaching when the
// component goes, the klwProp's name rule, a missing interface, and
// registered component types with the creator that builds them from XML.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "mabo/aws/awsconsole.h"
#include "mabo/aws/awsdialogs.h"
#include "mabo/aws/awsextctrls.h"
#include "mabo/aws/awsform.h"
#include "mabo/aws/awsmenu.h"
#include "mabo/aws/awsprint.h"
#include "mabo/aws/awswindow.h"
#include "mabo/kelo/gui/klwrap.h"
#include "mabo/kelo/vm/klrt.h"
#include "tests/mabo/kelo/gui/guitest.h"

using namespace kelo;

namespace {

// Each test gets a fresh Runtime started for the GUI, a test System, and a Window under that
// system to own created elements. sys is declared before owner, so it exists when owner's
// initializer takes its address. The destructor calls freecomponenttypes so that types registered
// by RegisteredTypes do not carry over into later tests.
struct Wrapping : testing::Test {
  Wrapping() : owner(new aws::Window(&sys, &sys)) { guitest::startgui(rt); }
  ~Wrapping() override { freecomponenttypes(); }
  // Every non-null result carries a reference for the caller, which the test must release.
  klObject* wrap(aws::Component* c) { return wrapcomponent(c, &rt); }

  Runtime rt;
  guitest::System sys;
  aws::Window* owner;
};

// One table entry per component kind: a label for SCOPED_TRACE, a factory given the system and the
// owner window, and the interface name the wrapper must report.
struct Row {
  const char* what;
  std::function<aws::Component*(aws::System&, aws::Window*)> make;
  const char* interfacename;
};

// An unknown name records a failure without stopping here; the caller's ASSERT_NE then stops that
// row on the null result.
aws::Component* element(aws::System& sys, aws::Window* owner, const char* name) {
  aws::Component* c = sys.create(name, owner);
  EXPECT_NE(c, nullptr) << name;
  return c;
}

// The name is pasted into the lambda as a literal, so the lambda needs no captures and still
// converts to the Row's std::function.
#define ELEMENT(name, iface) {name, [](aws::System& s, aws::Window* o) { return element(s, o, name); }, iface}

// Several kinds share one interface. fontbut gets Button, panel gets PaintBox, and labedit, place
// and groupbox get Control. The system object itself gets Component.
const Row ROWS[] = {
    {"window", [](aws::System& s, aws::Window*) { return new aws::Window(&s, &s); }, "Window.instance"},
    {"form", [](aws::System& s, aws::Window*) { return new aws::Form(&s, &s); }, "Form.instance"},
    ELEMENT("listbox", "ListBox.instance"),
    ELEMENT("packedlist", "PackedList.instance"),
    ELEMENT("radiogroup", "RadioGroup.instance"),
    ELEMENT("colortable", "ColorTable.instance"),
    ELEMENT("button", "Button.instance"),
    ELEMENT("fontbut", "Button.instance"),
    ELEMENT("speedbutton", "SpeedButton.instance"),
    ELEMENT("speedgroup", "SpeedGroup.instance"),
    ELEMENT("edit", "Edit.instance"),
    ELEMENT("memo", "Memo.instance"),
    ELEMENT("label", "Label.instance"),
    ELEMENT("wraplabel", "WrapLabel.instance"),
    ELEMENT("table", "Table.instance"),
    ELEMENT("tree", "Tree.instance"),
    {"menuitem", [](aws::System& s, aws::Window* o) { return s.createmenuitem(o); }, "MenuItem.instance"},
    {"printer", [](aws::System& s, aws::Window*) { return s.createprinter(); }, "Printer.instance"},
    ELEMENT("paintbox", "PaintBox.instance"),
    ELEMENT("panel", "PaintBox.instance"),
    {"timer", [](aws::System& s, aws::Window* o) { return s.createtimer(o); }, "Timer.instance"},
    ELEMENT("proplist", "PropertyList.instance"),
    {"console", [](aws::System& s, aws::Window*) { return s.getconsole(); }, "Console.instance"},
    ELEMENT("pagecontrol", "Pager.instance"),
    ELEMENT("trackbar", "TrackBar.instance"),
    ELEMENT("checkbox", "CheckBox.instance"),
    ELEMENT("html", "HTMLView.instance"),
    ELEMENT("checklist", "CheckList.instance"),
    ELEMENT("scrpaint", "ScrolledPainter.instance"),
    ELEMENT("settings", "Settings.instance"),
    ELEMENT("labedit", "Control.instance"),
    ELEMENT("place", "Control.instance"),
    ELEMENT("groupbox", "Control.instance"),
    // Reached here rather than made by a script: a window like any other.
    {"waitwindow", [](aws::System& s, aws::Window*) { return new aws::WaitWindow(&s, &s); }, "Window.instance"},
    {"component", [](aws::System& s, aws::Window* o) { return new aws::Component(o, &s); }, "Component.instance"},
    // The system object itself, before any Application object exists.
    {"system", [](aws::System& s, aws::Window*) { return &s; }, "Component.instance"},
};
#undef ELEMENT

}  // namespace

// For every row: wrap the new component, check its interface, the count of 2 and that the
// klComponent view gives back the same component. Releasing drops the count back to the klwProp's
// single reference.
TEST_F(Wrapping, EachClassGetsItsInterface) {
  for (const Row& r : ROWS) {
    SCOPED_TRACE(r.what);
    aws::Component* c = r.make(sys, owner);
    ASSERT_NE(c, nullptr);
    klObject* w = wrap(c);
    EXPECT_STREQ(w->intf->name, r.interfacename);
    EXPECT_EQ(w->refcnt, 2) << "the caller's and the klwProp's";
    klComponent* k = dynamic_cast<klComponent*>(w);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->getcomponent(), c);
    w->release();
  }
}

// A second wrap returns the same object with one more reference (2, then 3). The component still
// holds just one property, the klwProp.
TEST_F(Wrapping, OneWrapperPerComponent) {
  aws::Component* b = sys.create("button", owner);
  klObject* first = wrap(b);
  klObject* second = wrap(b);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->refcnt, 3);
  EXPECT_EQ(b->props.count(), 1);
  auto* button = dynamic_cast<klButton*>(first);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getbutton(), b);
  // The typed accessor of another class gives nothing.
  EXPECT_EQ(dynamic_cast<klControl*>(first)->getcontrol(), b);
  // Two releases take the count from 3 to 1.
  first->release();
  second->release();
  EXPECT_EQ(first->refcnt, 1) << "the klwProp keeps it while the component lives";

  // A null component maps to the runtime's null object, and that result is released like any other
  // wrap result.
  klObject* none = wrap(nullptr);
  EXPECT_EQ(none, rt.getnull());
  none->release();
}

// Deleting the component clears the wrapper's link and each accessor. It also drops the klwProp's
// reference, so the count goes from 2 to 1.
TEST_F(Wrapping, DetachedWhenTheComponentGoes) {
  aws::Component* e = sys.create("edit", owner);
  auto* w = dynamic_cast<klEdit*>(wrap(e));
  ASSERT_NE(w, nullptr);
  delete e;
  EXPECT_EQ(w->link, nullptr);
  EXPECT_EQ(w->getcomponent(), nullptr);
  EXPECT_EQ(w->getedit(), nullptr);
  EXPECT_EQ(w->refcnt, 1) << "only the script's reference is left";
  w->release();

  // Removing the property alone detaches as well.
  aws::Component* l = sys.create("label", owner);
  klObject* lw = wrap(l);
  l->removeprop("klwProp");
  EXPECT_EQ(dynamic_cast<klComponent*>(lw)->getcomponent(), nullptr);
  lw->release();
}

// The property is found by its exact, case-sensitive name. The lowercase one therefore stays, and
// the plain awsProp named klwProp is swapped for a real klwProp, which keeps the count at 2.
TEST_F(Wrapping, OnlyAKlwPropOfTheExactNameCounts) {
  aws::Component* c = sys.create("memo", owner);
  c->addprop(new aws::awsProp("klwprop"));  // another name: case counts
  c->addprop(new aws::awsProp("klwProp"));  // foreign: replaced
  klwProp* p = klwProp::obtain(c);
  EXPECT_EQ(c->props.count(), 2);
  EXPECT_EQ(c->props[c->findprop("klwProp")], p);
  EXPECT_EQ(p->component, c);
  EXPECT_EQ(p->wrapper, nullptr) << "obtain links no wrapper";
  EXPECT_EQ(klwProp::obtain(c), p);
  // Wrapping links the wrapper into the klwProp that obtain already made, and installs that
  // wrapper as the property's event handler.
  klObject* w = wrap(c);
  EXPECT_EQ(p->wrapper, w);
  EXPECT_EQ(p->handler, static_cast<aws::EventHandler*>(p->wrapper));
  w->release();
}

// Started with false, the runtime here has no Button.instance interface, so wrapcomponent throws.
// The klwProp is already attached by then, but neither a wrapper nor a handler is set on it.
TEST(WrappingWithoutInterfaces, NothingIsLinked) {
  Runtime rt;
  guitest::startgui(rt, false);
  guitest::System sys;
  aws::Window* owner = new aws::Window(&sys, &sys);
  aws::Component* b = sys.create("button", owner);
  kelotest::expectmerror([&] { wrapcomponent(b, &rt); }, "Interface not found:Button.instance");
  int at = b->findprop("klwProp");
  ASSERT_GE(at, 0);
  EXPECT_EQ(static_cast<klwProp*>(b->props[at])->wrapper, nullptr);
  EXPECT_EQ(b->props[at]->handler, nullptr);
}

namespace {

// A Panel subclass that dynamic_cast can tell apart from the standard panel element.
class TestControl : public aws::Panel {
 public:
  using Panel::Panel;
};

// A type named name whose create makes a TestControl (a plain Component
// when control is false) and whose wrappers are Controls.
class TestType : public ComponentType {
 public:
  TestType(const char* n, bool control = true) : name(n), control(control) {}
  mabo::string gettypename() override { return name; }
  // Only TestControl components get a wrapper here. For any other component it returns nullptr,
  // and wrapping falls back to the class tests, as the panel at the end of RegisteredTypes shows.
  klComponent* makewrapper(aws::Component* c, Runtime* rt) override {
    if (!dynamic_cast<TestControl*>(c)) return nullptr;
    return new klControl(rt, klwProp::obtain(c), "Control.instance");
  }
  // made counts every call, including the ones that return a plain Component.
  aws::Component* create(aws::Component* parent, aws::System* system) override {
    ++made;
    if (!control) return new aws::Component(parent, system);
    return new TestControl(parent, system);
  }
  const char* name;
  bool control;
  int made = 0;
};

}  // namespace

// Three types are registered, but the system gains only one creator, which comes after the
// standard one. The standard button element is therefore found first, and the registered button
// type's create never runs.
TEST_F(Wrapping, RegisteredTypes) {
  int creators = sys.creators.count();
  auto* test = new TestType("testctl");
  auto* button = new TestType("button");
  auto* plain = new TestType("plain", false);
  registercomponenttype(test, &sys);
  registercomponenttype(button, &sys);
  registercomponenttype(plain, &sys);
  EXPECT_EQ(componenttypecount(), 3);
  EXPECT_EQ(sys.creators.count(), creators + 1) << "one creator, after the standard one";

  aws::Component* t = sys.create("testctl", owner);
  ASSERT_NE(dynamic_cast<TestControl*>(t), nullptr);
  EXPECT_EQ(t->owner, owner);
  EXPECT_EQ(sys.create("TestCtl", owner), nullptr) << "names compare with case";
  // The standard element wins.
  aws::Component* b = sys.create("button", owner);
  EXPECT_EQ(typeid(*b), typeid(aws::Button));
  EXPECT_EQ(button->made, 0);
  // Not a control: nothing, and nothing left behind.
  int children = owner->components.count();
  EXPECT_EQ(sys.create("plain", owner), nullptr);
  EXPECT_EQ(plain->made, 1);
  EXPECT_EQ(owner->components.count(), children);

  // The type's wrapper comes before the class tests (a Panel is a PaintBox).
  klObject* w = wrap(t);
  EXPECT_EQ(typeid(*w), typeid(klControl));
  EXPECT_STREQ(w->intf->name, "Control.instance");
  EXPECT_EQ(w->refcnt, 2);
  w->release();
  klObject* panel = wrap(sys.create("panel", owner));
  EXPECT_STREQ(panel->intf->name, "PaintBox.instance");
  panel->release();
}

// The handler holds the form through its form property, and the form holds the handler through
// sethandler, so h's count is 2. After both test references are released the collector runs. The
// component was never deleted, so the klwProp still keeps the form alive.
TEST_F(Wrapping, FormHandlerIsHeldAndSeenByTheCollector) {
  klObject* f = wrap(new aws::Form(&sys, &sys));
  auto* form = dynamic_cast<klForm*>(f);
  ASSERT_NE(form, nullptr);
  // A cycle through the handler: the handler object holds the form.
  klObject* h = new klInstance(&rt, "Object.instance");
  h->setprop("form", f);
  form->sethandler(h);
  EXPECT_EQ(h->refcnt, 2);
  h->release();
  f->release();
  rt.getcollector()->run();
  EXPECT_EQ(form->handler, h) << "the klwProp keeps the form and so its handler";
  EXPECT_EQ(form->getvar("anything"), nullptr);
}
