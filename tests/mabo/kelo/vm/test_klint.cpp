#include "mabo/kelo/vm/klint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "mabo/kelo/vm/klintf.h"
#include "mabo/kelo/vm/klrt.h"
#include "mabo/kelo/vm/klvalues.h"
#include "tests/mabo/kelo/kelotest.h"
#include "tests/mabo/kelo/scripttest.h"

using namespace kelo;

namespace {

std::vector<std::string> calls;

// Pushes its name as the result so the caller sees who took the call.
bool answer(Interpreter* ip, int argc, const char* who) {
  calls.push_back(who);
  ip->pushresult(makestring(who, ip->runtime), argc);
  return true;
}

bool takenumber(Interpreter* ip, int argc) { return acceptnative<AnyArg, klNumber>(ip, argc) && answer(ip, argc, "Number"); }
bool takeany(Interpreter* ip, int argc) { return acceptnative<AnyArg, AnyArg>(ip, argc) && answer(ip, argc, "string"); }
bool sort0(Interpreter* ip, int argc) { return acceptnative<AnyArg>(ip, argc) && answer(ip, argc, "sort0"); }
bool sort1(Interpreter* ip, int argc) { return acceptnative<AnyArg, AnyArg>(ip, argc) && answer(ip, argc, "sort1"); }
bool atleast2(Interpreter* ip, int argc) {
  return acceptnative<AnyArg, AnyArg, klString>(ip, argc, VARIADIC) && answer(ip, argc, "variadic");
}
bool onnumber(Interpreter* ip, int argc) { return acceptnative<klNumber>(ip, argc) && answer(ip, argc, "onnumber"); }
bool isstatic(Interpreter* ip, int argc) { return acceptnative<NoThis, klNumber>(ip, argc) && answer(ip, argc, "static"); }

// "int" and "bool" arguments: any object, read through its conversions.
bool readintbool(Interpreter* ip, int argc) {
  klObject** a = acceptnative<AnyArg, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  calls.push_back(std::to_string(a[0]->toint()) + (a[1]->tobool() ? " true" : " false"));
  ip->pushresult(makenull(ip->runtime), argc);
  return true;
}

const char* const SECTION =
    "interface T.instance\n"
    "begin\n"
    "native f T_f_1_Number\n"
    "native f T_f_1_string\n"
    "native g T_g_1_Number\n"
    "native sort T_sort_0\n"
    "native sort T_sort_1_\n"
    "native v T_v_2__string\n"
    "native n Number_n_0\n"
    "native s static_T_s_1_Number\n"
    "native r T_r_2_int_bool\n"
    "end\n";

struct Dispatch : ::testing::Test {
  Dispatch() {
    calls.clear();
    rt.addsub("T_f_1_Number", takenumber);
    rt.addsub("T_f_1_string", takeany);
    rt.addsub("T_g_1_Number", takenumber);
    rt.addsub("T_sort_0", sort0);
    rt.addsub("T_sort_1_", sort1);
    rt.addsub("T_v_2__string", atleast2);
    rt.addsub("Number_n_0", onnumber);
    rt.addsub("static_T_s_1_Number", isstatic);
    rt.addsub("T_r_2_int_bool", readintbool);
    kelotest::loadtext(rt, SECTION);
    intf = rt.findinterface("T.instance");
    self = new klInstance(&rt, "T.instance");
    ip.runtime = &rt;
  }
  ~Dispatch() override { self->release(); }

  // Pushes the arguments (their references pass to the stack) and this.
  void setup(std::vector<klObject*> args, klObject* on = nullptr) {
    for (klObject* a : args) ip.pushnew(a);
    ip.push(on ? on : self);
  }

  Runtime rt;
  Interpreter ip;
  Interface* intf;
  klObject* self;
};

}  // namespace

