// The system factory without a back end: every default operation, the
// creators, the repository and the deletion queue.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mabo/aws/system.h"
#include "mabo/com/xmlrep.h"
#include "support/testsupport.h"

using namespace aws;
using mabo::string;

namespace {

// A system that supplies only the message loop, which has no default.
struct BareSystem : System {
  // These four overrides answer "nothing pending" and do nothing, so every other call reaches the
  // System default.
  bool processmessages() override { return false; }
  void run() override {}
  void quit() override {}
  bool isquitting() override { return false; }
};

// Pairs the exact expected message with the call that should throw it.
struct ThrowCase {
  const char* text;
  std::function<void(System&)> call;
};

}  // namespace

// Each create, font, dialog, timer, sleep, resolution and system menu default throws MError with a
// fixed text, compared exactly. getsystemfont and the system menu calls are tried both ways
// because they share one text.
TEST(SystemDefaults, EveryFactoryOperationWithoutBackEndThrowsItsText) {
  BareSystem sys;
  const std::vector<ThrowCase> cases = {
      {"Cannot create instance of Window", [](System& s) { s.createwindow(nullptr); }},
      {"Cannot create instance of Edit", [](System& s) { s.createedit(nullptr); }},
      {"Cannot create instance of ListBox", [](System& s) { s.createlistbox(nullptr); }},
      {"Cannot create instance of PackedList", [](System& s) { s.createpackedlist(nullptr); }},
      {"Cannot create instance of Button", [](System& s) { s.createbutton(nullptr); }},
      {"Cannot create instance of Place", [](System& s) { s.createplace(nullptr); }},
      {"Cannot create instance of PageControl", [](System& s) { s.createpagecontrol(nullptr); }},
      {"Cannot create instance of PageSheet", [](System& s) { s.createpagesheet(nullptr, nullptr); }},
      {"Cannot create instance of Label", [](System& s) { s.createlabel(nullptr); }},
      {"Cannot create instance of ChackBox", [](System& s) { s.createcheckbox(nullptr); }},
      {"Cannot create instance of RadioGroup", [](System& s) { s.createradiogroup(nullptr); }},
      {"Cannot create instance of GroupBox", [](System& s) { s.creategroupbox(nullptr); }},
      {"Cannot create instance of ScrollBox", [](System& s) { s.createscrollbox(nullptr); }},
      {"Cannot create instance of Memo", [](System& s) { s.creatememo(nullptr); }},
      {"Cannot create instance of WarpLabel", [](System& s) { s.createwraplabel(nullptr); }},
      {"Cannot create instance of PaintControl", [](System& s) { s.createpaintcontrol(nullptr); }},
      {"Cannot create instance of ScrolledPainter", [](System& s) { s.createscrolledpainter(nullptr); }},
      {"Cannot create instance of TrackBar", [](System& s) { s.createtrackbar(nullptr); }},
      {"Cannot create instance of Timer", [](System& s) { s.createtimer(&s); }},
      {"Cannot run simple timer", [](System& s) { s.runsimpletimer(nullptr, 1.0f); }},
      {"Cannot create instance of Printer", [](System& s) { s.createprinter(); }},
      {"Cannot create instance of MenuItem", [](System& s) { s.createmenuitem(&s); }},
      {"Cannot create instance of Font", [](System& s) { s.createfont(); }},
      {"Cannot retrieve system font", [](System& s) { s.getsystemfont(true); }},
      {"Cannot retrieve system font", [](System& s) { s.getsystemfont(false); }},
      {"Cannot create instance of Picture", [](System& s) { s.createpicture(); }},
      {"Cannot create instance of OpenDialog", [](System& s) { s.createopendialog(); }},
      {"Cannot create instance of SaveDialog", [](System& s) { s.createsavedialog(); }},
      {"Cannot create instance of ColorDialog", [](System& s) { s.createcolordialog(); }},
      {"Cannot create instance of Console", [](System& s) { s.getconsole(); }},
      {"Cannot sleep", [](System& s) { s.sleep(0.5f); }},
      {"Cannot sleep ms", [](System& s) { s.sleepms(5); }},
      {"Cannot getppmmx()", [](System& s) { s.getppmmx(); }},
      {"Cannot getppmmy()", [](System& s) { s.getppmmy(); }},
      {"System menu not supported", [](System& s) { s.setsystemmenu(nullptr); }},
      {"System menu not supported", [](System& s) { s.getsystemmenu(); }},
  };
  // Cleared first so the final check counts only what these calls displayed.
  mabotest::testsystem().shown.clear();
  for (const ThrowCase& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      c.call(sys);
      // ADD_FAILURE instead of FAIL lets the remaining cases still run.
      ADD_FAILURE() << "no exception";
    } catch (const mabo::MError& e) {
      EXPECT_EQ(e.getmessage(), c.text);
    }
  }
  // Thrown silently: the caller reports it.
  EXPECT_TRUE(mabotest::testsystem().shown.empty());
}

