// Script Array sorts and the QuickSorter against Lua 5.4's table.sort in
// the same run, on 10^5 items: random integers with an inline comparison
// (Lua: a comparison function), lower-case ASCII words by their texts (Lua:
// strings compared by the default order), and rows of two word keys sorted
// by a QuickSorter whose order an Array takes with reOrder (Lua: a two-key
// comparison function). Every run sorts a fresh copy of the same data; the
// copying is not timed. The scripts are a source module compiled in memory
// and run through the runtime; both sides must end in the same order.
#include <benchmark/benchmark.h>

#include <algorithm>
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

const char* const KELOSOURCE = R"(library module S;
function numbers(a) { a.sort({ left - right }); }
function words(a) { a.sort(); }
function rows(a) {
  var q = new QuickSorter();
  var i = 0;
  var n = a.count;
  while (i < n) {
    var r = a[i];
    q.push(r[0], r[1]);
    i = i + 1;
  }
  a.reOrder(q.sort());
}
)";

const char* const LUASOURCE = R"(
function numbers(t) table.sort(t, function(a, b) return a < b end) end
function words(t) table.sort(t) end
function rows(t)
  table.sort(t, function(x, y)
    if x[1] ~= y[1] then return x[1] < y[1] end
    return x[2] < y[2]
  end)
end
)";

// The same pseudo-random data on both sides.
struct Data {
  Data() {
    uint32_t s = 12345;
    auto next = [&s] { return s = s * 1103515245u + 12345u, (s >> 8) & 0xffffff; };
    auto word = [&next](int len) {
      std::string w;
      for (int k = 0; k < len; ++k) w += char('a' + next() % 26);
      return w;
    };
    std::vector<std::string> firsts;
    for (int i = 0; i < 100; ++i) firsts.push_back(word(5));
    for (int i = 0; i < N; ++i) {
      numbers.push_back(int32_t(next() % 1000000000));
      words.push_back(word(3 + int(next() % 8)));
      rows.push_back({firsts[next() % 100], word(6)});
    }
  }
  std::vector<int32_t> numbers;
  std::vector<std::string> words;
  std::vector<std::pair<std::string, std::string>> rows;
};

const Data& data() {
  static Data d;
  return d;
}

struct Kelo {
  Kelo() {
    benchkelo::loadsource(rt, KELOSOURCE, "S");
    module = rt.getsystem()->getprop("S");
  }
  ~Kelo() {
    if (source) source->release();
    if (work) work->release();
  }
  void add(kelo::klArray* a, kelo::klObject* o) {
    a->items.add(o);
    o->release();
  }
  void load(const std::vector<int32_t>& v) {
    source = new kelo::klArray(&rt);
    for (int32_t x : v) add(source, kelo::makenumber(x, &rt));
  }
  void load(const std::vector<std::string>& v) {
    source = new kelo::klArray(&rt);
    for (const std::string& w : v) add(source, kelo::makestring(w.c_str(), &rt));
  }
  void load(const std::vector<std::pair<std::string, std::string>>& v) {
    source = new kelo::klArray(&rt);
    for (const auto& r : v) {
      kelo::klArray* row = new kelo::klArray(&rt);
      add(row, kelo::makestring(r.first.c_str(), &rt));
      add(row, kelo::makestring(r.second.c_str(), &rt));
      add(source, row);
    }
  }
  void fresh() {
    if (!work) work = new kelo::klArray(&rt);
    kelo::klHasItems::assign(work, source);
  }
  void sort(const char* name) {
    kelo::klObject* a = work;
    module->callmethod(name, &a, 1);
  }
  // The item at i as Lua would show it: the number, the word, or the row's
  // keys joined by a space.
  std::string item(int i) {
    kelo::klObject* o = work->items[i];
    if (kelo::klArray* row = dynamic_cast<kelo::klArray*>(o))
      return std::string(row->items[0]->tostring().cstr()) + " " + row->items[1]->tostring().cstr();
    return o->tostring().cstr();
  }

  kelo::Runtime rt;
  kelo::klObject* module;
  kelo::klArray* source = nullptr;
  kelo::klArray* work = nullptr;
};

