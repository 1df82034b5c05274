/*
 * Checks how an awwMenuItem tree becomes native Windows menus: command identifiers, separators,
 * submenus and shortcut labels, dispatch of shortcuts and commands, and how later changes,
 * insertions and deletions reach a menu that is already built. Each test clears the keyboard
 * state, takes a root item from the system and adds children through add. add gives each child a
 * caption, an onclick text naming it, and the ClickLog as its handler. Native menus exist only
 * once gethmenu is asked for. The Bar fixture also attaches the tree to a shown window and sends
 * it WM_COMMAND and WM_KEYDOWN.
 */
#include <gtest/gtest.h>

#include <string>

#include "mabo/aws/awsevent.h"
#include "mabo/aws/awswindow.h"
#include "mabo/aww/awwcontrol.h"
#include "mabo/aww/awwmenu.h"
#include "mabo/aww/awwsystem.h"
#include "mabo/com/cp1250.h"
#include "mabo/com/xerror.h"

using aww::awwMenuItem;
using mabo::string;

namespace {

// Writes down the clicks of the items it is added to.
class ClickLog : public aws::EventHandler {
 public:
  void namedevent(aws::BaseEvent* e) override {
    // An item whose onclick text is "click Save" logs "onclick(click Save);". An event without a
    // handler logs "-" in the parentheses.
    text << e->name << "(" << (e->handler ? e->handler->text : string("-")) << ");";
  }
  void command(aws::CommandEvent* e) override { text << "command(" << e->command << ");"; }
  string text;
};

aws::awsKey key(const char* text) { return aws::awsKey::parse(text); }

// The text of an entry of a native menu.
std::wstring entrytext(HMENU menu, int pos) {
  wchar_t buf[256] = {};
  // Longer captions are cut to fit the 256-character buffer. Because the buffer is zeroed, a
  // failed call reads as empty.
  GetMenuStringW(menu, UINT(pos), buf, 256, MF_BYPOSITION);
  return buf;
}

class AwwMenu : public testing::Test {
 protected:
  void SetUp() override {
    BYTE keys[256] = {};
    // Clears the keys the Bar tests mark as held down, so a Ctrl or Shift left over cannot change
    // how later keys read.
    SetKeyboardState(keys);
    root = static_cast<awwMenuItem*>(sys.createmenuitem(&sys));
  }
  // A child of parent with a caption and an "onclick" text, heard by log.
  awwMenuItem* add(awwMenuItem* parent, const char* text, int index = -1) {
    // Index -1 appends, as the insertion test checks.
    auto* item = static_cast<awwMenuItem*>(parent->insertitem(index));
    item->settext(text);
    item->onclick.text = string("click ") + text;
    item->addeventhandler(&log);
    return item;
  }
  aww::awwSystem sys;
  ClickLog log;
  awwMenuItem* root;
};

TEST_F(AwwMenu, GivesTextEntriesTheFreeIdentifiersAndNoneToASeparator) {
  awwMenuItem* a = add(root, "Open");
  awwMenuItem* sep = add(root, "-");
  awwMenuItem* b = add(root, "Save");
  // No identifier is given until the menu is built.
  EXPECT_EQ(a->commandid, 0);
  HMENU menu = root->gethmenu();
  ASSERT_NE(menu, nullptr);
  // Building gives the text entries 2560 and 2561 in order; the separator between them takes none.
  EXPECT_EQ(a->commandid, 2560);
  EXPECT_EQ(b->commandid, 2561);
  EXPECT_EQ(sep->commandid, 0);
  EXPECT_EQ(GetMenuItemCount(menu), 3);
  EXPECT_EQ(GetMenuItemID(menu, 0), 2560u);
  EXPECT_TRUE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(GetMenuItemID(menu, 2), 2561u);
  // Items without children have no menu of their own.
  EXPECT_EQ(a->gethmenu(), nullptr);
}

TEST_F(AwwMenu, TakesTheSmallestFreeIdentifierOfTheWholeTree) {
  awwMenuItem* file = add(root, "File");
  awwMenuItem* open = add(file, "Open");
  awwMenuItem* edit = add(root, "Edit");
  awwMenuItem* undo = add(edit, "Undo");
  // 2561 is taken by hand, so Undo gets the smallest free number, 2560, and Redo the next free
  // one, 2562.
  open->commandid = 2561;
  EXPECT_EQ(undo->getcommandid(), 2560);
  EXPECT_EQ(add(edit, "Redo")->getcommandid(), 2562);
}

TEST_F(AwwMenu, BuildsSubmenusAndLabelsEntriesWithTheirShortcuts) {
  awwMenuItem* file = add(root, "File");
  awwMenuItem* save = add(file, "Save");
  save->setshortcut("ctrl+s");
  add(file, "Close");
  HMENU bar = root->gethmenu();
  HMENU sub = GetSubMenu(bar, 0);
  EXPECT_EQ(sub, file->hmenu);
  EXPECT_EQ(entrytext(bar, 0), L"File");
  // The label is the caption, a tab, then the shortcut's own text widened from cp1250.
  EXPECT_EQ(entrytext(sub, 0), L"Save\t" + std::wstring(mabo::cp1250towide(save->getshortcut().cstr())));
  // "ctrl+s" is stored in the form that parsing "Ctrl+S" prints.
  EXPECT_EQ(save->getshortcut(), key("Ctrl+S").tostring());
  EXPECT_EQ(entrytext(sub, 1), L"Close");
}

TEST_F(AwwMenu, KeepsTheShortcutTextOnlyForAValidKey) {
  awwMenuItem* save = add(root, "Save");
  save->setshortcut("Ctrl+S");
  string kept = save->getshortcut();
  // An unknown key leaves the old text in place but makes the key invalid, so Ctrl+S no longer
  // matches.
  save->setshortcut("Ctrl+NoSuchKey");
  EXPECT_EQ(save->getshortcut(), kept);
  EXPECT_FALSE(save->shortcut.isvalid());
  // The key as the parse left it: nothing is taken any more.
  EXPECT_FALSE(root->doshortcut(key("Ctrl+S")));
}

TEST_F(AwwMenu, ShortcutsCompareCodeModifiersAndTheUpperCaseCharacter) {
  awwMenuItem* file = add(root, "File");
  add(file, "Save")->setshortcut("Ctrl+S");
  add(file, "Save as")->setshortcut("Ctrl+Shift+S");
  add(root, "Plain");
  struct Case {
    aws::awsKey k;
    const char* clicked;
  };
  aws::awsKey typed = key("Ctrl+S");
  // A lower-case 's' with only the left Ctrl side still matches "Ctrl+S": the comparison uses the
  // code, the modifiers and the upper-case character.
  typed.ch = 's';
  typed.shift.sides = aws::SS_LCTRL;
  aws::awsKey alt = key("Alt+S");
  const Case cases[] = {{key("Ctrl+S"), "onclick(click Save);"},
                        {typed, "onclick(click Save);"},
                        {key("Ctrl+Shift+S"), "onclick(click Save as);"},
                        {alt, ""},
                        {aws::awsKey(), ""}};
  for (const Case& c : cases) {
    log.text = "";
    // A non-empty expected click means doshortcut answers true.
    EXPECT_EQ(root->doshortcut(c.k), *c.clicked != 0) << c.clicked;
    EXPECT_EQ(log.text, string(c.clicked));
  }
}

TEST_F(AwwMenu, ACommandClicksItsItemAndRaisesTheCommandText) {
  awwMenuItem* file = add(root, "File");
  awwMenuItem* save = add(file, "Save");
  save->command = "save";
  root->gethmenu();
  EXPECT_TRUE(root->docommand(save->commandid));
  EXPECT_EQ(log.text, string("onclick(click Save);command(save);"));
  log.text = "";
  // Neither 0 nor an unused number such as 2599 matches an item, and neither clicks anything.
  EXPECT_FALSE(root->docommand(0));
  EXPECT_FALSE(root->docommand(2599));
  EXPECT_EQ(log.text, string(""));
}

TEST_F(AwwMenu, InsertsAtAnIndexAndAppendsForMinusOneAndTheCount) {
  add(root, "a");
  add(root, "b", -1);
  // With a and b present, index 2 equals the count and appends. Later, 0 goes first and 99
  // appends: first, a, b, c, far.
  add(root, "c", 2);
  add(root, "first", 0);
  add(root, "far", 99);
  const char* order[] = {"first", "a", "b", "c", "far"};
  ASSERT_EQ(root->getcount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(root->getitem(i)->gettext(), string(order[i]));
}

TEST_F(AwwMenu, RaisesAnIndexErrorOutsideTheItems) {
  add(root, "a");
  // One item means only index 0 is valid: -1, 1 and 7 throw.
  for (int index : {-1, 1, 7}) EXPECT_THROW(root->getitem(index), mabo::XIndexError) << index;
}

// ---- the built menu follows the tree ----

TEST_F(AwwMenu, ShowsCheckMarksSetBeforeAndAfterTheMenuIsBuilt) {
  awwMenuItem* a = add(root, "a");
  awwMenuItem* b = add(root, "b");
  // Checked before the build, the state must be carried into the native menu.
  a->setchecked(true);
  HMENU menu = root->gethmenu();
  EXPECT_TRUE(GetMenuState(menu, 0, MF_BYPOSITION) & MF_CHECKED);
  EXPECT_FALSE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_CHECKED);
  b->setchecked(true);
  a->setchecked(false);
  EXPECT_FALSE(GetMenuState(menu, 0, MF_BYPOSITION) & MF_CHECKED);
  EXPECT_TRUE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_CHECKED);
}