TEST_F(Dispatch, OverloadsByCountAndClassInTableOrder) {
  setup({makenumber(1, &rt)});
  EXPECT_TRUE(intf->callmethod("f", &ip, 1));
  setup({makestring("x", &rt)});
  EXPECT_TRUE(intf->callmethod("f", &ip, 1));
  EXPECT_EQ(calls, (std::vector<std::string>{"Number", "string"}));
  // Each call left exactly its one result.
  ASSERT_EQ(ip.depth(), 2);
  EXPECT_EQ(ip.basestack[0]->tostring(), "Number");
  EXPECT_EQ(ip.top()->tostring(), "string");
  ip.dopop(2);

  calls.clear();
  setup({makenull(&rt)});
  EXPECT_TRUE(intf->callmethod("sort", &ip, 1));  // sort0 refuses one argument
  setup({});
  EXPECT_TRUE(intf->callmethod("sort", &ip, 0));
  EXPECT_EQ(calls, (std::vector<std::string>{"sort1", "sort0"}));
}

TEST_F(Dispatch, RefusalLeavesTheStackAsItWas) {
  klObject* arg = makestring("5", &rt);
  setup({arg});
  int before = self->refcnt;
  EXPECT_FALSE(intf->callmethod("g", &ip, 1));  // wants a Number
  EXPECT_FALSE(intf->callmethod("nosuch", &ip, 1));
  EXPECT_FALSE(intf->callmethod("f", &ip, 0));
  EXPECT_TRUE(calls.empty());
  ASSERT_EQ(ip.depth(), 2);
  EXPECT_EQ(ip.basestack[0], arg);
  EXPECT_EQ(ip.top(), self);
  EXPECT_EQ(arg->refcnt, 1);
  EXPECT_EQ(self->refcnt, before);
}

TEST_F(Dispatch, Counts) {
  struct {
    const char* method;
    int argc;
    bool taken;
  } cases[] = {{"g", 0, false}, {"g", 1, true}, {"g", 2, false},
               {"v", 1, false}, {"v", 2, true}, {"v", 300, true}};
  for (auto& c : cases) {
    for (int i = 0; i < c.argc; ++i) ip.pushnew(i == 0 ? makenumber(i, &rt) : makestring("s", &rt));
    ip.push(self);
    EXPECT_EQ(intf->callmethod(c.method, &ip, c.argc), c.taken) << c.method << " " << c.argc;
    EXPECT_EQ(ip.depth(), c.taken ? 1 : c.argc + 1);
    ip.dopop(ip.depth());
  }
  // The variadic handler tests its declared classes: the second is a String.
  ip.pushnew(makestring("a", &rt));
  ip.pushnew(makenumber(2, &rt));
  ip.push(self);
  EXPECT_FALSE(intf->callmethod("v", &ip, 2));
}

TEST_F(Dispatch, ThisIsTestedUnlessStatic) {
  setup({}, self);
  EXPECT_FALSE(intf->callmethod("n", &ip, 0));  // this is no Number
  ip.dopop(1);
  klObject* num = makenumber(4, &rt);
  setup({}, num);
  EXPECT_TRUE(intf->callmethod("n", &ip, 0));
  ip.dopop(1);
  setup({makenumber(1, &rt)}, self);
  EXPECT_TRUE(intf->callmethod("s", &ip, 1));
  num->release();
  EXPECT_EQ(calls, (std::vector<std::string>{"onnumber", "static"}));
}

TEST_F(Dispatch, ConvertedArguments) {
  setup({makestring("12abc", &rt), makenumber(0, &rt)});
  EXPECT_TRUE(intf->callmethod("r", &ip, 2));
  EXPECT_EQ(calls, (std::vector<std::string>{"12 true"}));
  EXPECT_EQ(ip.top(), rt.getnull());
}

