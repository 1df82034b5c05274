// The host hook that lets handler texts work on script objects.
//
// One ssRunner serves one event: the event's fields become globals of the
// runner's own module, the handler text runs in the inline statement
// language over that module, and the runner goes when the event is done.
// Inside the text a script object is an object item of type "klo"; calling
// its methods, reading its properties (through "get:" methods) and calling
// plain functions (methods of the this object) each run a script method on
// a fresh interpreter, and the result comes back as text. Every object the
// module registers is add-ref'ed once and released once, in registration
// order, when the runner is destroyed.
//
// This unit and the script template class are the only template files that
// see the script VM: they build as a library of their own, so the template
// core stays free of it.
#pragma once

#include "mabo/com/mstring.h"
#include "mabo/kelo/vm/klobj.h"
#include "templates/ssmodule.h"

namespace kelo {
class Runtime;
}

// The part of a form or application wrapper through which a handler text
// finds objects by name.
class klssData {
 public:
  klssData() = default;
  klssData(const klssData&) = delete;
  klssData& operator=(const klssData&) = delete;
  // The object of that name with a new reference for the caller, or null.
  virtual kelo::klObject* getvar(const char* name);
  virtual ~klssData() = default;
};

class ssRunner : public ss::Library {
 public:
  static const char* const KLO;

  explicit ssRunner(kelo::Runtime* rt);
  // The module goes first: it releases every item through this runner.
  ~ssRunner() override;

  // Sets the global of that name (taken as it is) to tostring(value).
  void setvar(const char* name, kelo::klObject* value);
  // Runs the whole text. A "return" outside any sub ends the run quietly;
  // everything else (script, parse and library errors) reaches the caller,
  // and what ran before it stays.
  void runscript(const char* text);
  // A String's text, a Number's floattostr, any other object's item text.
  ss::string tostring(kelo::klObject* value);
  // The "klo" item's object, or a new String of the text; one reference for
  // the caller either way.
  kelo::klObject* fromtext(const ss::string& text);
  // receiver.name(args...) on a new interpreter; false, with result
  // untouched, when no method of the receiver takes the call.
  bool callmethod(kelo::klObject* receiver, const char* name, const ss::Strings& args, ss::string& result);

  ss::string callitem(ss::ObjectRef ref, const char* method, const ss::Strings& args, ss::Module& m) override;
  ss::string getitemprop(ss::ObjectRef ref, const char* name, ss::Module& m) override;
  ss::string callfunction(const char* name, const ss::Strings& args, ss::Module& m) override;
  ss::string getvar(const char* name, ss::Module& m) override;
  void releaseitem(ss::ObjectRef ref) override;
  void addrefitem(ss::ObjectRef ref) override;

  // Not owned; set by the caller before runscript.
  kelo::klObject* thisobj;
  kelo::Runtime* runtime;
  ss::Module module;
  // Not owned; may stay null.
  klssData* source;
};
