// The System natives, run on the runtime's system object, and the
// constructor of the script class Exception.
#include "mabo/kelo/std/klsystem.h"

#include <chrono>
#include <cstdlib>

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

#include "mabo/com/xml.h"
#include "mabo/kelo/std/klarray.h"
#include "mabo/kelo/std/klcallable.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/std/klxml.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"
#include "mabo/kelo/vm/klvalues.h"

namespace kelo {

namespace {

// Taken while the program starts up (static initialisation).
const std::chrono::steady_clock::time_point programstart = std::chrono::steady_clock::now();

}  // namespace

// The elapsed time is truncated to whole milliseconds before scaling, so 1234.9 ms since start
// gives 1234, returned as 1.234 seconds; the steady clock never runs backwards, so the value never
// falls.
double programclock() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - programstart);
  return double(ms.count()) * 0.001;
}

// On POSIX, std::system gives a wait status rather than the exit code, and the macros below decode
// it.
int runcommand(const mabo::string& text) {
  int status = std::system(text.cstr());
#if defined(_WIN32)
  // Windows gives back the command's exit code directly, so no decoding is needed.
  return status;
#else
  // -1 means std::system could not create the child or get its status.
  if (status == -1) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Matches the shell convention, e.g. a command killed by signal 9 gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  // Any other status, such as a stopped child, is reported as -1.
  return -1;
#endif
}

namespace {

using nativeresult::result;
using nativeresult::none;

// Only called after acceptnative<klSystem, ...> has accepted the call, which is what makes the
// cast hold.
klSystem* sys(Interpreter* ip, int argc) { return static_cast<klSystem*>(ip->getthis(argc)); }

// The global named by the argument's text: its value, or null.
bool global(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klSystem, AnyArg>(ip, argc);
  if (!a) return false;
  klObject* v = sys(ip, argc)->getprop(a[0]->tostring().cstr());
  // A found value is handed out with a new reference; an unknown name gives null instead of an
  // error.
  return result(ip, argc, v ? v->addref() : makenull(ip->runtime));
}

}  // namespace

namespace natives {

bool System_createArray(Interpreter* ip, int argc) {
  // VARIADIC admits any number of arguments, and all argc of them become the array's elements in
  // call order.
  klObject** a = acceptnative<klSystem>(ip, argc, VARIADIC);
  if (!a) return false;
  return result(ip, argc, fillarray(ip->runtime, [a, argc](klArray* array) { klArray::addobjects(array, a, argc); }));
}

bool System_getStackTrace(Interpreter* ip, int argc) {
  if (!acceptnative<klSystem>(ip, argc)) return false;
  return result(ip, argc, makestring(ip->callstack(), ip->runtime));
}

bool System_createDelegate(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klSystem, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // The target is the second argument and the name is the first, taken as text.
  return result(ip, argc, new klDelegate(ip->runtime, a[1], a[0]->tostring()));
}

bool System_get_interpretState(Interpreter* ip, int argc) {
  if (!acceptnative<klSystem>(ip, argc)) return false;
  mabo::XMLNode node;
  // The interpreter fills a fresh XML tree with its state, and the script gets it as an XMLNode.
  ip->statexml(node);
  return result(ip, argc, klXMLNode::wrap(node, ip->runtime));
}

bool System_op_get_prop(Interpreter* ip, int argc) { return global(ip, argc); }

bool System_op_set_prop(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klSystem, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // The value object itself is stored, not its text, in the system object's own properties, under
  // the text of the name.
  sys(ip, argc)->props.setnamedvar(a[0]->tostring().cstr(), a[1]);
  return none(ip, argc);
}

bool System_op_get_index(Interpreter* ip, int argc) { return global(ip, argc); }

bool System_createInlineMethod(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klSystem, AnyArg, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  // The first two arguments are kept as objects and only the third is turned into text.
  return result(ip, argc, new klInlineMethod(ip->runtime, a[0], a[1], a[2]->tostring()));
}

bool System_get_clock(Interpreter* ip, int argc) {
  if (!acceptnative<klSystem>(ip, argc)) return false;
  return result(ip, argc, makenumber(programclock(), ip->runtime));
}

// The text runs as given: running a command of the script's choosing is
// what this native is for.
bool System_command(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klSystem, AnyArg>(ip, argc);
  if (!a) return false;
  int status = runcommand(a[0]->tostring());
  return result(ip, argc, makenumber(status, ip->runtime));
}

bool System_createInterruptFunction(Interpreter* ip, int argc) {
  klObject** a = acceptnative<klSystem, AnyArg, AnyArg>(ip, argc, VARIADIC);
  if (!a) return false;
  mabo::string name = a[1]->tostring();
  // After the function and name come the extra arguments: for createInterruptFunction(f, "n", x,
  // y), argc is 4, so a + 2 points at x and 2 extras are passed.
  klObject* f = makeinterruptfunction(sys(ip, argc), a[0], name.cstr(), a + 2, argc - 2);
  return result(ip, argc, f);
}

bool Exception_op_new(Interpreter* ip, int argc) {
  klObject** a = acceptnative<NoThis, AnyArg>(ip, argc);
  if (!a) return false;
  // A constructor, so there is no receiver (NoThis); the exception's message is the argument's
  // text.
  return result(ip, argc, makeexception(a[0]->tostring(), ip->runtime));
}

}  // namespace natives

}  // namespace kelo
