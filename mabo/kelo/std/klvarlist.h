// Script name/value lists: klVarList gives scripts the foundation's VarList
// (ordered name/value texts, names case-sensitive) as a small text
// dictionary, and carries such lists in and out of other natives. It holds
// a counted reference to the list, which other owners may share, so edits
// through the script object are edits of that list. klVarListIterator walks
// the names, reading the record count afresh at every step.
#pragma once

#include <cstdint>

#include "mabo/com/rcobject.h"
#include "mabo/com/varlist.h"
#include "mabo/kelo/vm/klobj.h"

namespace kelo {

class klVarList : public klObject {
 public:
  // On a new empty list.
  klVarList(Runtime* rt, const char* interfacename = "VarList.instance");
  // On a list something else holds too.
  klVarList(mabo::VarList* shared, Runtime* rt, const char* interfacename = "VarList.instance");
  const char* classname() const override;

  mabo::VarList& getlist() const { return *list; }

  mabo::RefTo<mabo::VarList> list;
};

class klVarListIterator : public klObject {
 public:
  klVarListIterator(klVarList* list, Runtime* rt, const char* interfacename = "VarListIterator.instance");
  ~klVarListIterator() override;
  const char* classname() const override;

  klVarList* varlist;
  int32_t position;
};

}  // namespace kelo
