/*
 * Implements loading a menu item tree from XML and turning a click into the item's events.
 */
#include "mabo/aws/awsmenu.h"

#include "mabo/aws/awsform.h"
#include "mabo/com/langman.h"

namespace aws {

using mabo::XMLNode;

void MenuItem::loadprops(XMLNode element, Form* form) {
  Component::loadprops(element, form);
  if (form) addeventhandler(form);
  onclick.load(element, "onclick");
  command = element.getvarstring("command");
  settext(mabo::LanguageManager::translate(element.getvarstring("text"), '$'));
  setchecked(element.getvarint("checked") != 0);
  setshortcut(element.getvarstring("shortcut"));
  // Checked after "text", so a separator shows "-" whatever text it carries.
  if (element.getname() == "separator") settext("-");
  // Index -1 appends, so the sub-items keep document order.
  for (int i = 0; i < element.getcount(); ++i) insertitem(-1)->loadprops(element.child(i), form);
}

void MenuItem::click() {
  fire("onclick", onclick.ifset());
  // Comes after "onclick", and only when a command was given.
  if (!command.isempty()) firecommand(command);
}

}  // namespace aws
