// LoopCaller: how a native calls back into scripts once per item of a loop
// (searches by equality, predicates, comparisons). It behaves as
// klObject::callmethod, and InlineMethods as their "op:call", but keeps one
// interpreter for all the calls, since making an interpreter costs more
// than a short call itself, and enters the method its last lookup found
// while that lookup holds, as a call instruction does.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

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
  // (suspended, frames left) makes the next call take a new one. Names are
  // compared by address, as call sites compare theirs: a name's text must
  // live as long as this caller.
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
  // obj's method name taking the call laid out on ip, as
  // klObject::trycallmethod does it.
  bool enter(klObject* obj, const char* name, int argc);

  std::unique_ptr<Interpreter> ip;
  klObject* lastcallable = nullptr;  // not counted: compared only
  bool lastdirect = false;
  // The last call's lookup, valid for the same name on an object whose
  // interface has the same table count and generation: the name's first
  // method is entered at once, and when it refuses the others are offered
  // the call in table order. No callee where the general call has a faster
  // way (a built-in operator of numbers, a field's getter or setter).
  struct Direct {
    const char* name = nullptr;
    Interface* intf = nullptr;
    int count = 0;
    uint32_t generation = 0;
    const std::vector<int32_t>* positions = nullptr;
    Method* callee = nullptr;
  } direct;
  // The general call's record of its last lookup.
  CallSiteCache lookup;
};

}  // namespace kelo
