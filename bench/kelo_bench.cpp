// The interpreter and the number natives against Lua 5.4 on the same
// algorithms: fib(30), a loop summing 1 to 10^7, 10^7 method calls on an
// instance and binary trees of depth 16 with a two-field class. The scripts
// are compiled text in the shapes the compiler writes: a local is found in
// the locals (find, then getprop), arithmetic calls the operator methods of
// Number, a method body joins "this" into its locals. fib and the sum also
// run in the direct-arithmetic form ("directly" blocks). A 1 MB text is
// built from 10^5 pieces with a StringBuffer, against Lua's table.concat.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "mabo/com/gram.h"
#include "mabo/com/utils.h"
#include "mabo/kelo/klint.h"
#include "mabo/kelo/klrt.h"
#include "mabo/kelo/klstd.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

// ---- pieces of compiled code ----

std::string get(const std::string& x) { return "pushlocals\nfind 011 " + x + "\ngetprop " + x + "\n"; }
std::string let(const std::string& x, const std::string& v) { return v + "pushlocals\ninitprop " + x + "\npolypop 2\n"; }
std::string assign(const std::string& x, const std::string& v) {
  return v + "pushlocals\nfind 011 " + x + "\nassignprop " + x + "\npolypop 2\n";
}
// left op right: the right operand first, the left one is called.
std::string op(const std::string& l, const char* name, const std::string& r) {
  return r + l + "cm op:" + name + " 1\n";
}
std::string num(const char* v) { return std::string("pushnum ") + v + "\n"; }
const std::string SCOPE = "pushthis\npushlocals\njoin\npolypop 2\n";
std::string sub(const std::string& name, int n, const std::string& code) {
  return "sub " + name + " " + std::to_string(n) + "\ncode\n" + code + "pushnull\ndoret 1\nend\n";
}
std::string args(const std::vector<std::string>& names) {
  std::string t;
  for (size_t i = 0; i < names.size(); ++i) t += "pushparam " + std::to_string(i) + "\n" + let(names[i], "").substr(0);
  return t;
}

