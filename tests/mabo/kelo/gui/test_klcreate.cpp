// Making toolkit objects for scripts, from C++: the class each routine
// makes, its owner and visibility, the wrapper's interface, counts and
// identity with wrapcomponent; the factory errors that pass; the system
// menu's one wrapper; and the work routines of natives (alert texts, the
// message loop entered once, resources loaded line by line, the file and
// colour dialogs confirmed and cancelled, repository look-ups).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

#include "mabo/aws/awsconsole.h"
#include "mabo/aws/awsextctrls.h"
#include "mabo/aws/awsfiledlg.h"
#include "mabo/aws/awsform.h"
#include "mabo/aws/awsmenu.h"
#include "mabo/aws/awsprint.h"
#include "mabo/aws/headless/hmenu.h"
#include "mabo/aws/headless/hprinter.h"
#include "mabo/com/colors.h"
#include "mabo/com/xmlrep.h"
#include "mabo/kelo/gui/klcreate.h"
#include "mabo/kelo/gui/klgui.h"
#include "mabo/kelo/gui/klwrap.h"
#include "mabo/kelo/std/klxml.h"
#include "mabo/kelo/vm/klrt.h"
#include "support/testsupport.h"
#include "tests/mabo/kelo/gui/guitest.h"

using namespace kelo;

namespace {

// A system object with a system menu and a colour dialog that answers as
// told and notes its end.
struct MenuSystem : guitest::System {
  // Hands out whatever menu the last setsystemmenu call or the test stored; it stays null until
  // one of them sets it.
  aws::MenuItem* getsystemmenu() override { return menu; }
  void setsystemmenu(aws::MenuItem* m) override { menu = m; }
  // Declared here and defined after TestColorDialog, because the body needs that complete type to
  // construct one.
  aws::ColorDialog* createcolordialog() override;

  aws::MenuItem* menu = nullptr;
  // Read by each TestColorDialog::execute: true makes the dialog report a choice, false a cancel.
  bool confirm = false;
  // The colour a dialog held when execute ran, which shows what the routine set before showing it.
  Color start = 0;
  int dialogs = 0;  // alive
};

// Adjusts its system's dialogs count in the constructor and destructor, so a count of 0 after a
// run shows the routine deleted the dialog, whether confirmed or cancelled.
struct TestColorDialog : aws::ColorDialog {
  explicit TestColorDialog(MenuSystem& s) : sys(s) { ++sys.dialogs; }
  ~TestColorDialog() override { --sys.dialogs; }
  // On confirm the colour becomes makergb(0, 0x80, 0) and true comes back; on cancel the colour is
  // left as set and false comes back.
  bool execute() override {
    sys.start = color;
    if (sys.confirm) color = makergb(0, 0x80, 0);
    return sys.confirm;
  }
  Color getcolor() override { return color; }
  void setcolor(Color c) override { color = c; }
  MenuSystem& sys;
  Color color = 0;
};

// Each call makes a new dialog on the heap that the caller must delete, which the ColourDialog
// test checks through dialogs.
aws::ColorDialog* MenuSystem::createcolordialog() { return new TestColorDialog(*this); }

struct Creating : testing::Test {
  // The GUI is started on the runtime before sys becomes the GUI system, so every test sees sys as
  // the owner and system of what it makes.
  Creating() {
    guitest::startgui(rt);
    setguisystem(&sys);
  }
  // The wrapper's component, checked to be linked and counted as made.
  aws::Component* made(klComponent* w, const char* interfacename) {
    EXPECT_STREQ(w->intf->name, interfacename);
    EXPECT_EQ(w->refcnt, 2) << "the caller's and the klwProp's";
    aws::Component* c = w->getcomponent();
    EXPECT_NE(c, nullptr);
    klObject* again = wrapcomponent(c, &rt);
    EXPECT_EQ(again, w) << "wrapcomponent finds the same wrapper";
    again->release();
    return c;
  }

