// The complete layout of generated 4-line scores (invalidate, then every
// stage with the editor's options: u = 4, wrap width 1000, the committed
// glyph set) against abcm2ps laying out the same music written as ABC, in
// the same run; the start of abcm2ps on a one-note file is reported beside
// it. Each size from the second on carries the counter scaling, its time
// over the time of the size a quarter as large (goal at most 4.5), and the
// closing lines give layout / abcm2ps per size. The counter state shows how
// far the layout went (12: complete). BM_Destroy measures destroying a
// laid-out score, BM_DeleteInOrder deleting every note of one one by one in
// the order they were made, BM_DeleteRandomIndexed deleting them in random
// order, each found by its index in its line as a script's
// line.getElem(i).remove() finds it (all linear: scaling at most 4.5).
//
// Drawing, on a canvas that only counts calls: one edit near the middle of
// the 16k- and 64k-note scores followed by the layout (only the edited line
// laid out again) and the repaint the editor then runs (goal at most 2 ms,
// the same at both sizes), beside the same edit with a full layout; and the
// repaint of an unchanged score at every size (no stage runs; scaling goal
// at most 4.5). The counter calls gives the canvas calls of one repaint.
//
// Opening a file: a generated 4-line score saved to its XML form, then
// loaded into a new score and laid out in full (BM_OpenFile), and laid out
// again as a change of the view makes the editor do (BM_RelayoutFile). With
// the second argument 1 the file is damaged: its first note is 2147483647
// ticks long, which the load cuts to the maxima; the two rows of a size
// should cost about the same. The counter lost gives the elements the
// layout took out (0), repairs those the load counted.
//
// The editor: one mouseInsertNote on the 16k- and 64k-note scores in a note
// editor on the headless back end, then its paint until nothing is pending
// (goal at most 2 ms); the counter passes gives the paint passes of one
// edit. The second argument 0 turns the coalescing of passes off, for
// comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/edit/noteeditor.h"
#include "app/glyphs/viewopts.h"
#include "mabo/aws/headless/hsystem.h"
#include "mabo/com/sfile.h"
#include "mabo/com/stdsystem.h"
#include "editorbench.h"
#include "peertool.h"
#include "scoregen.h"
#include "timereporter.h"

namespace {

using editorbench::CountingCanvas;
using editorbench::paintall;

const std::vector<int> SIZES = {1000, 4000, 16000, 64000};

const PeerTool abcm2ps("abcm2ps", "mabo-layout-bench");

// Seconds per run of each benchmark and size so far.
std::map<std::string, std::map<int, double>> pertime;

// The editor's options: u = 4, wrap width 1000, the committed glyph set
// scaled to that size.
struct EditorOptions {
  EditorOptions() {
    base = new notes::NoteImages(&sys);
    base->load(mabo::sFile(MABO_DATA_DIR).join("images").join("index.xml").getpath());
    opts.setsize(4);
    opts.wrapwi = 1000;
    opts.setimages(base);
    opts.makeimages();
  }
  awh::HSystem sys;
  mabo::RefTo<notes::NoteImages> base;
  notes::NoteViewOpts opts;
};

// Times the loop body per iteration and sets the counter scaling against
// the size a quarter as large, when that ran.
template <class F>
void timed(benchmark::State& st, const std::string& name, F body) {
  int n = int(st.range(0));
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : st) body();
  double per = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / double(st.iterations());
  pertime[name][n] = per;
  if (pertime[name].count(n / 4)) st.counters["scaling"] = per / pertime[name][n / 4];
}

void BM_Layout(benchmark::State& st) {
  EditorOptions e;
  mabo::RefTo<notes::NotePart> part = new notes::NotePart;
  scoregen::makescore(*part, 4, int(st.range(0)));
  timed(st, "layout", [&] {
    part->invalidate();
    part->completelayout(e.opts);
  });
  st.counters["state"] = part->getstate();
}

// A generated score of n notes, laid out and drawn once.
struct DrawnScore {
  explicit DrawnScore(int n) : part(new notes::NotePart) {
    scoregen::makescore(*part, 4, n);
    part->draw(device.canvas(), e.opts);
  }
  void draw() { part->draw(device.canvas(), e.opts); }

  EditorOptions e;
  mabo::RefTo<notes::NotePart> part;
  CountingCanvas device;
};

// The edit both edit benchmarks make: a note joins the chord of an
// element, and the score is told.
notes::NPNote* addtochord(notes::NotePart& part, notes::NoteLine* line, notes::NPElem* elem) {
  notes::NPNote* added = new notes::NPNote(line);
  added->tone = 40;
  added->len = elem->len;
  added->start = elem->start;
  line->elems.add(added);
  part.changed();
  return added;
}

