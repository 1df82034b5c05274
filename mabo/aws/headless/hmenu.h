// The headless back end's menu item: caption, check mark, shortcut and
// child items kept in memory, with a shortcut search that stands in for the
// platform's accelerator handling.
#pragma once

#include "mabo/aws/awsmenu.h"
#include "mabo/com/arrays.h"

namespace awh {

class HMenuItem : public aws::MenuItem {
 public:
  HMenuItem(aws::Component* owner, aws::System* system) : MenuItem(owner, system) {}

  // A child item that is being deleted leaves the list of items.
  void removecomponent(aws::Component* c) override;

  void settext(const mabo::string& t) override { text = t; }
  mabo::string gettext() override { return text; }
  bool getchecked() override { return checked; }
  void setchecked(bool on) override { checked = on; }
  int getcount() override { return items.count(); }
  mabo::string getshortcut() override { return shortcut.tostring(); }
  // A text that cannot be read gives no shortcut.
  void setshortcut(const mabo::string& t) override { shortcut = aws::awsKey::parse(t.cstr()); }
  // Null for an index out of range.
  aws::MenuItem* getitem(int index) override;
  // The new item is owned by this one; -1 or an index out of range appends.
  aws::MenuItem* insertitem(int index) override;

  bool isseparator() const { return text == "-"; }
  // The first item of this tree (depth first, this one included) whose
  // shortcut is key, or null; separators and items without a shortcut
  // never match.
  HMenuItem* findshortcut(const aws::awsKey& key);

  mabo::string text;
  bool checked = false;
  aws::awsKey shortcut;
  mabo::TCntVec<HMenuItem*> items;
};

}  // namespace awh
