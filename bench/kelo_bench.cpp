// The interpreter and the number natives against Lua 5.4 on the same
// algorithms: fib(30), a loop summing 1 to 10^7, 10^7 method calls on an
// instance and binary trees of depth 16 with a two-field class. The script
// is a source module compiled in memory, on the standard natives and the
// binding prelude: arithmetic calls the operator methods of Number, as
// scripts do by default; fib and the sum also run in "directly" blocks,
// where the compiler writes number instructions instead. A 1 MB text is
// built from 10^5 pieces with a StringBuffer, against Lua's table.concat.
#include <benchmark/benchmark.h>

#include <memory>

#include "kelomodule.h"
#include "mabo/com/gram.h"
#include "mabo/com/utils.h"
#include "mabo/kelo/olek/olekgram.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

const char* const SCRIPT = R"(module Bench;
function sum() {
  var s = 0;
  var i = 1;
  while (i <= 10000000) { s = s + i; i = i + 1; }
  return s;
}
function sumdirect() {
  var s = 0;
  var i = 1;
  directly while (i <= 10000000) { s = s + i; i = i + 1; }
  return s;
}
function fib(n) {
  if (n < 2) return n;
  return fib(n - 1) + fib(n - 2);
}
function fibdirect(n) {
  directly {
    if (n < 2) return n;
    return fibdirect(n - 1) + fibdirect(n - 2);
  }
}
class Counter {
  readonly n;
  constructor() { n = 0; }
  function add(x) { n = n + x; }
}
function calls() {
  var c = new Counter();
  var i = 0;
  while (i < 10000000) { c.add(1); i = i + 1; }
  return c.n;
}
class Node {
  readonly left, right;
  constructor(l, r) { left = l; right = r; }
}
function make(d) {
  if (d == 0) return new Node(null, null);
  return new Node(make(d - 1), make(d - 1));
}
function check(t) {
  if (t.left === null) return 1;
  return 1 + check(t.left) + check(t.right);
}
function trees(d) { return check(make(d)); }
function buffer() {
  var b = new StringBuffer();
  var i = 0;
  directly while (i < 100000) { b.add("abcdefghi\n"); i = i + 1; }
  return new String(b).length;
}
)";

struct Kelo {
  Kelo() {
    benchkelo::loadsource(rt, SCRIPT, "BENCH");
    obj = rt.getsystem()->getprop("Bench");
  }
  double call(const char* method, double arg = -1) {
    kelo::klObject* a = kelo::makenumber(arg, &rt);
    double v = obj->callmethod(method, &a, arg < 0 ? 0 : 1)->tofloat();
    a->release();
    return v;
  }
  kelo::Runtime rt;
  kelo::klObject* obj;  // the module, held by its global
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