TEST_F(AwwMenu, ShowsCaptionsAndShortcutsChangedLater) {
  awwMenuItem* file = add(root, "File");
  awwMenuItem* save = add(file, "Save");
  HMENU bar = root->gethmenu();
  int id = save->commandid;
  save->settext("Store");
  EXPECT_EQ(entrytext(file->hmenu, 0), L"Store");
  save->setshortcut("F2");
  EXPECT_EQ(entrytext(file->hmenu, 0), L"Store\tF2");
  // Changing the caption and shortcut keeps the entry's identifier, so the command below still
  // reaches Save.
  EXPECT_EQ(GetMenuItemID(file->hmenu, 0), UINT(id));
  // A submenu's caption changes without losing the submenu.
  file->settext("Document");
  EXPECT_EQ(entrytext(bar, 0), L"Document");
  EXPECT_EQ(GetSubMenu(bar, 0), file->hmenu);
  EXPECT_TRUE(IsMenu(file->hmenu));
  EXPECT_TRUE(root->docommand(id));
  EXPECT_EQ(log.text, string("onclick(click Save);"));
}

TEST_F(AwwMenu, RebuildsForAChangedKindOfEntry) {
  awwMenuItem* a = add(root, "a");
  add(root, "b");
  HMENU menu = root->gethmenu();
  a->settext("-");
  // A "-" caption rebuilds the entry in place as a separator.
  EXPECT_TRUE(GetMenuState(menu, 0, MF_BYPOSITION) & MF_SEPARATOR);
  a->settext("a");
  EXPECT_EQ(entrytext(menu, 0), L"a");
  // The first child turns an entry into a submenu, the last one back.
  awwMenuItem* sub = add(a, "sub");
  EXPECT_EQ(GetSubMenu(menu, 0), a->hmenu);
  EXPECT_EQ(entrytext(a->hmenu, 0), L"sub");
  // Deleting the last child removes the submenu, and the entry takes its item's command identifier
  // again.
  delete sub;
  EXPECT_EQ(a->hmenu, nullptr);
  EXPECT_EQ(GetSubMenu(menu, 0), nullptr);
  EXPECT_EQ(GetMenuItemID(menu, 0), UINT(a->getcommandid()));
}