  Runtime rt;
  MenuSystem sys;
};

struct ComponentRow {
  const char* what;
  std::function<klComponent*(Runtime*)> make;
  // A reference to the type_info of the class the factory must build; typeid results are static
  // objects, so the rows can hold them.
  const std::type_info& made;
  const char* interfacename;
  // Only read for components that are aws::Control; other rows' value is unused.
  bool visible;  // for controls
};

}  // namespace

TEST_F(Creating, ComponentsTheirOwnersAndVisibility) {
  const ComponentRow rows[] = {
      {"window", newwindow, typeid(aws::Window), "Window.instance", true},
      {"waitwindow", newwaitwindow, typeid(aws::WaitWindow), "WaitWindow.instance", false},
      {"form", newform, typeid(aws::Form), "Form.instance", false},
      {"menuitem", newmenuitem, typeid(awh::HMenuItem), "MenuItem.instance", false},
      {"timer", newtimer, typeid(awh::HTimer), "Timer.instance", false},
      {"printer", newprinter, typeid(awh::HPrinter), "Printer.instance", false},
      {"console", newconsole, typeid(aws::awsConsole), "Console.instance", false},
  };
  // Each row is checked and released on its own, so a failing row still shows its name through
  // SCOPED_TRACE.
  for (const ComponentRow& r : rows) {
    SCOPED_TRACE(r.what);
    klComponent* w = r.make(&rt);
    aws::Component* c = made(w, r.interfacename);
    // typeid on the dereferenced pointer gives the dynamic class, e.g. awh::HTimer for a timer,
    // not aws::Component.
    EXPECT_EQ(typeid(*c), r.made);
    EXPECT_EQ(c->system, &sys);
    EXPECT_EQ(c->owner, &sys);
    // Components that are not controls have no visibility, so the check is skipped for them.
    if (auto* ctl = dynamic_cast<aws::Control*>(c)) {
      EXPECT_EQ(ctl->getvisible(), r.visible);
    }
    w->release();
  }
  // The console made for a script has its window open at once.
  klConsole* console = newconsole(&rt);
  // The wrapper's console is expected to be the aws::awsConsole class, whose window member is then
  // inspected.
  auto* c = dynamic_cast<aws::awsConsole*>(console->getconsole());
  ASSERT_NE(c->window, nullptr);
  EXPECT_EQ(c->window->owner, c);
  EXPECT_TRUE(c->window->getvisible());
  console->release();

  // Two forms are independent, each with a null handler.
  klForm* f1 = newform(&rt);
  klForm* f2 = newform(&rt);
  // Each newform call builds its own aws::Form, so two calls never share one.
  EXPECT_NE(f1->getform(), f2->getform());
  EXPECT_EQ(f1->handler, nullptr);
  EXPECT_EQ(f2->handler, nullptr);
  f1->release();
  f2->release();
}

TEST_F(Creating, FormsOwnedAndSpeedButtonsReachingTheirForm) {
  klForm* form = newform(&rt);
  // The form made by newformowned has the outer wrapper's form as its owner.
  klForm* inner = newformowned(form, &rt);
  EXPECT_EQ(inner->getform()->owner, form->getform());

  // A speed button made for a form is owned by that form, 20 by 20 in size, and has the form among
  // its event handlers.
  klSpeedButton* b = newspeedbutton(form, &rt);
  aws::Component* button = made(b, "SpeedButton.instance");
  EXPECT_EQ(typeid(*button), typeid(aws::SpeedButton));
  EXPECT_EQ(button->owner, form->getform());
  EXPECT_EQ(b->getspeedbutton()->getsize(), aws::Size(20, 20));
  int found = 0;
  // Adding the bool comparison counts matches, so a form listed twice gives 2 and fails.
  for (aws::EventHandler* h : button->handlers) found += h == form->getform();
  EXPECT_EQ(found, 1) << "the form receives the button's events once";

  // A wrapper whose component is gone: the new form is the system's.
  klForm* orphanowner = newform(&rt);
  // Deleting the component leaves the wrapper's getform empty, so newformowned falls back to the
  // system as owner.
  delete orphanowner->getform();
  klForm* orphan = newformowned(orphanowner, &rt);
  EXPECT_EQ(orphan->getform()->owner, &sys);
  for (klObject* o : {static_cast<klObject*>(form), static_cast<klObject*>(inner), static_cast<klObject*>(b),
                      static_cast<klObject*>(orphanowner), static_cast<klObject*>(orphan)})
    o->release();
}

