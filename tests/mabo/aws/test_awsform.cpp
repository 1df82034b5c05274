// Forms loaded from small form folders on the headless back end: the
// component tree (class, name, owner, parent, bounds, handler texts),
// included fragments, events reaching the form, search, inline components
// and the load failures.
#include <gtest/gtest.h>

#include "formsupport.h"

using namespace aws;
using namespace formtest;
using mabo::string;
using mabo::XMLNode;

namespace {

// The form's owner and system are both the fixture's system. loadnamed fetches the XML registered
// under a rep.name and loads it as a window.
struct FormTest : ::testing::Test {
  FormSystem sys;
  Form* form = new Form(&sys, &sys);
  Window* loadnamed(const char* name) { return form->loadwindow(sys.getxml(name)); }
};

}  // namespace

TEST_F(FormTest, LoadsAWindowTree) {
  sys.addforms("tree", {{"main.xml",
                         "<window rep.name='form.main' name='main' text='Main' clientw='300' clienth='200'>"
                         "<box name='top' x='1' y='2' w='100' h='50' onmousedown='down()'>"
                         "<item name='first' x='3' y='4' w='20' h='10' onkeydown='key()' tag='t1'/>"
                         "<Item name='skipped'><item name='below-skipped'/></Item>"
                         "<null name='nothing'/>"
                         "</box>"
                         "<item name='second' onchar='typed()'/>"
                         "</window>"}});
  // Diagnostics are cleared so that the comparison below sees only the messages from this load.
  mabotest::cleardiagnostics();
  Window* w = loadnamed("form.main");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->owner, form);
  EXPECT_EQ(w->name, "main");
  EXPECT_EQ(w->gettext(), "Main");
  EXPECT_EQ(w->getclientsize(), Size(300, 200));
  EXPECT_EQ(w->getparent(), nullptr);

  Box* top = dynamic_cast<Box*>(form->search("top"));
  Item* first = dynamic_cast<Item*>(form->search("first"));
  Item* second = dynamic_cast<Item*>(form->search("second"));
  NullControl* nothing = dynamic_cast<NullControl*>(form->search("nothing"));
  ASSERT_TRUE(top && first && second && nothing);
  // The form owns every control; the parents only hold them.
  for (Control* c : {static_cast<Control*>(top), static_cast<Control*>(first), static_cast<Control*>(second),
                     static_cast<Control*>(nothing)})
    EXPECT_EQ(c->owner, form);
  // The count covers the window, top, first, nothing and second. The skipped element and its child
  // make no components.
  EXPECT_EQ(form->components.count(), 5);
  EXPECT_EQ(top->getparent(), w);
  EXPECT_EQ(first->getparent(), top);
  EXPECT_EQ(second->getparent(), w);
  EXPECT_EQ(nothing->getparent(), top);
  mabo::TCntVec<Control*> childs;
  top->getcontrols(childs);
  // The null control still has top as its parent, but getcontrols leaves it out, so top lists only
  // first.
  ASSERT_EQ(childs.count(), 1);  // the null control is not listed
  EXPECT_EQ(childs[0], first);

  EXPECT_EQ(Rect(top->getpos(), top->getsize()), Rect(1, 2, 100, 50));
  EXPECT_EQ(Rect(first->getpos(), first->getsize()), Rect(3, 4, 20, 10));
  EXPECT_EQ(top->onmousedownhandler.text, "down()");
  EXPECT_EQ(first->onkeydownhandler.text, "key()");
  EXPECT_EQ(first->gettag(), "t1");
  EXPECT_EQ(second->oncharhandler.text, "typed()");
  // An unknown element name is skipped with everything below it, and the
  // load says which element it could not create.
  EXPECT_EQ(form->search("skipped"), nullptr);
  EXPECT_EQ(form->search("below-skipped"), nullptr);
  EXPECT_EQ(mabotest::diagnostics(), "Form load: no creator knows the element \"Item\" named \"skipped\"\n");
}

// postmouse only queues the event, and processmessages delivers it, after which the recorder holds
// the handler text with the control as the source.
TEST_F(FormTest, EventsOfLoadedControlsReachTheForm) {
  XMLNode n;
  parse(n, "<window><item name='a' onmousedown='clicked()'/></window>");
  form->loadwindow(n);
  Recorder rec;
  form->addeventhandler(&rec);
  Control* a = form->search("a");
  sys.postmouse(a, EV_MOUSEDOWN, 5, 6);
  sys.processmessages();
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"onmousedown:clicked()"}));
  EXPECT_EQ(rec.last.source, a);
}

