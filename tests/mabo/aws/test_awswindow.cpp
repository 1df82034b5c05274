// Windows on the headless back end: the loader's words and defaults, the
// autoload data, Esc and Enter, closing with and without denyclose, menus.
#include <gtest/gtest.h>

#include "formsupport.h"
#include "mabo/aws/awsmenu.h"

using namespace aws;
using namespace formtest;
using mabo::string;
using mabo::XMLNode;

namespace {

struct WindowTest : ::testing::Test {
  FormSystem sys;
  Form* form = new Form(&sys, &sys);
  // Parses the text and loads it as a window of the fixture's form.
  Window* load(const std::string& text) { return form->loadwindow(xml(text)); }
};

awsKey key(const char* text) { return awsKey::parse(text); }

}  // namespace

TEST_F(WindowTest, StateAndPositionWords) {
  struct Case {
    const char* attrs;
    int state;
    int position;
  };
  // Peers start in state 2 and position 0; unknown words change nothing.
  const Case cases[] = {
      {"", 2, 0},
      {"state='max' position='designed'", 1, 1},
      {"state='maximized' position='system'", 1, 0},
      {"state='min' position='center'", 0, 2},
      {"state='minimized' position='centered'", 0, 2},
      {"state='normal' position='normal'", 2, 1},
      {"state='Max' position='Center'", 2, 0},
      {"state='min' position='default'", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attrs);
    Window* w = load(std::string("<window ") + c.attrs + "/>");
    EXPECT_EQ(peerof(w)->state, c.state);
    EXPECT_EQ(peerof(w)->position, c.position);
  }
}

TEST_F(WindowTest, TitleStyleAndClientSize) {
  Window* w = new Window(form, &sys);
  w->settext("old");
  w->setstyle("tool");
  peerof(w)->size = Size(300, 200);
  // Loading from a node without text or style sets both to empty; clientw changes only the width,
  // so the height 200 is kept from the peer.
  w->loadprops(xml("<window clientw='640'/>"), form);
  EXPECT_EQ(w->gettext(), "");  // missing texts set the empty text
  EXPECT_EQ(w->getstyle(), "");
  EXPECT_EQ(w->getclientsize(), Size(640, 200));
  w->loadprops(xml("<window clienth='480' text='$My-title' style='dialog'/>"), form);
  EXPECT_EQ(w->getclientsize(), Size(640, 480));
  // The '$' text loads as "My title".
  EXPECT_EQ(w->gettext(), "My title");
  EXPECT_EQ(w->getstyle(), "dialog");
  EXPECT_TRUE(w->canbemain());
}

TEST_F(WindowTest, EscAndEnter) {
  Window* w = load("<window onok='ok()' onkeydown='kd()'/>");
  Recorder rec;
  w->addeventhandler(&rec);
  w->show();

  // Without closeonesc Esc does not close.
  w->onkeydown(key("Esc"), nullptr);
  sys.processmessages();
  EXPECT_TRUE(w->getvisible());
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"onkeydown:kd()"}));

  // A plain Enter fires onok, then onkeydown; Ctrl+Enter only onkeydown.
  w->onkeydown(key("Enter"), nullptr);
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"onok:ok()", "onkeydown:kd()"}));
  w->onkeydown(key("Ctrl+Enter"), nullptr);
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"onkeydown:kd()"}));

  Window* e = load("<window closeonesc='1'/>");
  e->show();
  // With closeonesc, Shift+Esc still does not close it.
  e->onkeydown(key("Shift+Esc"), nullptr);
  sys.processmessages();
  EXPECT_TRUE(e->getvisible());
  // Through the message loop, as a key the user pressed.
  sys.postkey(e, EV_KEYDOWN, key("Esc"));
  sys.processmessages();
  EXPECT_FALSE(e->getvisible());
}

TEST_F(WindowTest, AutoloadDataLoadedAndSavedOnCloseEvenWhenDenied) {
  // The stored options hold the value that the autoload path 'dlg/win' gives to the item named
  // field.
  parse(sys.options, "<options><dlg><win field='stored'/></dlg></options>");
  Window* w = load(
      "<window autoload='dlg/win' onclose='closing()'>"
      "<item name='field'/><box root='deep'><item name='other'/></box></window>");
  Item* field = static_cast<Item*>(form->search("field"));
  Item* other = static_cast<Item*>(form->search("other"));
  ASSERT_TRUE(field && other);
  EXPECT_EQ(field->gettag(), "stored");
  // A missing path is made while loading.
  EXPECT_TRUE(sys.options.exists("dlg/win/deep"));

  Recorder rec;
  w->addeventhandler(&rec);
  // Calls denyclose on each onclose from w while deny is set.
  struct Denier : EventHandler {
    Window* w;
    bool deny = true;
    void namedevent(BaseEvent* e) override {
      if (deny && e->isfrom(w, "onclose")) w->denyclose();
    }
  } denier;
  denier.w = w;
  w->addeventhandler(&denier);
  w->show();

  field->settag("first");
  // The close is denied, yet the data is saved, so the options already hold "first".
  w->close();
  sys.processmessages();
  EXPECT_TRUE(w->getvisible());  // denied
  EXPECT_EQ(sys.options.getvalue("dlg/win/@field"), "first");

  denier.deny = false;
  field->settag("second");
  other->settag("deep one");
  w->close();
  sys.processmessages();
  EXPECT_FALSE(w->getvisible());
  EXPECT_EQ(sys.options.getvalue("dlg/win/@field"), "second");
  EXPECT_EQ(sys.options.getvalue("dlg/win/deep/@other"), "deep one");
  // onclose fired once for each close, the denied one and the one that closed.
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"onclose:closing()", "onclose:closing()"}));
}