TEST_F(Creating, ExistingObjectsOfTheSystem) {
  // Each call returns the same wrapper with one more reference, so both results are released.
  klObject* std1 = getstdconsoleobject(&rt);
  klObject* std2 = getstdconsoleobject(&rt);
  EXPECT_EQ(std1, std2);
  EXPECT_STREQ(std1->intf->name, "Console.instance");
  EXPECT_EQ(dynamic_cast<klConsole*>(std1)->getconsole(), sys.getconsole());
  std1->release();
  std2->release();

  // No system menu: null; once set, its one wrapper, however often asked.
  klObject* none = getsystemmenunative(&rt);
  EXPECT_EQ(none, rt.getnull());
  none->release();
  // The item is made by the system with the system as owner and then installed by hand through the
  // menu field.
  aws::MenuItem* menu = sys.createmenuitem(&sys);
  sys.menu = menu;
  klObject* m1 = getsystemmenunative(&rt);
  klObject* m2 = getsystemmenunative(&rt);
  EXPECT_EQ(m1, m2);
  EXPECT_STREQ(m1->intf->name, "MenuItem.instance");
  // Three references: one for each of the two calls and the one that made() counts for the
  // klwProp.
  EXPECT_EQ(m1->refcnt, 3);
  klObject* viawrap = wrapcomponent(menu, &rt);
  EXPECT_EQ(viawrap, m1);
  viawrap->release();
  // Setting: a script MenuItem's item, anything else clears.
  klMenuItem* other = newmenuitem(&rt);
  // A script MenuItem installs its own aws item; the null object, like any non-MenuItem value,
  // sets the menu to null.
  setsystemmenunative(other);
  EXPECT_EQ(sys.menu, other->getmenuitem());
  setsystemmenunative(rt.getnull());
  EXPECT_EQ(sys.menu, nullptr);
  for (klObject* o : {m1, m2, static_cast<klObject*>(other)}) o->release();
}

// A system object that has none of the factory operations: their errors
// leave the routines.
struct BareSystem : aws::System {
  // The object registers itself as the GUI system when constructed and calls finish when
  // destroyed; the NoSystemObject test shows that this unsets it again.
  BareSystem() { setguisystem(this); }
  ~BareSystem() override { finish(); }
  // Only the message-loop operations are overridden; every factory and the system menu keep the
  // aws::System behaviour whose errors the test expects.
  bool processmessages() override { return false; }
  void run() override {}
  void quit() override {}
  bool isquitting() override { return true; }
};

TEST(CreatingOnABareSystem, FactoryErrorsPass) {
  Runtime rt;
  guitest::startgui(rt);
  BareSystem sys;
  const std::pair<const char*, std::function<void()>> rows[] = {
      {"Cannot create instance of Window", [&] { newwindow(&rt); }},
      {"Cannot create instance of Timer", [&] { newtimer(&rt); }},
      {"Cannot create instance of MenuItem", [&] { newmenuitem(&rt); }},
      {"Cannot create instance of Printer", [&] { newprinter(&rt); }},
      {"Cannot create instance of Console", [&] { getstdconsoleobject(&rt); }},
      {"Cannot create instance of ColorDialog", [&] { runcolordialog("Red", &rt); }},
      {"System menu not supported", [&] { getsystemmenunative(&rt); }},
      {"System menu not supported", [&] { setsystemmenunative(rt.getnull()); }},
  };
  // Each call must raise an error with exactly the message of its row; nothing it raises is caught
  // inside the routine.
  for (const auto& r : rows) kelotest::expectmerror(r.second, r.first);
}

TEST(CreatingWithoutASystem, NoSystemObject) {
  Runtime rt;
  guitest::startgui(rt);
  {
    BareSystem sys;
    EXPECT_EQ(guisystem(), &sys);
  }
  // The system object's end unset it.
  kelotest::expectmerror([&] { newform(&rt); }, "No system object for the GUI");
}

