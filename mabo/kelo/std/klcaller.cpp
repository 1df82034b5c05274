/*
 * Runs LoopCaller's calls on one interpreter kept from call to call. trycall lays the arguments
 * and then the object on its stack, enter finds and starts the method, run finishes it, and the
 * top value is taken before the stack is emptied. enter reuses the method its last lookup found
 * while name, interface, table count and generation all match. opcall skips the "op:call" lookup
 * for InlineMethods whose "op:call" is the standard native.
 */
#include "mabo/kelo/std/klcaller.h"

#include <typeinfo>

#include "mabo/com/xerror.h"
#include "mabo/kelo/std/klcallable.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klintf.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

namespace {

// The test trycall makes before reusing the interpreter: any value, frame, try or miss record,
// instruction pointer, suspension or error left by an earlier call means a new interpreter.
bool idle(const Interpreter& ip) {
  return ip.depth() == 0 && ip.framew == ip.framestack && ip.tryw == ip.trystack && ip.missw == ip.missstack &&
         !ip.ip && !ip.savedip && !ip.suspended && !ip.errorflag && !ip.missing;
}

// An InlineMethod whose first "op:call" is the standard native.
bool standardinline(klObject* f) {
  // Exact type only: a subclass of klInlineMethod takes the general "op:call" path.
  if (typeid(*f) != typeid(klInlineMethod)) return false;
  NativeMethod* m = dynamic_cast<NativeMethod*>(f->intf->findmethod("op:call"));
  return m && m->handler == &natives::InlineMethod_op_call;
}

}  // namespace

LoopCaller::LoopCaller() = default;
LoopCaller::~LoopCaller() = default;

mabo::RefBase<klObject> LoopCaller::call(klObject* obj, const char* name, klObject** args, int argc) {
  mabo::RefBase<klObject> r;
  if (!trycall(obj, name, args, argc, r)) throw mabo::MError(methoderrortext(obj, name, argc));
  return r;
}

bool LoopCaller::trycall(klObject* obj, const char* name, klObject** args, int argc, mabo::RefBase<klObject>& result) {
  if (!ip || !idle(*ip)) ip.reset(new Interpreter);
  ip->runtime = obj->runtime;
  // Two slots stay free beyond the arguments. A negative count, or one too large, goes through
  // push instead.
  if (argc >= 0 && argc < Interpreter::VALUESTACKSIZE - 2) {
    // The stack of an idle interpreter is empty: the layout fits.
    for (int i = 0; i < argc; ++i) *ip->basew++ = args[i]->addref();
    *ip->basew++ = obj->addref();
  } else {
    for (int i = 0; i < argc; ++i) ip->push(args[i]);
    ip->push(obj);
  }
  if (!enter(obj, name, argc)) {
    // Empties the stack the layout filled, so the caller's error leaves no values behind.
    ip->dopop(ip->depth());
    return false;
  }
  ip->run();
  result = ip->top();
  ip->dopop(ip->depth());
  return true;
}

bool LoopCaller::enter(klObject* obj, const char* name, int argc) {
  Interface* intf = obj->intf;  // obj is alive: its push took a reference
  if (name != direct.name || intf != direct.intf || intf->methods.count() != direct.count ||
      direct.generation != Interface::generation) {
    direct.positions = intf->methodpositions(name);
    direct.callee = intf->directcallee(direct.positions);
    direct.name = name;
    direct.intf = intf;
    direct.count = intf->methods.count();
    direct.generation = Interface::generation;
  }
  if (!direct.callee) return obj->trycallmethod(ip.get(), name, argc, nullptr, lookup);
  Method* callee = direct.callee;
  const std::vector<int32_t>* at = direct.positions;
  int count = direct.count;
  NestingGuard guard;
  ip->resultinto = nullptr;
  // When the first method refuses, the table's other methods, from position 1 on, are offered the
  // call.
  return callee->call(obj, ip.get(), argc) || intf->callpositions(at, 1, count, name, ip.get(), argc);
}

mabo::RefBase<klObject> LoopCaller::opcall(klObject* f, klObject* arg) {
  if (f != lastcallable) {
    lastdirect = standardinline(f);
    lastcallable = f;
  }
  if (!lastdirect) return call(f, "op:call", &arg, 1);
  klInlineMethod* m = static_cast<klInlineMethod*>(f);
  // A target the collector dropped gives the null object, and no call is made.
  if (!m->target) return mabo::RefBase<klObject>(f->runtime->getnull());
  klObject* args[] = {m->context, arg};
  mabo::RefBase<klObject> r = call(m->target, m->name.cstr(), args, 2);
  if (!r) r = f->runtime->getnull();
  return r;
}

}  // namespace kelo
