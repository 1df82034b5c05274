// The runtime, root of the scripting system: it owns the interfaces, the
// creator registry, the cycle collector and the two distinguished objects,
// null (the value null and false) and the system object (the value true,
// holder of the script's globals). Every script object points to it.
//
// Destruction releases the system and null objects and runs the collector
// while the interfaces still exist, so the objects it destroys can read
// theirs; an inconsistency it finds then is reported, never thrown.
#pragma once

#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"
#include "mabo/com/rcobject.h"
#include "mabo/ext/garbcol.h"
#include "mabo/kelo/klintf.h"
#include "mabo/kelo/klobj.h"

namespace kelo {

// The class of the system object; its properties are the script's globals.
class klSystem : public klInstance {
 public:
  explicit klSystem(Runtime* rt);
  const char* classname() const override;
};

// One entry of the creator registry.
class MyCreator {
 public:
  // A name of 32 or more characters raises XMemoryOverwrited.
  MyCreator(const char* creatorname, InstanceCreator* c);

  mabo::RefTo<InstanceCreator> creator;
  char name[32];
};

typedef mabo::GarbageCollector<klObject> klCollector;

class Runtime {
 public:
  Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  ~Runtime();

  // The first interface of that name; the empty name gives
  // "Interface.empty"; any other unknown name raises MError.
  Interface* findinterface(const char* name) const;
  // Borrowed, no reference added.
  klObject* getnull() const { return nullobj; }
  klSystem* getsystem() const { return sysobj; }
  klCollector* getcollector() const { return gc; }

  mabo::string basedir;
  mabo::RefTo<InstanceCreator> defaultcreator;
  mabo::PtrTo<klCollector> gc;
  Interface* emptyiface;
  Interface* systemiface;
  Interface* stringiface;
  Interface* numberiface;
  Interface* arrayiface;
  Interface* objectiface;
  klObject* nullobj;
  klSystem* sysobj;
  mabo::IObjArray<Interface> interfaces;
  mabo::IObjArray<MyCreator> creators;

 private:
  Interface* newinterface(const char* name);
};

}  // namespace kelo
