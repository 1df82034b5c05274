/*
 * Builds and tears down the Interpreter, and provides the value-stack primitives that handlers and
 * driving code use, frame entry and exit, and the make helpers that return results with one
 * reference for the caller. Every stack overflow or bad pop raises an assertion instead of writing
 * out of range.
 */
#include "mabo/kelo/klint.h"

#include "mabo/com/xerror.h"
#include "mabo/kelo/klrt.h"
#include "mabo/kelo/klvalues.h"

namespace kelo {

namespace {

const char* const UNIT = "mabo/kelo/klint";

}  // namespace

Interpreter::Interpreter()
    : basestack(new klObject*[VALUESTACKSIZE]),
      basew(basestack),
      framestack(new CallFrame[FRAMESTACKSIZE]),
      framew(framestack),
      trystack(new TryRecord[TRYSTACKSIZE]),
      tryw(trystack),
      missstack(new MissingRecord[MISSSTACKSIZE]),
      missw(missstack),
      ip(nullptr),
      runtime(nullptr),
      savedip(nullptr),
      suspended(0),
      errorflag(0),
      missing(0) {}

Interpreter::~Interpreter() {
  while (basew > basestack) {
    klObject* o = *--basew;
    guarded([o] { o->release(); });
  }
  while (framew > framestack) {
    CallFrame* f = --framew;
    guarded([this, f] { dropframe(f); });
  }
  delete[] missstack;
  delete[] trystack;
  delete[] framestack;
  delete[] basestack;
}

void Interpreter::pushresult(klObject* result, int argc) {
  try {
    // If popping throws, the result is released so that it does not leak; the stack would
    // otherwise have taken its reference.
    dopop(argc + 1);
  } catch (...) {
    result->release();
    throw;
  }
  pushnew(result);
}

void Interpreter::dopop(int cnt) {
  // A negative count, or one larger than the depth, is refused before anything is released.
  if (cnt < 0 || basew - basestack < cnt) mabo::raiseassert(UNIT, "Interpreter::dopop", __LINE__, "basew-basestack>=cnt");
  while (cnt-- > 0) {
    klObject* o = *--basew;
    o->release();
  }
}

// A full stack is never written past; the interpreter's handlers turn this
// into a script error of their own.
void Interpreter::push(klObject* obj) {
  if (basew - basestack >= VALUESTACKSIZE)
    mabo::raiseassert(UNIT, "Interpreter::push", __LINE__, "basew-basestack<VALUESTACKSIZE");
  *basew = obj->addref();
  ++basew;
}

void Interpreter::pushnew(klObject* obj) {
  if (basew - basestack >= VALUESTACKSIZE) {
    // The reference was already handed over, so it is dropped here before raising.
    obj->release();
    mabo::raiseassert(UNIT, "Interpreter::pushnew", __LINE__, "basew-basestack<VALUESTACKSIZE");
  }
  *basew++ = obj;
}

void Interpreter::enter(klObject* self, const Instruction* code, int argc, const char* methodname) {
  if (framew - framestack >= FRAMESTACKSIZE)
    mabo::raiseassert(UNIT, "Interpreter::enter", __LINE__, "framew-framestack<FRAMESTACKSIZE");
  // The stack must hold the argc arguments and "this". For example, with argc 2 and depth 5,
  // argbase is slot 2 and "this" is slot 4.
  if (basew - basestack <= argc) mabo::raiseassert(UNIT, "Interpreter::enter", __LINE__, "basew-basestack>argc");
  klInstance* locals = new klInstance(self->runtime, "");
  CallFrame* f = framew;
  f->retip = ip;
  f->self = self->addref();
  f->locals = locals;
  f->methodname = methodname;
  f->argbase = basew - argc - 1;
  f->trylevel = tryw;
  ++framew;
  ip = code;
}

void Interpreter::dropframe(CallFrame* frame) {
  klInstance* locals = frame->locals;
  klObject* self = frame->self;
  // The fields are cleared before anything is released, so a second dropframe on the same frame
  // releases nothing twice.
  frame->locals = nullptr;
  frame->self = nullptr;
  if (locals) {
    locals->clear();
    locals->release();
  }
  if (self) self->release();
}

// ---- result values ----

klObject* makenull(Runtime* rt) { return rt->getnull()->addref(); }

klObject* makebool(bool v, Runtime* rt) {
  // True is the system object and false is the null object, each returned with a new reference.
  return v ? static_cast<klObject*>(rt->getsystem())->addref() : rt->getnull()->addref();
}

klObject* makenumber(double v, Runtime* rt) { return new klNumber(v, rt); }

klObject* makestring(const mabo::string& text, Runtime* rt) { return new klString(text, rt); }

klObject* makemultiindex(const mabo::TCntVec<int32_t>& ints, Runtime* rt) {
  klMultiIndex* m = new klMultiIndex(rt);
  try {
    // If copying the indices throws, the new object is released and the error is passed on.
    m->ints = ints;
  } catch (...) {
    m->release();
    throw;
  }
  return m;
}

}  // namespace kelo