TEST_F(AwwMenu, RemovingAnItemKeepsTheOrderOfTheRest) {
  awwMenuItem* first = add(root, "first");
  add(root, "second");
  add(root, "third");
  HMENU menu = root->gethmenu();
  delete first;
  ASSERT_EQ(root->getcount(), 2);
  EXPECT_EQ(root->getitem(0)->gettext(), string("second"));
  EXPECT_EQ(root->getitem(1)->gettext(), string("third"));
  // The native entries drop the deleted one and keep the same order as the tree.
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(entrytext(menu, 0), L"second");
  EXPECT_EQ(entrytext(menu, 1), L"third");
}

TEST_F(AwwMenu, DeletingASubmenuTakesItOutOfTheBuiltMenu) {
  awwMenuItem* file = add(root, "File");
  add(file, "Open");
  add(add(root, "Edit"), "Undo");
  HMENU bar = root->gethmenu();
  HMENU sub = file->hmenu;
  delete file;
  // Deleting the item destroys its native submenu as well.
  EXPECT_FALSE(IsMenu(sub));
  ASSERT_EQ(GetMenuItemCount(bar), 1);
  EXPECT_EQ(entrytext(bar, 0), L"Edit");
  EXPECT_EQ(GetSubMenu(bar, 0), static_cast<awwMenuItem*>(root->getitem(0))->hmenu);
}

