// The callable values scripts pass around, and the way native code calls
// them. Each answers the method "op:call":
// - klInlineMethod: a method of an object bound to a context object (the
//   creator's locals), called with one argument x as target.name(context, x);
// - klDelegate: a method of an object, called with any arguments;
// - klInterruptFunction: a method call entered in an interpreter of its own
//   and continued step by step, each call running to the next yield or the
//   return and handing out the value then on top of its stack.
// Native code calls a callable through callcallable, whatever object it is;
// natives that call one per item (the array searches and sorts, the XML
// sort) go through a LoopCaller (klcaller.h) instead.
#pragma once

#include "mabo/com/mstring.h"
#include "mabo/com/rcobject.h"
#include "mabo/kelo/vm/klobj.h"

namespace kelo {

class Interpreter;
class klSystem;

// Calls "op:call" of the callable with the arguments (a new interpreter, the
// method run to its end): its result, or an empty holder when it left none.
// No "op:call" that takes the call: MError with methoderrortext.
mabo::RefBase<klObject> callcallable(klObject* callable, klObject** args, int argc);

// Shows its two objects to the collector, which may take them away
// (droprefs), so a cycle through an inline method is collected.
class klInlineMethod : public klObject {
 public:
  klInlineMethod(Runtime* rt, klObject* context, klObject* target, const mabo::string& methodname,
                 const char* interfacename = "InlineMethod.instance");
  ~klInlineMethod() override;
  void countrefs() override;
  void markrefs() override;
  void droprefs() override;
  const char* classname() const override;

  // One reference each; null once the collector dropped them.
  klObject* context;
  klObject* target;
  mabo::string name;
};

// Shows its target to the collector, which may take it away (droprefs).
class klDelegate : public klObject {
 public:
  klDelegate(Runtime* rt, klObject* target, const mabo::string& methodname,
             const char* interfacename = "Delegate.instance");
  ~klDelegate() override;
  void countrefs() override;
  void markrefs() override;
  void droprefs() override;
  const char* classname() const override;

  klObject* target;  // one reference; null once the collector dropped it
  mabo::string name;
};

// Owns the interpreter that holds the suspended call, and shows the
// collector what that interpreter holds (its values, and the "this" and
// locals of its frames), so a cycle through a detached call is collected.
// Once the method has returned, further calls run nothing; so does a call
// made while the method runs (from inside it), which would otherwise take
// values off the stack of the running method.
class klInterruptFunction : public klObject {
 public:
  explicit klInterruptFunction(Runtime* rt, const char* interfacename = "InterruptFunction.instance");
  ~klInterruptFunction() override;
  void countrefs() override;
  void markrefs() override;
  void droprefs() override;
  const char* classname() const override;

  // Continues the call to its next yield or its return: the value then on
  // top of the stack (a new reference), or null.
  klObject* step();

  Interpreter* interp;
  bool finished;
  bool running;
};

// Enters target.name(args...) in a new InterruptFunction without running any
// of its statements (a native method runs at once); one reference for the
// caller. No method that takes the call: MError with methoderrortext.
klObject* makeinterruptfunction(klSystem* sys, klObject* target, const char* name, klObject** args, int argc);

}  // namespace kelo