// The remaining defaults return empty strings, zero or nullptr, and settitle is ignored, so
// gettitle stays empty.
TEST(SystemDefaults, NeutralOperationsAndInitialState) {
  BareSystem sys;
  EXPECT_EQ(sys.gettitle(), "");
  EXPECT_EQ(sys.getclipboardtext(), "");
  sys.settitle("x");
  sys.setclipboardtext("y");
  EXPECT_EQ(sys.gettitle(), "");
  sys.setmainwindow(nullptr);
  EXPECT_EQ(sys.getmainwindow(), nullptr);
  EXPECT_EQ(sys.popupmenu("a;-;b", 1, 2), 0);
  EXPECT_EQ(sys.popupmenuatcursor("a;b"), 0);
  EXPECT_EQ(sys.createmidiout(), nullptr);
  EXPECT_EQ(sys.getdesktopwidth(), 0);
  EXPECT_EQ(sys.getdesktopheight(), 0);

  EXPECT_EQ(sys.system, nullptr);
  EXPECT_EQ(sys.owner, nullptr);
  EXPECT_EQ(sys.searchpaths.count(), 0);
  // capabilities points at the system's own caps, whose native entries all start at 0 and whose
  // reserved field starts at 32.
  EXPECT_EQ(sys.capabilities, &sys.caps);
  for (int k = 0; k < CAP_COUNT; ++k) EXPECT_EQ(sys.caps.native[k], 0);
  EXPECT_EQ(sys.caps.reserved, 32);
  EXPECT_TRUE(sys.shiftstate.isempty());
  EXPECT_EQ(sys.argc, 0);
  EXPECT_FALSE(sys.onidle.isset() || sys.ondesktopmousedown.isset() || sys.ondesktopmouseup.isset() ||
               sys.ondesktopmousemove.isset());
  EXPECT_EQ(sys.optionfile, "");
  // The options node exists from the start, but it is empty until a file is loaded.
  EXPECT_FALSE(sys.getoptions().isnull());
  EXPECT_EQ(sys.getoptions().getcount(), 0);
  ASSERT_NE(sys.getrepositary(), nullptr);
  EXPECT_EQ(sys.deletequeue.count(), 0);
  // One creator is present only when makestdcreator is set.
  EXPECT_EQ(sys.creators.count(), System::makestdcreator ? 1 : 0);
}

namespace {

// The tag records which creator built the component.
struct Named : Component {
  Named(Component* owner, System* sys, const std::string& n) : Component(owner, sys), name(n) {}
  std::string name;
};

// Knows one element name; counts its own destruction.
struct OneName : Creator {
  OneName(const char* n, const char* tag, int* gone) : name(n), tag(tag), gone(gone) {}
  ~OneName() override { ++*gone; }
  // Returning nullptr for any other name lets the system ask the next creator.
  Component* create(const string& n, Component* owner, System* sys) override {
    return n == name ? new Named(owner, sys, tag) : nullptr;
  }
  Layout* createlayout(const string& n, ParentControl*) override {
    // The creator's own address is returned only as a marker so the test can tell which creator
    // answered; it is never used as a Layout.
    return n == name ? reinterpret_cast<Layout*>(this) : nullptr;
  }
  const char* name;
  const char* tag;
  int* gone;
};

}  // namespace