// One edit as the pointer makes it: a note joins the chord of the middle
// element of the first line; the score is told, then laid out and drawn
// with the clip of a window of 1020 x 800 pixels around that element, as
// the editor's paint draws what its window shows (the whole score drawn
// would grow with it however little the edit changed). It measures the
// layout and the drawing of one window; the editor's own road, with its
// invalidation, is BM_EditorInsert. Taking the note out again and laying
// out for the next round is not timed. The second argument 0 lays the whole
// score out again after the edit (as a change of the view does), for
// comparison with the incremental layout.
void BM_EditRelayoutRepaint(benchmark::State& st) {
  DrawnScore score(int(st.range(0)));
  notes::NoteLine* line = score.part->getline(0);
  notes::NPElem* middle = line->elems.item(line->elems.count() / 2);
  aws::Rect window(0, middle->getviewy(score.e.opts) - 400, 1020, 800);
  score.device.clip = window;
  auto repaint = [&] { score.part->draw(score.device.canvas(), score.e.opts, window); };
  for (auto _ : st) {
    notes::NPNote* added = addtochord(*score.part, line, middle);
    if (st.range(1) == 0) score.part->invalidate();
    repaint();
    st.PauseTiming();
    delete added;
    repaint();
    st.ResumeTiming();
  }
  st.counters["state"] = score.part->getstate();
}

// The layout alone of the same edit, without drawing: what the incremental
// layout costs per edit (goal: the same at both sizes).
void BM_EditLayout(benchmark::State& st) {
  EditorOptions e;
  mabo::RefTo<notes::NotePart> part = new notes::NotePart;
  scoregen::makescore(*part, 4, int(st.range(0)));
  part->layout(&e.opts, 12);
  notes::NoteLine* line = part->getline(0);
  notes::NPElem* middle = line->elems.item(line->elems.count() / 2);
  for (auto _ : st) {
    notes::NPNote* added = addtochord(*part, line, middle);
    // The layout alone is what a profiler run counts.
    editorbench::profiled([&] { part->completelayout(e.opts); });
    st.PauseTiming();
    delete added;
    part->layout(&e.opts, 12);
    st.ResumeTiming();
  }
  st.counters["state"] = part->getstate();
}

void BM_EditorInsert(benchmark::State& st) {
  EditorOptions e;
  aws::NoteEditor* ed = new aws::NoteEditor(&e.sys, &e.sys);
  ed->setbounds(0, 0, 1020, 800);
  ed->onresize(1020, 800);
  ed->setimages(e.base.get());
  ed->coalesce = st.range(1) != 0;
  mabo::RefTo<notes::NotePart> part = new notes::NotePart;
  scoregen::makescore(*part, 4, int(st.range(0)));
  ed->setnotepart(part.get());
  CountingCanvas device;
  aws::Canvas k = device.canvas();
  paintall(ed, k);
  int x, y;
  if (!editorbench::insertpoint(ed, k, x, y)) {
    st.SkipWithError("no point takes a note");
    delete ed;
    return;
  }
  int64_t passes = 0;
  for (auto _ : st) {
    int before = ed->paintpasses;
    editorbench::profiled([&] {
      ed->mouseinsertnote(x, y, 144);
      paintall(ed, k);
    });
    passes += ed->paintpasses - before;
    st.PauseTiming();
    delete part->lastinserted;
    paintall(ed, k);
    st.ResumeTiming();
  }
  st.counters["passes"] = double(passes) / double(st.iterations());
  st.counters["state"] = part->getstate();
  delete ed;
}

