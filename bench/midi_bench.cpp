// MIDI export of generated 4-line scores (repair, the export and the file
// written into memory) against abc2midi converting the same music written
// as ABC, in the same run; the start of abc2midi on a one-note file is
// reported beside it. The closing lines give export / abc2midi per size and
// how the export grows with four times the notes (goal at most 4.5).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/midifile.h"
#include "mabo/com/stdsystem.h"
#include "scoregen.h"
#include "timereporter.h"

namespace fs = std::filesystem;

namespace {

const int SIZES[] = {1000, 4000, 16000, 64000};

std::string folder() { return (fs::temp_directory_path() / "mabo-midi-bench").string(); }

std::string writefile(const std::string& name, const std::string& text) {
  fs::create_directories(folder());
  std::string path = folder() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return path;
}

bool haveabc2midi() { return std::system("command -v abc2midi >/dev/null 2>&1") == 0; }

void BM_Export(benchmark::State& st) {
  notes::NotePart part;
  scoregen::makescore(part, 4, int(st.range(0)));
  for (auto _ : st) {
    part.setstate(0);  // as after an edit: export lays the score out again
    notes::MidiStream s(nullptr);
    part.savemidi(s, 0, part.getlen());
    notes::MidiFile f;
    s.tofile(f);
    mabo::MEMORYSTREAM m;
    f.write(m);
    benchmark::DoNotOptimize(m.getdata());
  }
}

void runabc2midi(benchmark::State& st, const std::string& abc) {
  if (!haveabc2midi()) {
    st.SkipWithError("abc2midi is not installed");
    return;
  }
  std::string in = writefile("score.abc", abc);
  std::string cmd = "abc2midi '" + in + "' -o '" + folder() + "/score.mid' >/dev/null 2>&1";
  for (auto _ : st) {
    if (std::system(cmd.c_str()) != 0) st.SkipWithError("abc2midi failed");
  }
}

void BM_Abc2midi(benchmark::State& st) { runabc2midi(st, scoregen::makeabc(4, int(st.range(0)))); }

void BM_Abc2midiStart(benchmark::State& st) { runabc2midi(st, "X:1\nT:one\nL:1/4\nK:C\nC\n"); }

void sizes(benchmark::internal::Benchmark* b) {
  for (int n : SIZES) b->Arg(n);
}

BENCHMARK(BM_Export)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Abc2midi)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Abc2midiStart)->Unit(benchmark::kMillisecond)->UseRealTime();

class RatioReporter : public TimeReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (int n : SIZES) {
      double e = find("BM_Export/" + std::to_string(n)), a = find("BM_Abc2midi/" + std::to_string(n) + "/real_time");
      if (e > 0 && a > 0) std::printf("ratio %d notes: export/abc2midi = %.3f (goal < 1)\n", n, e / a);
    }
    for (int i = 0; i + 1 < 4; ++i) {
      double a = find("BM_Export/" + std::to_string(SIZES[i])), b = find("BM_Export/" + std::to_string(SIZES[i + 1]));
      if (a > 0 && b > 0)
        std::printf("scaling %d -> %d notes: time(4N)/time(N) = %.2f (goal <= 4.5)\n", SIZES[i], SIZES[i + 1], b / a);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  mabo::StdSystem sys;
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(folder(), ec);
  return 0;
}
