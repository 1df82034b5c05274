// Script objects that are at the same time the toolkit's data interfaces: a
// klTableModel is a script instance and a TableModel, a klTreeSource a script
// instance and a TreeSource. Their override forms answer every question of
// the table or tree by calling the script method of that name
// (getRowCount, getCellText, getCols; getCount, getText, equalTo,
// getNodeAt); the creators "TableModel.creator" and "TreeSource.creator" make
// them for script classes that extend TableModel and TreeSource. Also here:
// the column list a script's getCols fills (TableCols), the error the
// overrides raise, and the wrappers of the table and the tree.
//
// A table holds a reference on its script model while bound, so a model
// made in the assignment itself ("t.model = new Rows()") outlives the
// statement; a model that still goes (the script world torn down) leaves
// its tables without rows. A tree holds references on its source nodes.
#pragma once

#include <memory>

#include "mabo/aws/awstable.h"
#include "mabo/aws/awstree.h"
#include "mabo/com/rcobject.h"
#include "mabo/com/xerror.h"
#include "mabo/kelo/gui/klcomponent.h"
#include "mabo/kelo/std/klcaller.h"
#include "mabo/kelo/vm/klintf.h"
#include "mabo/kelo/vm/klobj.h"

namespace kelo {

// What a script model or source raises when its method is missing or gives
// no value. An MException, so the bridges and the views' paints report it.
class klError : public mabo::MError {
 public:
  using MError::MError;
};

// The columns a script's getCols adds, as the class TableCols.
class klTableCols : public klObject {
 public:
  explicit klTableCols(Runtime* rt, const char* interfacename = "TableCols.instance") : klObject(rt, interfacename) {}
  const char* classname() const override;

  mabo::TCntVec<aws::TableCol> cols;
};

// The calls of a model's questions into its script methods. A paint asks
// once per row and cell, so one interpreter serves them all; a question
// asked while another runs (a method that updates its own table) gets an
// interpreter of its own. The object asked is held for the call: a method
// that rebinds its table or tree may drop the last other reference.
class ScriptQuestions {
 public:
  // The value the method left; klError when no method takes the call or it
  // leaves nothing.
  mabo::RefBase<klObject> ask(klObject* obj, const char* name, klObject** args, int argc);

 private:
  std::unique_ptr<LoopCaller> caller;
  bool busy = false;
};

class klTableModel : public klInstance, public aws::TableModel {
 public:
  klTableModel(Runtime* rt, const char* interfacename) : klInstance(rt, interfacename) {}
  // The tables still showing the model lose it first, then the properties go.
  ~klTableModel() noexcept override;
  const char* classname() const override;
  // One reference per binding. A caller that binds the same model again
  // holds one of its own meanwhile: detach runs before attach.
  void attach() override { addref(); }
  void detach() override { release(); }

  virtual int rowcount() = 0;
  virtual mabo::string celltext(const mabo::string& id, int row) = 0;
  virtual void cols(klTableCols* list) = 0;

  int getrowcount() override { return rowcount(); }
  mabo::string getcelltext(const char* id, int row) override { return celltext(mabo::string(id), row); }
  // A new TableCols for cols; list is replaced only after cols succeeded.
  void getcols(mabo::TCntVec<aws::TableCol>& list) override;
};

class klTreeSource : public klInstance, public aws::TreeSource {
 public:
  klTreeSource(Runtime* rt, const char* interfacename) : klInstance(rt, interfacename) {}
  ~klTreeSource() noexcept override;
  const char* classname() const override;

  virtual int count() = 0;
  virtual mabo::string text() = 0;
  virtual bool isequal(klTreeSource* other) = 0;
  // An empty reference when the node is no tree source.
  virtual mabo::RefBase<klTreeSource> nodeat(int index) = 0;

  mabo::string gettext() override { return text(); }
  int getcount() override { return count(); }
  mabo::RefBase<aws::TreeSource> getnodeat(int index) override;
  // Another script source is asked through isequal; any other source is
  // not equal.
  bool isequal(aws::TreeSource* other) override;
  // The script object's own count.
  void addref() override { klObject::addref(); }
  void release() override { klObject::release(); }
};

class kloverride_TableModel : public klTableModel {
 public:
  using klTableModel::klTableModel;
  int rowcount() override;
  mabo::string celltext(const mabo::string& id, int row) override;
  void cols(klTableCols* list) override;

 private:
  ScriptQuestions questions;
};

class kloverride_TreeSource : public klTreeSource {
 public:
  using klTreeSource::isequal;
  using klTreeSource::klTreeSource;
  int count() override;
  mabo::string text() override;
  bool isequal(klTreeSource* other) override;
  mabo::RefBase<klTreeSource> nodeat(int index) override;

 private:
  ScriptQuestions questions;
};

class TableModel_creator : public InstanceCreator {
 public:
  klObject* create(Runtime* rt, const char* interfacename) override;
};

class TreeSource_creator : public InstanceCreator {
 public:
  klObject* create(Runtime* rt, const char* interfacename) override;
};

// Unbinds a table from its script model and a tree from its script source:
// run on every component before the runtime goes, since neither may point
// into it afterwards (a tree's nodes would keep the whole script world).
void dropscriptmodels(aws::Component* c);

class klTable : public klControl {
 public:
  using klControl::klControl;
  aws::Table* gettable() const { return dynamic_cast<aws::Table*>(getcomponent()); }
};

class klTree : public klControl {
 public:
  using klControl::klControl;
  aws::Tree* gettree() const { return dynamic_cast<aws::Tree*>(getcomponent()); }
};

}  // namespace kelo
