// The interpreter: the state of a running script and its loop, and the
// contract of native handlers. An Interpreter holds four fixed stacks
// (values, call frames, try records and missing-member records) and the
// instruction pointer. It runs a loaded method through the method's derived
// form (Code::steps, run in klthreaded.cpp), where the compiler's fixed idioms
// are single operations, and any other code through one dispatch table
// shared by all interpreters (the handlers are in klops.cpp). A script
// exception unwinds to the innermost try block at once; with none open it
// leaves as InterpretException, which run turns into MError with the call
// stack. Every stack is checked: a full one raises the catchable script
// error "Stack overflow", and so do natives calling back into scripts
// deeper than MAXNESTING.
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
#include <typeinfo>

#include "mabo/com/arrays.h"
#include "mabo/com/mstring.h"
#include "mabo/com/xerror.h"
#include "mabo/com/xml.h"
#include "mabo/kelo/olek/klinstr.h"
#include "mabo/kelo/vm/klobj.h"

namespace kelo {

class Code;
class Interface;
class Interpreter;
struct Step;
class klInstance;
class klNumber;

typedef bool (*NativeHandler)(Interpreter* ip, int argc);

struct CallFrame;

struct TryRecord {
  klObject** valuelevel;
  CallFrame* framelevel;
  const Instruction* handler;
  // Local variables of the frame at the block's start: those the left
  // blocks declared go when an exception reaches the handler.
  int32_t localcount;
};

struct CallFrame {
  const Instruction* retip;  // null when native code entered on an idle interpreter
  klObject* self;            // one reference
  klInstance* locals;        // one reference; null while lazy
  const char* methodname;
  klObject** argbase;        // slot of argument 0; "this" at argbase + argc
  TryRecord* trylevel;  // tryw at entry
  const Code* code;     // the running code when known: its derived form is run
  // A frame whose code has a plain prologue (Code::prologue) makes no locals
  // object until something can observe one: meanwhile its arguments stay in
  // their slots and this counts the prologue's steps done (the join of
  // "this", then the arguments in order, taken or joined). -1 once the
  // locals are made.
  int32_t lazy;
};

struct MissingRecord {
  klObject* obj;  // not counted: it stays on the value stack meanwhile
  const char* name;
  const char* kind;  // "property" or "method"
  int argc;
  klObject** argbase;
};

// A script exception that no try block caught, on its way out of the
// interpreter (run turns it into MError with the call stack).
class InterpretException : public mabo::MException {
 public:
  explicit InterpretException(const mabo::string& t) : text(t) {}
  mabo::string getmessage() const override { return text; }
  mabo::string text;
};

// A script error raised by native work that has no interpreter at hand (an
// object making its text, for one): the innermost running interpreter's loop
// raises it as a catchable script error with the same text.
class ScriptError : public mabo::MException {
 public:
  explicit ScriptError(const mabo::string& t) : text(t) {}
  mabo::string getmessage() const override { return text; }
  mabo::string text;
};

// Native calls nested too deep for the native stack.
class StackOverflow : public ScriptError {
 public:
  StackOverflow() : ScriptError(mabo::string("Stack overflow")) {}
};

class Interpreter {
 public:
  static constexpr int VALUESTACKSIZE = 4096;
  static constexpr int FRAMESTACKSIZE = 1024;
  static constexpr int TRYSTACKSIZE = 512;
  static constexpr int MISSSTACKSIZE = 256;
  // Native calls in progress at once (each a few hundred bytes of native
  // stack, more where a native calls back into a script): far below what
  // the 1 MB main thread of the Windows program holds.
  static constexpr int MAXNESTING = 200;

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
  // Raises a new exception with the text and sets the error flag. With a
  // try block open the stacks are unwound at once (the handler's arguments
  // may be gone) and it returns; with none it throws InterpretException.
  void seterror(const mabo::string& message);

  // ---- for native code driving an interpreter ----
  // A full stack sets the error as seterror("Stack overflow") does (pushnew
  // releases the object first).
  void push(klObject* obj);     // takes a new reference
  void pushnew(klObject* obj);  // the object's reference passes to the stack
  klObject* top() const { return basew > basestack ? basew[-1] : nullptr; }  // borrowed
  void dopop(int cnt);
  int depth() const { return int(basew - basestack); }

  // Runs until ip is null. MException-family errors leave as MError with
  // the call stack appended; XErrors pass unchanged. The stacks stay.
  void run();
  // One run: stops at once when suspended (keeping ip in savedip).
  void runloop();
  // Continues a stopped run at savedip; nothing once the method returned.
  void resume();

