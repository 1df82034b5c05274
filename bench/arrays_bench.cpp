// Appending to and indexing the growable array, and the heap sort, against
// std::vector and std::sort in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "mabo/com/arrays.h"
#include "mabo/com/sorting.h"

// Ten thousand appends to a fresh TCntVec each iteration, then a sum read back by index;
// DoNotOptimize keeps the reads from being dropped.
static void BM_MaboAppendIndex(benchmark::State& st) {
  for (auto _ : st) {
    mabo::TCntVec<int> a;
    for (int i = 0; i < 10000; ++i) a.add(i);
    long sum = 0;
    for (int i = 0; i < a.count(); ++i) sum += a[i];
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_MaboAppendIndex);

static void BM_StdAppendIndex(benchmark::State& st) {
  for (auto _ : st) {
    std::vector<int> a;
    for (int i = 0; i < 10000; ++i) a.push_back(i);
    long sum = 0;
    // at() checks the bounds on every read.
    for (size_t i = 0; i < a.size(); ++i) sum += a.at(i);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_StdAppendIndex);

// A fixed seed gives every run and both sorts the same 10000 keys, each in 0..99999.
static std::vector<int> randomkeys() {
  std::mt19937 rng(7);
  std::vector<int> v(10000);
  for (int& x : v) x = int(rng() % 100000);
  return v;
}

static void BM_MaboHeapSort(benchmark::State& st) {
  std::vector<int> keys = randomkeys();
  for (auto _ : st) {
    // Each iteration sorts a fresh copy, so no run starts from already sorted keys.
    std::vector<int> v = keys;
    // With keys below 100000, a - b cannot overflow.
    mabo::heapsort(v.data(), int(v.size()), [](int a, int b) { return a - b; });
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_MaboHeapSort);

static void BM_StdSort(benchmark::State& st) {
  std::vector<int> keys = randomkeys();
  for (auto _ : st) {
    std::vector<int> v = keys;
    std::sort(v.begin(), v.end());
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_StdSort);
BENCHMARK_MAIN();
