// The script compiler against Lua 5.4's compiler on programs of the same
// shape: N-line modules of classes and functions with parameters and
// locals, if/else, while and for loops, arithmetic and comparisons, calls,
// member access and string literals. Measured: parsemodule, P_Module::write
// and their sum, and the peer's work of "luac5.4 -o /dev/null" in process
// (luaL_loadbuffer, then lua_dump into a writer that discards).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "mabo/com/xerror.h"
#include "mabo/kelo/olek/olekparse.h"
#include "timereporter.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

// Each size is both a benchmark argument and the least number of lines in the generated source;
// Finalize walks the same list to pair results by their "/size" suffix.
const int SIZES[] = {1000, 10000, 100000};

// Counts newline characters, so a last line without '\n' is not counted; every generated block
// ends with one.
int countlines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

// One block of each language, k numbering its names.
std::string scriptblock(int k) {
  // k makes the class and function names of each block distinct, so a module of many blocks never
  // declares a name twice; each block is 26 lines long.
  std::string n = std::to_string(k);
  return "class C" + n + " {\n"
         "  var x;\n"
         "  constructor(a) { x = a; }\n"
         "  function read(d) { return x + d; }\n"
         "}\n"
         "function f" + n + "(a, b) {\n"
         "  var s = 0;\n"
         "  var i = 0;\n"
         "  while (i < a) {\n"
         "    if (i % 2 == 0) {\n"
         "      s = s + i * b;\n"
         "    } else {\n"
         "      s = s - 1;\n"
         "    }\n"
         "    i = i + 1;\n"
         "  }\n"
         "  for (var j = 0; j < 10; j++) {\n"
         "    s = s + j;\n"
         "  }\n"
         "  var o = new C" + n + "(s);\n"
         "  var t = \"text " + n + "\";\n"
         "  if (s > 100 && t != \"\") {\n"
         "    return o.read(s) + h(s, 1);\n"
         "  }\n"
         "  return o.x;\n"
         "}\n";
}

// The same control flow as scriptblock in Lua form: the class becomes a metatable with a
// constructor function, and "for j = 0, 9" covers the same ten values as the script's j < 10 loop;
// also 26 lines.
std::string luablock(int k) {
  std::string n = std::to_string(k);
  return "C" + n + " = {}\n"
         "C" + n + ".__index = C" + n + "\n"
         "function C" + n + ".new(a) local o = setmetatable({}, C" + n + "); o.x = a; return o end\n"
         "function C" + n + ":read(d) return self.x + d end\n"
         "\n"
         "function f" + n + "(a, b)\n"
         "  local s = 0\n"
         "  local i = 0\n"
         "  while i < a do\n"
         "    if i % 2 == 0 then\n"
         "      s = s + i * b\n"
         "    else\n"
         "      s = s - 1\n"
         "    end\n"
         "    i = i + 1\n"
         "  end\n"
         "  for j = 0, 9 do\n"
         "    s = s + j\n"
         "  end\n"
         "  local o = C" + n + ".new(s)\n"
         "  local t = \"text " + n + "\"\n"
         "  if s > 100 and t ~= \"\" then\n"
         "    return o.read(s) + h(s, 1)\n"
         "  end\n"
         "  return o.x\n"
         "end\n";
}

// Blocks until the text has at least `lines` lines.
std::string generate(int lines, std::string (*block)(int), const std::string& head) {
  std::string s = head;
  // n starts at the head's line count and grows by each appended block, so the result reaches at
  // least `lines` and overshoots by less than one block; e.g. lines = 1000 with a 1-line head
  // stops after 39 blocks at 1015 lines.
  for (int k = 1, n = countlines(s); n < lines; ++k) {
    std::string b = block(k);
    n += countlines(b);
    s += b;
  }
  return s;
}

std::string script(int lines) { return generate(lines, scriptblock, "module Bench;\n"); }
// The Lua head defines h, which every Lua block calls in its last return.
std::string luaprogram(int lines) { return generate(lines, luablock, "local h = function(a, b) return a + b end\n"); }