TEST(Interpreter, Stacks) {
  Runtime rt;
  Interpreter ip;
  EXPECT_EQ(ip.basew, ip.basestack);
  EXPECT_EQ(ip.framew, ip.framestack);
  EXPECT_EQ(ip.tryw, ip.trystack);
  EXPECT_EQ(ip.missw, ip.missstack);
  EXPECT_EQ(ip.ip, nullptr);
  EXPECT_EQ(ip.runtime, nullptr);
  EXPECT_EQ(ip.top(), nullptr);
  klObject* o = new klInstance(&rt, "");
  // One slot stays free for a raised exception.
  const int full = Interpreter::VALUESTACKSIZE - 1;
  for (int i = 0; i < full; ++i) ip.push(o);
  EXPECT_EQ(o->refcnt, 1 + full);
  // A full stack is never written past: the script error, with nothing to
  // catch it; a new object given to it is released.
  try {
    ip.push(o);
    ADD_FAILURE();
  } catch (InterpretException& e) {
    EXPECT_EQ(e.text, "Stack overflow");
  }
  EXPECT_TRUE(ip.haserror());
  klObject* extra = new klInstance(&rt, "");
  klObject* keep = extra->addref();
  EXPECT_THROW(ip.pushnew(extra), InterpretException);
  EXPECT_EQ(keep->refcnt, 1);
  keep->release();
  EXPECT_EQ(o->refcnt, 1 + full);
  ip.dopop(full - 2);
  EXPECT_EQ(o->refcnt, 3);
  {
    Interpreter other;
    other.push(o);
    EXPECT_EQ(o->refcnt, 4);
  }  // the destructor releases what is left
  EXPECT_EQ(o->refcnt, 3);
  ip.dopop(2);
  o->release();
}

TEST(Interpreter, PushResult) {
  Runtime rt;
  Interpreter ip;
  klObject* a = new klInstance(&rt, "");
  klObject* self = new klInstance(&rt, "");
  ip.pushnew(a->addref());
  ip.push(self);
  klObject** params = ip.getparams(1);
  EXPECT_EQ(params[0], a);
  EXPECT_EQ(ip.getthis(1), self);
  EXPECT_EQ(ip.getthis(7), self);  // the count is not used
  ip.pushresult(makenumber(3, &rt), 1);
  ASSERT_EQ(ip.depth(), 1);
  EXPECT_EQ(ip.top()->tostring(), "3");
  EXPECT_EQ(a->refcnt, 1);
  EXPECT_EQ(self->refcnt, 1);
  // Fewer values than the call took: the assertion, and the result is freed.
  klObject* r = makenumber(4, &rt);
  klObject* keep = r->addref();
  try {
    ip.pushresult(r, 1);
    ADD_FAILURE();
  } catch (mabo::XAssertionFailed& e) {
    EXPECT_NE(e.message.find("basew-basestack>=cnt"), -1);
    EXPECT_NE(e.message.find("Interpreter::dopop"), -1);
    EXPECT_NE(e.message.find("mabo/kelo/klint"), -1);
  }
  EXPECT_EQ(keep->refcnt, 1);
  EXPECT_EQ(ip.depth(), 1);
  keep->release();
  a->release();
  self->release();
}

TEST(Interpreter, ErrorFlag) {
  Interpreter ip;
  EXPECT_FALSE(ip.haserror());
  ip.errorflag = 1;
  EXPECT_TRUE(ip.haserror());
  ip.clearerror();
  EXPECT_FALSE(ip.haserror());
}

TEST(ResultValues, Factories) {
  Runtime rt;
  int nullrefs = rt.getnull()->refcnt;
  klObject* n = makenull(&rt);
  klObject* f = makebool(false, &rt);
  klObject* t = makebool(true, &rt);
  EXPECT_EQ(n, rt.getnull());
  EXPECT_EQ(f, rt.getnull());
  EXPECT_EQ(t, rt.getsystem());
  EXPECT_EQ(rt.getnull()->refcnt, nullrefs + 2);
  EXPECT_FALSE(f->tobool());
  EXPECT_TRUE(t->tobool());
  n->release();
  f->release();
  t->release();
  klObject* num = makenumber(0, &rt);
  klObject* str = makestring(mabo::string(), &rt);
  EXPECT_EQ(num->refcnt, 1);
  EXPECT_TRUE(dynamic_cast<klNumber*>(num));
  EXPECT_TRUE(dynamic_cast<klString*>(str));
  EXPECT_TRUE(num->tobool());  // 0 and "" are true
  EXPECT_TRUE(str->tobool());
  num->release();
  str->release();
}

