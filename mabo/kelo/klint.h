// The interpreter's state and the contract of native handlers. An
// Interpreter holds four fixed stacks (values, call frames, try records and
// missing-member records) and the instruction pointer; running code comes
// with the instruction handlers.
//
// A native handler is a plain function (interpreter, argc) → bool. At entry
// the value stack holds argument 0 deepest, then the others, and the object
// called on ("this") on top. The handler refuses a call (returns false) on
// its count and argument classes alone, before it changes anything, so that
// the next method of the name may take it; acceptnative does those steps.
// An accepting handler replaces the argc + 1 values by one result with
// pushresult, or raises.
#pragma once

#include <cstdint>
#include <type_traits>

#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"
#include "mabo/kelo/klobj.h"

namespace kelo {

class Interpreter;
class klInstance;

typedef bool (*NativeHandler)(Interpreter* ip, int argc);

struct CallFrame;

struct TryRecord {
  klObject** valuelevel;
  CallFrame* framelevel;
  const Instruction* handler;
};

struct CallFrame {
  const Instruction* retip;  // null when native code entered on an idle interpreter
  klObject* self;            // one reference
  klInstance* locals;        // one reference
  const char* methodname;
  klObject** argbase;        // slot of argument 0; "this" at argbase + argc
  TryRecord* trylevel;  // tryw at entry
};

struct MissingRecord {
  klObject* obj;  // not counted: it stays on the value stack meanwhile
  const char* name;
  const char* kind;  // "property" or "method"
  int argc;
  klObject** argbase;
};

class Interpreter {
 public:
  static constexpr int VALUESTACKSIZE = 4096;
  static constexpr int FRAMESTACKSIZE = 1024;
  static constexpr int TRYSTACKSIZE = 512;
  static constexpr int MISSSTACKSIZE = 256;

  Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;
  // Releases the values from the top down, then leaves the frames from the
  // innermost out.
  ~Interpreter();

  // ---- for native handlers ----
  void clearerror() { errorflag = 0; }
  bool haserror() const { return errorflag != 0; }
  // The slot of argument 0; argument i is element i.
  klObject** getparams(int argc) const { return basew - argc - 1; }
  // The top value: the object called on. The count is not used.
  klObject* getthis(int /*argc*/) const { return basew[-1]; }
  // Pops the arguments and "this", releasing them, and pushes the result,
  // whose reference passes to the stack.
  void pushresult(klObject* result, int argc);

  // ---- for native code driving an interpreter ----
  void push(klObject* obj);     // takes a new reference
  void pushnew(klObject* obj);  // the object's reference passes to the stack
  klObject* top() const { return basew > basestack ? basew[-1] : nullptr; }  // borrowed
  void dopop(int cnt);
  int depth() const { return int(basew - basestack); }

  // Enters an internal method: a new frame ("this" is the top value, with a
  // new reference; fresh locals), execution continues at code.
  void enter(klObject* self, const Instruction* code, int argc, const char* methodname);
  // Empties the frame's locals, releases them and "this".
  void dropframe(CallFrame* frame);

  klObject** basestack;
  klObject** basew;
  CallFrame* framestack;
  CallFrame* framew;
  TryRecord* trystack;
  TryRecord* tryw;
  MissingRecord* missstack;
  MissingRecord* missw;
  const Instruction* ip;
  Runtime* runtime;
  const Instruction* savedip;
  uint8_t suspended;
  uint8_t errorflag;
  int32_t missing;
};

// How a handler's registered name types its arguments, as C++ types: AnyArg
// stands for "int", "float", "string", "bool", "Object" and the empty word
// (any object passes; the handler converts it), a klObject class for a class
// word (a dynamic type test that derived classes pass). NoThis marks static
// natives and constructors, which do not look at "this".
typedef klObject AnyArg;
struct NoThis {};

enum ArgCount { EXACTARGS, VARIADIC };
inline constexpr int MAXVARARGS = 65535;

// Steps 1-3 of every handler: clears the error flag, checks the count (the
// declared one, or from it up to 65535 when variadic) and tests "this" and
// the typed arguments. Returns the argument slots, or null when the call is
// refused; nothing has changed either way.
template <class This, class... Args>
klObject** acceptnative(Interpreter* ip, int argc, ArgCount mode = EXACTARGS) {
  constexpr int declared = int(sizeof...(Args));
  ip->clearerror();
  if (mode == EXACTARGS ? argc != declared : argc < declared || argc > MAXVARARGS) return nullptr;
  if (ip->depth() <= argc) return nullptr;  // no call layout below the top
  klObject** a = ip->getparams(argc);
  if constexpr (!std::is_same_v<This, NoThis>) {
    klObject* self = ip->getthis(argc);
    if (!self) return nullptr;
    if constexpr (!std::is_same_v<This, AnyArg>)
      if (!dynamic_cast<This*>(self)) return nullptr;
  }
  int i = 0;
  bool ok = true;
  auto test = [&](auto* tag) {
    typedef std::remove_pointer_t<decltype(tag)> T;
    klObject* v = a[i++];
    if (!ok) return;
    if (!v)
      ok = false;
    else if constexpr (!std::is_same_v<T, AnyArg>)
      ok = dynamic_cast<T*>(v) != nullptr;
  };
  (test(static_cast<Args*>(nullptr)), ...);
  return ok ? a : nullptr;
}

// Result values: each carries one reference for the caller.
klObject* makenull(Runtime* rt);
klObject* makebool(bool v, Runtime* rt);
klObject* makenumber(double v, Runtime* rt);
klObject* makestring(const mabo::string& text, Runtime* rt);
klObject* makemultiindex(const mabo::TCntVec<int32_t>& ints, Runtime* rt);

}  // namespace kelo
