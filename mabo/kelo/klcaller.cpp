/*
 * Calls a script method from native code on one reused Interpreter. It is replaced by a fresh one
 * whenever the old one is not idle, meaning its stacks are not empty or some run state is left.
 */
#include "mabo/kelo/klcaller.h"

#include "mabo/com/xerror.h"

namespace kelo {

namespace {

bool idle(const Interpreter& ip) {
  return ip.depth() == 0 && ip.framew == ip.framestack && ip.tryw == ip.trystack && ip.missw == ip.missstack &&
         !ip.ip && !ip.savedip && !ip.suspended && !ip.errorflag && !ip.missing;
}

}  // namespace

LoopCaller::LoopCaller() = default;
LoopCaller::~LoopCaller() = default;

mabo::RefBase<klObject> LoopCaller::call(klObject* obj, const char* name, klObject** args, int argc) {
  if (!ip || !idle(*ip)) ip.reset(new Interpreter);
  ip->runtime = obj->runtime;
  // Arguments go first and "this" last, the layout that native handlers and enter expect.
  for (int i = 0; i < argc; ++i) ip->push(args[i]);
  ip->push(obj);
  if (!obj->trycallmethod(ip.get(), name, argc)) throw mabo::MError(methoderrortext(obj, name, argc));
  ip->run();
  mabo::RefBase<klObject> r(ip->top());
  ip->dopop(ip->depth());
  return r;
}

}  // namespace kelo
