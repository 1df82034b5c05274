/*
 * Tests native method dispatch and the Interpreter's value stack. Handlers are registered with the
 * runtime under a name, and SECTION's interface text binds method names to those names.
 * Interface::callmethod then tries each binding for the method until a handler takes the call. A
 * handler checks this and its arguments with acceptnative: on a refusal it returns false and
 * leaves the stack alone, and on a match pushresult swaps the arguments and this for one result.
 * Every handler that takes a call records its name in calls, which each Dispatch fixture clears.
 */
#include "mabo/kelo/klint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelotest.h"
#include "mabo/kelo/klintf.h"
#include "mabo/kelo/klrt.h"
#include "mabo/kelo/klvalues.h"

using namespace kelo;

namespace {

// Names of the handlers that took a call, in call order; a refused call adds nothing.
std::vector<std::string> calls;

// Pushes its name as the result so the caller sees who took the call.
bool answer(Interpreter* ip, int argc, const char* who) {
  // Only reached once acceptnative has matched, because each caller joins the two with &&.
  // pushresult is given argc so it can pop the arguments and this, leaving one result.
  calls.push_back(who);
  ip->pushresult(makestring(who, ip->runtime), argc);
  return true;
}

// The first template class is checked against this and the rest against the arguments. So
// takenumber wants any this and one Number, while takeany takes any one argument.
bool takenumber(Interpreter* ip, int argc) { return acceptnative<AnyArg, klNumber>(ip, argc) && answer(ip, argc, "Number"); }
bool takeany(Interpreter* ip, int argc) { return acceptnative<AnyArg, AnyArg>(ip, argc) && answer(ip, argc, "string"); }
bool sort0(Interpreter* ip, int argc) { return acceptnative<AnyArg>(ip, argc) && answer(ip, argc, "sort0"); }
bool sort1(Interpreter* ip, int argc) { return acceptnative<AnyArg, AnyArg>(ip, argc) && answer(ip, argc, "sort1"); }
// VARIADIC lets more arguments than declared through. In the Counts test this takes 2 or 300
// arguments but refuses 1, and refuses a Number as the second argument.
bool atleast2(Interpreter* ip, int argc) {
  return acceptnative<AnyArg, AnyArg, klString>(ip, argc, VARIADIC) && answer(ip, argc, "variadic");
}
bool onnumber(Interpreter* ip, int argc) { return acceptnative<klNumber>(ip, argc) && answer(ip, argc, "onnumber"); }
bool isstatic(Interpreter* ip, int argc) { return acceptnative<NoThis, klNumber>(ip, argc) && answer(ip, argc, "static"); }

// "int" and "bool" arguments: any object, read through its conversions.
bool readintbool(Interpreter* ip, int argc) {
  // AnyArg accepts any object; the values are read through toint and tobool. For example "12abc"
  // with 0 gives "12 true", since 0 is true.
  klObject** a = acceptnative<AnyArg, AnyArg, AnyArg>(ip, argc);
  if (!a) return false;
  calls.push_back(std::to_string(a[0]->toint()) + (a[1]->tobool() ? " true" : " false"));
  ip->pushresult(makenull(ip->runtime), argc);
  return true;
}

// f has two bindings, tried in the order listed. sort likewise: its first binding refuses one
// argument and its second refuses none.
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

// Handlers are registered before the section is loaded. self is the fixture's own reference to a
// T.instance used as this.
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
  // Releases the fixture's reference; the stack's references go with ip.
  ~Dispatch() override { self->release(); }

  // Pushes the arguments (their references pass to the stack) and this.
  void setup(std::vector<klObject*> args, klObject* on = nullptr) {
    // pushnew hands the argument's reference to the stack, while push adds a reference to this.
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
  // Frees the two results.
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
  // Read after setup, so this shows that the refusals below leave the stack's reference to this in
  // place.
  int before = self->refcnt;
  EXPECT_FALSE(intf->callmethod("g", &ip, 1));  // wants a Number
  EXPECT_FALSE(intf->callmethod("nosuch", &ip, 1));
  // Neither f binding takes zero arguments.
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
    // The first argument is a Number, which is what g's single argument needs; any later ones are
    // Strings.
    for (int i = 0; i < c.argc; ++i) ip.pushnew(i == 0 ? makenumber(i, &rt) : makestring("s", &rt));
    ip.push(self);
    EXPECT_EQ(intf->callmethod(c.method, &ip, c.argc), c.taken) << c.method << " " << c.argc;
    // Taken: one result. Refused: the arguments plus this, untouched.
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
  // The test's own reference; the stack adds another, and dopop drops it again before the release.
  klObject* num = makenumber(4, &rt);
  setup({}, num);
  EXPECT_TRUE(intf->callmethod("n", &ip, 0));
  ip.dopop(1);
  setup({makenumber(1, &rt)}, self);
  // Static: this is self, no Number, yet the call is taken.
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
  // Each push adds a reference, so the count ends at 1 + VALUESTACKSIZE.
  for (int i = 0; i < Interpreter::VALUESTACKSIZE; ++i) ip.push(o);
  EXPECT_EQ(o->refcnt, 1 + Interpreter::VALUESTACKSIZE);
  // A full stack is never written past; a new object given to it is released.
  EXPECT_THROW(ip.push(o), mabo::XAssertionFailed);
  klObject* extra = new klInstance(&rt, "");
  klObject* keep = extra->addref();
  // Overflowing pushnew releases extra, so keep's reference is the only one left.
  EXPECT_THROW(ip.pushnew(extra), mabo::XAssertionFailed);
  EXPECT_EQ(keep->refcnt, 1);
  keep->release();
  EXPECT_EQ(o->refcnt, 1 + Interpreter::VALUESTACKSIZE);
  // Two entries remain, which gives 1 + 2 = 3.
  ip.dopop(Interpreter::VALUESTACKSIZE - 2);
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
  // One argument plus this are popped and the result is pushed, so the depth becomes 1 and a and
  // self are back to their own reference.
  ip.pushresult(makenumber(3, &rt), 1);
  ASSERT_EQ(ip.depth(), 1);
  EXPECT_EQ(ip.top()->tostring(), "3");
  EXPECT_EQ(a->refcnt, 1);
  EXPECT_EQ(self->refcnt, 1);
  // Fewer values than the call took: the assertion, and the result is freed.
  klObject* r = makenumber(4, &rt);
  klObject* keep = r->addref();
  try {
    // Depth is 1, but the call claims 2 values (one argument and this), so dopop's assertion fails
    // and r is freed.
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
  // haserror reads this field; clearerror resets it.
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
  // False and null share the runtime's null object, and true is the system object; the two null
  // results add 2 references.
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
