// Menus on the headless back end: a menu description loaded for a window
// from the repository, clicks by menu and by shortcut, items loaded without
// a form, sub-items appended behind existing ones, and deleted items.
#include <gtest/gtest.h>

#include "stdsupport.h"

using namespace aws;
using namespace stdtest;
using awh::HMenuItem;
using formtest::Recorder;
using formtest::xml;
using mabo::string;

namespace {

const char* MENU =
    "<menu rep.name='menu.main'>"
    "<file text='$file' onclick='openmenu()'>"
    "<item text='Open' command='open' shortcut='Ctrl+O' checked='1'/>"
    "<item text='Plain'/>"
    "<separator text='gone' shortcut='Ctrl+S'/>"
    "<item text='Quit' onclick='quit()' command='exit' shortcut='Alt+F4'/>"
    "<item text='Bad key' shortcut='Ctrl+Nothing'/>"
    "</file>"
    "<help text='Help' command='help'/>"
    "</menu>";

awsKey key(const char* text) { return awsKey::parse(text); }

}  // namespace

TEST(Menus, LoadedForAWindowAndClicked) {
  Language lang("file=Soubor\n");
  StdSystem sys;
  sys.addforms("menus", {{"menu.xml", MENU}});
  Form* form = new Form(&sys, &sys);
  Window* w = form->loadwindow(xml("<window menu='menu.main'/>"));
  HMenuItem* menu = dynamic_cast<HMenuItem*>(peerof(w)->menu);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->owner, form);
  ASSERT_EQ(menu->getcount(), 2);
  HMenuItem* file = static_cast<HMenuItem*>(menu->getitem(0));
  EXPECT_EQ(file->gettext(), "Soubor");
  EXPECT_EQ(file->owner, menu);
  ASSERT_EQ(file->getcount(), 5);
  EXPECT_EQ(menu->getitem(2), nullptr);

  struct {
    int index;
    const char* text;
    bool checked;
    const char* shortcut;
  } items[] = {{0, "Open", true, "Ctrl+O"},
               {1, "Plain", false, ""},
               {2, "-", false, "Ctrl+S"},
               {3, "Quit", false, "Alt+F4"},
               {4, "Bad key", false, ""}};
  for (auto& i : items) {
    MenuItem* item = file->getitem(i.index);
    EXPECT_EQ(item->gettext(), i.text) << i.index;
    EXPECT_EQ(item->getchecked(), i.checked) << i.index;
    EXPECT_EQ(item->getshortcut(), i.shortcut) << i.index;
  }

  // A click fires "onclick" (handler text when set), then "oncommand" with
  // the command when there is one; the form sees both.
  Recorder rec;
  form->addeventhandler(&rec);
  awh::postclick(sys, file);
  awh::postclick(sys, file->getitem(0));
  awh::postclick(sys, file->getitem(1));
  awh::postclick(sys, menu->getitem(1));
  sys.processmessages();
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"onclick:openmenu()", "onclick:", "oncommand:open", "onclick:",
                                                  "onclick:", "oncommand:help"}));

  // Shortcuts: the first item with the key; separators never answer.
  EXPECT_TRUE(awh::postshortcut(sys, menu, key("Alt+F4")));
  EXPECT_TRUE(awh::postshortcut(sys, menu, key("Ctrl+O")));
  EXPECT_FALSE(awh::postshortcut(sys, menu, key("Ctrl+S")));
  EXPECT_FALSE(awh::postshortcut(sys, menu, key("F5")));
  sys.processmessages();
  EXPECT_EQ(rec.take(),
            (std::vector<std::string>{"onclick:quit()", "oncommand:exit", "onclick:", "oncommand:open"}));
  EXPECT_EQ(rec.last.type, EV_COMMAND);
}

TEST(Menus, WithoutAFormAndChangedLater) {
  StdSystem sys;
  HMenuItem* menu = static_cast<HMenuItem*>(sys.createmenuitem(&sys));
  // Items already there stay in front of the loaded ones.
  menu->insertitem(-1)->settext("first");
  menu->insertitem(7)->settext("second");
  menu->loadprops(xml("<menu><a text='loaded' onclick='a()'/><b text='last'/></menu>"), nullptr);
  ASSERT_EQ(menu->getcount(), 4);
  EXPECT_EQ(menu->getitem(2)->gettext(), "loaded");
  EXPECT_EQ(menu->getitem(3)->gettext(), "last");
  menu->insertitem(1)->settext("inserted");
  EXPECT_EQ(menu->getitem(1)->gettext(), "inserted");

  // Without a form the events reach only the item's own receivers.
  MenuItem* loaded = menu->getitem(3);
  EXPECT_EQ(loaded->handlers.count(), 0);
  Recorder rec;
  loaded->addeventhandler(&rec);
  loaded->click();
  EXPECT_EQ(rec.take(), (std::vector<std::string>{"onclick:a()"}));

  // A deleted item leaves its parent's list; a queued click goes with it.
  awh::postclick(sys, loaded);
  delete loaded;
  EXPECT_EQ(menu->getcount(), 4);
  EXPECT_EQ(menu->getitem(3)->gettext(), "last");
  sys.processmessages();
  EXPECT_TRUE(rec.log.empty());
}