// ---- running compiled code ----

namespace {

using kelotest::Machine;

// Text of an MError from run, whole.
std::string runerror(const std::function<void()>& f) {
  try {
    f();
  } catch (mabo::MError& e) {
    return e.message.cstr();
  }
  return "(no error)";
}

// Raises its text argument as a script error.
bool failwith(Interpreter* ip, int argc) {
  klObject** a = acceptnative<AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  mabo::string text = a[0]->tostring();
  ip->seterror(text);
  if (!ip->haserror()) ip->pushresult(makenull(ip->runtime), argc);
  return true;
}

// The native stack's extent over the nested calls of callback.
uintptr_t stacklow = UINTPTR_MAX, stackhigh = 0;

// Calls the script method "down" of its object from native code, turning
// what comes back into a script error of its own, as a careful native does.
bool callback(Interpreter* ip, int argc) {
  if (!acceptnative<AnyArg>(ip, argc)) return false;
  char here = 0;
  uintptr_t at = reinterpret_cast<uintptr_t>(&here);
  stacklow = std::min(stacklow, at);
  stackhigh = std::max(stackhigh, at);
  klObject* self = ip->getthis(argc);
  mabo::RefBase<klObject> r;
  try {
    r = self->callmethod("down", nullptr, 0);
  } catch (mabo::MException& e) {
    ip->seterror(e.getmessage());
    return true;
  }
  ip->pushresult(r->addref(), argc);
  return true;
}

const char* const NATIVES =
    "native fail T_fail_1_\n"
    "native back T_back_0\n";

struct Running : ::testing::Test {
  Running() {
    vm.rt.addsub("T_fail_1_", failwith);
    vm.rt.addsub("T_back_0", callback);
    ip.runtime = &vm.rt;
  }
  // Enters method m of obj on the interpreter (the arguments pushed before).
  void enter(klObject* obj, const char* m, int argc) {
    ip.push(obj);
    ASSERT_TRUE(obj->trycallmethod(&ip, m, argc));
  }
  std::string top() { return vm.show(ip.top()); }

  Machine vm;
  Interpreter ip;
};

}  // namespace

TEST_F(Running, CallsAndReturns) {
  klObject* o = vm.object("A.instance",
                          "sub two 2\ncode\npushparam 0\npushparam 1\npushparam 2\npolypop 3\npushstr \"r\"\ndoret 1\nend\n"
                          "sub opentry 0\ncode\npushtry 1\npushtry 1\npushnull\ndoret 1\n@1:\ndoret 1\nend\n"
                          "sub none 0\ncode\npushnull\nyield\nend\n");
  klObject* below = makestring("below", &vm.rt);
  ip.pushnew(below);
  ip.pushnew(makestring("a0", &vm.rt));
  ip.pushnew(makestring("a1", &vm.rt));
  enter(o, "two", 2);
  // The frame: "this" and its locals held, the arguments below it.
  ASSERT_EQ(ip.framew - ip.framestack, 1);
  EXPECT_EQ(ip.framestack[0].self, o);
  EXPECT_EQ(ip.framestack[0].argbase, ip.basestack + 1);
  EXPECT_EQ(ip.framestack[0].retip, nullptr);
  EXPECT_EQ(o->refcnt, 3);
  ip.run();
  // Two arguments and the object gave way to one value.
  ASSERT_EQ(ip.depth(), 2);
  EXPECT_EQ(ip.basestack[0], below);
  EXPECT_EQ(top(), "r");
  EXPECT_EQ(ip.framew, ip.framestack);
  EXPECT_EQ(o->refcnt, 1);

  // Try blocks left open by a method close with its return.
  enter(o, "opentry", 0);
  ip.run();
  EXPECT_EQ(ip.tryw, ip.trystack);
  EXPECT_EQ(ip.depth(), 3);

  // No method takes it: callmethod raises MError with the call's text.
  std::string text = runerror([o] { o->callmethod("nosuch", nullptr, 0); });
  EXPECT_EQ(text, methoderrortext(o, "nosuch", 0).cstr());
  // A method that leaves nothing: an empty result.
  EXPECT_EQ(o->callmethod("none", nullptr, 0).get(), vm.rt.getnull());
}

