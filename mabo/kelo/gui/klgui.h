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
// and stores it as the global "Application". The system object becomes
// the GUI natives' system (setguisystem).
void registerapplicationobject(Runtime* rt, aws::System* system);

// The application's system object, process-wide as the run's system is:
// the GUI natives make their components with it as system and, unless
// told otherwise, as owner, and reach the platform's services through it.
// Not owned: the system object's end unsets it. guisystem raises MError
// "No system object for the GUI" while none is set.
aws::System* guisystem();
// Lets go of the Application's handler object when c is the system object
// of the run: hidden from the collector, a handler still set when the
// runtime ends would keep alive everything it reaches.
void dropapplicationhandler(aws::Component* c);
void setguisystem(aws::System* system);

// Runs the GUI system's message loop until it ends: once for a system
// object (so once in the application's run); any later call raises the
// script error "Application.run called twice".
void runapplication_native(Interpreter* ip);

namespace natives {
#define KELO_NATIVE(name, handler) bool handler(Interpreter* ip, int argc);
#define KELO_CREATOR(name, creator)
#include "mabo/kelo/gui/klguinames.h"
#undef KELO_CREATOR
#undef KELO_NATIVE
}  // namespace natives

}  // namespace kelo
