// Matching and replacing on a 10 MB text: RegularExpr against std::regex,
// the standard library's backtracking engine, and PCRE2 (interpreted, no
// JIT) on the same text and patterns.
#include <benchmark/benchmark.h>

// PCRE2 needs the code unit width before its header is included; 8 selects the byte-string API
// that Pcre uses.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <random>
#include <regex>
#include <string>

#include "mabo/com/regexpr.h"

namespace {

// Lines of words, numbers and key=value pairs; the last line holds the only
// match of the scanning patterns.
const std::string& text() {
  // Built once on first use; the fixed seed 1 makes the text the same in every run.
  static const std::string t = [] {
    std::mt19937 rng(1);
    const char* words[] = {"note", "staff", "clef", "tempo", "bar", "key", "velocity", "tick", "rest", "chord"};
    std::string s;
    s.reserve(10u << 20);
    // Stops 64 bytes short of 10 MiB so that the last pass and the needle line stay within the
    // reserved size; one pass adds at most 27 bytes, e.g. "velocity 9999\nvelocity=999 ".
    while (s.size() < (10u << 20) - 64) {
      s += words[rng() % 10];
      s += ' ';
      s += std::to_string(rng() % 10000);
      // Two in three numbers are followed by a space, one in three ends the line.
      s += rng() % 3 ? " " : "\n";
      if (rng() % 5 == 0) {
        s += words[rng() % 10];
        s += '=';
        s += std::to_string(rng() % 1000);
        s += ' ';
      }
    }
    // Filler numbers are below 10000, so only this six-digit number satisfies LITERAL and CLASS,
    // and each search has to scan the whole text.
    s += "\nneedle 123456\n";
    return s;
  }();
  return t;
}

const mabo::string& mabotext() {
  // Converted once, so the mabo benchmarks do not time the copy into mabo::string.
  static const mabo::string t(text().c_str());
  return t;
}

// Patterns: one with a literal first character, one tried at every position.
const char* const LITERAL = "needle [0-9]+";
// No literal prefix to look for, so a match must be attempted at every lowercase run.
const char* const CLASS = "[a-z]+ [0-9][0-9][0-9][0-9][0-9][0-9]";

void BM_MaboMatchLiteral(benchmark::State& st) {
  mabo::RegularExpr r(LITERAL);
  for (auto _ : st) benchmark::DoNotOptimize(r.match(mabotext()));
  // Counting the full text per iteration makes the report show throughput.
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(text().size()));
}

void BM_StdMatchLiteral(benchmark::State& st) {
  std::regex r(LITERAL);
  for (auto _ : st) {
    std::smatch m;
    benchmark::DoNotOptimize(std::regex_search(text(), m, r));
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(text().size()));
}

void BM_MaboMatchClass(benchmark::State& st) {
  mabo::RegularExpr r(CLASS);
  for (auto _ : st) benchmark::DoNotOptimize(r.match(mabotext()));
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(text().size()));
}

void BM_StdMatchClass(benchmark::State& st) {
  std::regex r(CLASS);
  for (auto _ : st) {
    std::smatch m;
    benchmark::DoNotOptimize(std::regex_search(text(), m, r));
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(text().size()));
}

// Every number replaced (about a million matches).
void BM_MaboReplaceNumbers(benchmark::State& st) {
  mabo::RegularExpr r("[0-9]+");
  mabo::string templ("#");
  for (auto _ : st) benchmark::DoNotOptimize(r.replaceall(mabotext(), templ).length());
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(text().size()));
}

void BM_StdReplaceNumbers(benchmark::State& st) {
  std::regex r("[0-9]+");
  for (auto _ : st) benchmark::DoNotOptimize(std::regex_replace(text(), r, "#").size());
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(text().size()));
}

// Groups swapped in every key=value pair.
void BM_MaboReplaceGroups(benchmark::State& st) {
  mabo::RegularExpr r("([a-z]+)=([0-9]+)");
  // \2:\1 here and $2:$1 in the std version perform the same swap; e.g. "tick=42" becomes
  // "42:tick".
  mabo::string templ("\\2:\\1");
  for (auto _ : st) benchmark::DoNotOptimize(r.replaceall(mabotext(), templ).length());
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(text().size()));
}

void BM_StdReplaceGroups(benchmark::State& st) {
  std::regex r("([a-z]+)=([0-9]+)");
  for (auto _ : st) benchmark::DoNotOptimize(std::regex_replace(text(), r, "$2:$1").size());
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(text().size()));
}

// ---- against PCRE2 ----

class Pcre {
 public:
  explicit Pcre(const char* pattern) {
    int err;
    PCRE2_SIZE off;
    // No options, and no JIT compilation is requested, so every match runs PCRE2's interpreter.
    code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, 0, &err, &off, nullptr);
    // Sized from the pattern's capture count, created once and reused by every match.
    data = pcre2_match_data_create_from_pattern(code, nullptr);
  }
  ~Pcre() {
    pcre2_match_data_free(data);
    pcre2_code_free(code);
  }
  bool match(const std::string& s) {
    // pcre2_match returns a negative code for no match or error, and a positive count on success.
    return pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(s.data()), s.size(), 0, 0, data, nullptr) >= 0;
  }

 private:
  pcre2_code* code;
  pcre2_match_data* data;
};

// (a|aa)+b on 28 a's and a c: without the required literal the matcher
// walks every way to split the a's.
const std::string& splits() {
  static const std::string t = std::string(28, 'a') + "c";
  return t;
}

const char* const PATTERNS[] = {LITERAL, "[a-z]+ing", "(foo|bar|baz)+x", "(a|aa)+b"};

// Only index 3, the splitting pattern, runs on the short string of a's; the other patterns search
// the 10 MB text.
const std::string& subjectof(int i) { return i == 3 ? splits() : text(); }

void BM_MaboMatch(benchmark::State& st) {
  int i = int(st.range(0));
  mabo::RegularExpr r(PATTERNS[i]);
  // Converted before the loop so that only matching is timed.
  mabo::string subject(subjectof(i).c_str());
  for (auto _ : st) benchmark::DoNotOptimize(r.match(subject));
  // The label names the pattern in the report, since the index alone does not.
  st.SetLabel(PATTERNS[i]);
}

void BM_PcreMatch(benchmark::State& st) {
  int i = int(st.range(0));
  Pcre r(PATTERNS[i]);
  const std::string& subject = subjectof(i);
  for (auto _ : st) benchmark::DoNotOptimize(r.match(subject));
  st.SetLabel(PATTERNS[i]);
}

}  // namespace

// DenseRange(0, 3) runs each of the four entries of PATTERNS.
BENCHMARK(BM_MaboMatch)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PcreMatch)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaboMatchLiteral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdMatchLiteral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaboMatchClass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdMatchClass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaboReplaceNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdReplaceNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaboReplaceGroups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdReplaceGroups)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