// Raised two calls deep, caught in the outermost method.
TEST_F(Running, RaiseCaughtTwoFramesOut) {
  klObject* o = vm.object("B.instance",
                          "sub outer 0\ncode\npushstr \"kept\"\npushtry 1\npushnum 1\npushthis\ncm mid 0\npoptry\n"
                          "@1:\nyield\nend\n"
                          "sub mid 0\ncode\npushstr \"x\"\npushlocals\nsetprop l\npushthis\ncm inner 0\ndoret 1\nend\n"
                          "sub inner 0\ncode\npushnum 2\npushstr \"boom\"\nraise\nend\n");
  enter(o, "outer", 0);
  ip.run();
  // The handler starts with the values of the try level plus the exception.
  ASSERT_EQ(ip.depth(), 3);
  EXPECT_EQ(vm.show(ip.basestack[1]), "kept");
  EXPECT_EQ(top(), "boom");
  EXPECT_EQ(ip.tryw, ip.trystack);
  EXPECT_EQ(ip.framew - ip.framestack, 1);
  EXPECT_EQ(o->refcnt, 3);  // the machine, the stack and the outer frame
}

// The native error path: with a try block open the handler finds the
// values of the try level and the exception, a klException.
TEST_F(Running, NativeErrors) {
  klObject* o = vm.object("N.instance", std::string(NATIVES) +
                                            "sub m 0\ncode\npushnum 1\npushtry 1\npushstr \"bad\"\npushthis\ncm fail 1\n"
                                            "pushstr \"not here\"\n@1:\nyield\nend\n"
                                            "sub viarun 1\ncode\npushparam 0\npushthis\ncm fail 1\ndoret 1\nend\n");
  enter(o, "m", 0);
  ip.run();
  ASSERT_EQ(ip.depth(), 3);
  EXPECT_EQ(vm.show(ip.basestack[1]), "1");
  EXPECT_EQ(top(), "bad");
  EXPECT_STREQ(ip.top()->classname(), "kelo::klException");
  EXPECT_EQ(ip.top()->intf->name, std::string("Exception.instance"));

  // Called directly from native code, outside run: InterpretException.
  Interpreter direct;
  direct.runtime = &vm.rt;
  direct.pushnew(makestring("direct", &vm.rt));
  direct.push(o);
  try {
    o->trycallmethod(&direct, "fail", 1);
    ADD_FAILURE();
  } catch (InterpretException& e) {
    EXPECT_EQ(e.text, "direct");
  }
  // callmethod of a native runs it outside run as well.
  klObject* arg = makestring("via run", &vm.rt);
  klObject* args[] = {arg};
  EXPECT_THROW(o->callmethod("fail", args, 1), InterpretException);
  // Raised inside run: MError with the call stack.
  EXPECT_EQ(runerror([o, &args] { o->callmethod("viarun", args, 1); }), "via run\nCallStack:\nN.instance ... viarun\n");
  arg->release();
}