// A parse error marks the benchmark as errored and yields nullptr; callers then skip write, and
// delete on nullptr does nothing.
kelo::P_Module* parse(benchmark::State& st, const std::string& text) {
  try {
    return kelo::parsemodule(text.c_str());
  } catch (mabo::MException& e) {
    st.SkipWithError(e.getmessage().cstr());
    return nullptr;
  }
}

void write(kelo::P_Module* m) {
  kelo::KLCWriter w;
  kelo::P_Module::write(m, w, "BENCH");
  // Reading the length through DoNotOptimize keeps the compiler from dropping the write as unused
  // work.
  benchmark::DoNotOptimize(w.getstring().length());
}

void BM_Parse(benchmark::State& st) {
  std::string text = script(int(st.range(0)));
  for (auto _ : st) {
    kelo::P_Module* m = parse(st, text);
    // Only parsing is timed; freeing the tree is left out of the measurement.
    st.PauseTiming();
    delete m;
    st.ResumeTiming();
  }
}

void BM_Write(benchmark::State& st) {
  std::string text = script(int(st.range(0)));
  for (auto _ : st) {
    // Parsing runs with the timer paused, so this measures write alone, on a tree rebuilt every
    // iteration.
    st.PauseTiming();
    kelo::P_Module* m = parse(st, text);
    st.ResumeTiming();
    if (m) write(m);
    st.PauseTiming();
    delete m;
    st.ResumeTiming();
  }
}

void BM_Compile(benchmark::State& st) {
  std::string text = script(int(st.range(0)));
  for (auto _ : st) {
    // Parse and write are timed together, the counterpart of BM_Luac's load plus dump.
    kelo::P_Module* m = parse(st, text);
    if (m) write(m);
    st.PauseTiming();
    delete m;
    st.ResumeTiming();
  }
}

// Writer for lua_dump that accepts each chunk and returns 0 for success, so the dump pays for
// serializing but not for output.
int discard(lua_State*, const void*, size_t, void*) { return 0; }

void BM_Luac(benchmark::State& st) {
  std::string text = luaprogram(int(st.range(0)));
  // One Lua state serves all iterations; each loaded chunk is popped after dumping so the stack
  // does not grow.
  lua_State* L = luaL_newstate();
  for (auto _ : st) {
    // On a load error the message on top of the stack becomes the skip reason and the loop stops.
    if (luaL_loadbuffer(L, text.data(), text.size(), "bench") != LUA_OK) {
      st.SkipWithError(lua_tostring(L, -1));
      break;
    }
    // A strip argument of 0 keeps debug information in the dump.
    lua_dump(L, discard, nullptr, 0);
    lua_pop(L, 1);
  }
  lua_close(L);
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int n : SIZES) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Parse)->Apply(sizes);
BENCHMARK(BM_Write)->Apply(sizes);
BENCHMARK(BM_Compile)->Apply(sizes);
BENCHMARK(BM_Luac)->Apply(sizes);

class RatioReporter : public TimeReporter {
 public:
  // Prints the console table first, then per size the ratio of each own step to the Lua peer; a
  // size is skipped unless its Lua time is positive.
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (int n : SIZES) {
      std::string a = "/" + std::to_string(n);
      double p = find("BM_Parse" + a), w = find("BM_Write" + a), c = find("BM_Compile" + a), l = find("BM_Luac" + a);
      if (l > 0)
        std::printf("%d lines: parse/luac = %.2f, write/luac = %.2f, compile/luac = %.2f%s\n", n, p / l, w / l, c / l,
                    n == 10000 ? " (goal <= 2)" : "");
    }
    // With ten times the lines, a ratio near 10 means linear growth; e.g. 50 ms at 10k and 520 ms
    // at 100k prints 10.40.
    double c10 = find("BM_Compile/10000"), c100 = find("BM_Compile/100000");
    if (c10 > 0) std::printf("scaling: compile(100k)/compile(10k) = %.2f (goal <= 11)\n", c100 / c10);
  }
};

}  // namespace

// The custom reporter makes the ratio lines appear after the normal console output.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