// The load's repair lines go to "stderr" in the program folder, as in the
// program, but in a folder of the benchmark's own, removed afterwards.
class DiagnosticsAside {
 public:
  DiagnosticsAside() : previous(mabo::programfolder), dir(std::filesystem::temp_directory_path() / "mabo-layout-bench") {
    std::filesystem::create_directories(dir);
    mabo::programfolder = mabo::sFile(dir.string().c_str());
  }
  ~DiagnosticsAside() {
    mabo::programfolder = previous;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  DiagnosticsAside(const DiagnosticsAside&) = delete;
  DiagnosticsAside& operator=(const DiagnosticsAside&) = delete;

 private:
  mabo::sFile previous;
  std::filesystem::path dir;
};

// The file of a generated score of n notes, damaged or not.
mabo::XMLNode scorefile(int n, bool damaged) {
  notes::NotePart part;
  scoregen::makescore(part, 4, n);
  mabo::XMLNode file;
  part.save(file);
  if (damaged) file["lines"][0]["elems"][0].setvar("len", "2147483647");
  return file;
}

int elemcount(const notes::NotePart& part) {
  int n = 0;
  for (notes::NoteLine* l : part.lines) n += l->elems.count();
  return n;
}

void filecounters(benchmark::State& st, const notes::NotePart& part, int loaded) {
  st.counters["lost"] = loaded - elemcount(part);
  st.counters["repairs"] = part.loadrepairs;
  st.counters["state"] = part.getstate();
}

void BM_OpenFile(benchmark::State& st) {
  DiagnosticsAside aside;
  EditorOptions e;
  mabo::XMLNode file = scorefile(int(st.range(0)), st.range(1) != 0);
  // One open first, untimed: the first of a run fills the pools the
  // element and memo blocks come from, which every later one finds ready.
  mabo::RefTo<notes::NotePart> part = new notes::NotePart;
  part->load(file);
  part->completelayout(e.opts);
  int loaded = 0;
  for (auto _ : st) {
    st.PauseTiming();
    part = nullptr;  // closing the last one is not opening
    st.ResumeTiming();
    part = new notes::NotePart;
    part->load(file);
    loaded = elemcount(*part);
    part->completelayout(e.opts);
  }
  filecounters(st, *part, loaded);
}

void BM_RelayoutFile(benchmark::State& st) {
  DiagnosticsAside aside;
  EditorOptions e;
  mabo::RefTo<notes::NotePart> part = new notes::NotePart;
  part->load(scorefile(int(st.range(0)), st.range(1) != 0));
  int loaded = elemcount(*part);
  part->completelayout(e.opts);
  for (auto _ : st) {
    part->invalidate();
    part->completelayout(e.opts);
  }
  filecounters(st, *part, loaded);
}

void BM_Repaint(benchmark::State& st) {
  DrawnScore score(int(st.range(0)));
  int64_t before = score.device.calls;
  timed(st, "repaint", [&] { score.draw(); });
  st.counters["calls"] = double(score.device.calls - before) / double(st.iterations());
  st.counters["state"] = score.part->getstate();
}

// Destroying a laid-out score of 16k and 64k notes (its elements, bar
// lines and systems); building it is not timed. Linear: the larger takes
// about four times as long.
void BM_Destroy(benchmark::State& st) {
  EditorOptions e;
  for (auto _ : st) {
    st.PauseTiming();
    mabo::RefTo<notes::NotePart> part = new notes::NotePart;
    scoregen::makescore(*part, 4, int(st.range(0)));
    part->completelayout(e.opts);
    st.ResumeTiming();
    part = nullptr;
  }
}

void BM_DeleteInOrder(benchmark::State& st) {
  EditorOptions e;
  int n = int(st.range(0));
  double total = 0;
  for (auto _ : st) {
    st.PauseTiming();
    mabo::RefTo<notes::NotePart> part = new notes::NotePart;
    scoregen::makescore(*part, 4, n);
    part->completelayout(e.opts);
    std::vector<notes::NPElem*> made;
    for (notes::NoteLine* l : part->lines)
      for (notes::NPElem* el : l->elems) made.push_back(el);
    st.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    for (notes::NPElem* el : made) delete el;
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    st.PauseTiming();
    part = nullptr;
    st.ResumeTiming();
  }
  pertime["delete"][n] = total / double(st.iterations());
  if (pertime["delete"].count(n / 4)) st.counters["scaling"] = pertime["delete"][n] / pertime["delete"][n / 4];
}

void BM_DeleteRandomIndexed(benchmark::State& st) {
  EditorOptions e;
  int n = int(st.range(0));
  double total = 0;
  for (auto _ : st) {
    st.PauseTiming();
    mabo::RefTo<notes::NotePart> part = new notes::NotePart;
    scoregen::makescore(*part, 4, n);
    part->completelayout(e.opts);
    std::vector<notes::NoteLine*> lines;
    for (notes::NoteLine* l : part->lines) lines.push_back(l);
    mabo::Rng rng(5);
    st.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    while (!lines.empty()) {
      size_t li = size_t(rng.next(int(lines.size())));
      notes::NoteLine* l = lines[li];
      delete l->elems.item(rng.next(l->elems.count()));
      if (l->elems.count() == 0) lines.erase(lines.begin() + long(li));
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    st.PauseTiming();
    part = nullptr;
    st.ResumeTiming();
  }
  pertime["deleteindexed"][n] = total / double(st.iterations());
  if (pertime["deleteindexed"].count(n / 4))
    st.counters["scaling"] = pertime["deleteindexed"][n] / pertime["deleteindexed"][n / 4];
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
// The edits report the median and the 95th percentile of 20 repetitions.
double p95(const std::vector<double>& v) {
  std::vector<double> s = v;
  std::sort(s.begin(), s.end());
  return s.empty() ? 0 : s[std::min(s.size() - 1, size_t(double(s.size()) * 0.95))];
}

BENCHMARK(BM_EditRelayoutRepaint)
    ->Args({16000, 1})
    ->Args({64000, 1})
    ->Args({16000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(20)
    ->ComputeStatistics("p95", p95)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EditLayout)
    ->Arg(16000)
    ->Arg(64000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(20)
    ->ComputeStatistics("p95", p95)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EditorInsert)
    ->Args({16000, 1})
    ->Args({64000, 1})
    ->Args({16000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(20)
    ->ComputeStatistics("p95", p95)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Repaint)->Apply(sizes)->Unit(benchmark::kMillisecond);
// Each size sound, then damaged, side by side.
void filesizes(benchmark::internal::Benchmark* b) {
  for (int n : {1000, 16000})
    for (int damaged : {0, 1}) b->Args({n, damaged});
}
BENCHMARK(BM_OpenFile)->Apply(filesizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelayoutFile)->Apply(filesizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Destroy)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteInOrder)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteRandomIndexed)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);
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