TEST_F(Running, CallStackText) {
  vm.object("Inner.instance", "sub n 0\ncode\npushstr \"oops\"\nraise\nend\n");
  vm.rt.getsystem()->setprop("inner", vm.objects.back());
  klObject* outer = vm.object("Outer.instance", "sub m 0\ncode\npushsys\ngetprop inner\ncm n 0\ndoret 1\nend\n");
  EXPECT_EQ(runerror([outer] { outer->callmethod("m", nullptr, 0); }),
            "oops\nCallStack:\nInner.instance ... n\nOuter.instance ... m\n");
  // An uncaught raise leaves its object on the stack.
  enter(outer, "m", 0);
  EXPECT_THROW(ip.run(), mabo::MError);
  EXPECT_EQ(top(), "oops");
  EXPECT_EQ(ip.callstack(), "Inner.instance ... n\nOuter.instance ... m\n");
}

TEST_F(Running, YieldAndResume) {
  klObject* o = vm.object("Y.instance",
                          "sub m 0\ncode\npushstr \"a\"\npushlocals\nsetprop x\npolypop 2\npushstr \"one\"\nyield\npop\n"
                          "pushlocals\ngetprop x\ndoret 1\nend\n");
  enter(o, "m", 0);
  ip.run();
  EXPECT_EQ(top(), "one");
  EXPECT_NE(ip.savedip, nullptr);
  ip.resume();  // the same locals
  EXPECT_EQ(top(), "a");
  EXPECT_EQ(ip.depth(), 1);
  EXPECT_EQ(ip.framew, ip.framestack);
  // The method returned: nothing is left to resume, and resume runs nothing.
  EXPECT_EQ(ip.savedip, nullptr);
  ip.resume();
  EXPECT_EQ(ip.depth(), 1);
  EXPECT_EQ(top(), "a");
  ip.dopop(1);

  // A suspended start runs no instruction; resume starts the method.
  enter(o, "m", 0);
  ip.suspended = 1;
  ip.run();
  EXPECT_EQ(ip.depth(), 1);
  EXPECT_EQ(ip.top(), o);
  EXPECT_EQ(ip.suspended, 0);
  ip.resume();
  EXPECT_EQ(top(), "one");
  ip.resume();
  EXPECT_EQ(top(), "a");
}

TEST_F(Running, StateDump) {
  klObject* o = vm.object("S.instance",
                          "sub m 0\ncode\npushstr \"p\"\npushthis\nsetprop f\npolypop 2\n"
                          "pushstr \"1\"\npushlocals\nsetprop a\npolypop 2\npushstr \"two\\nlines\"\npushlocals\nsetprop b\n"
                          "polypop 2\npushnum 7\npushtry 1\npushnull\nyield\n@1:\nend\n");
  enter(o, "m", 0);
  ip.run();
  mabo::XMLNode n;
  ip.statexml(n);
  EXPECT_EQ(n.getname(), "interpret_state");
  EXPECT_EQ(n.var("callstack"), "S.instance ... m;");
  EXPECT_EQ(n.var("tryhi"), "1");
  mabo::XMLNode locals = n["locals"];
  ASSERT_EQ(locals.getcount(), 2);
  EXPECT_EQ(locals[0].getname(), "var");
  EXPECT_EQ(locals[0].var("name"), "a");
  EXPECT_EQ(locals[1]["value"].var("tostring"), "two\\nlines");
  EXPECT_EQ(locals[1]["value"].var("ctype"), "kelo::klString");
  EXPECT_EQ(locals[1]["value"].var("interface"), "String.instance");
  EXPECT_EQ(locals[1]["value"].var("typestr"), "String");
  EXPECT_EQ(n["this.fields"].getcount(), 1);
  EXPECT_EQ(n["this.fields"][0].var("name"), "f");
  mabo::XMLNode stack = n["basestack"];
  ASSERT_EQ(stack.getcount(), 3);  // this, 7, null
  EXPECT_EQ(stack[0].getname(), "item");
  EXPECT_EQ(stack[0].var("refcnt"), "3");
  EXPECT_EQ(stack[1].getname(), "item.trytop");
  EXPECT_EQ(stack[1].var("tostring"), "7");
  EXPECT_EQ(stack[2].getname(), "item");
  EXPECT_EQ(stack[2].var("typestr"), "Object");
}

