// Script Arrays against Lua 5.4 tables: binary trees whose nodes are
// two-item Arrays and whose leaves are empty Arrays (stretch tree, long-lived
// tree, then 2^(max-d+4) trees of each even depth d from 4), depths 12 to
// 16. The script is a source module compiled in memory and run through the
// runtime; both programs must give the same check sum.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "kelomodule.h"
#include "mabo/com/gram.h"
#include "mabo/com/utils.h"
#include "mabo/kelo/olek/olekgram.h"
#include "mabo/kelo/olek/olekmodcode.h"
#include "mabo/kelo/olek/olektree.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klint.h"
#include "mabo/kelo/vm/klrt.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

const char* const KELOSOURCE = R"(library module B;
function make(d) {
  if (d == 0) return new Array();
  var a = new Array();
  a.push(make(d - 1), make(d - 1));
  return a;
}
function check(t) {
  if (t.count == 0) return 1;
  return 1 + check(t[0]) + check(t[1]);
}
function trees(n) {
  var maxd = n;
  if (maxd < 6) maxd = 6;
  var sum = check(make(maxd + 1));
  var longlived = make(maxd);
  var d = 4;
  while (d <= maxd) {
    var iters = 1;
    var k = 0;
    while (k < maxd - d + 4) { iters = iters * 2; k = k + 1; }
    var i = 0;
    while (i < iters) { sum = sum + check(make(d)); i = i + 1; }
    d = d + 2;
  }
  return sum + check(longlived);
}
)";

const char* const LUASOURCE = R"(
function make(d)
  if d == 0 then return {} end
  return {make(d - 1), make(d - 1)}
end
function check(t)
  if #t == 0 then return 1 end
  return 1 + check(t[1]) + check(t[2])
end
function trees(n)
  local maxd = n
  if maxd < 6 then maxd = 6 end
  local sum = check(make(maxd + 1))
  local longlived = make(maxd)
  local d = 4
  while d <= maxd do
    local iters = 1
    local k = 0
    while k < maxd - d + 4 do iters = iters * 2; k = k + 1 end
    local i = 0
    while i < iters do sum = sum + check(make(d)); i = i + 1 end
    d = d + 2
  end
  return sum + check(longlived)
end
)";

// What both programs must return.
double expected(int n) {
  int maxd = n < 6 ? 6 : n;
  auto nodes = [](int d) { return double((int64_t(1) << (d + 1)) - 1); };
  double sum = nodes(maxd + 1) + nodes(maxd);
  for (int d = 4; d <= maxd; d += 2) sum += double(int64_t(1) << (maxd - d + 4)) * nodes(d);
  return sum;
}

struct Kelo {
  Kelo() {
    benchkelo::loadsource(rt, KELOSOURCE, "B");
    module = rt.getsystem()->getprop("B");
  }
  double trees(int n) {
    kelo::klObject* a = kelo::makenumber(n, &rt);
    double v = module->callmethod("trees", &a, 1)->tofloat();
    a->release();
    return v;
  }
  kelo::Runtime rt;
  kelo::klObject* module;
};

struct Lua {
  Lua() : L(luaL_newstate()) {
    luaL_openlibs(L);
    luaL_dostring(L, LUASOURCE);
  }
  ~Lua() { lua_close(L); }
  double trees(int n) {
    lua_getglobal(L, "trees");
    lua_pushinteger(L, n);
    lua_call(L, 1, 1);
    double v = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return v;
  }
  lua_State* L;
};

template <class VM>
void run(benchmark::State& st) {
  VM vm;
  int n = int(st.range(0));
  for (auto _ : st)
    if (vm.trees(n) != expected(n)) st.SkipWithError("wrong check sum");
}

void BM_KeloArrayTrees(benchmark::State& st) { run<Kelo>(st); }
void BM_LuaTableTrees(benchmark::State& st) { run<Lua>(st); }

// Each depth measured for both, side by side.
void depths(benchmark::internal::Benchmark* b) { b->DenseRange(12, 16)->Unit(benchmark::kMillisecond); }
BENCHMARK(BM_KeloArrayTrees)->Apply(depths);
BENCHMARK(BM_LuaTableTrees)->Apply(depths);

}  // namespace

BENCHMARK_MAIN();