// The class Node(left, right) and the bench module's functions.
std::string script() {
  std::string sum = SCOPE + let("s", num("0")) + let("i", num("1")) + "@1:\n" + op(get("i"), "let", num("10000000")) +
                    "condnotjmp 2\n" + assign("s", op(get("s"), "add", get("i"))) +
                    assign("i", op(get("i"), "add", num("1"))) + "jmp 1\n@2:\n" + get("s") + "doret 1\n";
  std::string sumdirect = SCOPE + let("s", num("0")) + let("i", num("1")) + "@1:\n" + num("10000000") + get("i") +
                          "flet\ncondnotjmp 2\n" + assign("s", get("i") + get("s") + "fadd\n") +
                          assign("i", get("i") + "faddc 1\n") + "jmp 1\n@2:\n" + get("s") + "doret 1\n";
  std::string fib = SCOPE + "pushparam 0\npushlocals\ninitprop n\npolypop 2\n" + op(get("n"), "lt", num("2")) +
                    "condnotjmp 1\n" + get("n") + "doret 1\n@1:\n" + op(get("n"), "sub", num("2")) + "pushthis\ncm fib 1\n" +
                    op(get("n"), "sub", num("1")) + "pushthis\ncm fib 1\ncm op:add 1\ndoret 1\n";
  std::string fibdirect = SCOPE + "pushparam 0\npushlocals\ninitprop n\npolypop 2\n" + num("2") + get("n") +
                          "flt\ncondnotjmp 1\n" + get("n") + "doret 1\n@1:\n" + num("1") + get("n") +
                          "fsub\npushthis\ncm fibdirect 1\n" + num("2") + get("n") +
                          "fsub\npushthis\ncm fibdirect 1\nfadd\ndoret 1\n";
  // var c = new Counter(); for 10^7 times c.add(1); return c.n
  std::string calls = SCOPE + let("c", "pushsys\ngetprop Counter\ncm op:new 0\n") + let("i", num("0")) + "@1:\n" +
                      op(get("i"), "lt", num("10000000")) + "condnotjmp 2\n" + num("1") + get("c") +
                      "cm add 1\npop\n" + assign("i", op(get("i"), "add", num("1"))) + "jmp 1\n@2:\n" + get("c") +
                      "cm get:n 0\ndoret 1\n";
  // function make(d) { if (d == 0) return new Node(null, null);
  //   return new Node(make(d - 1), make(d - 1)); }
  std::string make = SCOPE + "pushparam 0\npushlocals\ninitprop d\npolypop 2\n" + op(get("d"), "eq", num("0")) +
                     "condnotjmp 1\npushnull\npushnull\npushsys\ngetprop Node\ncm op:new 2\ndoret 1\n@1:\n" +
                     op(get("d"), "sub", num("1")) + "pushthis\ncm make 1\n" + op(get("d"), "sub", num("1")) +
                     "pushthis\ncm make 1\npushsys\ngetprop Node\ncm op:new 2\ndoret 1\n";
  // var b = new StringBuffer(); for 10^5 times b.add("abcdefghi\n");
  // return new String(b).length
  std::string buffer = SCOPE + let("b", "pushsys\ngetprop StringBuffer\ncm op:new 0\n") + let("i", num("0")) +
                       "@1:\n" + num("100000") + get("i") + "flt\ncondnotjmp 2\npushstr \"abcdefghi\\n\"\n" +
                       get("b") + "cm add 1\npop\n" + assign("i", get("i") + "faddc 1\n") + "jmp 1\n@2:\n" +
                       get("b") + "pushsys\ngetprop String\ncm op:new 1\ncm get:length 0\ndoret 1\n";
  // function check(t) { if (t.left == null) return 1;
  //   return 1 + check(t.left) + check(t.right); }
  std::string check = SCOPE + "pushparam 0\npushlocals\ninitprop t\npolypop 2\npushnull\n" + get("t") +
                      "cm get:left 0\ntesteq\ncondnotjmp 1\npushnum 1\ndoret 1\n@1:\n" + get("t") +
                      "cm get:right 0\npushthis\ncm check 1\n" + get("t") +
                      "cm get:left 0\npushthis\ncm check 1\npushnum 1\ncm op:add 1\ncm op:add 1\ndoret 1\n";
  std::string trees = SCOPE + "pushparam 0\npushthis\ncm make 1\npushthis\ncm check 1\ndoret 1\n";

  // A class with fields (name and initial value code), a constructor with
  // the given parameters and body, a getter per field and more members.
  auto cls = [&](const std::string& x, const std::vector<std::pair<std::string, std::string>>& fields,
                 const std::vector<std::string>& params, const std::string& body, const std::string& members) {
    std::string init = SCOPE, getters;
    for (const auto& f : fields) {
      init += f.second + "pushthis\ninitprop " + f.first + "\npolypop 2\n";
      getters += sub("get:" + f.first, 0, "pushthis\ngetprop " + f.first + "\ndoret 1\n");
    }
    std::string n = std::to_string(params.size());
    std::string ctor = SCOPE + "pushthis\nxcm @init_instance:" + x + " 0\njnx 1\n@1:\npop\n" + args(params) + body;
    return "interface " + x + ".instance\ninclude=Object.instance\ncreatoras=Object.instance\nbegin\n" +
           sub("getClass", 0, "pushsys\ngetprop " + x + "\ndoret 1\n") +
           sub("@init_instance:" + x, 0, init + "pushnull\ndoret 1\n") + getters + members +
           sub("@constructor", int(params.size()), ctor + "pushthis\ndoret 1\n") + "end\ninterface " + x +
           ".class\nbegin\n" +
           sub("op:new", int(params.size()),
               "co " + x + ".instance\ndup 2\ngetprop @module\nxchg 1 2\njoin\nxchg 1 3\npolypop 2\ncm @constructor " + n +
                   "\ndoret 1\n") +
           "end\n";
  };
  std::string counteradd = SCOPE + args({"x"}) + assign("n", op(get("n"), "add", get("x")));
  std::string classes =
      "interface B.module\ninitproc=@createclasses,2\nautocreate=1\nbegin\n" +
      sub("@createclasses", 0,
          "co Node.class\npushsys\nsetprop Node\npop\npushthis\nxchg 1 2\nsetprop @module\nxchg 1 2\npop\n"
          "co Counter.class\npushsys\nsetprop Counter\npop\npushthis\nxchg 1 2\nsetprop @module\nxchg 1 2\npop\n") +
      "end\n" +
      cls("Node", {{"left", "pushnull\n"}, {"right", "pushnull\n"}}, {"l", "r"},
          assign("left", get("l")) + assign("right", get("r")), "") +
      cls("Counter", {{"n", num("0")}}, {}, "", sub("add", 1, counteradd));
  return classes + "interface Bench.instance\nbegin\n" + sub("sum", 0, sum) + sub("sumdirect", 0, sumdirect) +
         sub("fib", 1, fib) + sub("fibdirect", 1, fibdirect) + sub("calls", 0, calls) + sub("make", 1, make) +
         sub("check", 1, check) + sub("trees", 1, trees) + sub("buffer", 0, buffer) + "end\n";
}