// Every stack raises the catchable "Stack overflow", and the runtime goes on.
TEST_F(Running, StackOverflow) {
  std::string methods = std::string(NATIVES) +
                        "sub frames 0\ncode\npushthis\ncm frames 0\ndoret 1\nend\n"
                        "sub values 0\ncode\n@1:\npushnull\njmp 1\nend\n"
                        "sub tries 0\ncode\n@1:\npushtry 2\njmp 1\n@2:\ndoret 1\nend\n"
                        "sub down 0\ncode\npushthis\ncm back 0\ndoret 1\nend\n"
                        "sub ok 0\ncode\npushstr \"ok\"\ndoret 1\nend\n";
  for (const char* m : {"frames", "values", "tries", "down"})
    methods += std::string("sub catch") + m + " 0\ncode\npushtry 1\npushthis\ncm " + m + " 0\n@1:\ndoret 1\nend\n";
  klObject* o = vm.object("R.instance", methods);
  for (const char* m : {"frames", "values", "tries", "down"}) {
    std::string got = vm.show(o->callmethod((std::string("catch") + m).c_str(), nullptr, 0).get());
    EXPECT_EQ(got.substr(0, 15), m == std::string("down") ? "Stack overflow\n" : "Stack overflow") << m;
    EXPECT_EQ(Interpreter::nesting, 0);
    EXPECT_EQ(vm.show(o->callmethod("ok", nullptr, 0).get()), "ok");
  }
  // Each level of native nesting fits the main thread's stack of the Windows
  // program (1 MB) with half of it to spare.
  uintptr_t perlevel = (stackhigh - stacklow) / (Interpreter::MAXNESTING - 1);
  std::cout << "native stack per nested call: " << perlevel << " bytes\n";
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(perlevel * Interpreter::MAXNESTING, 512u * 1024u);
#endif
  // Not caught: MError. (The try blocks catch their own overflow.)
  for (const char* m : {"frames", "values", "down"})
    EXPECT_EQ(runerror([o, m] { o->callmethod(m, nullptr, 0); }).substr(0, 26), "Stack overflow\nCallStack:\n") << m;
  EXPECT_EQ(Interpreter::nesting, 0);
}

// An exception that passes a for-each loop's iterator on the stack
// releases it like any value.
TEST_F(Running, UnwindingReleasesAnIterator) {
  vm.object("ArrayIterator.instance", "");
  vm.rt.findinterface("ArrayIterator.instance")->resolvecreator();
  klObject* o = vm.object("L.instance", "sub m 0\ncode\npushtry 1\nco ArrayIterator.instance\npushstr \"e\"\nraise\n@1:\ndoret 1\nend\n");
  EXPECT_EQ(vm.show(o->callmethod("m", nullptr, 0).get()), "e");
}