TEST_F(Creating, FontPictureAndKeyObjects) {
  klFont* f = newfont(&rt);
  EXPECT_STREQ(f->intf->name, "Font.instance");
  EXPECT_EQ(f->tostring(), "Headless 10");
  klFont* g = newfont(&rt);
  // Two Font objects never share one font object, so changing one leaves the other alone.
  EXPECT_NE(f->font.get(), g->font.get()) << "each Font object owns a font of its own";

  klPicture* p = newpicture(&rt);
  EXPECT_STREQ(p->intf->name, "Picture.instance");
  EXPECT_EQ(p->picture->getwi(), 0);
  EXPECT_EQ(p->picture->gethi(), 0);
  // wrappicture shares the picture rather than copying it, so the shared count goes from 1 to 2; a
  // null picture gives a wrapper that holds null.
  klPicture* shared = wrappicture(p->picture, &rt);
  EXPECT_EQ(shared->picture.get(), p->picture.get());
  EXPECT_EQ(p->picture->refcount, 2);
  klPicture* empty = wrappicture(nullptr, &rt);
  EXPECT_EQ(empty->picture.get(), nullptr);

  klKey* none = newkey("", &rt);
  EXPECT_EQ(none->key, aws::awsKey());
  EXPECT_EQ(keychartext(none), "");
  // The key text "Ctrl+a" keeps its character as "a", while tostring writes it with a capital
  // letter as "Ctrl+A".
  klKey* a = newkey("Ctrl+a", &rt);
  EXPECT_EQ(keychartext(a), "a");
  EXPECT_EQ(a->tostring(), "Ctrl+A");
  for (klObject* o : std::initializer_list<klObject*>{f, g, p, shared, empty, none, a}) o->release();
}

TEST_F(Creating, AlertTexts) {
  auto& shown = mabotest::testsystem().shown;
  // The test system's list is shared between tests, so it is emptied before counting what this
  // test shows.
  shown.clear();
  // With no arguments an empty text is still shown and the null object comes back; with two, the
  // texts are joined by a newline, e.g. 1 and "two" give "1\ntwo".
  klObject* none = alertargs(&rt, nullptr, 0);
  EXPECT_EQ(none, rt.getnull());
  none->release();
  klObject* args[] = {makenumber(1, &rt), makestring("two", &rt)};
  alertargs(&rt, args, 2)->release();
  for (klObject* a : args) a->release();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "");
  EXPECT_EQ(shown[1], "1\ntwo");
}

TEST_F(Creating, TheMessageLoopIsEnteredOnce) {
  Interpreter ip;
  ip.runtime = &rt;
  int passes = 0;
  // The posted call runs once inside the loop and quits it, so runapplication_native returns after
  // one pass.
  sys.postcall([&] {
    ++passes;
    sys.quit();
  });
  runapplication_native(&ip);
  EXPECT_EQ(passes, 1);
  EXPECT_FALSE(ip.haserror());
  try {
    // A second run raises InterpretException with the text below and also leaves the interpreter's
    // error set.
    runapplication_native(&ip);
    ADD_FAILURE() << "a second run";
  } catch (InterpretException& e) {
    EXPECT_EQ(e.text, "Application.run called twice");
  }
  EXPECT_TRUE(ip.haserror());
}

