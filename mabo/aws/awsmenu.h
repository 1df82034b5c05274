// Menu items: the toolkit part of a window's menu. It holds the "onclick"
// handler text and a command text, reads an item tree from XML, and turns a
// click into "onclick" followed by "oncommand"; everything visible (caption,
// check mark, shortcut, child items) lives in the back end's subclass.
#pragma once

#include "mabo/aws/component.h"

namespace aws {

class MenuItem : public Component {
 public:
  MenuItem(Component* owner, System* system) : Component(owner, system) {}
  ~MenuItem() override = default;

  // "onclick", "command", "text" (translated), "checked", "shortcut"; an
  // element named "separator" gets the caption "-"; child elements become
  // sub-items in document order. With a form, the form receives the
  // item's events.
  void loadprops(mabo::XMLNode element, Form* form) override;

  // The caption; "-" makes a separator.
  virtual void settext(const mabo::string& text) = 0;
  virtual mabo::string gettext() = 0;
  virtual bool getchecked() = 0;
  virtual void setchecked(bool on) = 0;
  virtual int getcount() = 0;
  // The shortcut as a key text.
  virtual mabo::string getshortcut() = 0;
  virtual void setshortcut(const mabo::string& text) = 0;
  virtual MenuItem* getitem(int index) = 0;
  // A new child item at index (appended for -1 or an index out of range).
  virtual MenuItem* insertitem(int index) = 0;

  // What the back end calls when the user chooses the item.
  void click();

  EventValue onclick;
  mabo::string command;
};

}  // namespace aws