struct Lua {
  Lua() : L(luaL_newstate()) {
    luaL_openlibs(L);
    luaL_dostring(L, LUASOURCE);
  }
  ~Lua() { lua_close(L); }
  void load(const std::vector<int32_t>& v) {
    lua_createtable(L, int(v.size()), 0);
    for (size_t i = 0; i < v.size(); ++i) {
      lua_pushinteger(L, v[i]);
      lua_rawseti(L, -2, lua_Integer(i + 1));
    }
    source = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  void load(const std::vector<std::string>& v) {
    lua_createtable(L, int(v.size()), 0);
    for (size_t i = 0; i < v.size(); ++i) {
      lua_pushstring(L, v[i].c_str());
      lua_rawseti(L, -2, lua_Integer(i + 1));
    }
    source = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  void load(const std::vector<std::pair<std::string, std::string>>& v) {
    lua_createtable(L, int(v.size()), 0);
    for (size_t i = 0; i < v.size(); ++i) {
      lua_createtable(L, 2, 0);
      lua_pushstring(L, v[i].first.c_str());
      lua_rawseti(L, -2, 1);
      lua_pushstring(L, v[i].second.c_str());
      lua_rawseti(L, -2, 2);
      lua_rawseti(L, -2, lua_Integer(i + 1));
    }
    source = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  // A shallow copy of the source table, as the work table.
  void fresh() {
    if (work != LUA_NOREF) luaL_unref(L, LUA_REGISTRYINDEX, work);
    lua_rawgeti(L, LUA_REGISTRYINDEX, source);
    lua_Integer n = lua_Integer(lua_rawlen(L, -1));
    lua_createtable(L, int(n), 0);
    for (lua_Integer i = 1; i <= n; ++i) {
      lua_rawgeti(L, -2, i);
      lua_rawseti(L, -2, i);
    }
    work = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pop(L, 1);
  }
  void sort(const char* name) {
    lua_getglobal(L, name);
    lua_rawgeti(L, LUA_REGISTRYINDEX, work);
    lua_call(L, 1, 0);
  }
  std::string item(int i) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, work);
    lua_rawgeti(L, -1, i + 1);
    std::string s;
    if (lua_istable(L, -1)) {
      lua_rawgeti(L, -1, 1);
      lua_rawgeti(L, -2, 2);
      s = std::string(lua_tostring(L, -2)) + " " + lua_tostring(L, -1);
      lua_pop(L, 2);
    } else {
      s = lua_tostring(L, -1);
    }
    lua_pop(L, 2);
    return s;
  }

  lua_State* L;
  int source = LUA_NOREF;
  int work = LUA_NOREF;
};

// What the sorted work list must hold at position i.
template <class T>
std::string expected(std::vector<T> v, int i) {
  std::stable_sort(v.begin(), v.end());
  if constexpr (std::is_same_v<T, int32_t>)
    return std::to_string(v[size_t(i)]);
  else if constexpr (std::is_same_v<T, std::string>)
    return v[size_t(i)];
  else
    return v[size_t(i)].first + " " + v[size_t(i)].second;
}

template <class VM, class T>
void run(benchmark::State& st, const char* name, const std::vector<T>& v) {
  VM vm;
  vm.load(v);
  for (auto _ : st) {
    st.PauseTiming();
    vm.fresh();
    st.ResumeTiming();
    vm.sort(name);
  }
  for (int i : {0, N / 2, N - 1})
    if (vm.item(i) != expected(v, i)) st.SkipWithError("wrong order");
}

void BM_KeloSortNumbersInline(benchmark::State& st) { run<Kelo>(st, "numbers", data().numbers); }
void BM_LuaSortNumbersFunction(benchmark::State& st) { run<Lua>(st, "numbers", data().numbers); }
void BM_KeloSortWords(benchmark::State& st) { run<Kelo>(st, "words", data().words); }
void BM_LuaSortWords(benchmark::State& st) { run<Lua>(st, "words", data().words); }
void BM_KeloQuickSorterTwoKeys(benchmark::State& st) { run<Kelo>(st, "rows", data().rows); }
void BM_LuaSortTwoKeys(benchmark::State& st) { run<Lua>(st, "rows", data().rows); }

BENCHMARK(BM_KeloSortNumbersInline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaSortNumbersFunction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeloSortWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaSortWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeloQuickSorterTwoKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaSortTwoKeys)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
