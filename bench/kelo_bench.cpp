// The interpreter and the number natives against Lua 5.4 on the same
// algorithms: fib(30), a loop summing 1 to 10^7, 10^7 method calls on an
// instance and binary trees of depth 16 with a two-field class. The script
// is a source module compiled in memory, on the standard natives and the
// binding prelude: arithmetic calls the operator methods of Number, as
// scripts do by default; fib and the sum also run in "directly" blocks,
// where the compiler writes number instructions instead. A 1 MB text is
// built from 10^5 pieces with a StringBuffer, against Lua's table.concat.
// The binary trees also run once each in a new run of this program, which
// reports the peak resident size that runtime and trees added as the
// counter peak_MB.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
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

// A size from /proc/self/status ("VmRSS:", "VmHWM:"), in kB; -1 when absent.
long statuskb(const char* key) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  while (kb < 0 && std::fgets(line, sizeof line, f))
    if (std::strncmp(line, key, std::strlen(key)) == 0) kb = std::atol(line + std::strlen(key));
  std::fclose(f);
  return kb;
}

// The binary trees of depth 16 on the named side ("kelo" or "lua"), run
// once in a program of its own; prints the peak resident size that the
// runtime and the trees added to the program, in MB, or -1 when the result
// was wrong.
int peakchild(const char* side) {
  long base = statuskb("VmRSS:");
  bool right;
  if (std::strcmp(side, "kelo") == 0) {
    Kelo vm;
    right = vm.call("trees", 16) == 131071;
  } else {
    Lua vm;
    right = vm.call("trees", 16) == 131071;
  }
  std::printf("%.3f\n", right ? double(statuskb("VmHWM:") - base) / 1024 : -1.0);
  return 0;
}

// peakchild in a new run of this program: the pools this process filled
// before (kept for reuse, never returned) would hide what the trees take.
double peakmb(const char* side) {
  int out[2];
  if (pipe(out) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    char self[] = "bench_kelo", flag[] = "--peak-of";
    char* args[] = {self, flag, const_cast<char*>(side), nullptr};
    execv("/proc/self/exe", args);
    _exit(127);
  }
  close(out[1]);
  char text[64] = {};
  ssize_t n = pid > 0 ? read(out[0], text, sizeof text - 1) : -1;
  close(out[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return n > 0 ? std::atof(text) : -1;
}

void peak(benchmark::State& st, const char* side) {
  double mb = -1;
  for (auto _ : st) mb = peakmb(side);
  if (mb < 0) st.SkipWithError("wrong result or no child");
  st.counters["peak_MB"] = mb;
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
void BM_KeloBinaryTrees16Peak(benchmark::State& st) { peak(st, "kelo"); }
void BM_LuaBinaryTrees16Peak(benchmark::State& st) { peak(st, "lua"); }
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
BENCHMARK(BM_KeloBinaryTrees16Peak)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaBinaryTrees16Peak)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeloStringBuffer1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaTableConcat1MB)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--peak-of") == 0) return peakchild(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