TEST_F(Creating, ResourcesOptionsAndRepositoryLookups) {
  EXPECT_EQ(getoptionsnative().getnode(), sys.getoptions().getnode());
  mabo::sFile dir = mabotest::freshfolder("resources");
  const std::string prolog = "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n";
  mabotest::putfile(dir.join("a.xml"), prolog + "<a rep.name=\"first\"><x/></a>");
  mabotest::putfile(dir.join("c.xml"), prolog + "<c rep.name=\"third\"/>");
  mabotest::cleardiagnostics();
  // loadresources takes one path per line. The missing b.xml between a.xml and c.xml is reported
  // and skipped, and loading goes on, so c.xml's "third" is still found.
  loadresources(mabo::string(dir.join("a.xml").cstr()) + "\n" + dir.join("b.xml").cstr() + "\n" +
                dir.join("c.xml").cstr());
  EXPECT_EQ(sys.getxml("first").getname(), "a");
  EXPECT_EQ(sys.getxml("third").getname(), "c");
  EXPECT_NE(std::string(mabotest::diagnostics().cstr()).find("b.xml"), std::string::npos)
      << "the missing file is reported and skipped";

  klObject* node = findresourcenative("first", &rt);
  // Asking twice for the same element gives the same wrapper, with one reference per call.
  klObject* again = findresourcenative("first", &rt);
  EXPECT_STREQ(node->intf->name, "XMLNode.instance");
  EXPECT_EQ(node, again) << "one wrapper per element";
  node->release();
  again->release();
  for (auto lookup : std::initializer_list<std::function<void()>>{
           [&] { findresourcenative("nothing", &rt); }, [&] { runsettingsdialognative("nothing", sys.getoptions()); }})
    EXPECT_THROW(
        try { lookup(); } catch (const aws::awsXMLNotFound& e) {
          EXPECT_EQ(e.getmessage(), "XML not found:nothing");
          throw;
        },
        aws::awsXMLNotFound);
}

namespace {

// The platform's quick file dialogs: the arguments noted, the answer as
// told.
struct DialogServices : mabotest::TestSystem {
  bool openfiledialog(mabo::string title, const char* path, mabo::string& out) override {
    return answer("open", title, path, out);
  }
  bool savefiledialog(mabo::string title, const char* path, mabo::string& out) override {
    return answer("save", title, path, out);
  }
  // The note is "kind filter path", e.g. "save *.xml base"; only a confirmed call fills out, with
  // "chosen.xml".
  bool answer(const char* kind, const mabo::string& filter, const char* path, mabo::string& out) {
    asked = std::string(kind) + " " + filter.cstr() + " " + path;
    if (confirm) out = "chosen.xml";
    return confirm;
  }
  // Overwritten by each call, so it only ever holds the last dialog asked for.
  std::string asked;
  bool confirm = false;
};

}  // namespace

TEST_F(Creating, FileDialogsConfirmedAndCancelled) {
  DialogServices services;
  // The platform's system object is swapped for the test services and put back once the loop is
  // done.
  mabo::MSystem* previous = mabo::MSystem::systemobject;
  mabo::MSystem::systemobject = &services;
  // The runtime's base folder is the path the dialogs are given.
  rt.basedir = "base";
  for (bool confirm : {false, true}) {
    services.confirm = confirm;
    for (auto* run : {runopendialog, runsavedialog}) {
      klObject* r = run("*.xml", &rt);
      if (confirm)
        EXPECT_EQ(r->tostring(), "chosen.xml");
      else
        EXPECT_EQ(r, rt.getnull());
      r->release();
    }
    // Each pass runs the open dialog and then the save dialog, so the note left is always the save
    // call's.
    EXPECT_EQ(services.asked, "save *.xml base");
  }
  mabo::MSystem::systemobject = previous;
}

TEST_F(Creating, ColourDialogConfirmedAndCancelled) {
  // The colour text "Red" is turned into a colour before the dialog runs, as sys.start shows; a
  // cancel gives the null object.
  klObject* cancelled = runcolordialog("Red", &rt);
  EXPECT_EQ(cancelled, rt.getnull());
  EXPECT_EQ(sys.start, gr::strtocolor("Red"));
  EXPECT_EQ(sys.dialogs, 0) << "deleted when cancelled";
  cancelled->release();
  sys.confirm = true;
  // A text that names no colour starts the dialog at NOCOLOR; on confirm the result is the chosen
  // colour written as text by gr::colortostr.
  klObject* chosen = runcolordialog("no colour", &rt);
  EXPECT_EQ(sys.start, NOCOLOR) << "an unknown text starts from no colour";
  EXPECT_EQ(chosen->tostring(), gr::colortostr(makergb(0, 0x80, 0)));
  EXPECT_EQ(sys.dialogs, 0) << "deleted when confirmed";
  chosen->release();
}