// "<Window/>" matches no creator because names are compared with case, so no window is made. The
// box is created but is not a window. A top-level include is treated as an unknown element and is
// not resolved.
TEST_F(FormTest, LoadWindowRefusesWhatIsNoWindow) {
  XMLNode n;
  const char* texts[] = {"<Window/>", "<box/>", "<rep.include name='x'/>"};
  mabotest::cleardiagnostics();
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    parse(n, t);
    EXPECT_EQ(errortext([&] { form->loadwindow(n); }), "Form::loadwindow:loaded object is not window");
  }
  // The box that was made stays with the form.
  EXPECT_EQ(form->components.count(), 1);
  // n still holds the include text from the last loop pass, so this call fails the same way and
  // adds the third diagnostic line.
  EXPECT_EQ(form->loadcomponent(n), nullptr);
  EXPECT_EQ(mabotest::diagnostics(),
            "Form load: no creator knows the element \"Window\"\n"
            "Form load: no creator knows the element \"rep.include\" named \"x\"\n"
            "Form load: no creator knows the element \"rep.include\" named \"x\"\n");
}

// part.alias is itself an include of part.item, so incbox reaches the item through two levels. The
// window includes part.box with x='99' and includes part.item directly.
TEST_F(FormTest, IncludedFragments) {
  sys.addforms("include", {{"parts.xml",
                            "<parts>"
                            "<item rep.name='part.item' name='inc' w='11'/>"
                            "<rep.include rep.name='part.alias' name='part.item'/>"
                            "<box rep.name='part.box' name='incbox'><rep.include name='part.alias'/></box>"
                            "</parts>"},
                           {"main.xml",
                            "<window rep.name='form.inc'>"
                            "<rep.include name='part.box' x='99'/>"
                            "<rep.include name='part.item'/>"
                            "</window>"}});
  Window* w = loadnamed("form.inc");
  mabo::TCntVec<Control*> childs;
  w->getcontrols(childs);
  ASSERT_EQ(childs.count(), 2);
  Box* box = dynamic_cast<Box*>(childs[0]);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->name, "incbox");
  EXPECT_EQ(box->getpos().x, 0);  // the include's own attributes are not used
  mabo::TCntVec<Control*> inner;
  box->getcontrols(inner);
  ASSERT_EQ(inner.count(), 1);  // through an include of an include
  EXPECT_EQ(inner[0]->name, "inc");
  // A fragment included twice makes two independent controls; search
  // finds the one loaded first.
  EXPECT_NE(inner[0], childs[1]);
  EXPECT_EQ(childs[1]->name, "inc");
  EXPECT_EQ(childs[1]->getsize().w, 11);
  EXPECT_EQ(form->search("inc"), inner[0]);

  XMLNode n;
  parse(n, "<window><rep.include name='part.none'/></window>");
  // Including a fragment name that was never registered throws awsXMLNotFound.
  EXPECT_THROW(form->loadwindow(n), awsXMLNotFound);
}

