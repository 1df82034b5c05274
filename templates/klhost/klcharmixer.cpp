// klCharMixer and the CharMixer natives.
#include "templates/klhost/klcharmixer.h"

#include "mabo/com/xerror.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/std/klvarlist.h"
#include "mabo/kelo/std/klxml.h"
#include "mabo/kelo/vm/klint.h"
#include "templates/sscompile.h"
#include "templates/ssmodule.h"

namespace kelo {

// Builds the engine objects in dependency order: the host library, then the module that refers to
// it, then the program built over the module. The globals var list is pointed at the module's own
// globals table rather than holding a copy.
klCharMixer::klCharMixer(Runtime* rt, const char* interfacename)
    : klObject(rt, interfacename), globals(nullptr), program(nullptr), module(nullptr), host(nullptr) {
  host = new ss::Library;
  globals = new klVarList(rt);
  module = new ss::Module;
  module->host = host;
  program = new ss::Program(module);
  globals->list = module->globals.get();
}

// Deletes in reverse order of construction: the program before its module, and the module before
// the host it refers to. The var list is released by reference count rather than deleted, because
// get_globals hands out extra references to scripts.
klCharMixer::~klCharMixer() noexcept(false) {
  delete program;
  delete module;
  delete host;
  globals->release();
}

const char* klCharMixer::classname() const { return "kelo::klCharMixer"; }

void klCharMixer::compilefile(const mabo::string& path) { program->compile(path); }

mabo::string klCharMixer::run() { return program->run(); }

klObject* klCharMixer::getvar(const mabo::string& name) {
  // Every global is returned as a fresh string of its stored text, whatever was assigned to it.
  return makestring(module->getglobals().get(name), runtime);
}

void klCharMixer::setvar(const mabo::string& name, klObject* value) {
  mabo::string text;
  // makexmlitem takes the item's hold on the node; adoptitem keeps it for a
  // new item and gives it back at once for a node already registered.
  if (auto* node = dynamic_cast<klXMLNode*>(value))
    text = module->adoptitem(ss::makexmlitem(klXMLNode::getnode(node)));
  else
    text = value->tostring();
  // An XML node is stored as the text adoptitem returns for it. Any other value is stored as its
  // tostring text.
  module->getglobals().set(name, text);
}

bool klCharMixer::hassub(const char* name) const { return ss::findsubdef(module->subs, name) != nullptr; }

mabo::string klCharMixer::callsub(const char* name) { return module->callsub(mabo::string(name), mabo::Strings()); }

klObject* makecharmixer(Runtime* rt) { return new klCharMixer(rt); }

namespace {

// The receiver sits at argc on the interpreter. Each caller runs acceptnative with klCharMixer
// first, which makes the static_cast valid.
klCharMixer* self(Interpreter* ip, int argc) { return static_cast<klCharMixer*>(ip->getthis(argc)); }

using nativeresult::result;

// Runs the template engine's step for its result. Its MException-family
// errors (parse, scanner, structured-string and plain errors) become a
// script error with their message, which a script try catches; XErrors pass.
template <class Step>
bool guarded(Interpreter* ip, int argc, Step step) {
  // The message is copied out inside the catch, so the error is set only after the exception has
  // been handled. Exceptions outside the MException family propagate untouched.
  mabo::string message;
  try {
    return result(ip, argc, step());
  } catch (mabo::MException& e) {
    message = e.getmessage();
  }
  ip->seterror(message);
  return true;
}

bool compileFile(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klCharMixer, AnyArg>(ip, argc);
  if (!a) return false;
  // The path text is taken before the guarded step, and the lambda captures it by reference.
  mabo::string path = a[0]->tostring();
  return guarded(ip, argc, [&] {
    self(ip, argc)->compilefile(path);
    return makenull(ip->runtime);
  });
}

bool run(Interpreter* ip, int argc) {
  if (!acceptnative<klCharMixer>(ip, argc)) return false;
  return guarded(ip, argc, [&] { return makestring(self(ip, argc)->run(), ip->runtime); });
}

bool get_globals(Interpreter* ip, int argc) {
  if (!acceptnative<klCharMixer>(ip, argc)) return false;
  // Adds a reference for the caller, so the list it receives outlives this call independently of
  // the mixer's own hold.
  return result(ip, argc, self(ip, argc)->globals->addref());
}

bool op_new(Interpreter* ip, int argc) {
  if (!acceptnative<NoThis>(ip, argc)) return false;
  return result(ip, argc, makecharmixer(ip->runtime));
}

bool op_get_prop(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klCharMixer, AnyArg>(ip, argc);
  if (!a) return false;
  return result(ip, argc, self(ip, argc)->getvar(a[0]->tostring()));
}

bool op_set_prop(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klCharMixer, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  self(ip, argc)->setvar(a[0]->tostring(), a[1]);
  // A property assignment always evaluates to null.
  return result(ip, argc, makenull(ip->runtime));
}

bool hasSub(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klCharMixer, AnyArg>(ip, argc);
  if (!a) return false;
  return result(ip, argc, makebool(self(ip, argc)->hassub(a[0]->tostring().cstr()), ip->runtime));
}

// A sub's errors leave as they leave any native: callSub is not guarded.
bool callSub(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klCharMixer, AnyArg>(ip, argc);
  if (!a) return false;
  return result(ip, argc, makestring(self(ip, argc)->callsub(a[0]->tostring().cstr()), ip->runtime));
}

}  // namespace

void installcharmixer() {
  // Stores the eight handlers, in this order, in charmixerhandlers.
  charmixerhandlers = {compileFile, run, get_globals, op_new, op_get_prop, op_set_prop, hasSub, callSub};
}

}  // namespace kelo
