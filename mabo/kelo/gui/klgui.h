// The registration of the GUI natives: the start-up step, after the
// standard natives, that puts every GUI native and the two model creators
// into a runtime's registries (lists in klguinames.h, which the
// binding-prelude generator reads too), and the step after it that makes the
// global "Application".
#pragma once

#include "mabo/aws/system.h"
#include "mabo/kelo/vm/klint.h"

namespace kelo {

class Runtime;

void registerguimodule(Runtime* rt);

// Appends the interface "ApplicationClass.instance" (which the library's
// declaration then fills), links a klApplicationClass to the system object
// and stores it as the global "Application".
void registerapplicationobject(Runtime* rt, aws::System* system);

namespace natives {
#define KELO_NATIVE(name, handler) bool handler(Interpreter* ip, int argc);
#define KELO_CREATOR(name, creator)
#include "mabo/kelo/gui/klguinames.h"
#undef KELO_CREATOR
#undef KELO_NATIVE
}  // namespace natives

}  // namespace kelo
