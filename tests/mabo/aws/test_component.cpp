/*
 * Tests components: how events reach receivers and the handlers of properties, how the property
 * list is kept, how properties are loaded from XML, how the data root is resolved, how ownership
 * trees are torn down, and how deletion is deferred through the system's queue. The helper classes
 * Recorder, Tracked and TestProp write into a shared Log vector or a shared counter, and each test
 * compares that whole record with an expected sequence. Because the log keeps order, a check
 * covers both which calls were made and the order they came in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/aws/component.h"
#include "mabo/aws/headless/hsystem.h"
#include "support/testsupport.h"

using aws::BaseEvent;
using aws::Component;
using aws::EventValue;
// Any system object serves; the headless one supplies the message loop.
using System = awh::HSystem;

namespace {
// Entries go in the order the calls happen, so an equality check also checks the order of
// delivery.
typedef std::vector<std::string> Log;

// Writes every call it receives into a log, tagged with its id.
class Recorder : public aws::EventHandler {
 public:
  // The log is held by reference, so it must outlive the recorder; each test declares it first.
  Recorder(Log& l, const char* i) : log(l), id(i) {}
  void namedevent(BaseEvent* e) override { note("named", e); }
  void mousedown(aws::MouseEvent* e) override { note("mousedown", e); }
  void mouseup(aws::MouseEvent* e) override { note("mouseup", e); }
  void mousemove(aws::MouseMoveEvent* e) override { note("mousemove", e); }
  void mouseleave(BaseEvent* e) override { note("mouseleave", e); }
  void mouseenter(BaseEvent* e) override { note("mouseenter", e); }
  void keydown(aws::KeyEvent* e) override { note("keydown", e); }
  void keyup(aws::KeyEvent* e) override { note("keyup", e); }
  void paintevent(aws::PaintEvent* e) override { note("paint", e); }
  void command(aws::CommandEvent* e) override { note("command", e); }
  // The tests expect this call only when the event carries a handler, and an empty handler text
  // gives none, so the text is read here without a check.
  void runhandler(BaseEvent* e) override { log.push_back(id + ":run:" + e->handler->text.cstr()); }

  // The event itself is ignored; only the id and the kind of call are recorded.
  void note(const char* what, BaseEvent* e) { log.push_back(id + ":" + what); }

  Log& log;
  std::string id;
};

class TestProp : public aws::awsProp {
 public:
  // Pass a counter to watch when the component deletes the property; leave it null when the test
  // does not count.
  TestProp(const char* n, int* deleted = nullptr) : awsProp(n), deleted(deleted) {}
  ~TestProp() override {
    if (deleted) ++*deleted;
  }
  int* deleted;
};

// Records its destruction and the dynamic properties set on it.
class Tracked : public Component {
 public:
  Tracked(Component* owner, System* sys, Log& l, const char* i) : Component(owner, sys), log(l), id(i) {}
  // The "~id" entries show the order in which an owner and its children are destroyed.
  ~Tracked() override { log.push_back("~" + id); }
  // Records the name and value that loadprops passes on, so "sdp.width=12" shows up as
  // "c.set(width=12)".
  void setprop(const mabo::string& n, const mabo::string& v) override {
    log.push_back(id + ".set(" + n.cstr() + "=" + v.cstr() + ")");
  }
  Log& log;
  std::string id;
};

// Lets a brace list of strings be compared directly with a Log.
Log L(std::initializer_list<std::string> l) { return Log(l); }
}  // namespace

// With nothing registered, firing still works, and fireevent still stamps the component as the
// event's source.
TEST(Events, NothingToDeliverTo) {
  Component c(nullptr, nullptr);
  EventValue h(mabo::string("x()"));
  c.fire("onclick", h.ifset());  // no receivers, no properties: nothing happens
  aws::MouseEvent m;
  m.type = aws::EV_MOUSEDOWN;
  c.fireevent(&m);
  EXPECT_EQ(m.source, &c);
}

// Receivers added with addeventhandler are served first, in the order they were added, and then
// each property that has a handler, in property order.
TEST(Events, ReceiversFirstThenPropertiesWithReceivers) {
  Log log;
  Recorder r1(log, "r1"), r2(log, "r2"), p1(log, "p1"), p3(log, "p3");
  Component c(nullptr, nullptr);
  c.addeventhandler(&r1);
  c.addeventhandler(&r2);
  c.addeventhandler(&r1);  // already there
  // Adding r1 a second time is ignored, so the count stays at 2.
  EXPECT_EQ(c.handlers.count(), 2);
  auto* a = new TestProp("a");
  a->handler = &p1;
  c.addprop(a);
  c.addprop(new TestProp("b"));  // no receiver: skipped
  auto* d = new TestProp("d");
  d->handler = &p3;
  c.addprop(d);

  EventValue h(mabo::string("go()"));
  c.fire("onclick", h.ifset());
  // Each receiver gets both calls, the named one and then runhandler, before the next receiver
  // gets anything.
  EXPECT_EQ(log, L({"r1:named", "r1:run:go()", "r2:named", "r2:run:go()", "p1:named", "p1:run:go()", "p3:named",
                    "p3:run:go()"}));

  // An empty handler text: the typed receivers run, runhandler does not.
  log.clear();
  // A default EventValue is unset, and ifset gives nullptr for it, so fire runs without a handler.
  EventValue empty;
  EXPECT_FALSE(empty.isset());
  EXPECT_EQ(empty.ifset(), nullptr);
  c.fire("onchange", empty.ifset());
  EXPECT_EQ(log, L({"r1:named", "r2:named", "p1:named", "p3:named"}));
}

// Each event type code from 0 to 11 is sent through fireevent, to see which typed method it
// reaches.
TEST(Events, TypedReceiverByTypeCode) {
  Log log;
  Recorder r(log, "r");
  Component c(nullptr, nullptr);
  c.addeventhandler(&r);
  // Indexed by type code; an empty string means that code reaches no typed method.
  const char* expected[] = {"r:named",     "",           "r:mousedown",  "r:mouseup",
                            "r:keydown",   "r:keyup",    "r:mousemove",  "r:mouseenter",
                            "r:mouseleave", "r:paint",   "r:command",    ""};
  aws::MouseEvent m;
  aws::MouseMoveEvent mm;
  aws::KeyEvent k;
  aws::PaintEvent p;
  aws::CommandEvent cmd;
  BaseEvent plain;
  // Gives each code an event object of the class its typed method takes, e.g. code 2 gets the
  // MouseEvent for mousedown.
  BaseEvent* recs[] = {&plain, &plain, &m, &m, &k, &k, &mm, &plain, &plain, &p, &cmd, &plain};
  EventValue h(mabo::string("h"));
  for (int type = 0; type <= 11; ++type) {
    SCOPED_TRACE(type);
    log.clear();
    BaseEvent& e = *recs[type];
    // Objects such as plain are reused for several codes, so the type and the handler are set
    // again on every pass.
    e.type = type;
    e.handler = h.ifset();
    c.fireevent(&e);
    Log want;
    if (*expected[type]) want.push_back(expected[type]);
    want.push_back("r:run:h");  // runs whenever a handler is present, even for types 1 and 11
    EXPECT_EQ(log, want);
  }
}

namespace {
// Adds further receivers to its component while an event is delivered.
class Adder : public aws::EventHandler {
 public:
  // All three are references, so the component and both receivers must outlive the adder.
  Adder(Component& c, aws::EventHandler& late, aws::EventHandler& lateprop) : comp(c), late(late), lateprop(lateprop) {}
  void namedevent(BaseEvent*) override {
    // Adds only once; on a later delivery, a second property named "late" would replace the first
    // one.
    if (done) return;
    done = true;
    comp.addeventhandler(&late);
    auto* p = new TestProp("late");
    p->handler = &lateprop;
    comp.addprop(p);
  }
  Component& comp;
  aws::EventHandler& late;
  aws::EventHandler& lateprop;
  bool done = false;
};
}  // namespace

// The adder has no log of its own. The receiver and the property it adds while the event is being
// delivered still get that same event, after the ones that were already there.
TEST(Events, ReceiversAddedDuringDeliveryAreReached) {
  Log log;
  Recorder first(log, "first"), late(log, "late"), lateprop(log, "lateprop");
  Component c(nullptr, nullptr);
  Adder adder(c, late, lateprop);
  c.addeventhandler(&first);
  c.addeventhandler(&adder);
  c.fire("onresize", nullptr);
  EXPECT_EQ(log, L({"first:named", "late:named", "lateprop:named"}));
}

TEST(Events, NamedRecordsAndCommands) {
  Log log;
  Recorder r(log, "r");
  Component c(nullptr, nullptr);
  c.addeventhandler(&r);

  // Copies, as a plain BaseEvent, the last event it sees, so its fields can be checked after the
  // call.
  struct Peek : aws::EventHandler {
    void namedevent(BaseEvent* e) override { seen = *e; }
    void command(aws::CommandEvent* e) override {
      seen = *e;
      text = e->command.cstr();
    }
    BaseEvent seen;
    std::string text;
  } peek;
  c.addeventhandler(&peek);

  aws::CharEvent ch;
  // The param is made non-null on purpose, so the check on seen.param shows that firenamed clears
  // it.
  ch.param = reinterpret_cast<aws::awsEvent*>(&ch);
  ch.ch = 'q';
  EventValue h(mabo::string("typed()"));
  c.firenamed(&ch, "onchar", h.ifset());
  EXPECT_EQ(peek.seen.type, aws::EV_NAMED);
  EXPECT_EQ(peek.seen.param, nullptr);
  EXPECT_EQ(peek.seen.handler, &h);
  EXPECT_EQ(peek.seen.source, &c);
  // Turning a char event into a named one keeps its rtticlass.
  EXPECT_EQ(peek.seen.rtticlass, &aws::chareventclass);  // kept
  // isfrom needs both the same source and the same name; the name comparison is case-sensitive.
  EXPECT_TRUE(ch.isfrom(&c, "onchar"));
  EXPECT_FALSE(ch.isfrom(&c, "onChar"));
  EXPECT_FALSE(ch.isfrom(nullptr, "onchar"));

  log.clear();
  // A command goes out as a command event named "oncommand", with the command text as its handler,
  // so runhandler logs "run:file.open".
  c.firecommand(mabo::string("file.open"));
  EXPECT_EQ(log, L({"r:command", "r:run:file.open"}));
  EXPECT_EQ(peek.seen.type, aws::EV_COMMAND);
  EXPECT_STREQ(peek.seen.name, "oncommand");
  EXPECT_EQ(peek.seen.rtticlass, nullptr);
  EXPECT_EQ(peek.text, "file.open");

  log.clear();
  // An empty command text gives no handler, so only the typed call is logged.
  c.firecommand(mabo::string());
  EXPECT_EQ(log, L({"r:command"}));

  BaseEvent e;
  // initnamed leaves rtticlass null on a plain BaseEvent, but keeps the class of a CharEvent.
  e.initnamed("onidle", h.ifset());
  EXPECT_EQ(e.rtticlass, nullptr);
  EXPECT_EQ(e.type, aws::EV_NAMED);
  EXPECT_EQ(e.handler, &h);
  // A record that scripts read stays readable when it is made a named one.
  aws::CharEvent named;
  named.initnamed("onchar", nullptr);
  EXPECT_EQ(named.rtticlass, &aws::chareventclass);
}

TEST(Properties, FindReplaceRemove) {
  int deleted = 0;
  Component c(nullptr, nullptr);
  c.addprop(new TestProp("klwProp", &deleted));
  c.addprop(new TestProp("other", &deleted));
  // findprop returns the index of the name, matching case, or -1 if there is none.
  EXPECT_EQ(c.findprop("klwProp"), 0);
  EXPECT_EQ(c.findprop("klwprop"), -1);
  EXPECT_EQ(c.findprop("missing"), -1);

  // Same name: the old property is deleted, the new one goes to the end.
  auto* fresh = new TestProp("klwProp", &deleted);
  // A property with a name already in the list deletes the old one and is added at the end.
  c.addprop(fresh);
  EXPECT_EQ(deleted, 1);
  ASSERT_EQ(c.props.count(), 2);
  EXPECT_EQ(c.props[1], fresh);
  EXPECT_EQ(c.findprop("klwProp"), 1);

  // The very object again stays held and alive.
  c.addprop(fresh);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(c.props.count(), 2);

  // Removing a name that is not in the list is a no-op.
  c.removeprop("missing");
  EXPECT_EQ(c.props.count(), 2);
  // Removing "other" deletes it, and the indexes shift, so klwProp is back at 0.
  c.removeprop("other");
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(c.findprop("klwProp"), 0);
}

// A name of 31 characters is stored whole; a name of 32 throws XAssertionFailed and writes the
// name to the diagnostics.
TEST(Properties, NamesOfAtMost31Characters) {
  std::string longest(31, 'p'), toolong(32, 'p');
  TestProp ok(longest.c_str());
  EXPECT_STREQ(ok.name, longest.c_str());
  EXPECT_EQ(ok.handler, nullptr);
  EXPECT_THROW(TestProp bad(toolong.c_str()), mabo::XAssertionFailed);
  EXPECT_NE(mabotest::diagnostics().find(toolong.c_str()), -1);
}

// Destroying the component deletes every property it still holds.
TEST(Properties, DeletedWithTheComponent) {
  int deleted = 0;
  {
    Component c(nullptr, nullptr);
    c.addprop(new TestProp("a", &deleted));
    c.addprop(new TestProp("b", &deleted));
  }
  EXPECT_EQ(deleted, 2);
}

// loadprops takes "root" as the data root. It passes every attribute that starts with "sdp." to
// setprop with the prefix removed, even when nothing is left after it. Other attributes, including
// "width" and "sdpx", are ignored.
TEST(Components, LoadPropsReadsRootAndBackEndProperties) {
  Log log;
  Tracked c(nullptr, nullptr, log, "c");
  mabo::XMLNode el;
  el.setname("edit");
  el.setvar("sdp.width", "12");
  el.setvar("root", "data/items");
  el.setvar("width", "99");
  el.setvar("sdp.", "empty");
  el.setvar("sdpx", "no");
  c.loadprops(el, nullptr);
  EXPECT_EQ(c.root, "data/items");
  EXPECT_EQ(log, L({"c.set(width=12)", "c.set(=empty)"}));

  mabo::XMLNode bare;
  // A node with no root attribute clears the root to "".
  c.loadprops(bare, nullptr);
  EXPECT_EQ(c.root, "");

  c.setroot("a/b");
  EXPECT_EQ(c.root, "a/b");

  EventValue v;
  // EventValue::load copies the text of the named attribute; a missing attribute leaves it unset.
  v.load(el, "width");
  EXPECT_EQ(v.text, "99");
  v.load(el, "onclick");
  EXPECT_FALSE(v.isset());
  c.log.clear();
}

// A root that starts with '?' names an attribute before '>' (an empty name means the node's own
// name), followed by value=key entries. A match gives its key and no match gives "". Any other
// root is returned as it stands. For example, "?kind>a=1;=x;" on staff reads an empty kind, so the
// "=x" entry matches and gives "x".
TEST(Components, ResolveRoot) {
  mabo::XMLNode staff;
  staff.setname("pause");
  staff.setvar("type", "staff");
  mabo::XMLNode other;
  other.setname("note");
  other.setvar("type", "text");
  struct Case {
    const char* root;
    const mabo::XMLNode* data;
    const char* want;
  } cases[] = {
      {"?type>staff=lines;text=words;", &staff, "lines"},
      {"?type>staff=lines;text=words;", &other, "words"},
      {"?type>staff=lines;", &other, ""},
      {"?>note=n;pause=p;", &staff, "p"},
      {"?>note=n;pause=p;", &other, "n"},
      {"data/items", &staff, "data/items"},
      {"", &staff, ""},
      {"?>", &staff, ""},
      {"?kind>a=1;b=2;", &staff, ""},
      {"?kind>a=1;=x;", &staff, "x"},
      {"?type>staff=last", &staff, "last"},    // the text may end without ';'
      {"?type>text", &other, ""},              // a value without '=' and result
      {"?type", &staff, ""},                   // no '>': the whole rest names the attribute
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    Component comp(nullptr, nullptr);
    comp.setroot(c.root);
    EXPECT_EQ(comp.resolveroot(*c.data), c.want);
  }  // An empty data handle gives the empty key rather than a crash.
  Component comp(nullptr, nullptr);
  comp.setroot("?type>=none;x=y;");
  // An empty handle reads both the attribute and the name as empty, so only an entry with an empty
  // value can match.
  EXPECT_EQ(comp.resolveroot(mabo::XMLNode(mabo::XMLNode::empty)), "none");
  comp.setroot("?>=nameless;");
  EXPECT_EQ(comp.resolveroot(mabo::XMLNode(mabo::XMLNode::empty)), "nameless");
}

TEST(Components, OwnedComponentsDieFirstInRemovalOrder) {
  Log log;
  auto* parent = new Tracked(nullptr, nullptr, log, "parent");
  auto* a = new Tracked(parent, nullptr, log, "a");
  new Tracked(parent, nullptr, log, "b");
  new Tracked(parent, nullptr, log, "c");
  auto* d = new Tracked(parent, nullptr, log, "d");
  new Tracked(a, nullptr, log, "a1");
  // Constructing with an owner sets owner and adds the child at the end of the owner's components.
  EXPECT_EQ(a->owner, parent);
  ASSERT_EQ(parent->components.count(), 4);
  EXPECT_EQ(parent->components[3], d);

  // Children are taken from index 0, and the last one moves into the gap: [a,b,c,d] gives a, then
  // d, c, b. Each child deletes its own children in the same way.
  delete parent;
  // Each body runs before its children go.
  EXPECT_EQ(log, L({"~parent", "~a", "~a1", "~d", "~c", "~b"}));
}

// Deleting a child directly removes it from its owner, and the last entry moves into its slot:
// [a,b,c] becomes [c,b].
TEST(Components, DeletingAChildAloneLeavesItsOwner) {
  Log log;
  System sys;
  auto* form = new Tracked(&sys, &sys, log, "form");
  auto* a = new Tracked(form, &sys, log, "a");
  auto* b = new Tracked(form, &sys, log, "b");
  auto* c = new Tracked(form, &sys, log, "c");
  delete a;
  ASSERT_EQ(form->components.count(), 2);
  EXPECT_EQ(form->components[0], c);  // the last one moved into its place
  EXPECT_EQ(form->components[1], b);
  delete form;
  EXPECT_EQ(log, L({"~a", "~form", "~c", "~b"}));
  // Deleting the form also removes it from the system's list.
  EXPECT_EQ(sys.components.count(), 0);
}

// removecomponent searches the whole tree and takes x out of every list that holds it, not just
// the list of its owner.
TEST(Components, RemoveComponentReachesTheWholeTree) {
  System sys;
  auto* form = new Component(&sys, &sys);
  auto* panel = new Component(form, &sys);
  auto* x = new Component(nullptr, &sys);  // owned by nobody ...
  panel->components.add(x);                 // ... but listed deep in the tree
  form->components.add(x);
  sys.removecomponent(x);
  EXPECT_EQ(panel->components.find(x), -1);
  EXPECT_EQ(form->components.find(x), -1);
  EXPECT_EQ(form->components.count(), 1);
  // x has no owner, so the test deletes it itself.
  delete x;
}

// forall visits a component before its children, in list order, and takes the callback and its
// argument in either order.
TEST(Components, ForallIsPreOrder) {
  Log log;
  Tracked root(nullptr, nullptr, log, "root");
  auto* a = new Tracked(&root, nullptr, log, "a");
  new Tracked(a, nullptr, log, "a1");
  new Tracked(a, nullptr, log, "a2");
  new Tracked(&root, nullptr, log, "b");
  Log seen;
  root.forall(
      [](void* arg, Component* c) { static_cast<Log*>(arg)->push_back(static_cast<Tracked*>(c)->id); }, &seen);
  EXPECT_EQ(seen, L({"root", "a", "a1", "a2", "b"}));
  seen.clear();
  a->forall(&seen, [](void* arg, Component* c) { static_cast<Log*>(arg)->push_back(static_cast<Tracked*>(c)->id); });
  EXPECT_EQ(seen, L({"a", "a1", "a2"}));
  log.clear();
}

TEST(Deletion, DestroyIsDeferredAndHappensOnce) {
  Log log;
  System sys;
  auto* form = new Tracked(&sys, &sys, log, "form");
  auto* button = new Tracked(form, &sys, log, "button");

  // With a system present, destroy only queues the component; a second request does not queue it
  // again.
  Component::destroy(button);
  Component::destroy(button);  // a second request before the loop runs
  EXPECT_TRUE(log.empty());
  ASSERT_EQ(sys.deletequeue.count(), 1);
  // Still usable until the loop deletes it.
  button->fire("onclick", nullptr);
  EXPECT_EQ(form->components.count(), 1);

  // deletequeued deletes what is queued, empties the queue and takes the button out of its owner;
  // a second run has nothing to do.
  sys.deletequeued();
  EXPECT_EQ(log, L({"~button"}));
  EXPECT_EQ(sys.deletequeue.count(), 0);
  EXPECT_EQ(form->components.count(), 0);
  sys.deletequeued();
  EXPECT_EQ(log, L({"~button"}));
}

// The queue [a,form,other,b] is always emptied from index 0, with the last entry moving in: a,
// then b, other, form. Both children are gone before the form, so none is deleted twice.
TEST(Deletion, QueuedOwnerAndChildrenAreEachDeletedOnce) {
  Log log;
  System sys;
  auto* form = new Tracked(&sys, &sys, log, "form");
  auto* a = new Tracked(form, &sys, log, "a");
  auto* other = new Tracked(&sys, &sys, log, "other");
  auto* b = new Tracked(form, &sys, log, "b");
  Component::destroy(a);
  Component::destroy(form);
  Component::destroy(other);
  Component::destroy(b);
  ASSERT_EQ(sys.deletequeue.count(), 4);
  sys.deletequeued();
  // Always the first entry, the last one moving into its place.
  EXPECT_EQ(log, L({"~a", "~b", "~other", "~form"}));
  EXPECT_EQ(sys.components.count(), 0);
}

// Deleting a queued component directly takes it off the queue, so only b is left to delete later.
TEST(Deletion, DirectDeletionLeavesTheQueue) {
  Log log;
  System sys;
  auto* a = new Tracked(&sys, &sys, log, "a");
  auto* b = new Tracked(&sys, &sys, log, "b");
  Component::destroy(a);
  Component::destroy(b);
  delete a;
  ASSERT_EQ(sys.deletequeue.count(), 1);
  EXPECT_EQ(sys.deletequeue[0], b);
  sys.deletequeued();
  EXPECT_EQ(log, L({"~a", "~b"}));
}

// Without a system, destroy deletes at once, and destroy(nullptr) does nothing.
TEST(Deletion, WithoutSystemAtOnce) {
  Log log;
  auto* lone = new Tracked(nullptr, nullptr, log, "lone");
  Component::destroy(lone);
  EXPECT_EQ(log, L({"~lone"}));
  Component::destroy(nullptr);
}

// When the system goes, it deletes every component it owns, queued or not, and a form goes before
// its child.
TEST(Deletion, SystemDeletesEverythingItOwnsQueuedOrNot) {
  Log log;
  {
    System sys;
    auto* form = new Tracked(&sys, &sys, log, "form");
    new Tracked(form, &sys, log, "edit");
    auto* queued = new Tracked(&sys, &sys, log, "queued");
    Component::destroy(queued);
  }
  EXPECT_EQ(log, L({"~form", "~edit", "~queued"}));
}

// The system, acting as a receiver, passes the event on to its own receivers first and then to its
// properties' handlers.
TEST(SystemObject, PassesEventsOnToItsReceivers) {
  Log log;
  Recorder app(log, "app"), script(log, "script");
  System sys;
  sys.addeventhandler(&app);
  auto* prop = new TestProp("klwProp");
  prop->handler = &script;
  sys.addprop(prop);
  // A control that has the system among its receivers, as a form is.
  Component ctl(nullptr, nullptr);
  ctl.addeventhandler(&sys);
  EventValue h(mabo::string("tick()"));
  ctl.fire("ontimer", h.ifset());
  EXPECT_EQ(log, L({"app:named", "app:run:tick()", "script:named", "script:run:tick()"}));
}
