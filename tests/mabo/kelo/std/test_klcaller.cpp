// LoopCaller against klObject::callmethod, whose behaviour it keeps while it
// enters the method its last lookup found: the same results, refusals,
// error texts and call stacks, also where that lookup no longer holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mabo/com/xerror.h"
#include "mabo/kelo/std/klcaller.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klintf.h"
#include "mabo/kelo/vm/klrt.h"
#include "tests/mabo/kelo/kelotest.h"

namespace {

using kelo::klObject;

using kelotest::nativecalls;
using kelotest::nativef;
using kelotest::refusing;

std::string sub(const std::string& name, int params, const std::string& code) {
  return "sub " + name + " " + std::to_string(params) + "\ncode\n" + code + "end\n";
}

// The result's text, "(none)", or "!" and the whole error text.
template <class Call>
std::string outcome(Call call) {
  try {
    mabo::RefBase<klObject> r = call();
    return r ? std::string(r->tostring().cstr()) : "(none)";
  } catch (mabo::MException& e) {
    return "!" + std::string(e.getmessage().cstr());
  }
}

// One caller makes every call of a sequence in which the receiver, its
// methods and their answers change; each outcome is that of callmethod.
TEST(LoopCaller, EachCallAsCallmethodMakesIt) {
  kelotest::Machine vm;
  refusing = false;
  vm.rt.addsub("T_f_0", nativef);
  klObject* a = vm.object("A.instance", sub("f", 0, "pushstr \"a\"\ndoret 1\n"));
  klObject* m = vm.object("M.instance", "native f T_f_0\n" + sub("f", 0, "pushstr \"m\"\ndoret 1\n"));
  klObject* one = vm.object("One.instance", sub("f", 1, "pushparam 0\ndoret 1\n"));
  klObject* bad = vm.object("Bad.instance", sub("f", 0, "pushstr \"boom\"\nraise\n"));
  klObject* arg = kelo::makestring("x", &vm.rt);
  vm.objects.push_back(arg);
  struct Step {
    klObject* obj;
    int argc;
    bool refuse;        // the native refuses
    bool grow = false;  // before the call, One gets a native f that takes no argument
  };
  const std::vector<Step> steps = {
      {a, 0, false},         {a, 0, false},   {m, 0, false},   {m, 0, true},    {m, 0, false},
      {one, 1, false},       {one, 0, false}, {one, 1, false}, {bad, 0, false}, {a, 0, false},
      {one, 0, false, true}, {one, 1, false}, {one, 0, false}, {m, 0, true},
  };
  kelo::LoopCaller caller;
  for (size_t k = 0; k < steps.size(); ++k) {
    const Step& s = steps[k];
    if (s.grow) {
      auto* f = new kelo::NativeMethod(&vm.rt);
      f->setname("f");
      f->handler = nativef;
      vm.rt.findinterface("One.instance")->methods.add(f);
    }
    refusing = s.refuse;
    nativecalls = 0;
    klObject* args[] = {arg};
    std::string expected = outcome([&] { return s.obj->callmethod("f", args, s.argc); });
    int expectedcalls = nativecalls;
    nativecalls = 0;
    EXPECT_EQ(outcome([&] { return caller.call(s.obj, "f", args, s.argc); }), expected) << k;
    EXPECT_EQ(nativecalls, expectedcalls) << k;  // a refusing native is asked once
  }
  refusing = false;
}

// Past the native nesting limit no method is entered, by either way.
TEST(LoopCaller, NestingLimit) {
  kelotest::Machine vm;
  klObject* a = vm.object("A.instance", sub("f", 0, "pushstr \"a\"\ndoret 1\n"));
  kelo::LoopCaller caller;
  EXPECT_EQ(caller.call(a, "f", nullptr, 0)->tostring(), "a");
  int was = kelo::Interpreter::nesting;
  kelo::Interpreter::nesting = kelo::Interpreter::MAXNESTING;
  std::string general = outcome([&] { return a->callmethod("f", nullptr, 0); });
  std::string kept = outcome([&] { return caller.call(a, "f", nullptr, 0); });
  kelo::Interpreter::nesting = was;
  EXPECT_EQ(general, "!Stack overflow");
  EXPECT_EQ(kept, general);
  EXPECT_EQ(caller.call(a, "f", nullptr, 0)->tostring(), "a");
}

}  // namespace
