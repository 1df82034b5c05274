// klInlineMethod, klDelegate, klInterruptFunction and their op_call natives.
#include "mabo/kelo/std/klcallable.h"

#include "mabo/com/utils.h"
#include "mabo/com/xerror.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

mabo::RefBase<klObject> callcallable(klObject* callable, klObject** args, int argc) {
  return callable->callmethod("op:call", args, argc);
}

// ---- klInlineMethod ----

klInlineMethod::klInlineMethod(Runtime* rt, klObject* c, klObject* t, const mabo::string& methodname,
                               const char* interfacename)
    : klObject(rt, interfacename), context(c->addref()), target(t->addref()), name(methodname) {}

// The target goes before the context.
klInlineMethod::~klInlineMethod() {
  klObject* t = target;
  klObject* c = context;
  target = context = nullptr;
  if (t) t->release();
  if (c) c->release();
}

void klInlineMethod::countrefs() {
  gccount(context);
  gccount(target);
}

void klInlineMethod::markrefs() {
  gcmark(context);
  gcmark(target);
}

void klInlineMethod::droprefs() {
  gcunref(context);
  gcunref(target);
  context = target = nullptr;
}

const char* klInlineMethod::classname() const { return "kelo::klInlineMethod"; }

// ---- klDelegate ----

klDelegate::klDelegate(Runtime* rt, klObject* t, const mabo::string& methodname, const char* interfacename)
    : klObject(rt, interfacename), target(t), name(methodname) {
  target->addref();
}

klDelegate::~klDelegate() {
  klObject* t = target;
  target = nullptr;
  if (t) t->release();
}

void klDelegate::countrefs() { gccount(target); }
void klDelegate::markrefs() { gcmark(target); }

void klDelegate::droprefs() {
  gcunref(target);
  target = nullptr;
}

const char* klDelegate::classname() const { return "kelo::klDelegate"; }

// ---- klInterruptFunction ----

klInterruptFunction::klInterruptFunction(Runtime* rt, const char* interfacename)
    : klObject(rt, interfacename), interp(new Interpreter), finished(false), running(false) {
  interp->runtime = rt;
}

klInterruptFunction::~klInterruptFunction() { delete interp; }

namespace {

// What the interpreter holds: every value on its stack, and the "this" and
// the locals of every frame (a frame dropped by the collector holds null).
template <class Visit>
void eachheld(Interpreter* ip, Visit visit) {
  for (klObject** p = ip->basestack; p < ip->basew; ++p) visit(*p);
  for (CallFrame* f = ip->framestack; f < ip->framew; ++f) {
    visit(f->self);
    visit(f->locals);
  }
}

}  // namespace

void klInterruptFunction::countrefs() {
  eachheld(interp, [](klObject* o) { gccount(o); });
}

void klInterruptFunction::markrefs() {
  eachheld(interp, [](klObject* o) { gcmark(o); });
}

// Everything is let go: the stacks are emptied and the frames forgotten, so
// the interpreter's destructor releases nothing and the call is over.
void klInterruptFunction::droprefs() {
  eachheld(interp, [](klObject* o) { gcunref(o); });
  interp->basew = interp->basestack;
  interp->framew = interp->framestack;
  interp->tryw = interp->trystack;
  interp->missw = interp->missstack;
  finished = true;
}

const char* klInterruptFunction::classname() const { return "kelo::klInterruptFunction"; }

klObject* klInterruptFunction::step() {
  if (finished || running) return makenull(runtime);
  running = true;
  try {
    interp->resume();
  } catch (...) {
    // Whatever the failed run left is no position to continue from.
    running = false;
    finished = true;
    throw;
  }
  running = false;
  // No frame left: the method has returned.
  if (interp->framew == interp->framestack) finished = true;
  klObject* v = interp->top();
  if (!v) return makenull(runtime);
  v->addref();
  interp->dopop(1);
  return v;
}

klObject* makeinterruptfunction(klSystem* sys, klObject* target, const char* name, klObject** args, int argc) {
  klInterruptFunction* f = new klInterruptFunction(sys->runtime);
  mabo::RefBase<klObject> hold(f);
  f->release();  // the holder keeps the only reference
  Interpreter* ip = f->interp;
  for (int i = 0; i < argc; ++i) ip->push(args[i]);
  ip->push(target);
  if (!target->trycallmethod(ip, name, argc)) throw mabo::MError(methoderrortext(target, name, argc));
  // Entered, not run: the loop keeps the position and returns at once (a
  // native method has already run).
  ip->suspended = 1;
  ip->run();
  f->finished = ip->framew == ip->framestack;
  if (ip->top()) ip->dopop(1);
  return f->addref();
}

namespace {

using nativeresult::result;

// A callable's result with a new reference, or null when it left none.
klObject* resultof(const mabo::RefBase<klObject>& r, Runtime* rt) { return r ? r->addref() : makenull(rt); }

}  // namespace

namespace natives {

bool InlineMethod_op_call(Interpreter* ip, int argc) {
  if (!acceptnative<klInlineMethod>(ip, argc, VARIADIC)) return false;
  if (argc != 1) {
    // Concatenated: a call stack can be longer than any formatting buffer.
    mabo::string text("InternalMethod::call:bad parameter count, may be 1, is ");
    text << mabo::inttostr(argc) << ip->callstacktext();
    ip->seterror(text);
    return true;
  }
  klInlineMethod* m = static_cast<klInlineMethod*>(ip->getthis(argc));
  if (!m->target) return result(ip, argc, makenull(ip->runtime));
  klObject* args[2] = {m->context, ip->getparams(argc)[0]};
  mabo::RefBase<klObject> r = m->target->callmethod(m->name.cstr(), args, 2);
  return result(ip, argc, resultof(r, ip->runtime));
}

bool Delegate_op_call(Interpreter* ip, int argc) {
  if (!acceptnative<klDelegate>(ip, argc, VARIADIC)) return false;
  klDelegate* d = static_cast<klDelegate*>(ip->getthis(argc));
  if (!d->target) return result(ip, argc, makenull(ip->runtime));
  mabo::RefBase<klObject> r = d->target->callmethod(d->name.cstr(), ip->getparams(argc), argc);
  return result(ip, argc, resultof(r, ip->runtime));
}

bool InterruptFunction_op_call(Interpreter* ip, int argc) {
  if (!acceptnative<klInterruptFunction>(ip, argc, VARIADIC)) return false;
  return result(ip, argc, static_cast<klInterruptFunction*>(ip->getthis(argc))->step());
}

}  // namespace natives

}  // namespace kelo
