// MIDI export of generated 4-line scores (repair, the export and the file
// written into memory) against abc2midi converting the same music written
// as ABC, in the same run; the start of abc2midi on a one-note file is
// reported beside it. The closing lines give export / abc2midi per size and
// how the export grows with four times the notes (goal at most 4.5).
#include <benchmark/benchmark.h>

#include "app/midi/midifile.h"
#include "mabo/com/stdsystem.h"
#include "peertool.h"
#include "scoregen.h"
#include "timereporter.h"

namespace {

const std::vector<int> SIZES = {1000, 4000, 16000, 64000};

const PeerTool abc2midi("abc2midi", "mabo-midi-bench");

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
  std::string in = abc2midi.writefile("score.abc", abc);
  abc2midi.run(st, in + " -o " + abc2midi.quoted("score.mid"));
}

void BM_Abc2midi(benchmark::State& st) { runabc2midi(st, scoregen::makeabc(4, int(st.range(0)))); }

void BM_Abc2midiStart(benchmark::State& st) { runabc2midi(st, "X:1\nT:one\nL:1/4\nK:C\nC\n"); }

void sizes(benchmark::internal::Benchmark* b) {
  for (int n : SIZES) b->Arg(n);
}

BENCHMARK(BM_Export)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Abc2midi)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Abc2midiStart)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  mabo::StdSystem sys;
  benchmark::Initialize(&argc, argv);
  PeerRatioReporter reporter("BM_Export", "BM_Abc2midi", SIZES);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  abc2midi.cleanup();
  return 0;
}