// "self" includes itself, and ring.a and ring.b include each other. The message names the fragment
// where the loop was entered, so starting at ring.b (ring.b, ring.a, ring.b) names ring.b.
TEST_F(FormTest, SelfIncludingFragmentFailsNamingIt) {
  sys.addforms("loops", {{"loops.xml",
                          "<parts>"
                          "<rep.include rep.name='self' name='self'/>"
                          "<box rep.name='ring.a'><item/><rep.include name='ring.b'/></box>"
                          "<box rep.name='ring.b'><rep.include name='ring.a'/></box>"
                          "<box rep.name='twice'><rep.include name='leaf'/><rep.include name='leaf'/></box>"
                          "<item rep.name='leaf'/>"
                          "</parts>"}});
  struct Case {
    const char* start;
    const char* message;
  };
  const Case cases[] = {
      {"self", "Form::loadelement:fragment includes itself:self"},
      {"ring.a", "Form::loadelement:fragment includes itself:ring.a"},
      {"ring.b", "Form::loadelement:fragment includes itself:ring.b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    XMLNode n;
    parse(n, std::string("<window><rep.include name='") + c.start + "'/></window>");
    EXPECT_EQ(errortext([&] { form->loadwindow(n); }), c.message);
  }
  // The chain is cleared after a failure: a fragment used twice side by
  // side is no loop.
  XMLNode n;
  parse(n, "<window name='ok'><rep.include name='twice'/></window>");
  Window* w = form->loadwindow(n);
  EXPECT_EQ(w->name, "ok");
}

// One box more than MAXNESTING must raise MError, while 20 levels load normally.
TEST_F(FormTest, NestingTooDeepFailsInsteadOfExhaustingTheStack) {
  std::string text = "<window>";
  for (int i = 0; i < Form::MAXNESTING + 1; ++i) text += "<box>";
  for (int i = 0; i < Form::MAXNESTING + 1; ++i) text += "</box>";
  XMLNode n;
  parse(n, text + "</window>");
  EXPECT_THROW(form->loadwindow(n), mabo::MError);
  std::string ok = "<window>";
  for (int i = 0; i < 20; ++i) ok += "<box>";
  for (int i = 0; i < 20; ++i) ok += "</box>";
  parse(n, ok + "</window>");
  EXPECT_NE(form->loadwindow(n), nullptr);
}

TEST_F(FormTest, InlineComponentsAndModels) {
  Item* outside = new Item(&sys, &sys);
  form->addinline("ed", outside);
  EXPECT_EQ(form->findinline("ed"), outside);
  // Lookup matches names with case, so "Ed" finds nothing.
  EXPECT_EQ(form->findinline("Ed"), nullptr);
  // A deleted component is no longer handed out.
  delete outside;
  EXPECT_EQ(form->findinline("ed"), nullptr);

  // The pointer is only stored and compared, never used as a model.
  AbstractModel* model = reinterpret_cast<AbstractModel*>(&sys);  // identity only
  form->addmodel("m", model);
  EXPECT_EQ(form->findmodel("m"), model);
  EXPECT_EQ(form->findmodel("n"), nullptr);
}

// Search goes depth-first over the owned lists. holder comes before b, so deep, which holder owns,
// is found first for "x". An empty name matches holder, the first control still unnamed, because a
// was given a name before the search.
TEST_F(FormTest, SearchIsDepthFirstOverOwnedLists) {
  Item* a = new Item(form, &sys);
  Box* holder = new Box(form, &sys);
  Item* deep = new Item(holder, &sys);  // owned by a composite control
  Item* b = new Item(form, &sys);
  a->setname("a");
  deep->setname("x");
  b->setname("x");
  EXPECT_EQ(form->search("x"), deep);
  EXPECT_EQ(form->search("a"), a);
  EXPECT_EQ(form->search(""), holder);  // the first unnamed control
}

TEST_F(FormTest, FormHasNoDataOfItsOwn) {
  XMLNode data;
  parse(data, "<d x='1'/>");
  form->loaddata(data);
  form->savedata(data);
  // Loading and saving through the bare form leaves the data's one attribute as it was.
  EXPECT_EQ(data.varcount(), 1);
}

// A box that sets ownchilds, or a box whose layout claims its children, skips child elements while
// loading. Only the plain box creates its child and becomes its parent.
TEST_F(FormTest, ContainersThatMakeTheirOwnChildrenSkipChildElements) {
  struct OwnBox : Box {
    OwnBox(Component* o, System* s) : Box(o, s) { ownchilds = true; }
  };
  struct OwnLayout : Layout1 {
    using Layout1::Layout1;
    bool ownschildren() override { return true; }
  };
  OwnBox* own = new OwnBox(form, &sys);
  own->loadprops(xml("<box><item name='a'/></box>"), form);
  Box* laid = new Box(form, &sys);
  laid->setlayout(new OwnLayout(laid));
  laid->loadprops(xml("<box><item name='b'/></box>"), form);
  Box* plain = new Box(form, &sys);
  plain->loadprops(xml("<box><item name='c'/></box>"), form);
  EXPECT_EQ(form->search("a"), nullptr);
  EXPECT_EQ(form->search("b"), nullptr);
  ASSERT_NE(form->search("c"), nullptr);
  EXPECT_EQ(form->search("c")->getparent(), plain);
}
