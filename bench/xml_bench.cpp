// Loading and saving a 50 MB XML document, against pugixml in the same run.
// The closing lines give the time ratios (this library / pugixml).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <string>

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

void BM_MaboLoad(benchmark::State& st) {
  for (auto _ : st) {
    mabo::XMLNode doc;
    doc.load(inpath().c_str());
    benchmark::DoNotOptimize(doc.getcount());
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(fs::file_size(inpath())));
}

void BM_PugiLoad(benchmark::State& st) {
  for (auto _ : st) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_file(inpath().c_str());
    if (!r) st.SkipWithError(r.description());
    benchmark::DoNotOptimize(doc.first_child());
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(fs::file_size(inpath())));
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
BENCHMARK(BM_MaboSave)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PugiSave)->Unit(benchmark::kMillisecond)->Iterations(3);

// Console output plus the ratios of the pairs.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* op : {"Load", "Save"}) {
      double m = find(std::string("BM_Mabo") + op), p = find(std::string("BM_Pugi") + op);
      if (m > 0 && p > 0) std::printf("ratio %s: mabo/pugixml = %.2f\n", op, m / p);
    }
  }

 private:
  double find(const std::string& prefix) const {
    for (auto& [name, t] : times)
      if (name.rfind(prefix, 0) == 0) return t;
    return 0;
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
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
