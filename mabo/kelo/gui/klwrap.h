// Finding or making the script wrapper of any component, and the registry
// of control types that modules add (the note editor is one): a registered
// type makes the wrappers of its own components before the built-in class
// tests run, and awsCreator builds it from form XML by its element name.
#pragma once

#include "mabo/aws/system.h"
#include "mabo/com/mstring.h"
#include "mabo/kelo/gui/klcomponent.h"

namespace kelo {

class ComponentType {
 public:
  virtual ~ComponentType() = default;
  // The form element name of the type.
  virtual mabo::string gettypename() = 0;
  // A new wrapper, already linked through c's klwProp, when c is of this
  // type; null otherwise.
  virtual klComponent* makewrapper(aws::Component* c, Runtime* rt) { return nullptr; }
  // A new component of this type.
  virtual aws::Component* create(aws::Component* parent, aws::System* system) = 0;
};

// The registry lives from initcomponenttypes to freecomponenttypes (the
// start-up's run); freeing deletes every registered type.
void initcomponenttypes();
void freecomponenttypes();
// Takes ownership of type. The first registration for a system adds an
// awsCreator to it, after its standard creator, so a type named like a
// standard element is never built from XML.
void registercomponenttype(ComponentType* type, aws::System* system);
int componenttypecount();

// The script value of a component with one reference for the caller: null
// gives the script null; a linked wrapper is returned again; else a
// registered type's wrapper or the first matching built-in class's. A new
// wrapper leaves with a count of 2 (the caller's and the klwProp's).
klObject* wrapcomponent(aws::Component* c, Runtime* rt);

// Builds registered types from form XML: the first type whose name equals
// the element name exactly (case counts). A component that is not a
// Control is not taken: it is deleted and null returned.
class awsCreator : public aws::Creator {
 public:
  aws::Component* create(const mabo::string& name, aws::Component* owner, aws::System* system) override;
};

}  // namespace kelo
