// The list controls: a list box (optionally with several entries selected)
// and a drop-down list. A list shows an items text, one entry per line, and
// has a current entry. It reads its entries from its element ("items",
// translated) or from the data node ("load.items", shown as stored), saves
// its selection at its data path as the index or as the text of the current
// entry ("saveas"), reports the user's choice as "onchange", and mirrors a
// list model when one is bound to it.
#pragma once

#include "mabo/aws/awscontrol.h"
#include "mabo/aws/awsmodel.h"

namespace aws {

class ListControl : public ChildControl, public ListImplementation {
 public:
  // The concrete lists make the peer.
  ListControl(Component* owner, System* system) : ChildControl(owner, system) {}
  ~ListControl() override;

  // "onchange", "saveas", "load.items", "items" (";" separates entries),
  // then "cur" when present.
  void loadprops(mabo::XMLNode element, Form* form) override;
  // Only with a data path: the entries from "load.items" when that path
  // exists in data, then the current entry as "saveas" says.
  void loaddata(mabo::XMLNode data) override;
  void savedata(mabo::XMLNode data) override;

  // The back end calls it after the user changed the current entry: a bound
  // model takes the new current index, then "onchange" fires.
  virtual void onchange();
  // The model's entries changed: they become the items text (each entry
  // followed by a line feed), then the current entry follows the model's.
  void update() override;
  // The model's current entry changed.
  void updatecur() override;

  mabo::string getitems() { return peer()->getitems(); }
  // Nothing is current afterwards.
  void setitems(const mabo::string& items) { peer()->setitems(items); }
  // -1 when nothing is current.
  int getcur() { return peer()->getcur(); }
  void setcur(int index) { peer()->setcur(index); }

  // The "onchange" text (the operation of that name fires it).
  EventValue onchangehandler;
  // "index", "value", or anything else: the selection is not stored.
  mabo::string saveas;
  // An XMLPath inside the data node (not below the data path).
  mabo::string loaditems;

 protected:
  RealListControl* peer() { return static_cast<RealListControl*>(real); }
  ListModel* listmodel() { return dynamic_cast<ListModel*>(getmodel()); }
};

class ListBox : public ListControl {
 public:
  ListBox(Component* owner, System* system);

  // Also "multiselect", always (missing: off).
  void loadprops(mabo::XMLNode element, Form* form) override;

  bool getmultiselect() { return box()->getmultiselect(); }
  void setmultiselect(bool on) { box()->setmultiselect(on); }
  // Every selected index followed by ";", as in "0;2;".
  mabo::string getselected() { return box()->getselected(); }
  // Selects exactly the indexes named, separated by ";".
  void setselected(const mabo::string& selected) { box()->setselected(selected); }

 private:
  RealListBox* box() { return static_cast<RealListBox*>(real); }
};

class PackedList : public ListControl {
 public:
  PackedList(Component* owner, System* system);
};

}  // namespace aws