struct Kelo {
  Kelo() {
    kelo::registerklstd(&rt);
    kelo::registerklobjectnatives(&rt);
    mabo::string prelude = mabo::readfile(MABO_KELO_PRELUDE, "r");
    gram::TextCursor p(prelude.cstr());
    rt.loadsections(p);
    std::string text = "interface Exception.instance\nbegin\nend\n" + script();
    gram::TextCursor c(text.c_str());
    rt.loadsections(c);
    rt.loadall();
    obj = new kelo::klInstance(&rt, "Bench.instance");
  }
  ~Kelo() { obj->release(); }
  double call(const char* method, double arg = -1) {
    kelo::klObject* a = kelo::makenumber(arg, &rt);
    double v = obj->callmethod(method, &a, arg < 0 ? 0 : 1)->tofloat();
    a->release();
    return v;
  }
  kelo::Runtime rt;
  kelo::klObject* obj;
};

const char* const LUASCRIPT =
    "function sum()\n"
    "  local s, i = 0, 1\n"
    "  while i <= 10000000 do s = s + i; i = i + 1 end\n"
    "  return s\n"
    "end\n"
    "function fib(n)\n"
    "  if n < 2 then return n end\n"
    "  return fib(n - 1) + fib(n - 2)\n"
    "end\n"
    "Counter = {}\n"
    "Counter.__index = Counter\n"
    "function Counter.new() return setmetatable({n = 0}, Counter) end\n"
    "function Counter:add(x) self.n = self.n + x end\n"
    "function calls()\n"
    "  local c, i = Counter.new(), 0\n"
    "  while i < 10000000 do c:add(1); i = i + 1 end\n"
    "  return c.n\n"
    "end\n"
    "function make(d)\n"
    "  if d == 0 then return {left = false, right = false} end\n"
    "  return {left = make(d - 1), right = make(d - 1)}\n"
    "end\n"
    "function check(t)\n"
    "  if not t.left then return 1 end\n"
    "  return 1 + check(t.left) + check(t.right)\n"
    "end\n"
    "function trees(d) return check(make(d)) end\n"
    "function buffer()\n"
    "  local t = {}\n"
    "  for i = 1, 100000 do t[i] = 'abcdefghi\\n' end\n"
    "  return #table.concat(t)\n"
    "end\n";

struct Lua {
  Lua() : L(luaL_newstate()) {
    luaL_openlibs(L);
    luaL_dostring(L, LUASCRIPT);
  }
  ~Lua() { lua_close(L); }
  double call(const char* fn, int arg = -1) {
    lua_getglobal(L, fn);
    if (arg >= 0) lua_pushinteger(L, arg);
    lua_call(L, arg >= 0 ? 1 : 0, 1);
    double v = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return v;
  }
  lua_State* L;
};

template <class VM>
void run(benchmark::State& st, const char* fn, int arg, double expected) {
  VM vm;
  for (auto _ : st)
    if (vm.call(fn, arg) != expected) st.SkipWithError("wrong result");
}

void BM_KeloFib30(benchmark::State& st) { run<Kelo>(st, "fib", 30, 832040); }
void BM_KeloFib30Direct(benchmark::State& st) { run<Kelo>(st, "fibdirect", 30, 832040); }
void BM_LuaFib30(benchmark::State& st) { run<Lua>(st, "fib", 30, 832040); }
void BM_KeloSum(benchmark::State& st) { run<Kelo>(st, "sum", -1, 50000005000000.0); }
void BM_KeloSumDirect(benchmark::State& st) { run<Kelo>(st, "sumdirect", -1, 50000005000000.0); }
void BM_LuaSum(benchmark::State& st) { run<Lua>(st, "sum", -1, 50000005000000.0); }
void BM_KeloMethodCalls(benchmark::State& st) { run<Kelo>(st, "calls", -1, 10000000); }
void BM_LuaMethodCalls(benchmark::State& st) { run<Lua>(st, "calls", -1, 10000000); }
void BM_KeloBinaryTrees16(benchmark::State& st) { run<Kelo>(st, "trees", 16, 131071); }
void BM_LuaBinaryTrees16(benchmark::State& st) { run<Lua>(st, "trees", 16, 131071); }
void BM_KeloStringBuffer1MB(benchmark::State& st) { run<Kelo>(st, "buffer", -1, 1000000); }
void BM_LuaTableConcat1MB(benchmark::State& st) { run<Lua>(st, "buffer", -1, 1000000); }

BENCHMARK(BM_KeloFib30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeloFib30Direct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaFib30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeloSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeloSumDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeloMethodCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaMethodCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeloBinaryTrees16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaBinaryTrees16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeloStringBuffer1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaTableConcat1MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