TEST_F(WindowTest, AMissingAutoloadPathIsMade) {
  parse(sys.options, "<options/>");
  // The empty menu name loads no menu, while the missing options path is still created.
  load("<window autoload='dlgs/find' menu=''/>");  // an empty menu name loads no menu
  EXPECT_TRUE(sys.options.exists("dlgs/find"));
}

TEST_F(WindowTest, WithoutAutoloadNothingIsWritten) {
  parse(sys.options, "<options/>");
  Window* w = load("<window><item name='field' tag='x'/></window>");
  w->show();
  w->close();
  sys.processmessages();
  // With no autoload path, closing writes neither nodes nor values into the options.
  EXPECT_EQ(sys.options.getcount(), 0);
  EXPECT_EQ(sys.options.varcount(), 0);
}

namespace {

// A back end's menu item that keeps its caption and children in memory.
struct TestMenu : MenuItem {
  using MenuItem::MenuItem;
  // Keeps the caption in memory so the loader's text can be read back.
  void settext(const string& t) override { text = t; }
  string gettext() override { return text; }
  bool getchecked() override { return checked; }
  void setchecked(bool on) override { checked = on; }
  int getcount() override { return childs.count(); }
  string getshortcut() override { return shortcut.tostring(); }
  // The shortcut is parsed into an awsKey and printed back from it, so "Ctrl+O" comes out as it
  // went in.
  void setshortcut(const string& t) override { shortcut = awsKey::parse(t.cstr()); }
  MenuItem* getitem(int i) override { return childs[i]; }
  // Ignores the index and always appends, so children keep the order they were loaded in.
  MenuItem* insertitem(int) override {
    TestMenu* m = new TestMenu(this, system);
    childs.add(m);
    return m;
  }
  string text;
  bool checked = false;
  awsKey shortcut;
  mabo::TCntVec<TestMenu*> childs;
};

struct MenuSystem : FormSystem {
  // Every menu item this system is asked for is a TestMenu, so the test can cast the peer's menu
  // to one.
  MenuItem* createmenuitem(Component* owner) override { return new TestMenu(owner, this); }
};

}  // namespace

TEST(WindowMenu, LoadedFromTheRepositoryAndClicked) {
  MenuSystem sys;
  // The menu is found by its rep.name in the loaded forms; '$File' loads as "File", and a
  // separator's own text is replaced by "-".
  sys.addforms("menus", {{"menu.xml",
                          "<menu rep.name='menu.main'><item text='$File' onclick='file()'>"
                          "<item text='Open' command='open' shortcut='Ctrl+O' checked='1'/>"
                          "<separator text='gone'/></item></menu>"}});
  Form form(&sys, &sys);
  XMLNode w;
  parse(w, "<window menu='menu.main'/>");
  Window* win = form.loadwindow(w);
  TestMenu* menu = static_cast<TestMenu*>(peerof(win)->menu);
  ASSERT_NE(menu, nullptr);
  // The menu's owner is the form, not the window.
  EXPECT_EQ(menu->owner, &form);
  ASSERT_EQ(menu->getcount(), 1);
  TestMenu* file = menu->childs[0];
  EXPECT_EQ(file->gettext(), "File");
  ASSERT_EQ(file->getcount(), 2);
  EXPECT_EQ(file->childs[0]->getshortcut(), "Ctrl+O");
  EXPECT_TRUE(file->childs[0]->getchecked());
  EXPECT_EQ(file->childs[1]->gettext(), "-");

  Recorder rec;
  form.addeventhandler(&rec);
  file->click();
  file->childs[0]->click();
  // The File item fires onclick with its handler; Open has no onclick, so it fires an empty
  // onclick and then oncommand with its command.
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"onclick:file()", "onclick:", "oncommand:open"}));

  // A menu name the repository lacks fails the load.
  parse(w, "<window menu='menu.none'/>");
  EXPECT_THROW(form.loadwindow(w), awsXMLNotFound);
}

TEST(WindowPeer, ABackEndWithoutWindowsFailsTheConstructorCleanly) {
  // This system creates no window peer, so constructing a Window throws.
  struct BareSystem : System {
    bool processmessages() override { return false; }
    void run() override {}
    void quit() override {}
    bool isquitting() override { return false; }
  } sys;
  Form form(&sys, &sys);
  EXPECT_EQ(errortext([&] { new Window(&form, &sys); }), "Cannot create instance of Window");
  // The failed window removed itself from the form's components.
  EXPECT_EQ(form.components.count(), 0);  // the half-made window left its owner
}
