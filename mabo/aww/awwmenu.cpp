/*
 * Keeps native Win32 menus in step with a tree of awwMenuItem objects. An item with children owns
 * an HMENU, built lazily from its children's entries; an item without children is only an entry in
 * its parent's menu, found by a command id. Changes to a caption, shortcut, check mark or children
 * either patch the one entry in the parent's built menu or, when the entry's kind changes, rebuild
 * the parent's entries, and then the root's bar is redrawn. Commands and shortcut keys are matched
 * by a depth-first walk of the current items.
 */
#include "mabo/aww/awwmenu.h"

#include "mabo/aww/awwsystem.h"
#include "mabo/com/cp1250.h"

namespace aww {

using mabo::string;

awwMenuItem::awwMenuItem(aws::Component* owner, awwSystem* system, awwMenuItem* parent)
    : MenuItem(owner, system), parentitem(parent) {}

// Children outlive this body, so their parentitem is cleared first; none of them can then update
// or rebuild a parent that is being torn down.
awwMenuItem::~awwMenuItem() {
  // The children are deleted after this part is gone: they must not reach
  // back to it.
  for (awwMenuItem* c : items) c->parentitem = nullptr;
  // Only a built menu needs undoing; an item that never built one stops here.
  if (!hmenu) return;
  // A bar still shown would keep a dead handle.
  if (barwindow && IsWindow(barwindow) && GetMenu(barwindow) == hmenu) SetMenu(barwindow, nullptr);
  // DestroyMenu destroys the menus inside too; each child destroys its own.
  while (GetMenuItemCount(hmenu) > 0) RemoveMenu(hmenu, 0, MF_BYPOSITION);
  DestroyMenu(hmenu);
  hmenu = nullptr;
}

void awwMenuItem::removecomponent(aws::Component* c) {
  MenuItem::removecomponent(c);
  // Searched from the back; a component that is not a child item leaves the list and the native
  // menu untouched.
  int i = items.count() - 1;
  while (i >= 0 && static_cast<aws::Component*>(items[i]) != c) --i;
  if (i < 0) return;
  items.erase(i);
  if (!hmenu) return;
  // Without children the item is a plain entry of its parent again.
  if (items.isempty() && parentitem && parentitem->hmenu)
    parentitem->rebuild();
  else
    rebuild();
}

void awwMenuItem::settext(const string& t) {
  text = t;
  updateentry();
}

void awwMenuItem::setchecked(bool on) {
  checked = on;
  // Without a built parent menu only the flag is stored; appendentry uses it when the entry is
  // made later.
  if (!parentitem || !parentitem->hmenu) return;
  // The position in items matches the position in the native menu, since createmenu and rebuild
  // append the entries in item order.
  int i = parentitem->items.find(this);
  CheckMenuItem(parentitem->hmenu, UINT(i), MF_BYPOSITION | (on ? MF_CHECKED : MF_UNCHECKED));
  parentitem->redrawbar();
}

void awwMenuItem::setshortcut(const string& t) {
  shortcut.fromstring(t.cstr());
  // On an invalid key, neither shortcuttext nor the native entry is updated.
  if (!shortcut.isvalid()) return;
  shortcuttext = shortcut.tostring();
  updateentry();
}

aws::MenuItem* awwMenuItem::getitem(int index) { return items.item(index); }

aws::MenuItem* awwMenuItem::insertitem(int index) {
  awwMenuItem* item = new awwMenuItem(this, static_cast<awwSystem*>(system), this);
  if (index < 0 || index >= items.count())
    items.add(item);
  else
    items._insert(index, item);
  // Three cases: this item's own menu exists and gains an entry; this item was a plain entry of a
  // built parent and must become a popup; or this is a root whose bar had no menu yet and now gets
  // one.
  if (hmenu) {
    rebuild();
  } else if (parentitem && parentitem->hmenu) {
    // The first child turns the entry into a submenu.
    parentitem->rebuild();
  } else if (barwindow && IsWindow(barwindow)) {
    SetMenu(barwindow, gethmenu());
  }
  return item;
}

HMENU awwMenuItem::gethmenu() {
  if (!hmenu) createmenu();
  return hmenu;
}

void awwMenuItem::createmenu() {
  // An item without children gets no menu, so hmenu stays null and gethmenu answers null.
  if (items.isempty()) return;
  hmenu = CreateMenu();
  // A child with children builds its own menu through gethmenu inside appendentry, so the whole
  // subtree is built in one call.
  for (awwMenuItem* c : items) appendentry(c);
}

void awwMenuItem::appendentry(awwMenuItem* c) {
  // A child with children becomes a popup showing its bare caption, without a shortcut. The
  // caption "-" becomes a separator. Any other child becomes a command entry showing label(), and
  // its command id is assigned here on first use.
  UINT check = c->checked ? MF_CHECKED : MF_UNCHECKED;
  if (!c->items.isempty()) {
    std::wstring caption = mabo::cp1250towide(c->text.cstr());
    AppendMenuW(hmenu, MF_POPUP | check, UINT_PTR(c->gethmenu()), caption.c_str());
  } else if (c->text == "-") {
    AppendMenuW(hmenu, MF_SEPARATOR, 0, nullptr);
  } else {
    std::wstring caption = mabo::cp1250towide(c->label().cstr());
    AppendMenuW(hmenu, MF_STRING | check, UINT_PTR(c->getcommandid()), caption.c_str());
  }
}

void awwMenuItem::rebuild() {
  if (!hmenu) return;
  // RemoveMenu, unlike DeleteMenu, leaves the child menus alive.
  while (GetMenuItemCount(hmenu) > 0) RemoveMenu(hmenu, 0, MF_BYPOSITION);
  for (awwMenuItem* c : items) {
    // A child that lost all its children still holds its now unused menu; it is destroyed so that
    // the child is appended as a plain command entry.
    if (c->items.isempty() && c->hmenu) {
      DestroyMenu(c->hmenu);
      c->hmenu = nullptr;
    }
    appendentry(c);
  }
  redrawbar();
}

void awwMenuItem::updateentry() {
  if (!parentitem || !parentitem->hmenu) return;
  HMENU menu = parentitem->hmenu;
  UINT i = UINT(parentitem->items.find(this));
  bool popup = GetSubMenu(menu, int(i)) != nullptr;
  bool separator = (GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR) != 0;
  // A popup that gained or lost children, or a caption turned into or out of "-", cannot be
  // changed in place, so the parent's entries are rebuilt instead.
  if (popup != !items.isempty() || (!popup && separator != (text == "-"))) {
    parentitem->rebuild();
    return;
  }
  // A separator shows no text or check mark, so a matching separator needs nothing.
  if (separator) return;
  if (popup) {
    // ModifyMenu would destroy the submenu it replaces.
    std::wstring caption = mabo::cp1250towide(text.cstr());
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = &caption[0];
    SetMenuItemInfoW(menu, i, TRUE, &info);
  } else {
    std::wstring caption = mabo::cp1250towide(label().cstr());
    ModifyMenuW(menu, i, MF_BYPOSITION | MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), UINT_PTR(getcommandid()),
                caption.c_str());
  }
  parentitem->redrawbar();
}

