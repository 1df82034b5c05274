// The runtime's loading of script files and the start of what they define:
// reading compiled files, compiling source files in memory, ordering and
// linking the new interfaces, giving them creators, making their automatic
// objects and running the queue of initialisation requests.
#include <cstdio>
#include <cstring>
#include <memory>

#include "mabo/com/sfile.h"
#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"
#include "mabo/kelo/olek/olekgram.h"
#include "mabo/kelo/olek/olekmodcode.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

namespace {

InitProcRequest* request(mabo::DVSElem* e) { return static_cast<InitProcRequest*>(e); }

// The whole text of a script file; an unreadable file is an error, never an
// empty script.
mabo::string readscript(const char* path) {
  FILE* f = mabo::mfopen(path, "r");
  if (!f) {
    mabo::string msg("Cannot read script file:");
    msg << path;
    throw mabo::MError(msg);
  }
  std::fclose(f);
  return mabo::readfile(path, "r");
}

}  // namespace

ModuleWriter modulewriter = compilemodule;

// ---- the queue ----

void Runtime::addinitproc(klObject* obj, const char* procname, int priority) {
  InitProcRequest* r = new InitProcRequest(procname, priority, obj);
  mabo::DVSElem* head = &initrequests.head;
  mabo::DVSElem* e = head->next;
  while (e != head && request(e)->priority < priority) e = e->next;
  for (; e != head && request(e)->priority == priority; e = e->next) {
    bool required = false;
    for (mabo::DVSElem* s = e; s != head && request(s)->priority == priority && !required; s = s->next)
      required = obj->intf->requiresname(request(s)->object->intf->name);
    if (!required) break;
  }
  r->insertbefore(e);
}

bool Runtime::runinitproc() {
  if (initrequests.isempty()) return false;
  InitProcRequest* r = request(initrequests.head.next);
  // Held here too: the method may be the last user of its object.
  mabo::RefBase<klObject> obj(r->object.get());
  mabo::string name = r->name;
  if (r->priority == PROGRAMINIT) ++programsrun;
  mabo::RefBase<klObject> result = obj->callmethod(name.cstr(), nullptr, 0);
  result = nullptr;
  delete r;
  return true;
}

void Runtime::addapplicationinterface(const char*) { newinterface("ApplicationClass.instance"); }

// ---- files ----

void Runtime::loadfile(const char* path) {
  currentfile = path;
  loadedfiles.add(mabo::string(path).toupper());
  mabo::sFile file(path);
  if (file.hasext("kl")) {
    mabo::string text = readscript(path);
    std::unique_ptr<P_Module> module;
    try {
      module.reset(parsemodule(text));
    } catch (mabo::CommonParseError& e) {
      e.filename = path;
      throw mabo::MError(e.getmessage());
    }
    if (module) {
      mabo::string modulename = file.getfile().setext("").getpath().toupper();
      mabo::string compiled = modulewriter(module.get(), modulename.cstr());
      gram::TextCursor c(compiled.cstr());
      loadsections(c);
    }
  } else if (file.hasext("klc")) {
    mabo::string text = readscript(path);
    try {
      gram::TextCursor c(text.cstr());
      loadsections(c);
    } catch (gram::AnalError& e) {
      mabo::CommonParseError pe;
      pe.set(text, e.message, int(e.position - text.cstr()), mabo::string(path));
      throw pe;
    }
  }
  currentfile = "";
}

// ---- loading and starting ----

void Runtime::loadall() {
  while (loadedfiles.count() < pendingfiles.count()) {
    int next = 0;
    while (next < pendingfiles.count() && loadedfiles.indexof(pendingfiles[next]) >= 0) ++next;
    if (next == pendingfiles.count()) throw mabo::MError("Error loading files");
    loadfile(mabo::string(pendingpaths[next]).cstr());
  }

  mabo::TCntVec<Interface*> fresh;
  for (Interface* i : interfaces)
    if (!i->linked) fresh.add(i);

  // Included interfaces first: each scan restarts at the first waiting one.
  mabo::TCntVec<Interface*> waiting;
  for (Interface* i : fresh) waiting.add(i);
  mabo::TCntVec<Interface*> ordered;
  while (waiting.count() > 0) {
    int k = 0;
    while (k < waiting.count() && !waiting[k]->includesin(ordered)) ++k;
    if (k == waiting.count()) throw mabo::MError("interface include cycle");
    ordered.add(waiting[k]);
    waiting.erase(k);
  }
  for (Interface* i : ordered) i->link();

  for (;;) {
    bool progress = false, complete = true;
    for (Interface* i : fresh)
      if (i->resolvecreator()) progress = true;
    for (Interface* i : fresh)
      if (!i->hascreator()) complete = false;
    if (complete) break;
    if (!progress) throw mabo::MError("interface creatoras cycle");
  }

  for (Interface* i : fresh)
    if (i->autocreate) i->createinstance()->release();
  for (Interface* i : fresh) i->linked = true;
  while (runinitproc()) {
  }
}

}  // namespace kelo
