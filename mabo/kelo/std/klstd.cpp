/*
 * Registers the standard and object natives into a runtime by expanding the KELO_NATIVE lists into
 * addsub calls, after installing the number operator handlers. It also defines the CharMixer
 * forwarders, which pass each call to the handler in its charmixerhandlers slot, and
 * Object.isInstanceOf.
 */
#include "mabo/kelo/std/klstd.h"

#include <cstring>

#include "mabo/com/strcom.h"
#include "mabo/kelo/olek/klcwords.h"
#include "mabo/kelo/std/klnumber.h"
#include "mabo/kelo/vm/klintf.h"
#include "mabo/kelo/vm/klrt.h"

namespace kelo {

void registerklstd(Runtime* rt) { registerklstdnatives(rt); }

void registerklstdnatives(Runtime* rt) {
  setnumberoperators({numberoperator, callnumberoperator});
// Each KELO_NATIVE line of the list becomes one addsub, so the list's order is the registration
// order.
#define KELO_NATIVE(name, handler) rt->addsub(name, natives::handler);
#include "mabo/kelo/std/klstdnames.h"
#undef KELO_NATIVE
}

void registerklobjectnatives(Runtime* rt) {
#define KELO_NATIVE(name, handler) rt->addsub(name, natives::handler);
#include "mabo/kelo/std/klobjnames.h"
#undef KELO_NATIVE
}

// All slots start empty, so each forwarder declines its call until the template library fills its
// slot.
CharMixerHandlers charmixerhandlers = {};

namespace natives {

#define KELO_FORWARD(handler, slot)           \
  bool handler(Interpreter* ip, int argc) {   \
    NativeHandler h = charmixerhandlers.slot; \
    return h && h(ip, argc);                  \
  }
KELO_FORWARD(CharMixer_compileFile, compileFile)
KELO_FORWARD(CharMixer_run, run)
KELO_FORWARD(CharMixer_get_globals, get_globals)
KELO_FORWARD(CharMixer_op_new, op_new)
KELO_FORWARD(CharMixer_op_get_prop, op_get_prop)
KELO_FORWARD(CharMixer_op_set_prop, op_set_prop)
KELO_FORWARD(CharMixer_hasSub, hasSub)
KELO_FORWARD(CharMixer_callSub, callSub)
#undef KELO_FORWARD

// "x is C": C is the class object of a class (its interface "C.class")
// and the interface of x derives from "C.instance".
bool Object_isInstanceOf(Interpreter* ip, int argc) {
  klObject** a = acceptnative<AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  Runtime* rt = ip->runtime;
  const char* classname = a[0]->intf->name;
  int n = int(std::strlen(classname)), k = int(std::strlen(klc::CLASSSUFFIX));
  bool is = false;
  // Only a name that ends in the class suffix with at least one character before it counts as a
  // class; for any other a[0] the answer is false.
  if (n > k && mabo::strequal(classname + n - k, klc::CLASSSUFFIX)) {
    mabo::string instance(classname, n - k);
    instance << klc::INSTANCESUFFIX;
    // The first interface with the instance name decides; when none has it, the answer stays
    // false.
    for (Interface* i : rt->interfaces)
      if (mabo::strequal(i->name, instance.cstr())) {
        is = ip->getthis(argc)->intf->derivesfrom(i);
        break;
      }
  }
  // An answer is pushed even when a[0] is no class, so any two arguments are accepted.
  ip->pushresult(makebool(is, rt), argc);
  return true;
}

}  // namespace natives

}  // namespace kelo
