#include "mabo/kelo/klrt.h"

#include <cstring>

#include "mabo/com/msystem.h"
#include "mabo/com/strcom.h"
#include "mabo/com/xerror.h"

namespace kelo {

namespace {

const char* const UNIT = "mabo/kelo/klrt";

// Errors met while the runtime goes were reported where they were raised (or
// are reported here) and must not leave its destructor.
template <class F>
void guarded(F step) {
  try {
    step();
  } catch (mabo::XError&) {
  } catch (mabo::MException& e) {
    mabo::showexception(e);
  }
}

}  // namespace

klSystem::klSystem(Runtime* rt) : klInstance(rt, "System.instance") {}

const char* klSystem::classname() const { return "kelo::klSystem"; }

MyCreator::MyCreator(const char* creatorname, InstanceCreator* c) : creator(c) {
  if (mabo::safestrlen(creatorname) >= int(sizeof name))
    mabo::raiseerror<mabo::XMemoryOverwrited>(UNIT, "MyCreator::MyCreator", __LINE__);
  mabo::safestrcpy(name, creatorname);
}

Runtime::Runtime()
    : emptyiface(nullptr),
      systemiface(nullptr),
      stringiface(nullptr),
      numberiface(nullptr),
      arrayiface(nullptr),
      objectiface(nullptr),
      nullobj(nullptr),
      sysobj(nullptr) {
  gc = new klCollector;
  defaultcreator = new StdInstanceCreator;
  emptyiface = newinterface("Interface.empty");
  systemiface = newinterface("System.instance");
  stringiface = newinterface("String.instance");
  numberiface = newinterface("Number.instance");
  arrayiface = newinterface("Array.instance");
  objectiface = newinterface("Object.instance");
  nullobj = new klObject(this, "Object.instance");
  sysobj = new klSystem(this);
}

Interface* Runtime::newinterface(const char* name) {
  Interface* i = new Interface(this);
  i->setname(name);
  interfaces.add(i);
  return i;
}

Runtime::~Runtime() {
  klSystem* s = sysobj;
  sysobj = nullptr;
  if (s) guarded([s] { s->release(); });
  klObject* n = nullobj;
  nullobj = nullptr;
  if (n) guarded([n] { n->release(); });
  // Before the interfaces go: what the collector destroys may read its
  // interface. After a failed run the rest stays allocated.
  guarded([this] { gc->run(); });
  defaultcreator = nullptr;
  interfaces.clear();
  creators.clear();
  gc = nullptr;
}

Interface* Runtime::findinterface(const char* name) const {
  for (Interface* i : interfaces)
    if (mabo::strequal(i->name, name)) return i;
  if (!name || !*name) return emptyiface;
  mabo::string msg("Interface not found:");
  msg << name;
  throw mabo::MError(msg);
}

}  // namespace kelo
