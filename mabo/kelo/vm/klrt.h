// The runtime, root of the scripting system: it owns the interfaces, the
// registries of native handlers and of named instance creators, the cycle
// collector, the two distinguished objects, null (the value null and false)
// and the system object (the value true, holder of the script's globals),
// and the queue of initialisation requests. Every script object points to
// it. Registries are scanned linearly; the first entry of a name wins.
//
// Destruction releases the system and null objects and runs the collector
// while the interfaces still exist, so the objects it destroys can read
// theirs; an inconsistency it finds then is reported, never thrown.
#pragma once

#include "mabo/com/arrays.h"
#include "mabo/com/dvslist.h"
#include "mabo/com/gram.h"
#include "mabo/com/mstring.h"
#include "mabo/com/msystem.h"
#include "mabo/com/rcobject.h"
#include "mabo/com/xerror.h"
#include "mabo/ext/garbcol.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klintf.h"
#include "mabo/kelo/vm/klobj.h"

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

// One registered native handler.
struct SubImpl {
  NativeHandler handler;
  char name[256];
};

// A queued call of an initialisation procedure on an object.
class InitProcRequest : public mabo::DVSElem {
 public:
  InitProcRequest(const char* procname, int prio, klObject* obj) : name(procname), priority(prio), object(obj) {}

  mabo::string name;
  int32_t priority;
  mabo::RefBase<klObject> object;
};

// Runs a step of a shutdown that must go on: an XError has reported itself
// where it was raised, an MException is reported here.
template <class F>
void guarded(F step) {
  try {
    step();
  } catch (mabo::XError&) {
  } catch (mabo::MException& e) {
    mabo::showexception(e);
  }
}

class P_Module;

// Writes a parsed source module as compiled text; modulename names a module
// that has no module line. The compiler's compilemodule by default; tests
// may put a stand-in here.
typedef mabo::string (*ModuleWriter)(P_Module* module, const char* modulename);
extern ModuleWriter modulewriter;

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

  // A name of 256 or more characters raises XMemoryOverwrited.
  void addsub(const char* name, NativeHandler handler);
  NativeHandler findsub(const char* name) const;  // null when none
  // A name of 32 or more characters raises XMemoryOverwrited.
  void addcreator(const char* name, InstanceCreator* creator);
  InstanceCreator* findcreator(const char* name) const;  // no reference added

  // A new object of the named interface, one reference for the caller.
  klObject* createinstance(const char* interfacename);
  // Reads the sections of a compiled text: each "interface" line names the
  // interface (made when new) whose section follows.
  void loadsections(gram::TextCursor& c);
  // Queues a call of the procedure on the object: ascending priority; within
  // one priority before the first request R such that neither R nor a later
  // request of that priority belongs to an interface the object's requires.
  void addinitproc(klObject* obj, const char* procname, int priority);
  // Runs and removes the first request (it stays queued while its method
  // runs); false when the queue is empty.
  bool runinitproc();
  // Appends the empty interface "ApplicationClass.instance"; the name is
  // not used.
  void addapplicationinterface(const char* name);
  // Loads the files not loaded yet, then links, gives creators to and
  // starts the interfaces not linked yet, running the queue until empty.
  void loadall();
  // Loads one file: ".kl" compiled in memory, ".klc" read; any other
  // extension is recorded as loaded and ignored.
  void loadfile(const char* path);

  // Files to load: addfile keeps each path once (compared upper-cased);
  // uselib and usemod name a folder or a file relative to the folder of the
  // file being loaded.
  void addfile(const char* path);
  void adddirectory(const char* dir);
  void uselib(const char* text);
  void usemod(const char* text);

  // Call-frame locals: a frame's emptied locals that nothing else holds are
  // kept for the next call, which saves making an object and its two arrays
  // per call. takelocals gives one reference; keeplocals takes the frame's.
  // Every frame's locals come from takelocals of their own runtime: a plain
  // klInstance of the empty interface, as a kept one must be.
  klInstance* takelocals() {
    if (sparecount == 0) return new klInstance(this, emptyiface);
    klInstance* locals = sparelocals[--sparecount];
    // Listed again at the end, where a new object goes: the collector
    // destroys garbage in list order.
    gc->link(&locals->gcdata);
    return locals;
  }
  void keeplocals(klInstance* locals) {
    if (locals->refcnt == 1 && locals->objcheck == ACTIVEOBJ && locals->props.count() == 0 &&
        locals->joined.count() == 0 && sparecount < MAXSPARELOCALS)
      sparelocals[sparecount++] = locals;
    else
      locals->release();
  }

  mabo::string basedir;
  mabo::TDVSList<InitProcRequest> initrequests;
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
  mabo::TCntVec<SubImpl> natives;
  mabo::Strings pendingfiles;  // upper-cased: the key of each file
  mabo::Strings pendingpaths;  // the same files as given: what is opened
  mabo::Strings loadedfiles;   // keys
  // The priority of a program module's initialisation ("program module"),
  // and how many of them have run: a library of no program runs nothing.
  enum { PROGRAMINIT = 48 };
  int programsrun = 0;
  mabo::string currentfile;

 private:
  static constexpr int MAXSPARELOCALS = 32;
  Interface* newinterface(const char* name);
  void dropsparelocals();
  // Empty, one reference each; a plain array: one goes in and out per call.
  klInstance* sparelocals[MAXSPARELOCALS];
  int sparecount = 0;
};

}  // namespace kelo
