// The complete layout of generated 4-line scores (invalidate, then every
// stage with the editor's options: u = 4, wrap width 1000, the committed
// glyph set) against abcm2ps laying out the same music written as ABC, in
// the same run; the start of abcm2ps on a one-note file is reported beside
// it. Each size from the second on carries the counter scaling, its time
// over the time of the size a quarter as large (goal at most 4.5), and the
// closing lines give layout / abcm2ps per size. The counter state shows how
// far the layout went (12: complete). BM_Destroy measures destroying a
// laid-out score.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

#include "app/viewopts.h"
#include "mabo/aws/headless/hsystem.h"
#include "mabo/com/sfile.h"
#include "mabo/com/stdsystem.h"
#include "peertool.h"
#include "scoregen.h"
#include "timereporter.h"

namespace {

const std::vector<int> SIZES = {1000, 4000, 16000, 64000};

const PeerTool abcm2ps("abcm2ps", "mabo-layout-bench");

// The editor's view options: u = 4, wrap width 1000, the committed glyphs.
struct EditorView {
  EditorView() {
    base->load(mabo::sFile(MABO_DATA_DIR).join("images").join("index.xml").getpath());
    opts.setsize(4);
    opts.wrapwi = 1000;
    opts.setimages(base);
    opts.makeimages();
  }

  awh::HSystem sys;
  mabo::RefTo<notes::NoteImages> base = new notes::NoteImages(&sys);
  notes::NoteViewOpts opts;
};

// Seconds per layout of each size run so far.
std::map<int, double> pertime;

void BM_Layout(benchmark::State& st) {
  EditorView view;
  const notes::NoteViewOpts& opts = view.opts;
  mabo::RefTo<notes::NotePart> part = new notes::NotePart;
  int n = int(st.range(0));
  scoregen::makescore(*part, 4, n);
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : st) {
    part->invalidate();
    part->completelayout(opts);
  }
  double per = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / double(st.iterations());
  pertime[n] = per;
  if (pertime.count(n / 4)) st.counters["scaling"] = per / pertime[n / 4];
  st.counters["state"] = part->getstate();
}

// Destroying a laid-out score of 16k and 64k notes (its elements, bar
// lines and systems); building it is not timed. Linear: the larger takes
// about four times as long.
void BM_Destroy(benchmark::State& st) {
  EditorView view;
  const notes::NoteViewOpts& opts = view.opts;
  for (auto _ : st) {
    st.PauseTiming();
    mabo::RefTo<notes::NotePart> part = new notes::NotePart;
    scoregen::makescore(*part, 4, int(st.range(0)));
    part->completelayout(opts);
    st.ResumeTiming();
    part = nullptr;
  }
}

void runabcm2ps(benchmark::State& st, const std::string& abc) {
  std::string in = abcm2ps.writefile("score.abc", abc);
  abcm2ps.run(st, "-q -c -O " + abcm2ps.quoted("score.ps") + " " + in);
}

void BM_Abcm2ps(benchmark::State& st) { runabcm2ps(st, scoregen::makeabc(4, int(st.range(0)))); }

void BM_Abcm2psStart(benchmark::State& st) { runabcm2ps(st, "X:1\nT:one\nL:1/4\nK:C\nC\n"); }

void sizes(benchmark::internal::Benchmark* b) {
  for (int n : SIZES) b->Arg(n);
}

BENCHMARK(BM_Layout)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Destroy)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Abcm2ps)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Abcm2psStart)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  mabo::StdSystem sys;
  benchmark::Initialize(&argc, argv);
  PeerRatioReporter reporter("BM_Layout", "BM_Abcm2ps", SIZES);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  abcm2ps.cleanup();
  return 0;
}
