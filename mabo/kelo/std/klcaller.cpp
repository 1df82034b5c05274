#include "mabo/kelo/std/klcaller.h"

#include <typeinfo>

#include "mabo/com/xerror.h"
#include "mabo/kelo/std/klcallable.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klintf.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

namespace {

bool idle(const Interpreter& ip) {
  return ip.depth() == 0 && ip.framew == ip.framestack && ip.tryw == ip.trystack && ip.missw == ip.missstack &&
         !ip.ip && !ip.savedip && !ip.suspended && !ip.errorflag && !ip.missing;
}

// An InlineMethod whose first "op:call" is the standard native.
bool standardinline(klObject* f) {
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

bool LoopCaller::trycall(klObject* obj, const char* name, klObject** args, int argc,
                         mabo::RefBase<klObject>& result) {
  if (!ip || !idle(*ip)) ip.reset(new Interpreter);
  ip->runtime = obj->runtime;
  for (int i = 0; i < argc; ++i) ip->push(args[i]);
  ip->push(obj);
  if (!obj->trycallmethod(ip.get(), name, argc, nullptr, lookup)) {
    ip->dopop(ip->depth());
    return false;
  }
  ip->run();
  result = ip->top();
  ip->dopop(ip->depth());
  return true;
}

mabo::RefBase<klObject> LoopCaller::opcall(klObject* f, klObject* arg) {
  if (f != lastcallable) {
    lastdirect = standardinline(f);
    lastcallable = f;
  }
  if (!lastdirect) return call(f, "op:call", &arg, 1);
  klInlineMethod* m = static_cast<klInlineMethod*>(f);
  if (!m->target) return mabo::RefBase<klObject>(f->runtime->getnull());
  klObject* args[] = {m->context, arg};
  mabo::RefBase<klObject> r = call(m->target, m->name.cstr(), args, 2);
  if (!r) r = f->runtime->getnull();
  return r;
}

}  // namespace kelo