  // Enters an internal method: a new frame ("this" is the top value, with a
  // new reference; fresh locals), execution continues at code. A full
  // frame stack raises "Stack overflow" instead.
  void enter(klObject* self, const Instruction* code, int argc, const char* methodname, const Code* loaded = nullptr);
  // Empties the frame's locals, releases them and "this".
  void dropframe(CallFrame* frame);

  // The frame's locals, made (complete, in declaration order) where the
  // frame was lazy: whatever looks at them sees what the words would have
  // made by now.
  klInstance* localsof(CallFrame* f) const;

  // The interpreter's own errors: seterror without the flag.
  void raiseerror(const mabo::string& message);
  // Raises the exception, whose reference passes to the interpreter.
  void raiseobject(klObject* exception);
  // Unwinds to the innermost try block and closes it; ip goes to its handler.
  void doraise();

  // A line per frame from the innermost: "<interface> ... <method>\n".
  mabo::string callstack() const;
  mabo::string callstacktext() const;
  // Describes the state in the node ("interpret_state").
  void statexml(mabo::XMLNode node) const;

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
  // While a call instruction runs: a number that a built-in operator of
  // numbers may take its result into (see NumberOperators), or null.
  klNumber* resultinto;

  // Native calls in progress (klObject::trycallmethod).
  static int nesting;

 private:
  typedef void (*Handler)(Interpreter*);
  static Handler dispatch[OPCODECOUNT];
  static bool dispatchfilled;
  static void filldispatch();
  template <void (Interpreter::*H)()>
  static void handler(Interpreter* i) {
    (i->*H)();
  }

  // Runs the derived form of the frame's code, the words of others.
  void threaded();
  // The fused operations: false when a check fails and nothing changed.
  NamedVar* ownvariable(klInstance* locals, Step& s);
  void renewoperator(Step& s, Interface* intf);
  NamedVar* scopevariable(klObject* const* joined, int count, klInstance* origin, Step& s);
  NamedVar* localvariable(klInstance* locals, Step& s);
  NamedVar* variable(CallFrame* f, Step& s);
  klObject* readvalue(CallFrame* f, Step& s);
  NamedVar* lazyvariable(CallFrame* f, Step& s);
  klObject* lazyvalue(CallFrame* f, Step& s);
  klObject** lazyargument(const CallFrame* f, const Step& s) const;
  bool lazyprologue(Step& s, klObject* value, int length);
  bool scopefused(Step& s);
  bool joinparamfused(Step& s);
  bool readfused(Step& s);
  bool assignfused(Step& s);
  int operatefused(Step& s, double* out);
  int operatenumbers(Step& s, klObject* self, klObject* arg, double* out);
  void store(NamedVar* var, int kind, double v);
  bool operands(Step& s, CallFrame*& f, klObject*& arg, klObject*& self);
  bool compute(Step& s);
  bool computeinto(Step& s);
  bool computebranch(Step& s);
  bool operateinto(Step& s);
  bool pushoperated(Step& s);
  bool branchfused(Step& s);
  bool joinfused(klObject* obj, int length);
  bool pushed(klObject* v, int length);
  bool dropped(int n, int length);
  bool popjump(bool jumpiftrue);
  klObject* argument(int i) const;
  bool initfused(Step& s, klObject* value);
  bool calldirect(Step& s, bool tolerant);
  void leave(CallFrame* frame);  // dropframe's work
  void droptwo() {  // the caller checked the depth
    (*--basew)->release();
    (*--basew)->release();
  }

  // Room for n more values; one slot stays free for a raised exception.
  bool hasroom(int n) const { return basew + n < basestack + VALUESTACKSIZE; }
  void overflow() { raiseerror(mabo::string("Stack overflow")); }
  void need(bool ok, const char* func, int line, const char* cond) const {
    if (!ok) mabo::raiseassert("mabo/kelo/klint", func, line, cond);
  }
  CallFrame* frame(const char* func, int line) const {
    need(framew > framestack, func, line, "framew>framestack");
    return framew - 1;
  }
  void needpositions(const char* func, int a, int b) const;
  int opint(int k) const { return int(ip[k]); }
  // The innermost frame's local variables (a try record's localcount).
  int32_t localcount() const;
  const char* opname(int k) const { return reinterpret_cast<const char*>(ip[k]); }
  void putvalue(klObject* v) { *basew++ = v; }  // room checked by the caller
  void replacetop(klObject* v);                 // v's reference passes to the stack
  void pushmissing(klObject* obj, const char* name, const char* kind, int argc, klObject** argbase);
  void clearmissing() {
    missw = missstack;
    missing = 0;
  }
  mabo::string missingtext();
  mabo::string searchedin(klObject* obj, klObject* origin) const;
  void notfound(const char* name, klObject* obj);
  // trycallmethod for the call instruction at site.
  bool callat(klObject* obj, const char* name, int argc, const Instruction* site);
  klNumber* recyclable(const char* name);
  static bool operatorname(const char* name) { return name && name[0] == 'o' && name[1] == 'p' && name[2] == ':'; }
  Interface* interfaceat(const Instruction* site);
  void recycle(klObject* obj, const char* name, const Instruction* site, klNumber* into);
  klObject* variableowner(klInstance* locals, int mask, const char* name);
  void readvariable(klInstance* locals, int mask, const char* name);
  void assignvariable(klInstance* locals, int mask, const char* name);
  void arith(const char* func, int op);
  void intarith(const char* func, int op);
  void compare(const char* func, int op);
  void setlike(const char* func, int op);

