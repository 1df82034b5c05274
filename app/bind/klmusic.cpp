/*
 * Registers each music native by expanding the name list into one addsub call apiece.
 */
#include "app/bind/klmusic.h"

#include "mabo/kelo/vm/klrt.h"

namespace notes {

void registermusicmodule(kelo::Runtime* rt) {
#define KELO_NATIVE(name, handler) rt->addsub(name, natives::handler);
#include "app/notobjs/klmusicnames.h"
#undef KELO_NATIVE
}

}  // namespace notes
