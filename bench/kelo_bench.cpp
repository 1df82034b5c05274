// The interpreter against Lua 5.4 on the same algorithms: a loop summing 1 to
// 10^7 in direct arithmetic and a recursive fib(30). The scripts are compiled
// text, written as the compiler writes direct arithmetic.
#include <benchmark/benchmark.h>

#include "mabo/com/gram.h"
#include "mabo/kelo/klint.h"
#include "mabo/kelo/klrt.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

const char* const SCRIPT =
    "interface Exception.instance\n"
    "begin\n"
    "end\n"
    "interface Bench.instance\n"
    "begin\n"
    "sub sum 0\n"
    "code\n"
    "pushnum 0\n"
    "pushlocals\n"
    "initprop s\n"
    "polypop 2\n"
    "pushnum 1\n"
    "pushlocals\n"
    "initprop i\n"
    "polypop 2\n"
    "@1:\n"
    "pushnum 10000000\n"
    "pushlocals\n"
    "getprop i\n"
    "flet\n"
    "condnotjmp 2\n"
    "pushlocals\n"
    "getprop i\n"
    "pushlocals\n"
    "getprop s\n"
    "fadd\n"
    "pushlocals\n"
    "assignprop s\n"
    "polypop 2\n"
    "pushlocals\n"
    "getprop i\n"
    "faddc 1\n"
    "pushlocals\n"
    "assignprop i\n"
    "polypop 2\n"
    "jmp 1\n"
    "@2:\n"
    "pushlocals\n"
    "getprop s\n"
    "doret 1\n"
    "end\n"
    "sub fib 1\n"
    "code\n"
    "pushnum 2\n"
    "pushparam 0\n"
    "flt\n"
    "condnotjmp 1\n"
    "pushparam 0\n"
    "doret 1\n"
    "@1:\n"
    "pushnum 1\n"
    "pushparam 0\n"
    "fsub\n"
    "pushthis\n"
    "cm fib 1\n"
    "pushnum 2\n"
    "pushparam 0\n"
    "fsub\n"
    "pushthis\n"
    "cm fib 1\n"
    "fadd\n"
    "doret 1\n"
    "end\n"
    "end\n";

struct Kelo {
  Kelo() {
    gram::TextCursor c(SCRIPT);
    rt.loadsections(c);
    obj = new kelo::klInstance(&rt, "Bench.instance");
  }
  ~Kelo() { obj->release(); }
  double call(const char* method, kelo::klObject** args, int argc) {
    return obj->callmethod(method, args, argc)->tofloat();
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
    "end\n";

struct Lua {
  Lua() : L(luaL_newstate()) {
    luaL_openlibs(L);
    luaL_dostring(L, LUASCRIPT);
  }
  ~Lua() { lua_close(L); }
  double call(const char* fn, int arg, bool witharg) {
    lua_getglobal(L, fn);
    if (witharg) lua_pushinteger(L, arg);
    lua_call(L, witharg ? 1 : 0, 1);
    double v = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return v;
  }
  lua_State* L;
};

void BM_KeloSum(benchmark::State& st) {
  Kelo k;
  for (auto _ : st) {
    double v = k.call("sum", nullptr, 0);
    if (v != 50000005000000.0) st.SkipWithError("wrong sum");
  }
}
BENCHMARK(BM_KeloSum)->Unit(benchmark::kMillisecond);

void BM_LuaSum(benchmark::State& st) {
  Lua l;
  for (auto _ : st) {
    double v = l.call("sum", 0, false);
    if (v != 50000005000000.0) st.SkipWithError("wrong sum");
  }
}
BENCHMARK(BM_LuaSum)->Unit(benchmark::kMillisecond);

void BM_KeloFib30(benchmark::State& st) {
  Kelo k;
  kelo::klObject* n = kelo::makenumber(30, &k.rt);
  for (auto _ : st) {
    double v = k.call("fib", &n, 1);
    if (v != 832040) st.SkipWithError("wrong fib");
  }
  n->release();
}
BENCHMARK(BM_KeloFib30)->Unit(benchmark::kMillisecond);

void BM_LuaFib30(benchmark::State& st) {
  Lua l;
  for (auto _ : st) {
    double v = l.call("fib", 30, true);
    if (v != 832040) st.SkipWithError("wrong fib");
  }
}
BENCHMARK(BM_LuaFib30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