// Creators are asked in the order they were added and the first non-null answer is used. The new
// component gets the given owner and joins that owner's components. When the system is destroyed
// it deletes each creator once, which the counter shows.
TEST(SystemFactory, CreatorsAreAskedInRegistrationOrderAndOwned) {
  int gone = 0;
  {
    BareSystem sys;
    // base covers the standard creator, if one exists.
    int base = sys.creators.count();
    auto* first = new OneName("edit", "first", &gone);
    auto* second = new OneName("edit", "second", &gone);
    auto* other = new OneName("brevist", "notes", &gone);
    sys.addcreator(first);
    sys.addcreator(second);
    sys.addcreator(other);
    EXPECT_EQ(sys.creators.count(), base + 3);

    Component form(&sys, &sys);
    auto* c = static_cast<Named*>(sys.create("edit", &form));
    ASSERT_NE(c, nullptr);
    // Both creators know "edit", so the earlier one builds it.
    EXPECT_EQ(c->name, "first");  // the earlier creator wins
    EXPECT_EQ(c->owner, &form);
    EXPECT_EQ(form.components.count(), 1);
    auto* n = static_cast<Named*>(sys.create("brevist", &form));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->name, "notes");
    EXPECT_EQ(sys.create("nothing", &form), nullptr);

    EXPECT_EQ(sys.createlayout("edit", nullptr), reinterpret_cast<Layout*>(first));
    EXPECT_EQ(sys.createlayout("nothing", nullptr), nullptr);
    EXPECT_EQ(gone, 0);
  }
  EXPECT_EQ(gone, 3);  // the system deleted its creators
}

TEST(SystemFactory, GetXmlFindsRepositoryElementsOrThrows) {
  BareSystem sys;
  mabo::XMLNode doc(sys.getrepositary()->root->newchild(-1));
  doc.setname("forms");
  mabo::XMLNode f = doc.add("form");
  f.setvar("rep.name", "main");
  // The index is built after the attribute is set, so that "main" can be looked up through
  // rep.name.
  sys.getrepositary()->index(doc.getnode(), "rep.name");

  mabo::XMLNode found = sys.getxml("main");
  EXPECT_EQ(found.getnode(), f.getnode());
  // An unknown name and an empty name both throw awsXMLNotFound, with the name after the prefix.
  for (const char* name : {"missing", ""}) {
    try {
      sys.getxml(name);
      ADD_FAILURE() << name;
    } catch (const awsXMLNotFound& e) {
      EXPECT_EQ(e.getmessage(), string("XML not found:") + name);
    }
  }
  // awsXMLNotFound is an awsError and an MException.
  EXPECT_THROW(sys.getxml("x"), awsError);
  EXPECT_THROW(sys.getxml("x"), mabo::MException);
}

// deletelater keeps a component only once, and removecomponent also takes it out of the queue.
TEST(SystemFactory, DeletionQueueAndRemoval) {
  BareSystem sys;
  auto* a = new Component(&sys, &sys);
  auto* b = new Component(&sys, &sys);
  sys.deletelater(a);
  sys.deletelater(b);
  sys.deletelater(a);  // already queued
  EXPECT_EQ(sys.deletequeue.count(), 2);
  sys.removecomponent(a);
  ASSERT_EQ(sys.deletequeue.count(), 1);
  EXPECT_EQ(sys.deletequeue[0], b);
  // a is deleted directly only after it has left the queue, so deletequeued frees just b, and
  // afterwards no component is left.
  delete a;
  sys.deletequeued();
  EXPECT_EQ(sys.components.count(), 0);
}

namespace {
// Counts the calls to countsetup across the whole process.
int setupruns = 0;
void countsetup() { ++setupruns; }
}  // namespace

TEST(SystemFactory, RecordSetupsRunOncePerProcess) {
  System::addrecordsetup(countsetup);
  System::addrecordsetup(countsetup);
  { BareSystem a; }
  { BareSystem b; }
  // Registering the same setup twice and building two systems still runs it only once.
  EXPECT_EQ(setupruns, 1);
}

TEST(SystemFactory, EventsReachingTheSystemGoToItsReceivers) {
  struct Count : EventHandler {
    void namedevent(BaseEvent*) override { ++n; }
    int n = 0;
  } count;
  BareSystem sys;
  sys.addeventhandler(&count);
  Component c(&sys, &sys);
  // The component passes its events to the system, which sends them on to its own handlers, so one
  // fire from c gives one count.
  c.addeventhandler(&sys);
  c.fire("onclick", nullptr);
  EXPECT_EQ(count.n, 1);
}
