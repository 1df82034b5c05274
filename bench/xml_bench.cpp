// Loading, freeing and saving a 50 MB XML document, the peak memory of a
// load, and one element with many attributes, against pugixml in the same
// run. The closing lines give the ratios (this library / pugixml) of CPU
// time and of peak memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "mabo/com/stdsystem.h"
#include "mabo/com/xml.h"

namespace fs = std::filesystem;

namespace {

std::string folder() { return (fs::temp_directory_path() / "mabo-xml-bench").string(); }
std::string inpath() { return folder() + "/in.xml"; }
std::string outpath(const char* who) { return folder() + "/out-" + who + ".xml"; }

// A score-like document of about 50 MB, in the form the writer produces.
void makedocument() {
  fs::create_directories(folder());
  std::string s = "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\n<notepart version=\"1\" title=\"bench\">\n";
  s.reserve(52u << 20);
  for (int i = 0; s.size() < (50u << 20); ++i) {
    std::string n = std::to_string(i);
    s += "<line id=\"" + n + "\" clef=\"treble\" key=\"-2\" velocity=\"100\" instrument=\"piano &amp; strings\">\n";
    for (int j = 0; j < 8; ++j) {
      s += "<note pos=\"" + std::to_string(j * 144) + "\" len=\"144\" tone=\"" + std::to_string(60 + j) + "\"/>\n";
    }
    s += "<text>\nverse " + n + " &lt;refrain&gt;\n</text>\n</line>\n";
  }
  s += "</notepart>\n";
  FILE* f = std::fopen(inpath().c_str(), "wb");
  std::fwrite(s.data(), 1, s.size(), f);
  std::fclose(f);
}

// Loading alone: the document is freed outside the timing (the free has
// benchmarks of its own). Each load benchmark first loads once untimed: the first load of either
// library pays for touching fresh memory (page faults), and whichever ran
// first would leave a warm heap to the other.
void BM_MaboLoad(benchmark::State& st) {
  mabo::XMLNode().load(inpath().c_str());
  for (auto _ : st) {
    auto* doc = new mabo::XMLNode;
    doc->load(inpath().c_str());
    benchmark::DoNotOptimize(doc->getcount());
    st.PauseTiming();  // the free is measured apart
    delete doc;
    st.ResumeTiming();
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(fs::file_size(inpath())));
}

void BM_PugiLoad(benchmark::State& st) {
  pugi::xml_document().load_file(inpath().c_str());
  for (auto _ : st) {
    auto* doc = new pugi::xml_document;
    pugi::xml_parse_result r = doc->load_file(inpath().c_str());
    if (!r) st.SkipWithError(r.description());
    benchmark::DoNotOptimize(doc->first_child());
    st.PauseTiming();
    delete doc;
    st.ResumeTiming();
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(fs::file_size(inpath())));
}

// Freeing a loaded document.
void BM_MaboFree(benchmark::State& st) {
  for (auto _ : st) {
    st.PauseTiming();
    auto* doc = new mabo::XMLNode;
    doc->load(inpath().c_str());
    st.ResumeTiming();
    delete doc;
  }
}

void BM_PugiFree(benchmark::State& st) {
  for (auto _ : st) {
    st.PauseTiming();
    auto* doc = new pugi::xml_document;
    doc->load_file(inpath().c_str());
    st.ResumeTiming();
    delete doc;
  }
}

// Resident memory in kB from /proc/self/status ("VmRSS" or the peak "VmHWM").
long statuskb(const char* key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key) + 1);
  return 0;
}

// Peak resident memory of one load, in MB: the peak mark is reset first
// (writing 5 to clear_refs), freed heap given back so it is not counted.
template <class Load>
void peakmemory(benchmark::State& st, Load load) {
  double peak = 0;
  for (auto _ : st) {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    std::ofstream("/proc/self/clear_refs") << "5";
    long base = statuskb("VmRSS:");
    load();
    peak = double(statuskb("VmHWM:") - base) / 1024.0;
  }
  st.counters["peakMB"] = peak;
}