// An exception that reaches a handler removes the variables of the blocks it
// leaves, as leaving them normally does; the variables of the blocks it does
// not leave and of the calling functions stay, and a finally block sees its
// own.
TEST(TryBlocks, VariablesOfTheLeftBlocksGo) {
  const kelotest::ModuleRunner run{"trylocals", "program module T;\n"};
  struct Case {
    std::string body;
    kelotest::Lines expected;
  };
  const std::vector<Case> cases = {
      {R"(function f() {
  var s = "";
  for (var i = 0; i < 3; i++) { try { var z = i; if (i == 0) throw "a"; s = s & z; } catch (e) { s = s & e; } }
  return s;
}
Print.line(f());)",
       {"a12"}},
      {R"(try { var y = 1; throw "a"; } catch (e) { }
var y = 2;
Print.line(y);)",
       {"2"}},
      {R"(try { for (x in [1, 2]) { var w = x; throw "a"; } } catch (e) { }
for (x in [3, 4]) { var w = x; Print.line(w); })",
       {"3", "4"}},
      {R"(var w = 1;
try {
  var v = 2;
  try { var u = 3; throw "in"; } catch (e) { Print.line(v & e); }
  var u = 4;
  Print.line(w & v & u);
  throw "out";
} catch (e) { Print.line(w & e); }
var v = 5; var u = 6;
Print.line(v & u);)",
       {"2in", "124", "1out", "56"}},
      // Thrown two calls deep: the catching function keeps its own.
      {R"(function g() { var q = 1; throw "g"; }
function h(n) { var p = n; try { var r = 1; g(); } catch (e) { var r = 2; return p & e & r; } }
Print.line(h(5));
Print.line(h(6));)",
       {"5g2", "6g2"}},
      {R"(try { var k = 7; try { var m = 1; throw "x"; } finally { Print.line(k); } } catch (e) { Print.line(e); }
var k = 8; var m = 9;
Print.line(k & m);)",
       {"7", "x", "89"}},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.body), c.expected) << c.body;
}

// A frame's locals go back emptied, their records kept for the next call:
// whatever method takes them sees only its own names, and a value held by
// a local is let go when the frame is left.
TEST(Frames, LocalsOfAnEarlierCallAreGone) {
  const kelotest::ModuleRunner run{"framelocals", "program module T;\n"
                                                  "function one() { var r = 5; return r; }\n"
                                                  "function two(p) { var q = p + 1; return p & q; }\n"
                                                  "function seen() { var y = 8; try { return r; } catch (e) { return y; } }\n"};
  const struct {
    const char* body;
    kelotest::Lines out;
  } cases[] = {
      {"Print.line(one()); Print.line(seen()); Print.line(two(1)); Print.line(seen());", {"5", "8", "12", "8"}},
      {"Print.line(two(1)); Print.line(one()); Print.line(two(3)); Print.line(one());", {"12", "5", "34", "5"}},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.body), c.out) << c.body;

  Machine vm;
  klObject* o = vm.object("K.instance", "sub keep 1\ncode\npushparam 0\npushlocals\ninitprop v\npolypop 2\n"
                                        "pushnull\ndoret 1\nend\n");
  klObject* arg = makestring("held", &vm.rt);
  for (int i = 0; i < 2; ++i) {
    o->callmethod("keep", &arg, 1);
    EXPECT_EQ(arg->refcnt, 1) << i;
  }
  arg->release();
}

// Each site keeps its block's rule, whatever ran at the other: a number
// instruction converts its operands itself, an operator method is the
// operand's own, and a loop's sites see numbers and texts in turn.
TEST(Blocks, DirectlyAndIndirectlySitesKeepTheirRule) {
  const kelotest::ModuleRunner run{
      "directsites",
      "program module T;\n"
      "function both(x) { var d = 0; var n = 0; directly d = x + 1; indirectly n = x + 1; return d & \",\" & n; }\n"
      "function sums(x) { var s = 0; var i = 0; while (i < 3) { directly s = s + x; s = s - 1; i = i + 1; } return s; }\n"
      "function less(x) { directly if (x < 3) return \"<\"; return \">=\"; }\n"};
  EXPECT_EQ(run("Print.line(both(1)); Print.line(both(\"4\")); Print.line(both(2.5)); Print.line(both(\"4\"));"),
            (kelotest::Lines{"2,2", "5,41", "3.5,3.5", "5,41"}));
  EXPECT_EQ(run("Print.line(sums(2) & \";\" & sums(\"2\") & \";\" & sums(2));"), kelotest::Lines{"3;3;3"});
  EXPECT_EQ(run("Print.line(less(2) & less(\"10\") & less(2.5) & less(\"x\"));"), kelotest::Lines{"<>=<<"});
}
