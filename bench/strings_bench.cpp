// Appending and copying strings against std::string.
#include <benchmark/benchmark.h>

#include <string>

#include "mabo/com/mstring.h"

static void BM_MaboAppend(benchmark::State& st) {
  for (auto _ : st) {
    mabo::string s;
    for (int i = 0; i < 10000; ++i) s.addchar(char('a' + i % 26));
    benchmark::DoNotOptimize(s.cstr());
  }
}
BENCHMARK(BM_MaboAppend);

static void BM_StdAppend(benchmark::State& st) {
  for (auto _ : st) {
    std::string s;
    for (int i = 0; i < 10000; ++i) s.push_back(char('a' + i % 26));
    benchmark::DoNotOptimize(s.c_str());
  }
}
BENCHMARK(BM_StdAppend);

static void BM_MaboCopy(benchmark::State& st) {
  mabo::string src(std::string(1000, 'x').c_str());
  for (auto _ : st) {
    mabo::string c = src;
    benchmark::DoNotOptimize(c.cstr());
  }
}
BENCHMARK(BM_MaboCopy);

static void BM_StdCopy(benchmark::State& st) {
  std::string src(1000, 'x');
  for (auto _ : st) {
    std::string c = src;
    benchmark::DoNotOptimize(c.c_str());
  }
}
BENCHMARK(BM_StdCopy);

BENCHMARK_MAIN();