TEST_F(AwwMenu, InsertedItemsReachTheBuiltMenu) {
  add(root, "a");
  HMENU menu = root->gethmenu();
  add(root, "b", 0);
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(entrytext(menu, 0), L"b");
  EXPECT_EQ(entrytext(menu, 1), L"a");
}

TEST_F(AwwMenu, DeletingATreeDestroysEveryMenuOnce) {
  awwMenuItem* file = add(root, "File");
  add(add(file, "Recent"), "one");
  HMENU bar = root->gethmenu();
  HMENU sub = file->hmenu;
  HMENU recent = static_cast<awwMenuItem*>(file->getitem(0))->hmenu;
  // Deleting the root destroys the bar and each nested submenu.
  delete root;
  EXPECT_FALSE(IsMenu(bar));
  EXPECT_FALSE(IsMenu(sub));
  EXPECT_FALSE(IsMenu(recent));
}

// ---- the menu bar of a window ----

class Bar : public AwwMenu {
 protected:
  void SetUp() override {
    AwwMenu::SetUp();
    window = new aws::Window(&sys, &sys);
    save = add(add(root, "File"), "Save");
    save->setshortcut("Ctrl+S");
    // Shown first, so the real window exists when the menu is attached.
    window->show();
    window->setmenu(root);
  }
  // The native handle comes from the window's real peer.
  HWND hwnd() { return dynamic_cast<aww::awwWindow*>(window->getrealwindow())->hwnd; }
  aws::Window* window;
  awwMenuItem* save;
};

TEST_F(Bar, TakesCommandsAndShortcutsFromTheWindow) {
  ASSERT_EQ(GetMenu(hwnd()), root->hmenu);
  SendMessageW(hwnd(), WM_COMMAND, WPARAM(save->commandid), 0);
  EXPECT_EQ(log.text, string("onclick(click Save);"));
  log.text = "";
  BYTE keys[256] = {};
  // Marks Ctrl as held, both the generic key and the left one, so WM_KEYDOWN 'S' reads as Ctrl+S.
  keys[VK_CONTROL] = 0x80;
  keys[VK_LCONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(hwnd(), WM_KEYDOWN, 'S', 1);
  EXPECT_EQ(log.text, string("onclick(click Save);"));
  keys[VK_SHIFT] = keys[VK_LSHIFT] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(hwnd(), WM_KEYDOWN, 'S', 1);
  // The log was not cleared, so an unchanged log means Ctrl+Shift+S clicked nothing.
  EXPECT_EQ(log.text, string("onclick(click Save);"));
}

TEST_F(Bar, SurvivesTheRecreationOfItsWindow) {
  HMENU bar = root->hmenu;
  HWND old = hwnd();
  // Changing the style recreates the native window; the bar must move to the new handle.
  window->setstyle("tool");
  ASSERT_NE(hwnd(), old);
  EXPECT_FALSE(IsWindow(old));
  EXPECT_TRUE(IsMenu(bar));
  EXPECT_EQ(GetMenu(hwnd()), bar);
  // Later changes still show and still redraw the new window's bar.
  save->setchecked(true);
  EXPECT_TRUE(GetMenuState(root->getitem(0) ? static_cast<awwMenuItem*>(root->getitem(0))->hmenu : nullptr, 0,
                           MF_BYPOSITION) &
              MF_CHECKED);
  SendMessageW(hwnd(), WM_COMMAND, WPARAM(save->commandid), 0);
  EXPECT_EQ(log.text, string("onclick(click Save);"));
}

TEST_F(Bar, OutlivesItsWindowAndLeavesItWhenDeletedFirst) {
  HMENU bar = root->hmenu;
  HWND wnd = hwnd();
  // Deleting the window leaves the bar alive; the bar goes only when its root is deleted.
  delete window;
  EXPECT_FALSE(IsWindow(wnd));
  EXPECT_TRUE(IsMenu(bar));
  delete root;
  EXPECT_FALSE(IsMenu(bar));

  auto* other = new aws::Window(&sys, &sys);
  auto* item = static_cast<awwMenuItem*>(sys.createmenuitem(&sys));
  add(item, "x");
  other->show();
  other->setmenu(item);
  HWND w = dynamic_cast<aww::awwWindow*>(other->getrealwindow())->hwnd;
  ASSERT_EQ(GetMenu(w), item->hmenu);
  delete item;
  // Deleting an attached tree first takes the bar off its window.
  EXPECT_EQ(GetMenu(w), nullptr);
  delete other;
}

}  // namespace