void BM_MaboPeakMemory(benchmark::State& st) {
  peakmemory(st, [] {
    mabo::XMLNode doc;
    doc.load(inpath().c_str());
  });
}

void BM_PugiPeakMemory(benchmark::State& st) {
  peakmemory(st, [] {
    pugi::xml_document doc;
    doc.load_file(inpath().c_str());
  });
}

// One element with n attributes (each used to scan all earlier ones).
std::string attributes(int n) {
  std::string s = "<?xml version=\"1.0\"?>\n<a";
  for (int i = 0; i < n; ++i) s += " n" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  return s + "/>\n";
}

void BM_MaboManyAttributes(benchmark::State& st) {
  mabo::string text(attributes(int(st.range(0))).c_str());
  for (auto _ : st) {
    mabo::XMLNode doc;
    doc.parse(text);
    benchmark::DoNotOptimize(doc.varcount());
  }
}

void BM_PugiManyAttributes(benchmark::State& st) {
  std::string text = attributes(int(st.range(0)));
  for (auto _ : st) {
    pugi::xml_document doc;
    doc.load_buffer(text.data(), text.size());
    benchmark::DoNotOptimize(doc.first_child());
  }
}

void BM_MaboSave(benchmark::State& st) {
  mabo::XMLNode doc;
  doc.load(inpath().c_str());
  for (auto _ : st) doc.save(outpath("mabo").c_str());
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(fs::file_size(outpath("mabo"))));
}

void BM_PugiSave(benchmark::State& st) {
  pugi::xml_document doc;
  doc.load_file(inpath().c_str());
  // Line feeds and no indentation, as this library writes.
  for (auto _ : st) doc.save_file(outpath("pugi").c_str(), "", pugi::format_indent);
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(fs::file_size(outpath("pugi"))));
}

BENCHMARK(BM_MaboLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PugiLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MaboFree)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PugiFree)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MaboPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PugiPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MaboManyAttributes)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugiManyAttributes)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaboSave)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PugiSave)->Unit(benchmark::kMillisecond)->Iterations(3);

// Console output plus the ratios of the pairs.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // CPU time: on a shared machine the wall clock mostly measures the others.
    for (const Run& r : runs) {
      times[r.benchmark_name()] = r.GetAdjustedCPUTime();
      auto peak = r.counters.find("peakMB");
      if (peak != r.counters.end()) peaks[r.benchmark_name()] = peak->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* op : {"Load", "Free", "ManyAttributes/10000", "ManyAttributes/80000", "Save"}) {
      double m = find(times, std::string("BM_Mabo") + op), p = find(times, std::string("BM_Pugi") + op);
      if (m > 0 && p > 0) std::printf("ratio %s CPU time: mabo/pugixml = %.2f\n", op, m / p);
    }
    double m = find(peaks, "BM_MaboPeakMemory"), p = find(peaks, "BM_PugiPeakMemory");
    if (m > 0 && p > 0) std::printf("ratio peak memory: mabo/pugixml = %.0f MB / %.0f MB = %.2f\n", m, p, m / p);
  }

 private:
  static double find(const std::map<std::string, double>& in, const std::string& prefix) {
    for (auto& [name, t] : in)
      if (name.rfind(prefix, 0) == 0) return t;
    return 0;
  }
  std::map<std::string, double> times, peaks;
};

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // The heap's tuning fixed for the whole run: glibc otherwise moves its
  // thresholds (when to map a block, when to give memory back) after each
  // large free, so each library's figures would depend on what the other
  // freed before it. Both take their memory from the heap alike, and what
  // one frees stays with the process for the next load.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
  mabo::StdSystem sys;  // sets up the scanner's character classes
  makedocument();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(folder(), ec);
  return 0;
}
