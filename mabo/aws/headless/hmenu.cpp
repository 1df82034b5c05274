/*
 * Keeps a headless menu's child items in a plain list. insertitem creates the children and owns
 * them, getitem reads them with a range check, removecomponent drops a child that goes away, and
 * findshortcut searches the tree depth first.
 */
#include "mabo/aws/headless/hmenu.h"

namespace awh {

void HMenuItem::removecomponent(aws::Component* c) {
  MenuItem::removecomponent(c);
  for (int i = items.count() - 1; i >= 0; --i)
    if (static_cast<aws::Component*>(items[i]) == c) items.erase(i);
}

aws::MenuItem* HMenuItem::getitem(int index) {
  return index >= 0 && index < items.count() ? items[index] : nullptr;
}

aws::MenuItem* HMenuItem::insertitem(int index) {
  HMenuItem* item = new HMenuItem(this, system);
  if (index < 0 || index >= items.count())
    items.add(item);
  else
    items._insert(index, item);
  return item;
}

HMenuItem* HMenuItem::findshortcut(const aws::awsKey& key) {
  if (!isseparator() && shortcut.isvalid() && shortcut == key) return this;
  for (HMenuItem* i : items)
    if (HMenuItem* found = i->findshortcut(key)) return found;
  return nullptr;
}

}  // namespace awh
