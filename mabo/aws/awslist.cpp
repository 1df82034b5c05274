/*
 * Implements the list controls' loading, saving and model mirroring on top of the back-end peer.
 * The element's attributes set the items and the current entry once as the form loads. loaddata
 * and savedata then move the current entry between the peer and the data node, by index or by text
 * as "saveas" says. A choice by the user goes from the peer to a bound model before "onchange"
 * fires, and a model's update flows back through update and updatecur. ListBox and PackedList only
 * make their own kind of peer.
 */
#include "mabo/aws/awslist.h"

#include "mabo/aws/system.h"
#include "mabo/com/langman.h"
#include "mabo/com/strlist.h"

namespace aws {

using mabo::string;
using mabo::XMLNode;

// Unbound while the control is whole: the model's last update must not
// reach a half-destroyed list.
ListControl::~ListControl() { ListImplementation::setmodel(nullptr); }

void ListControl::loadprops(XMLNode element, Form* form) {
  Control::loadprops(element, form);
  onchangehandler.load(element, "onchange");
  saveas = element.getvarstring("saveas");
  loaditems = element.getvarstring("load.items");
  string items = element.getvarstring("items");
  // The items text holds one entry per line, so each ";" becomes a line feed before translation.
  items.replaceall(";", "\n");
  setitems(mabo::LanguageManager::translate(items, '$'));
  // Applied after setitems, because setitems leaves nothing current.
  if (element.isvar("cur")) setcur(element.getvarint("cur"));
}

void ListControl::loaddata(XMLNode data) {
  Component::loaddata(data);
  if (!hasdatapath(data)) return;
  // The entries are replaced before the current entry is set, so a stored index or text refers to
  // the new list.
  if (!loaditems.isempty() && data.exists(loaditems)) setitems(data.getvalue(loaditems));
  mabo::XMLPath path = getdatapath(data);
  if (saveas == "index")
    setcur(mabo::strtoint(data.getvalue(path).cstr()));
  else if (saveas == "value")
    setcur(mabo::findline(getitems(), data.getvalue(path).cstr(), '\n'));
}

void ListControl::savedata(XMLNode data) {
  Component::savedata(data);
  if (!hasdatapath(data)) return;
  if (saveas == "index")
    data.setvalue(getdatapath(data), mabo::inttostr(getcur()));
  else if (saveas == "value")
    data.setvalue(getdatapath(data), mabo::textline(getitems(), getcur(), '\n'));
}

void ListControl::onchange() {
  // The model is updated before the event fires, so a handler that reads the model already sees
  // the new index.
  if (ListModel* m = listmodel()) m->setcur(getcur());
  fire("onchange", onchangehandler.ifset());
}

void ListControl::update() {
  string items;
  if (ListModel* m = listmodel()) {
    int n = m->getcount();
    for (int i = 0; i < n; ++i) items << m->gettext(i) << "\n";
  }
  // Without a bound model the items text is empty and the list shows no entries.
  setitems(items);
  updatecur();
}

void ListControl::updatecur() {
  if (ListModel* m = listmodel()) setcur(m->getcur());
}

ListBox::ListBox(Component* o, System* s) : ListControl(o, s) { setrealcontrol(s->createlistbox(this)); }

void ListBox::loadprops(XMLNode element, Form* form) {
  ListControl::loadprops(element, form);
  setmultiselect(element.getvarint("multiselect") != 0);
}

PackedList::PackedList(Component* o, System* s) : ListControl(o, s) { setrealcontrol(s->createpackedlist(this)); }

}  // namespace aws
