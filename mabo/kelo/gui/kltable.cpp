/*
 * Bridges script classes to the toolkit's table and tree interfaces, and supplies the script
 * natives of Table, TableCols and Tree. Each question a table or tree asks a kloverride model or
 * source goes through its ScriptQuestions::ask. That call runs the script method of that name,
 * turns a missing method or result into klError, and hands the value back for toint, tostring or
 * tobool. Arguments made for such a call are held through fresh, so they go once the call has
 * returned. The natives first match the call and find the live control through livecontrol; a
 * false return means the call was not taken, which is also the answer once the wrapper's control
 * is gone.
 */
#include "mabo/kelo/gui/kltable.h"

#include "mabo/kelo/gui/klgui.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klvalues.h"

namespace kelo {

using mabo::RefBase;
using mabo::string;

namespace {

// Holds a value made for one call, whose first reference it takes over.
RefBase<klObject> fresh(klObject* made) {
  RefBase<klObject> r(made);
  // The release gives up the reference the object was made with, so r ends as its only holder.
  made->release();
  return r;
}

}  // namespace

const char* klTableCols::classname() const { return "kelo::klTableCols"; }

// ---- script questions ------------------------------------------------------

RefBase<klObject> ScriptQuestions::ask(klObject* obj, const char* name, klObject** args, int argc) {
  // The method may replace the model or source it belongs to, whose last
  // reference goes then: the object (and with it this caller and the
  // interpreter that runs) lives until the call has returned. The last
  // thing to go, so nothing of this is touched once it has.
  RefBase<klObject> keep(obj);
  RefBase<klObject> r;
  bool found;
  // A question asked while the shared caller runs, such as a method that updates its own table,
  // gets a LoopCaller that lives only for this call, so the running interpreter is never entered
  // again under itself.
  if (busy) {
    LoopCaller own;
    found = own.trycall(obj, name, args, argc, r);
  } else {
    // Made on the first question and kept for the later ones, since a paint asks once per row and
    // cell.
    if (!caller) caller.reset(new LoopCaller);
    busy = true;
    try {
      found = caller->trycall(obj, name, args, argc, r);
    } catch (...) {
      // A failed run leaves references on its interpreter, which the
      // collector cannot see from here: it goes at once.
      caller.reset();
      busy = false;
      throw;
    }
    // Cleared here after a normal return and in the catch after a throw, so busy does not stay set
    // once the call is over.
    busy = false;
  }
  // Checked before the result, so a missing method reports its name, e.g. "XError:method not
  // found(getRowCount)", although r is empty then too.
  if (!found) throw klError(string("XError:method not found(") + name + ")");
  // A method that runs but leaves no value is an error even where the caller drops the result, as
  // cols does, so a script getCols must still return something.
  if (!r) throw klError("Function should return value");
  return r;
}

// ---- table model -----------------------------------------------------------

klTableModel::~klTableModel() noexcept = default;
const char* klTableModel::classname() const { return "kelo::klTableModel"; }

void klTableModel::getcols(mabo::TCntVec<aws::TableCol>& list) {
  klTableCols* made = new klTableCols(runtime);
  // keep holds the list while the script fills it; if cols throws, keep frees it and list is never
  // touched.
  RefBase<klObject> keep = fresh(made);
  cols(made);
  // Cleared only after cols has returned, so a failing getCols leaves the table's earlier columns
  // as they were.
  list.clear();
  for (const aws::TableCol& c : made->cols) list.add(c);
}

int kloverride_TableModel::rowcount() { return questions.ask(this, "getRowCount", nullptr, 0)->toint(); }

string kloverride_TableModel::celltext(const string& id, int row) {
  RefBase<klObject> idtext = fresh(makestring(id, runtime));
  RefBase<klObject> line = fresh(makenumber(row, runtime));
  // The script gets the column id first and the row second, as getCellText(id, row); both stay
  // held by the fresh references until the question returns.
  klObject* args[] = {idtext, line};
  return questions.ask(this, "getCellText", args, 2)->tostring();
}

void kloverride_TableModel::cols(klTableCols* list) {
  klObject* args[] = {list};
  // The result is dropped: the columns come back through the TableCols object that the script
  // added to.
  questions.ask(this, "getCols", args, 1);
}

klObject* TableModel_creator::create(Runtime* rt, const char* interfacename) {
  return new kloverride_TableModel(rt, interfacename);
}

// ---- tree source -----------------------------------------------------------

klTreeSource::~klTreeSource() noexcept = default;
const char* klTreeSource::classname() const { return "kelo::klTreeSource"; }

RefBase<aws::TreeSource> klTreeSource::getnodeat(int index) {
  RefBase<klTreeSource> node = nodeat(index);
  return RefBase<aws::TreeSource>(node.get());
}

bool klTreeSource::isequal(aws::TreeSource* other) {
  // Only another script source can be equal; a null or non-script source gives false without
  // asking the script.
  klTreeSource* k = dynamic_cast<klTreeSource*>(other);
  return k && isequal(k);
}

int kloverride_TreeSource::count() { return questions.ask(this, "getCount", nullptr, 0)->toint(); }

string kloverride_TreeSource::text() { return questions.ask(this, "getText", nullptr, 0)->tostring(); }

bool kloverride_TreeSource::isequal(klTreeSource* other) {
  klObject* args[] = {other};
  return questions.ask(this, "equalTo", args, 1)->tobool();
}

RefBase<klTreeSource> kloverride_TreeSource::nodeat(int index) {
  RefBase<klObject> at = fresh(makenumber(index, runtime));
  klObject* args[] = {at};
  RefBase<klObject> r = questions.ask(this, "getNodeAt", args, 1);
  // A result that is no tree source gives an empty reference; r keeps the result alive until it is
  // copied into the returned one.
  return RefBase<klTreeSource>(dynamic_cast<klTreeSource*>(r.get()));
}

klObject* TreeSource_creator::create(Runtime* rt, const char* interfacename) {
  return new kloverride_TreeSource(rt, interfacename);
}

// Only script bindings are undone: a table with a non-script model, or a tree whose root source is
// no klTreeSource, keeps it, and a tree without a root is left alone.
void dropscriptmodels(aws::Component* c) {
  if (aws::Table* t = dynamic_cast<aws::Table*>(c))
    if (dynamic_cast<klTableModel*>(t->model)) t->setmodel(nullptr);
  if (aws::Tree* t = dynamic_cast<aws::Tree*>(c))
    if (t->getroot() && dynamic_cast<klTreeSource*>(t->getroot()->getsource())) t->setsource(nullptr);
}

// ---- natives ---------------------------------------------------------------

namespace natives {

namespace {

// The control of a call on a live wrapper of class W; null (the call not
// taken) when the call does not match or the control is gone.
template <class W, class... Args>
auto livecontrol(Interpreter* ip, int argc, klObject**& a) {
  // a is set even when the control turns out to be gone; callers read it only after checking the
  // control.
  a = acceptnative<W, Args...>(ip, argc);
  W* w = a ? static_cast<W*>(ip->getthis(argc)) : nullptr;
  // Only klTable takes the table branch and any other W is taken for a tree, so the deduced return
  // type is aws::Table* or aws::Tree*.
  if constexpr (std::is_same_v<W, klTable>)
    return w ? w->gettable() : nullptr;
  else
    return w ? w->gettree() : nullptr;
}

aws::TreePath treepath(klObject* index) {
  aws::TreePath p;
  // The cast relies on the caller having matched a klMultiIndex argument; the ints enter the path
  // in their order.
  for (int32_t i : static_cast<klMultiIndex*>(index)->ints) p.add(i);
  return p;
}

}  // namespace

bool Table_set_model_1_TableModel(Interpreter* ip, int argc) {
  klObject** a;
  aws::Table* t = livecontrol<klTable, klTableModel>(ip, argc, a);
  if (!t) return false;
  // acceptnative has already matched a klTableModel here.
  t->setmodel(dynamic_cast<klTableModel*>(a[0]));
  return nativeresult::none(ip, argc);
}

bool Table_get_selrow_0(Interpreter* ip, int argc) {
  klObject** a;
  aws::Table* t = livecontrol<klTable>(ip, argc, a);
  if (!t) return false;
  return nativeresult::number(ip, argc, t->selrow);
}

bool Table_set_selrow_1_int(Interpreter* ip, int argc) {
  klObject** a;
  aws::Table* t = livecontrol<klTable, AnyArg>(ip, argc, a);
  if (!t) return false;
  t->setselrow(a[0]->toint());
  return nativeresult::none(ip, argc);
}

bool Table_get_selcol_0(Interpreter* ip, int argc) {
  klObject** a;
  aws::Table* t = livecontrol<klTable>(ip, argc, a);
  if (!t) return false;
  return nativeresult::text(ip, argc, t->getselcolid());
}

bool Table_set_selcol_1_string(Interpreter* ip, int argc) {
  klObject** a;
  aws::Table* t = livecontrol<klTable, AnyArg>(ip, argc, a);
  if (!t) return false;
  t->setselcol(a[0]->tostring().cstr());
  return nativeresult::none(ip, argc);
}

bool Table_repaint_0(Interpreter* ip, int argc) {
  klObject** a;
  aws::Table* t = livecontrol<klTable>(ip, argc, a);
  if (!t) return false;
  t->repaint();
  return nativeresult::none(ip, argc);
}

bool Table_repaintLine_1_int(Interpreter* ip, int argc) {
  klObject** a;
  aws::Table* t = livecontrol<klTable, AnyArg>(ip, argc, a);
  if (!t) return false;
  t->repaintline(a[0]->toint());
  return nativeresult::none(ip, argc);
}

bool Table_update_0(Interpreter* ip, int argc) {
  klObject** a;
  aws::Table* t = livecontrol<klTable>(ip, argc, a);
  if (!t) return false;
  t->update();
  return nativeresult::none(ip, argc);
}

bool TableCols_add_2_string_string(Interpreter* ip, int argc) {
  // A TableCols is no control wrapper, so only the call is matched and no live control is sought.
  klObject** a = acceptnative<klTableCols, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // The arguments go to TableCol in reverse order: add(x, y) builds TableCol(y, x, 0).
  static_cast<klTableCols*>(ip->getthis(argc))
      ->cols.add(aws::TableCol(a[1]->tostring().cstr(), a[0]->tostring().cstr(), 0));
  return nativeresult::none(ip, argc);
}

bool TableCols_add_3_string_string_string(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klTableCols, AnyArg, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // Only the exact text "check" gives 1; any other text gives 0.
  int check = a[2]->tostring() == "check" ? 1 : 0;
  static_cast<klTableCols*>(ip->getthis(argc))
      ->cols.add(aws::TableCol(a[1]->tostring().cstr(), a[0]->tostring().cstr(), check));
  return nativeresult::none(ip, argc);
}

bool Tree_set_source_1_TreeSource(Interpreter* ip, int argc) {
  klObject** a;
  aws::Tree* t = livecontrol<klTree, klTreeSource>(ip, argc, a);
  if (!t) return false;
  t->setsource(dynamic_cast<klTreeSource*>(a[0]));
  return nativeresult::none(ip, argc);
}

bool Tree_update_0(Interpreter* ip, int argc) {
  klObject** a;
  aws::Tree* t = livecontrol<klTree>(ip, argc, a);
  if (!t) return false;
  t->update();
  return nativeresult::none(ip, argc);
}

bool Tree_get_active_0(Interpreter* ip, int argc) {
  klObject** a;
  aws::Tree* t = livecontrol<klTree>(ip, argc, a);
  if (!t) return false;
  aws::TreePath path;
  // With no active node the script gets nothing back instead of an index.
  if (!t->getactivepath(path)) return nativeresult::none(ip, argc);
  return nativeresult::result(ip, argc, makemultiindex(path, ip->runtime));
}

bool Tree_set_active_1_MultiIndex(Interpreter* ip, int argc) {
  klObject** a;
  aws::Tree* t = livecontrol<klTree, klMultiIndex>(ip, argc, a);
  if (!t) return false;
  // A path that leads to no node changes nothing.
  aws::TreePath path = treepath(a[0]);
  if (t->findnode(path)) t->setactive(path);
  return nativeresult::none(ip, argc);
}

bool Tree_expand_1_MultiIndex(Interpreter* ip, int argc) {
  klObject** a;
  aws::Tree* t = livecontrol<klTree, klMultiIndex>(ip, argc, a);
  if (!t) return false;
  // A path that leads to no node does nothing, as in set_active.
  if (aws::NodeImage* n = t->findnode(treepath(a[0]))) n->expand();
  return nativeresult::none(ip, argc);
}

bool Tree_collapse_1_MultiIndex(Interpreter* ip, int argc) {
  klObject** a;
  aws::Tree* t = livecontrol<klTree, klMultiIndex>(ip, argc, a);
  if (!t) return false;
  if (aws::NodeImage* n = t->findnode(treepath(a[0]))) n->collapse();
  return nativeresult::none(ip, argc);
}

}  // namespace natives

}  // namespace kelo
