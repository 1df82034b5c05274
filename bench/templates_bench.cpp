// Rendering about 1 MB of text with compiled templates, against a plain C++
// loop that appends the same text to a std::string in the same run. The
// closing lines give the time ratios (template / loop, goal at most 10) and
// how the template's time grows with ten times the rows (goal at most 12).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "mabo/com/stdsystem.h"
#include "mabo/com/xml.h"
#include "templates/sscompile.h"
#include "timereporter.h"

namespace fs = std::filesystem;

namespace {

// The two sizes are ten apart, so the reporter's scaling line compares 10N with N.
const int SMALL = 2200;
const int LARGE = 22000;  // about 1 MB of output

// Every template file goes into this folder, and main removes the folder after all runs.
std::string folder() { return (fs::temp_directory_path() / "mabo-templates-bench").string(); }

std::string writetemplate(const char* name, const std::string& text) {
  fs::create_directories(folder());
  std::string path = folder() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return path;
}

// Each row child holds a name and a value; e.g. i = 3 gives name "name3" and value "value 21".
mabo::XMLNode makerows(int n) {
  mabo::XMLNode root;
  root.setname("rows");
  for (int i = 0; i < n; ++i) {
    mabo::XMLNode r = root.add("row");
    r.setvar("name", mabo::string(("name" + std::to_string(i)).c_str()));
    r.setvar("value", mabo::string(("value " + std::to_string(i * 7)).c_str()));
  }
  return root;
}

// The rows reach the template as an "xml" item, as the script class passes
// nodes; each run registers them afresh.
void BM_TemplateRows(benchmark::State& st) {
  mabo::XMLNode root = makerows(int(st.range(0)));
  ss::Library lib;
  ss::Module m;
  m.host = &lib;
  ss::Program p(&m);
  // For each row the template writes one table row holding its two variables, the same text that
  // BM_LoopRows builds.
  p.compile(mabo::string(writetemplate(
      "rows.tpl", "#[for r in rows]<tr><td>$[r.$name]</td><td>$[r.$value]</td></tr>\n#[endfor]").c_str()));
  size_t bytes = 0;
  for (auto _ : st) {
    // Items are cleared and the rows registered again inside the timed loop, so each run pays for
    // that registration.
    m.clearitems();
    m.setvar("rows", m.adoptitem(ss::makexmlitem(root)));
    mabo::string out = p.run();
    // Every run renders the same text, so the last length stands for every iteration in the
    // throughput figure.
    bytes = size_t(out.length());
    benchmark::DoNotOptimize(out.cstr());
  }
  m.clearitems();
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(bytes));
}

void BM_LoopRows(benchmark::State& st) {
  mabo::XMLNode root = makerows(int(st.range(0)));
  size_t bytes = 0;
  for (auto _ : st) {
    std::string out;
    // Hand-written appends of the same markup serve as the baseline that the template is measured
    // against.
    for (int i = 0; i < root.getcount(); ++i) {
      mabo::XMLNode r = root[i];
      out += "<tr><td>";
      out += r.var("name").cstr();
      out += "</td><td>";
      out += r.var("value").cstr();
      out += "</td></tr>\n";
    }
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(bytes));
}

const char LINE[] = "<p class=\"verse\">A line of literal text that the template writes as it stands, number ";

void BM_TemplateCounted(benchmark::State& st) {
  ss::Module m;
  ss::Program p(&m);
  p.compile(mabo::string(
      writetemplate("counted.tpl", std::string("#[for i = 1 to n]") + LINE + "$[i]</p>\n#[endfor]").c_str()));
  // n reaches the template as text made by inttostr.
  m.setvar("n", mabo::inttostr(int(st.range(0))));
  size_t bytes = 0;
  for (auto _ : st) {
    mabo::string out = p.run();
    bytes = size_t(out.length());
    benchmark::DoNotOptimize(out.cstr());
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(bytes));
}

void BM_LoopCounted(benchmark::State& st) {
  int n = int(st.range(0));
  size_t bytes = 0;
  for (auto _ : st) {
    std::string out;
    for (int i = 1; i <= n; ++i) {
      out += LINE;
      out += std::to_string(i);
      out += "</p>\n";
    }
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(bytes));
}

BENCHMARK(BM_TemplateRows)->Arg(SMALL)->Arg(LARGE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopRows)->Arg(SMALL)->Arg(LARGE)->Unit(benchmark::kMillisecond);
// Counted runs half as many lines because each is about 95 bytes long; 11000 lines give about 1
// MB.
BENCHMARK(BM_TemplateCounted)->Arg(SMALL / 2)->Arg(LARGE / 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopCounted)->Arg(SMALL / 2)->Arg(LARGE / 2)->Unit(benchmark::kMillisecond);

// Console output plus the ratios.
class RatioReporter : public TimeReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    report("Rows", SMALL, LARGE);
    report("Counted", SMALL / 2, LARGE / 2);
  }

 private:
  void report(const char* kind, int small, int large) {
    // Ratios use the large size, and ts supplies the small size for the scaling line.
    double t = find(std::string("BM_Template") + kind, large), l = find(std::string("BM_Loop") + kind, large);
    double ts = find(std::string("BM_Template") + kind, small);
    // Each line prints only when both of its times are positive.
    if (t > 0 && l > 0) std::printf("ratio %s: template/loop = %.2f (goal <= 10)\n", kind, t / l);
    if (t > 0 && ts > 0) std::printf("scaling %s: time(10N)/time(N) = %.2f (goal <= 12)\n", kind, t / ts);
  }
  // Benchmarks with one Arg are reported as "name/arg", e.g. "BM_TemplateRows/22000".
  double find(const std::string& name, int arg) const { return TimeReporter::find(name + "/" + std::to_string(arg)); }
};

}  // namespace

int main(int argc, char** argv) {
  // Constructed before any benchmark runs and kept alive until main returns.
  mabo::StdSystem sys;
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ec;
  // The error_code overload of remove_all reports failure in ec instead of throwing.
  fs::remove_all(folder(), ec);
  return 0;
}