void awwMenuItem::redrawbar() {
  // Only the root's bar counts, and only while the window still shows that root's menu.
  awwMenuItem* r = root();
  if (r->barwindow && r->hmenu && IsWindow(r->barwindow) && GetMenu(r->barwindow) == r->hmenu)
    DrawMenuBar(r->barwindow);
}

string awwMenuItem::label() const {
  string s = text;
  if (shortcut.isvalid()) {
    s.addchar('\t');
    s.append(shortcuttext);
  }
  return s;
}

awwMenuItem* awwMenuItem::root() {
  awwMenuItem* r = this;
  while (r->parentitem) r = r->parentitem;
  return r;
}

bool awwMenuItem::holds(int id) {
  if (commandid == id) return true;
  for (awwMenuItem* c : items)
    if (c->holds(id)) return true;
  return false;
}

int awwMenuItem::getcommandid() {
  // Assigned lazily: with 2560 and 2562 used in the tree, a new item gets 2561. Each try walks the
  // whole tree from the root through holds.
  if (commandid == 0) {
    awwMenuItem* r = root();
    int id = FIRSTMENUCOMMAND;
    while (r->holds(id)) ++id;
    commandid = id;
  }
  return commandid;
}

bool awwMenuItem::docommand(int id) {
  // An item that never got an id (0) matches nothing. The search is depth first, and the first
  // match is clicked.
  if (commandid != 0 && id == commandid) {
    click();
    return true;
  }
  for (awwMenuItem* c : items)
    if (c->docommand(id)) return true;
  return false;
}

bool awwMenuItem::doshortcut(const aws::awsKey& key) {
  // A key without a valid code never matches; an item's own shortcut is checked before its
  // children's.
  if (!key.isvalid()) return false;
  // The side bits and the character as typed do not count.
  if (key.code == shortcut.code && key.shift.samekeys(shortcut.shift) && key.upch == shortcut.upch) {
    click();
    return true;
  }
  for (awwMenuItem* c : items)
    if (c->doshortcut(key)) return true;
  return false;
}

}  // namespace aww
