// Script Array searches against Lua 5.4 loops in the same run, over 10^5
// items whose match is the last one, so every search passes every item:
// searchString (Lua: a loop comparing strings with ==), searchInt and
// search (Lua: a loop comparing numbers with ==), searchIf with an inline
// predicate (Lua: a loop calling a predicate function), and a script loop
// counting the texts that contain a word by String.indexOf (Lua: a loop
// with string.find and plain matching). The scripts are a source module
// compiled in memory and run through the runtime; both sides must find the
// same position or count.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kelomodule.h"
#include "mabo/kelo/std/klarray.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

const int N = 100000;

const char* const KELOSOURCE = R"(library module F;
function searchstring(a, x) { return a.searchString(x); }
function searchint(a, x) { return a.searchInt(x); }
function search(a, x) { return a.search(x); }
function searchif(a, x) { return a.searchIfIndex({ value == x }); }
function indexof(a, x) {
  var c = 0;
  var i = 0;
  var n = a.count;
  while (i < n) {
    if (a[i].indexOf(x) >= 0) c = c + 1;
    i = i + 1;
  }
  return c;
}
)";

const char* const LUASOURCE = R"(
function searcheq(t, x)
  for i = 1, #t do
    if t[i] == x then return i - 1 end
  end
  return -1
end
function searchif(t, x)
  local f = function(v) return v == x end
  for i = 1, #t do
    if f(t[i]) then return i - 1 end
  end
  return -1
end
function indexof(t, x)
  local c = 0
  for i = 1, #t do
    if string.find(t[i], x, 1, true) then c = c + 1 end
  end
  return c
end
)";

// Item i is the number i, or the text "item" i " of the list".
std::string text(int i) { return "item " + std::to_string(i) + " of the list"; }

struct Kelo {
  Kelo() {
    benchkelo::loadsource(rt, KELOSOURCE, "F");
    module = rt.getsystem()->getprop("F");
    numbers = new kelo::klArray(&rt);
    texts = new kelo::klArray(&rt);
    for (int i = 0; i < N; ++i) {
      add(numbers, kelo::makenumber(i, &rt));
      add(texts, kelo::makestring(text(i).c_str(), &rt));
    }
  }
  ~Kelo() {
    numbers->release();
    texts->release();
  }
  static void add(kelo::klArray* a, kelo::klObject* o) {
    a->items.add(o);
    o->release();
  }
  double call(const char* name, kelo::klArray* a, kelo::klObject* x) {
    kelo::klObject* args[] = {a, x};
    auto r = module->callmethod(name, args, 2);
    return r ? r->tofloat() : -2;
  }
  double searchtext(const char* name, const std::string& x) {
    kelo::klObject* s = kelo::makestring(x.c_str(), &rt);
    double r = call(name, texts, s);
    s->release();
    return r;
  }
  double searchnumber(const char* name, int x) {
    kelo::klObject* n = kelo::makenumber(x, &rt);
    double r = call(name, numbers, n);
    n->release();
    return r;
  }

  kelo::Runtime rt;
  kelo::klObject* module;
  kelo::klArray* numbers;
  kelo::klArray* texts;
};

struct Lua {
  Lua() : L(luaL_newstate()) {
    luaL_openlibs(L);
    luaL_dostring(L, LUASOURCE);
    lua_createtable(L, N, 0);
    for (int i = 0; i < N; ++i) {
      lua_pushinteger(L, i);
      lua_rawseti(L, -2, i + 1);
    }
    numbers = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_createtable(L, N, 0);
    for (int i = 0; i < N; ++i) {
      lua_pushstring(L, text(i).c_str());
      lua_rawseti(L, -2, i + 1);
    }
    texts = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  ~Lua() { lua_close(L); }
  double call(const char* name, int table) {
    lua_getglobal(L, name);
    lua_rawgeti(L, LUA_REGISTRYINDEX, table);
    lua_rotate(L, -3, -1);  // x, function, table -> function, table, x
    lua_call(L, 2, 1);
    double v = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return v;
  }
  double searchtext(const char* name, const std::string& x) {
    lua_pushstring(L, x.c_str());
    return call(name, texts);
  }
  double searchnumber(const char* name, int x) {
    lua_pushinteger(L, x);
    return call(name, numbers);
  }

  lua_State* L;
  int numbers, texts;
};

template <class VM>
void texts(benchmark::State& st, const char* name, const std::string& x, double expected) {
  VM vm;
  for (auto _ : st)
    if (vm.searchtext(name, x) != expected) st.SkipWithError("wrong result");
}

template <class VM>
void numbers(benchmark::State& st, const char* name, int x) {
  VM vm;
  for (auto _ : st)
    if (vm.searchnumber(name, x) != x) st.SkipWithError("wrong position");
}

void BM_KeloSearchString(benchmark::State& st) { texts<Kelo>(st, "searchstring", text(N - 1), N - 1); }
void BM_LuaSearchString(benchmark::State& st) { texts<Lua>(st, "searcheq", text(N - 1), N - 1); }
void BM_KeloSearchInt(benchmark::State& st) { numbers<Kelo>(st, "searchint", N - 1); }
void BM_LuaSearchInt(benchmark::State& st) { numbers<Lua>(st, "searcheq", N - 1); }
void BM_KeloSearchEquality(benchmark::State& st) { numbers<Kelo>(st, "search", N - 1); }
void BM_LuaSearchEquality(benchmark::State& st) { numbers<Lua>(st, "searcheq", N - 1); }
void BM_KeloSearchIfInline(benchmark::State& st) { numbers<Kelo>(st, "searchif", N - 1); }
void BM_LuaSearchIfFunction(benchmark::State& st) { numbers<Lua>(st, "searchif", N - 1); }
// "1 of" is in the texts of the numbers ending in 1: a tenth of them.
void BM_KeloIndexOfTexts(benchmark::State& st) { texts<Kelo>(st, "indexof", "1 of", N / 10); }
void BM_LuaFindPlainTexts(benchmark::State& st) { texts<Lua>(st, "indexof", "1 of", N / 10); }

BENCHMARK(BM_KeloSearchString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaSearchString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeloSearchInt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaSearchInt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeloSearchEquality)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaSearchEquality)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeloSearchIfInline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaSearchIfFunction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeloIndexOfTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaFindPlainTexts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
