/*
 * Script objects handed to templates become "klo" object items of the runner's module, known to
 * the template text only by their item text, while Strings and Numbers pass as plain text. Item
 * calls, property reads and plain function calls first try a script method through callmethod on a
 * fresh interpreter and fall back to the base Library when no method takes the call. Variable
 * lookups ask source first, then the base. addrefitem and releaseitem keep each object's reference
 * count in step with the module's item list.
 */
#include "templates/klhost/ssrunner.h"

#include "mabo/com/strcom.h"
#include "mabo/com/utils.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klvalues.h"
#include "templates/ssinline.h"

using kelo::klObject;
using ss::ObjectRef;
using ss::string;
using ss::Strings;

// The base finds nothing, so ssRunner::getvar falls back to Library::getvar whenever no derived
// source answers.
kelo::klObject* klssData::getvar(const char* /*name*/) { return nullptr; }

const char* const ssRunner::KLO = "klo";

namespace {

// Only items tagged with KLO are script objects; any other item type gives null, which sends every
// caller to the base Library path.
klObject* objectof(ObjectRef ref) {
  return ref.istype(ssRunner::KLO) ? static_cast<klObject*>(ref.object) : nullptr;
}

}  // namespace

// The module calls this runner back for every item it adds or drops, so host must be set before
// any item is registered.
ssRunner::ssRunner(kelo::Runtime* rt) : thisobj(nullptr), runtime(rt), source(nullptr) { module.host = this; }

// Items are cleared in the body, while this runner's releaseitem override still answers the
// module's calls; the module member itself is destroyed only after the body.
ssRunner::~ssRunner() { module.clearitems(); }

void ssRunner::setvar(const char* name, klObject* value) { module.getglobals().set(string(name), tostring(value)); }

void ssRunner::runscript(const char* text) {
  ss::ModuleCursor c(text, &module);
  try {
    ss::runstatements(c);
  } catch (ss::ReturnValue&) {
    // A "return" outside any sub ends the handler; left to escape it would
    // pass through the window procedure and end the program.
  }
}

string ssRunner::tostring(klObject* value) {
  if (auto* s = dynamic_cast<kelo::klString*>(value)) return s->getvalue();
  if (auto* n = dynamic_cast<kelo::klNumber*>(value)) return mabo::floattostr(n->value);
  return module.additem(ObjectRef{value, KLO});
}

klObject* ssRunner::fromtext(const string& text) {
  // The item keeps its own reference, so the caller gets an extra one to keep the promise of one
  // reference for the caller.
  if (klObject* o = objectof(module.getitem(text))) return o->addref();
  return kelo::makestring(text, runtime);
}

bool ssRunner::callmethod(klObject* receiver, const char* name, const Strings& args, string& result) {
  kelo::Interpreter ip;
  ip.runtime = runtime;
  // Each argument goes through fromtext, then the receiver is pushed last, on top of the
  // arguments; trycallmethod is told the argument count.
  for (int i = 0; i < args.count(); ++i) ip.pushnew(fromtext(args.items[i]));
  ip.push(receiver);
  if (!receiver->trycallmethod(&ip, name, args.count())) return false;
  ip.run();
  klObject* top = ip.top();
  // An empty stack after the run gives "", so a method with no result reads as an empty text; a
  // Number 3 comes back as floattostr(3).
  result = top ? tostring(top) : string("");
  return true;
}

string ssRunner::callitem(ObjectRef ref, const char* method, const Strings& args, ss::Module& m) {
  string result;
  if (klObject* o = objectof(ref))
    if (callmethod(o, method, args, result)) return result;
  return Library::callitem(ref, method, args, m);
}

string ssRunner::getitemprop(ObjectRef ref, const char* name, ss::Module& m) {
  string result;
  if (klObject* o = objectof(ref))
    if (callmethod(o, (string("get:") + name).cstr(), Strings(), result)) return result;
  return Library::callitem(ref, name, Strings(), m);
}

string ssRunner::callfunction(const char* name, const Strings& args, ss::Module& m) {
  string result;
  // With thisobj null every plain function goes straight to the base.
  if (thisobj && callmethod(thisobj, name, args, result)) return result;
  return Library::callfunction(name, args, m);
}

string ssRunner::getvar(const char* name, ss::Module& m) {
  // source's getvar hands over one reference, which must be released on every path below.
  klObject* o = source ? source->getvar(name) : nullptr;
  if (!o) return Library::getvar(name, m);
  string text;
  try {
    text = tostring(o);
  } catch (...) {
    // tostring can throw while registering an item; the reference is released before rethrowing so
    // it is not kept.
    o->release();
    throw;
  }
  // If tostring registered the object as an item, the module holds its own reference through
  // addrefitem, so this one can go.
  o->release();
  return text;
}

void ssRunner::releaseitem(ObjectRef ref) {
  // Items of other types are not script objects and are left to the module.
  if (klObject* o = objectof(ref)) o->release();
}

void ssRunner::addrefitem(ObjectRef ref) {
  if (klObject* o = objectof(ref)) o->addref();
}
