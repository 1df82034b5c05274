// Appending and copying strings against std::string.
#include <benchmark/benchmark.h>

#include <string>

#include "mabo/com/mstring.h"

static void BM_MaboAppend(benchmark::State& st) {
  for (auto _ : st) {
    mabo::string s;
    // Grows from empty one character at a time up to 10000, so the time includes every
    // reallocation along the way.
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

static void BM_MaboBufWriter(benchmark::State& st) {
  for (auto _ : st) {
    mabo::TBufStringWriter<128> w;
    // Each character goes through the writer's stream operator; the string is read only once, at
    // the end.
    for (int i = 0; i < 10000; ++i) w << char('a' + i % 26);
    benchmark::DoNotOptimize(w.getstring().cstr());
  }
}
BENCHMARK(BM_MaboBufWriter);

// replaceall on 1 MB holding 100k one-character hits, against a loop that
// builds a new std::string.
static const std::string& hits() {
  static const std::string t = [] {
    std::string s;
    // 100000 ten-byte repeats give 1,000,000 bytes, with a ';' as every tenth byte.
    for (int i = 0; i < 100000; ++i) s += "abcdefghi;";
    return s;
  }();
  return t;
}

static void BM_MaboReplaceAll(benchmark::State& st) {
  mabo::string src(hits().c_str());
  for (auto _ : st) {
    // Each iteration works on its own copy of src, and making that copy is part of the timed work.
    mabo::string s = src;
    benchmark::DoNotOptimize(s.replaceall(";", "<>"));
  }
}
BENCHMARK(BM_MaboReplaceAll)->Unit(benchmark::kMillisecond);

static void BM_StdReplaceLoop(benchmark::State& st) {
  const std::string& src = hits();
  for (auto _ : st) {
    std::string out;
    size_t from = 0;
    // For each ';' the loop appends the stretch before it and then "<>"; e.g. "ab;c" gives "ab<>"
    // and then the tail "c", 1,100,000 bytes in all here.
    for (size_t p; (p = src.find(';', from)) != std::string::npos; from = p + 1) {
      out.append(src, from, p - from);
      out += "<>";
    }
    out.append(src, from, std::string::npos);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_StdReplaceLoop)->Unit(benchmark::kMillisecond);

static void BM_MaboCopy(benchmark::State& st) {
  mabo::string src(std::string(1000, 'x').c_str());
  for (auto _ : st) {
    mabo::string c = src;
    benchmark::DoNotOptimize(c.cstr());
  }
}
BENCHMARK(BM_MaboCopy);

static void BM_StdCopy(benchmark::State& st) {
  // 1000 characters is well beyond std::string's short-string buffer, so each copy allocates.
  std::string src(1000, 'x');
  for (auto _ : st) {
    std::string c = src;
    benchmark::DoNotOptimize(c.c_str());
  }
}
BENCHMARK(BM_StdCopy);

BENCHMARK_MAIN();
