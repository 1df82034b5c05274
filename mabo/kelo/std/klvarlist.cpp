// klVarList, klVarListIterator and their natives.
#include "mabo/kelo/std/klvarlist.h"

#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

// The list is made here, so until it is shared this script object is its only holder.
klVarList::klVarList(Runtime* rt, const char* interfacename) : klVarList(new mabo::VarList, rt, interfacename) {}

klVarList::klVarList(mabo::VarList* shared, Runtime* rt, const char* interfacename)
    : klObject(rt, interfacename), list(shared) {}

const char* klVarList::classname() const { return "kelo::klVarList"; }

klVarListIterator::klVarListIterator(klVarList* l, Runtime* rt, const char* interfacename)
    : klObject(rt, interfacename), varlist(l), position(0) {
  // The iterator keeps its list object alive for as long as it exists; the destructor drops that
  // reference.
  varlist->addref();
}

klVarListIterator::~klVarListIterator() { varlist->release(); }

const char* klVarListIterator::classname() const { return "kelo::klVarListIterator"; }

namespace {

// The cast holds only after acceptnative<klVarList> has checked the receiver.
mabo::VarList& thislist(Interpreter* ip, int argc) { return static_cast<klVarList*>(ip->getthis(argc))->getlist(); }

using nativeresult::result;

bool nothing(Interpreter* ip, int argc) { return result(ip, argc, makenull(ip->runtime)); }

}  // namespace

namespace natives {

bool VarListIterator_moveNext(Interpreter* ip, int argc) {
  if (!acceptnative<klVarListIterator>(ip, argc)) return false;
  // There is no upper bound here: getValue checks the position on each call, so once past the end
  // it gives null.
  static_cast<klVarListIterator*>(ip->getthis(argc))->position++;
  return nothing(ip, argc);
}

bool VarListIterator_getValue(Interpreter* ip, int argc) {
  if (!acceptnative<klVarListIterator>(ip, argc)) return false;
  klVarListIterator* it = static_cast<klVarListIterator*>(ip->getthis(argc));
  const mabo::VarList& list = it->varlist->getlist();
  // The count is read now rather than when the iterator was made, so erasing records during a walk
  // just ends it sooner.
  if (it->position < 0 || it->position >= list.count()) return nothing(ip, argc);
  // Iteration yields names; a script reads a value by using the name as a property.
  return result(ip, argc, makestring(list[it->position]->name, ip->runtime));
}

bool VarList_op_get_prop(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klVarList, AnyArg>(ip, argc);
  if (!a) return false;
  return result(ip, argc, makestring(thislist(ip, argc).get(a[0]->tostring()), ip->runtime));
}

bool VarList_op_set_prop(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klVarList, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // Both name and value are stored as text, so assigning 5 stores the text of 5.
  thislist(ip, argc).set(a[0]->tostring(), a[1]->tostring());
  return nothing(ip, argc);
}

bool VarList_getIterator(Interpreter* ip, int argc) {
  if (!acceptnative<klVarList>(ip, argc)) return false;
  return result(ip, argc, new klVarListIterator(static_cast<klVarList*>(ip->getthis(argc)), ip->runtime));
}

bool VarList_clear(Interpreter* ip, int argc) {
  if (!acceptnative<klVarList>(ip, argc)) return false;
  thislist(ip, argc).clear();
  return nothing(ip, argc);
}

bool VarList_eraseVar(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klVarList, AnyArg>(ip, argc);
  if (!a) return false;
  thislist(ip, argc).erase(a[0]->tostring());
  return nothing(ip, argc);
}

bool VarList_op_new(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  return result(ip, argc, new klVarList(ip->runtime));
}

}  // namespace natives

}  // namespace kelo
