// The native pattern of the GUI bindings. A script object of these
// bindings may outlive what it stands for: a wrapper its component, a
// script Canvas its device. acceptlive runs acceptnative's steps (error
// flag cleared, count, classes of "this" and of the typed arguments) and
// then refuses the call when "this" or a typed argument is such an object
// and no longer live, so a native never reaches a component or a device
// that is gone. Argument values are read, never tested: "int" is
// klObject::toint, "float" tofloat, "string" tostring, "bool" tobool. A
// native that may raise a script error pushes its result through
// nativeresult::unlesserror.
#pragma once

#include "mabo/kelo/gui/klcanvas.h"
#include "mabo/kelo/gui/klcomponent.h"
#include "mabo/kelo/vm/klint.h"

namespace kelo {

// Whether the object still stands for something: a wrapper while its
// component lives, a Canvas while its device lives; any other object is.
inline bool islive(klObject*) { return true; }
inline bool islive(klComponent* w) { return w->getcomponent() != nullptr; }
inline bool islive(klCanvas* c) { return c->getcanvas() != nullptr; }

// acceptnative, then the liveness of "this" and of every typed argument.
template <class This, class... Args>
klObject** acceptlive(Interpreter* ip, int argc, ArgCount mode = EXACTARGS) {
  klObject** a = acceptnative<This, Args...>(ip, argc, mode);
  if (!a) return nullptr;
  if constexpr (!std::is_same_v<This, NoThis>)
    if (!islive(static_cast<This*>(ip->getthis(argc)))) return nullptr;
  int i = 0;
  bool ok = (islive(static_cast<Args*>(a[i++])) && ...);
  (void)i;  // unused when nothing is declared
  return ok ? a : nullptr;
}

// "this" as the class acceptlive tested it.
template <class T>
T* thisas(Interpreter* ip, int argc) {
  return static_cast<T*>(ip->getthis(argc));
}

// The argument as the class acceptlive tested it.
template <class T>
T* argas(klObject** a, int i) {
  return static_cast<T*>(a[i]);
}

namespace nativeresult {
// "this" again, with one more reference: calls can be chained.
inline bool self(Interpreter* ip, int argc) { return result(ip, argc, ip->getthis(argc)->addref()); }
// The value, unless the call raised a script error meanwhile: with a try
// block open the stack is unwound already, so the value is only released
// and the call is taken.
inline bool unlesserror(Interpreter* ip, int argc, klObject* value) {
  if (!ip->haserror()) return result(ip, argc, value);
  value->release();
  return true;
}
}  // namespace nativeresult

}  // namespace kelo
