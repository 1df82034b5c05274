// LoopCaller: how a native calls back into scripts once per item of a loop
// (searches by equality, predicates, comparisons). It behaves as
// klObject::callmethod, and InlineMethods as their "op:call", but keeps one
// interpreter for all the calls, since making an interpreter costs more
// than a short call itself.
#pragma once

#include <memory>

#include "mabo/com/rcobject.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klintf.h"

namespace kelo {

class LoopCaller {
 public:
  LoopCaller();
  ~LoopCaller();
  LoopCaller(const LoopCaller&) = delete;
  LoopCaller& operator=(const LoopCaller&) = delete;

  // obj's method name called with the arguments, as klObject::callmethod
  // does: MError when no method takes the call, null when the call leaves
  // nothing. A call that leaves the interpreter in any state but empty
  // (suspended, frames left) makes the next call take a new one.
  mabo::RefBase<klObject> call(klObject* obj, const char* name, klObject** args, int argc);
  // The same, but false when no method takes the call, so that the caller
  // raises an error of its own; result then stays empty.
  bool trycall(klObject* obj, const char* name, klObject** args, int argc, mabo::RefBase<klObject>& result);

  // The callable's "op:call" with the one argument. An InlineMethod whose
  // "op:call" is the standard native is called as that native calls it
  // (its target's method with its context and the argument, a call that
  // leaves nothing giving the null object), but on this caller's
  // interpreter instead of a new one per call.
  mabo::RefBase<klObject> opcall(klObject* f, klObject* arg);

 private:
  std::unique_ptr<Interpreter> ip;
  klObject* lastcallable = nullptr;  // not counted: compared only
  bool lastdirect = false;
  // The last call's lookup, which the next call of the same name on an
  // object of the same interface uses while it is valid.
  CallSiteCache lookup;
};

}  // namespace kelo
