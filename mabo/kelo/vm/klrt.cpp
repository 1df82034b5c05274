/*
 * Builds and tears down the runtime, looks names up in its registries, reads the interface
 * sections of a compiled text and gathers the files to load. Construction makes the collector and
 * default creator, then the six built-in interfaces, then the null and system objects. Teardown
 * goes the other way: the two objects, any queued init requests and the spare locals are released,
 * then the collector runs while the interfaces still exist. Only then are the interfaces and
 * creators cleared.
 */
#include "mabo/kelo/vm/klrt.h"

#include <cstring>

#include "mabo/com/msystem.h"
#include "mabo/com/sfile.h"
#include "mabo/com/strcom.h"
#include "mabo/com/strlist.h"
#include "mabo/com/xerror.h"
#include "mabo/kelo/olek/klcwords.h"
#include "mabo/kelo/vm/klcode.h"

namespace kelo {

namespace {

const char* const UNIT = "mabo/kelo/klrt";

}  // namespace

klSystem::klSystem(Runtime* rt) : klInstance(rt, "System.instance") {}

const char* klSystem::classname() const { return "kelo::klSystem"; }

MyCreator::MyCreator(const char* creatorname, InstanceCreator* c) : creator(c) {
  // The check comes before the copy: name holds at most 31 characters and its terminator.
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
  // The interfaces are made before nullobj and sysobj, which are constructed with the names
  // "Object.instance" and "System.instance".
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
  // The field is cleared before the release, so getsystem gives null while the object is
  // destroyed; nullobj below is handled the same way.
  sysobj = nullptr;
  if (s) guarded([s] { s->release(); });
  klObject* n = nullobj;
  nullobj = nullptr;
  if (n) guarded([n] { n->release(); });
  // Requests never run still hold their objects: let them go with the rest.
  while (!initrequests.isempty()) {
    InitProcRequest* r = static_cast<InitProcRequest*>(initrequests.head.next);
    // Unlinked before delete, so even a delete that throws leaves the queue one shorter and the
    // loop ends.
    r->unlink();
    guarded([r] { delete r; });
  }
  // Before the interfaces go: what the collector destroys may read its
  // interface. After a failed run the rest stays allocated.
  dropsparelocals();
  guarded([this] { gc->run(); });
  // Run again after the collector, so no spare is left once the collector is gone.
  dropsparelocals();
  defaultcreator = nullptr;
  // Cleared only after the collector has run, because what it destroys may still read its
  // interface.
  interfaces.clear();
  creators.clear();
  gc = nullptr;
}

void Runtime::dropsparelocals() {
  while (sparecount > 0) {
    // Taken from the top down; each spare holds one reference, which release gives up.
    klInstance* locals = sparelocals[--sparecount];
    guarded([locals] { locals->release(); });
  }
}

Interface* Runtime::findinterface(const char* name) const {
  for (Interface* i : interfaces)
    if (mabo::strequal(i->name, name)) return i;
  // Names are matched first, so a null or empty name reaches emptyiface only when no interface
  // matched it.
  if (!name || !*name) return emptyiface;
  mabo::string msg("Interface not found:");
  msg << name;
  throw mabo::MError(msg);
}

// ---- registries ----

void Runtime::addsub(const char* name, NativeHandler handler) {
  // 256 matches the size of SubImpl::name, terminator included.
  if (mabo::safestrlen(name) >= 256) mabo::raiseerror<mabo::XMemoryOverwrited>(UNIT, "Runtime::addsub", __LINE__);
  SubImpl s;
  s.handler = handler;
  mabo::safestrcpy(s.name, name);
  natives.add(s);
}

NativeHandler Runtime::findsub(const char* name) const {
  for (const SubImpl& s : natives)
    if (mabo::strequal(s.name, name)) return s.handler;
  return nullptr;
}

void Runtime::addcreator(const char* name, InstanceCreator* creator) { creators.add(new MyCreator(name, creator)); }

InstanceCreator* Runtime::findcreator(const char* name) const {
  for (const MyCreator* c : creators)
    if (mabo::strequal(c->name, name)) return c->creator;
  return nullptr;
}

// ---- objects and sections ----

klObject* Runtime::createinstance(const char* interfacename) { return findinterface(interfacename)->createinstance(); }

void Runtime::loadsections(gram::TextCursor& c) {
  while (*c.cur) {
    // Any line that is not an interface line must be a comment or blank, else the cursor reports
    // "interface expected".
    if (mabo::strbegins(klc::INTERFACE, c.cur)) {
      c.cur += std::strlen(klc::INTERFACE);
      klcline::skipspaces(c);
      const char* start = c.cur;
      while (*c.cur && !std::strchr(klc::SECTIONNAMEENDS, *c.cur)) ++c.cur;
      // A name longer than klc::MAXNAME is cut to its first MAXNAME characters.
      mabo::string name(start, int(c.cur - start < klc::MAXNAME ? c.cur - start : klc::MAXNAME));
      klcline::skipline(c);
      Interface* found = nullptr;
      for (Interface* i : interfaces)
        if (mabo::strequal(i->name, name.cstr())) {
          found = i;
          break;
        }
      // A section whose name is already known loads into that interface instead of making a second
      // one.
      if (!found) found = newinterface(name.cstr());
      found->load(c);
    } else {
      klcline::skipspaces(c);
      if (*c.cur != klc::COMMENT && !klcline::isblank(c.cur)) c.error("interface expected");
      klcline::skipline(c);
    }
  }
}

// ---- files ----

void Runtime::addfile(const char* path) {
  mabo::string p = mabo::string(path).toupper();
  // The key is upper-cased, so "a/B.kl" and "A/b.KL" count as one file, and the spelling given
  // first is the one opened.
  if (pendingfiles.indexof(p) >= 0) return;
  pendingfiles.add(p);
  pendingpaths.add(mabo::string(path));
}

void Runtime::adddirectory(const char* dir) {
  mabo::MSystem* sys = mabo::MSystem::systemobject;
  if (!sys) return;
  mabo::sFile folder(dir);
  // The ".klc" names are listed before the ".kl" ones, and each name is split at ';'; empty
  // entries are skipped.
  mabo::string names = sys->listfiles(folder.join("*.klc").cstr());
  names << sys->listfiles(folder.join("*.kl").cstr());
  for (mabo::lineiter i(names, ';'); i.valid; i.next())
    if (*i.get()) addfile(folder.join(i.get()).cstr());
}

// The folder is taken relative to the folder of currentfile, the file being loaded.
void Runtime::uselib(const char* text) { adddirectory(mabo::sFile(currentfile).getdirectory().join(text).cstr()); }

void Runtime::usemod(const char* text) { addfile(mabo::sFile(currentfile).getdirectory().join(text).cstr()); }

}  // namespace kelo