  // The instruction handlers, one per opcode.
  void empty();
  void cm();
  void xcm();
  void jmp();
  void condjmp();
  void condnotjmp();
  void pop();
  void pushobj();
  void doret();
  void co();
  void getprop();
  void setprop();
  void initprop();
  void assignprop();
  void deleteprops();
  void xgetprop();
  void jx();
  void jnx();
  void pushthis();
  void pushnull();
  void pushsys();
  void pushlocals();
  void raise();
  void xraise();
  void xchg();
  void polypop();
  void pushparam();
  void pushtry();
  void poptry();
  void dup();
  void move();
  void find();
  void join();
  void callnear();
  void retnear();
  void fadd();
  void fmul();
  void fdiv();
  void fsub();
  void idiv();
  void imod();
  void cat();
  void testeq();
  void feq();
  void fneq();
  void fgt();
  void flt();
  void fget();
  void flet();
  void faddc();
  void fmulc();
  void yield();
};

// Counts the native calls in progress; refuses one more past the bound.
struct NestingGuard {
  NestingGuard() {
    if (Interpreter::nesting >= Interpreter::MAXNESTING) throw StackOverflow();
    ++Interpreter::nesting;
  }
  ~NestingGuard() { --Interpreter::nesting; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
};

// How a handler's registered name types its arguments, as C++ types: AnyArg
// stands for "int", "float", "string", "bool", "Object" and the empty word
// (any object passes; the handler converts it), a klObject class for a class
// word (a dynamic type test that derived classes pass). NoThis marks static
// natives and constructors, which do not look at "this".
typedef klObject AnyArg;
struct NoThis {};

// The class test of acceptnative: the exact class first, which is cheap and
// the common case, then the derived ones.
template <class T>
bool isofclass(klObject* obj) {
  return typeid(*obj) == typeid(T) || dynamic_cast<T*>(obj) != nullptr;
}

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
      if (!isofclass<This>(self)) return nullptr;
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
      ok = isofclass<T>(v);
  };
  (test(static_cast<Args*>(nullptr)), ...);
  (void)test;  // unused when nothing is declared
  return ok ? a : nullptr;
}

// Reports an error that left the scripts: the whole text, the call stack
// included, goes to "stderr"; the user is shown the message without it.
void showscripterror(const mabo::MException& e);

// Result values: each carries one reference for the caller.
klObject* makenull(Runtime* rt);
klObject* makebool(bool v, Runtime* rt);
klObject* makenumber(double v, Runtime* rt);
klObject* makestring(const mabo::string& text, Runtime* rt);
klObject* makemultiindex(const mabo::TCntVec<int32_t>& ints, Runtime* rt);
// A new "Exception.instance" carrying the text.
klObject* makeexception(const mabo::string& text, Runtime* rt);

// Step 4 of every handler: the value replaces the call layout on the stack,
// and the call is taken. Each takes over the reference of what it pushes.
namespace nativeresult {
inline bool result(Interpreter* ip, int argc, klObject* value) {
  ip->pushresult(value, argc);
  return true;
}
inline bool none(Interpreter* ip, int argc) { return result(ip, argc, makenull(ip->runtime)); }
inline bool number(Interpreter* ip, int argc, double v) { return result(ip, argc, makenumber(v, ip->runtime)); }
inline bool truth(Interpreter* ip, int argc, bool v) { return result(ip, argc, makebool(v, ip->runtime)); }
inline bool text(Interpreter* ip, int argc, const mabo::string& t) { return result(ip, argc, makestring(t, ip->runtime)); }
}  // namespace nativeresult

}  // namespace kelo
