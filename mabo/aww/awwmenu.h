// Menu items on Win32: the tree of captions, shortcut keys and check marks
// behind a window's menu bar. The native menus are built on first use and
// then kept in step with the tree, so a caption, shortcut or check mark
// changed later shows at once. Commands and shortcuts are dispatched by
// walking the current items.
#pragma once

#include "mabo/aws/awsmenu.h"
#include "mabo/aww/winapi.h"
#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"

namespace aww {

class awwSystem;

// Command identifiers of one item tree start here (popup menus of the
// system object use 1024 up).
enum { FIRSTMENUCOMMAND = 2560 };

class awwMenuItem : public aws::MenuItem {
 public:
  // A top-level item (no parent) or a child made by insertitem.
  awwMenuItem(aws::Component* owner, awwSystem* system, awwMenuItem* parent = nullptr);
  // Destroys the native menu, once: the child menus inside it are taken out
  // first, each item destroys its own.
  ~awwMenuItem() override;

  // A child being deleted leaves the list; the others keep their order.
  void removecomponent(aws::Component* c) override;
  void settext(const mabo::string& t) override;
  mabo::string gettext() override { return text; }
  bool getchecked() override { return checked; }
  void setchecked(bool on) override;
  int getcount() override { return items.count(); }
  mabo::string getshortcut() override { return shortcuttext; }
  // The text is kept (normalised) only when it names a valid key.
  void setshortcut(const mabo::string& t) override;
  // XIndexError outside 0 to count - 1.
  aws::MenuItem* getitem(int index) override;
  // -1 or an index out of range appends.
  aws::MenuItem* insertitem(int index) override;

  // The native menu, built on first use; null for an item without children.
  HMENU gethmenu();
  void createmenu();
  // The item's identifier, the smallest free one of its tree on first use.
  int getcommandid();
  // Clicks the item of this subtree that holds the identifier or the key.
  bool docommand(int id);
  bool doshortcut(const aws::awsKey& key);
  // A window shows this item's menu as its bar; it is redrawn on changes.
  void setbarwindow(HWND wnd) { barwindow = wnd; }

  // The entry's text: the caption, and a tab and the shortcut when it has a
  // valid one.
  mabo::string label() const;

  awwMenuItem* parentitem;
  HMENU hmenu = nullptr;
  mabo::string text;
  mabo::string shortcuttext;
  aws::awsKey shortcut;
  int commandid = 0;
  mabo::TCntVec<awwMenuItem*> items;
  bool checked = false;

 private:
  awwMenuItem* root();
  bool holds(int id);
  // Appends the entry of a child to this item's menu.
  void appendentry(awwMenuItem* child);
  // Empties the built menu (child menus survive) and appends the entries
  // anew.
  void rebuild();
  // This item's entry in its parent's built menu, after a change.
  void updateentry();
  void redrawbar();

  HWND barwindow = nullptr;
};

}  // namespace aww
