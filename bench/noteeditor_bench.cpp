// One note inserted with the mouse on the 16k-note score of the engine
// benchmarks' generator, through the script road against the engine path
// alone, in the same run (goal: at most 16 ms per edit, re-layout and
// repaint included). Both use a note editor that a form built from a
// "brevist" element on the headless back end, with the committed glyph set.
//
// BM_ScriptInsert: a mouse-down posted to the editor, whose handler text
// "ed.mouseInsertNote(x, y, 144)" runs through the form's script handler,
// and a posted paint; the loop runs until the paint is done.
// BM_EngineInsert: NoteEditor::mouseinsertnote and the paints of what the
// editor invalidated, called directly. Both edit the middle system, scrolled
// into the window. Taking the note out again and painting for the next
// round is not timed. The counter passes gives the paint passes of one edit;
// the closing line gives script road / engine path.
//
// Opening and closing a score of many lines of a few notes each (four per
// line), saved as a file, in the same editor: BM_ScriptOpen reads the file,
// loads it into a new score and shows it in the editor through script
// methods as the editor's program does, then paints the editor's window
// until nothing is pending (load, layout and the first paint); BM_ScriptClose
// gives the editor a new empty score, which frees the opened one, and paints
// again. BM_EngineOpen and BM_EngineClose take the same steps in C++. Goals
// at 10,000 lines: open at most 1 s, close at most 0.2 s; the counter
// scaling gives the time over the time at 2,500 lines (goal at most 4.5),
// drawcalls the canvas calls of the first paint, which a window's worth of
// rows bounds whatever the length of the score. BM_EngineOpenSelectAll
// opens as BM_EngineOpen does, then selects the whole score and paints
// again, which fills only the selected rows in the window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/bind/appmain.h"
#include "app/bind/klmusic.h"
#include "app/edit/noteeditor.h"
#include "app/glyphs/noteimages.h"
#include "app/notobjs/klnoteeditor.h"
#include "app/notobjs/notobjs.h"
#include "editorbench.h"
#include "mabo/aws/awsform.h"
#include "mabo/aws/headless/hsystem.h"
#include "mabo/com/gram.h"
#include "mabo/com/sfile.h"
#include "mabo/com/stdsystem.h"
#include "mabo/com/utils.h"
#include "mabo/com/xml.h"
#include "mabo/kelo/gui/klcomponent.h"
#include "mabo/kelo/gui/klgui.h"
#include "mabo/kelo/gui/klwrap.h"
#include "mabo/kelo/olek/olekgram.h"
#include "mabo/kelo/olek/olekmodcode.h"
#include "mabo/kelo/olek/olektree.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klrt.h"
#include "scoregen.h"
#include "timereporter.h"

namespace {

using editorbench::paintall;

const char* const SOURCE = R"(program module Bench;
class Handler {
  constructor() {}
  // As the editor's program opens a file.
  function open(ed, file) {
    var node = XMLNode.load(file);
    var score = new Notepart();
    score.load(node);
    ed.notepart = score;
    ed.modified = false;
  }
  function close(ed) { ed.notepart = new Notepart(); }
}
system->handler = new Handler();
)";

const char* const FORM =
    "<?xml version=\"1.0\"?>\n<window w=\"1040\" h=\"820\"><brevist name=\"ed\" w=\"1020\" h=\"800\" "
    "onmousedown=\"ed.mouseInsertNote(x, y, 144)\"/></window>";

void loadtext(kelo::Runtime& rt, const mabo::string& text) {
  gram::TextCursor c(text.cstr());
  rt.loadsections(c);
}

// The run as the start-up makes it: glyph set, the note-editor type, a
// runtime with every module and a handler object, and the form with its
// editor showing the generated score, painted once.
// The process entry's preparation comes before the system object, which
// takes the standard creator when it is made.
struct Prepared {
  Prepared() { notes::prepareapp(); }
};

struct Run : Prepared {
  Run() {
    images = new notes::NoteImages(&sys);
    images->load(mabo::sFile(MABO_DATA_DIR).join("images").join("index.xml").getpath());
    notes::appimages = images.get();
    notes::appsystem = &sys;
    kelo::initcomponenttypes();
    kelo::registercomponenttype(new notes::BrevistType, &sys);

    kelo::registerklstd(&rt);
    kelo::registerklobjectnatives(&rt);
    kelo::registerguimodule(&rt);
    notes::registermusicmodule(&rt);
    for (const char* p : {MABO_KELO_PRELUDE, MABO_KELO_GUIPRELUDE, MABO_KELO_MUSICPRELUDE})
      loadtext(rt, mabo::readfile(p, "r"));
    std::unique_ptr<kelo::P_Module> m(kelo::parsemodule(mabo::string(SOURCE)));
    loadtext(rt, kelo::compilemodule(m.get(), "Bench"));
    rt.loadall();

    aws::Form* form = new aws::Form(&sys, &sys);
    mabo::XMLNode window;
    window.parse(FORM);
    form->loadwindow(window)->show();
    ed = dynamic_cast<aws::NoteEditor*>(form->search("ed"));
    // The size the window system reports when the window shows, which the
    // headless back end does not: the score wraps into systems as it does
    // under Win32.
    ed->onresize(ed->getsize().w, ed->getsize().h);
    auto* f = static_cast<kelo::klForm*>(kelo::wrapcomponent(form, &rt));
    f->sethandler(rt.getsystem()->getprop("handler"));
    f->release();

    part = new notes::NotePart;
    scoregen::makescore(*part, 4, 16000);
    takescore();
  }
  ~Run() {
    // No component may point into the runtime once it is gone.
    sys.forall(notes::dropklwprop, nullptr);
    kelo::freecomponenttypes();
    notes::appimages = nullptr;
    notes::appsystem = nullptr;
  }

  // The editor showing score from its top, nothing selected, painted.
  // Each benchmark starts so, whichever ran before it: repetitions and
  // random interleaving run them in any order, and the open and close
  // benchmarks leave scores of their own in the editor.
  void show(notes::NotePart* score) {
    ed->setnotepart(score);
    ed->anchorline = ed->endline = ed->anchorcolumn = ed->endcolumn = 0;
    ed->setscrollpos(aws::Point(0, 0));
    paintall(ed, k);
  }
  // The generated score in the editor and the point of the edit on it.
  void takescore() {
    show(part.get());
    found = editorbench::insertpoint(ed, k, x, y);
  }

  // One timed edit: road(), then the note is taken out and the score
  // painted again, untimed.
  template <class F>
  void measure(benchmark::State& st, F road) {
    takescore();
    if (!found) {
      st.SkipWithError("no point takes a note");
      return;
    }
    int64_t passes = 0, calls = 0;
    for (auto _ : st) {
      int before = ed->paintpasses;
      int64_t drawn = device.calls;
      road();
      passes += ed->paintpasses - before;
      calls += device.calls - drawn;
      st.PauseTiming();
      if (!part->lastinserted || !ed->modified) {
        st.SkipWithError("the edit inserted nothing");
        break;
      }
      delete part->lastinserted;
      ed->modified = false;
      paintall(ed, k);
      st.ResumeTiming();
    }
    st.counters["passes"] = double(passes) / double(st.iterations());
    st.counters["drawcalls"] = double(calls) / double(st.iterations());
  }

  awh::HSystem sys;
  mabo::RefTo<notes::NoteImages> images;
  kelo::Runtime rt;
  aws::NoteEditor* ed = nullptr;  // owned by its window
  mabo::RefTo<notes::NotePart> part;
  editorbench::CountingCanvas device;
  aws::Canvas k = device.canvas();
  bool found = false;
  int x = 0, y = 0;
};

Run& run() {
  static Run r;
  return r;
}

void BM_ScriptInsert(benchmark::State& st) {
  Run& r = run();
  r.measure(st, [&r] {
    r.sys.postmouse(r.ed, aws::EV_MOUSEDOWN, r.x - r.ed->getscrollpos().x, r.y - r.ed->getscrollpos().y);
    r.sys.postcall([&r] { paintall(r.ed, r.k); }, r.ed);
    while (r.sys.pending() > 0) r.sys.processmessages();
  });
}

void BM_EngineInsert(benchmark::State& st) {
  Run& r = run();
  r.measure(st, [&r] {
    r.ed->mouseinsertnote(r.x, r.y, 144);
    paintall(r.ed, r.k);
  });
}

// A saved score of lines lines, four notes each, in the temporary folder.
std::string scorefile(int lines) {
  static std::map<int, std::string> made;
  std::string& path = made[lines];
  if (path.empty()) {
    path = (std::filesystem::temp_directory_path() / ("mabo-open-bench-" + std::to_string(lines) + ".xml")).string();
    mabo::RefTo<notes::NotePart> part = new notes::NotePart;
    scoregen::makescore(*part, lines, 4 * lines);
    mabo::XMLNode node;
    part->save(node);
    node.save(path.c_str());
  }
  return path;
}

// Seconds per open or close so far, by benchmark and number of lines.
std::map<std::string, std::map<int, double>> openclosetime;

// Opens and closes the score of st.range(0) lines, timing the opening (or,
// with timeclose, the closing) with the paint after it; the paint draws the
// editor's window only.
template <class Open, class Close>
void openclose(benchmark::State& st, const std::string& name, bool timeclose, Open open, Close close) {
  Run& r = run();
  int lines = int(st.range(0));
  std::string file = scorefile(lines);
  r.show(nullptr);
  aws::Size size = r.ed->getsize();
  r.device.clip = aws::Rect(0, 0, size.w, size.h);
  double total = 0;
  int64_t calls = 0;
  for (auto _ : st) {
    auto t0 = std::chrono::steady_clock::now();
    open(file);
    int64_t drawn = r.device.calls;
    paintall(r.ed, r.k);
    calls += r.device.calls - drawn;
    auto t1 = std::chrono::steady_clock::now();
    // The close with its paint is what a profiler run counts.
    editorbench::profiled([&] {
      close();
      paintall(r.ed, r.k);
    });
    auto t2 = std::chrono::steady_clock::now();
    double part = std::chrono::duration<double>(timeclose ? t2 - t1 : t1 - t0).count();
    st.SetIterationTime(part);
    total += part;
  }
  r.device.clip = aws::Rect(0, 0, 1 << 20, 1 << 20);
  double per = total / double(st.iterations());
  st.counters["drawcalls"] = double(calls) / double(st.iterations());
  openclosetime[name][lines] = per;
  if (openclosetime[name].count(lines / 4)) st.counters["scaling"] = per / openclosetime[name][lines / 4];
  if (r.ed->getnotepart()->count() != 0) st.SkipWithError("the score did not close");
}

template <bool CLOSE>
void BM_ScriptOpenClose(benchmark::State& st) {
  Run& r = run();
  kelo::klObject* handler = r.rt.getsystem()->getprop("handler");
  kelo::klObject* ed = kelo::wrapcomponent(r.ed, &r.rt);
  openclose(
      st, CLOSE ? "scriptclose" : "scriptopen", CLOSE,
      [&](const std::string& file) {
        kelo::klObject* args[2] = {ed, kelo::makestring(file.c_str(), &r.rt)};
        handler->callmethod("open", args, 2);
        args[1]->release();
      },
      [&] { handler->callmethod("close", &ed, 1); });
  ed->release();
}

// The engine's road into the editor: the file read, loaded into a new score
// and handed to the note editor.
notes::NotePart* engineopen(Run& r, const std::string& file) {
  mabo::XMLNode node;
  node.load(file.c_str());
  mabo::RefTo<notes::NotePart> score = new notes::NotePart;
  score->load(node);
  r.ed->setnotepart(score.get());
  return score.get();
}

template <bool CLOSE>
void BM_EngineOpenClose(benchmark::State& st) {
  Run& r = run();
  openclose(
      st, CLOSE ? "engineclose" : "engineopen", CLOSE,
      [&](const std::string& file) { engineopen(r, file); },
      [&] { r.ed->setnotepart(nullptr); });
}

// The engine's opening, then every line and column selected and painted
// again: each selected line's row is filled where it meets the window.
void BM_EngineOpenSelectAll(benchmark::State& st) {
  Run& r = run();
  openclose(
      st, "engineopenselectall", false,
      [&](const std::string& file) {
        notes::NotePart* score = engineopen(r, file);
        paintall(r.ed, r.k);
        r.ed->anchorline = r.ed->anchorcolumn = 0;
        r.ed->endline = score->count() - 1;
        r.ed->endcolumn = score->maxcolumn() + 1;
        r.ed->relayout();
      },
      [&] { r.ed->setnotepart(nullptr); });
}

double p95(const std::vector<double>& v) {
  std::vector<double> s = v;
  std::sort(s.begin(), s.end());
  return s.empty() ? 0 : s[std::min(s.size() - 1, size_t(double(s.size()) * 0.95))];
}

BENCHMARK(BM_ScriptInsert)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(20)
    ->ComputeStatistics("p95", p95)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EngineInsert)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(20)
    ->ComputeStatistics("p95", p95)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_ScriptOpenClose<false>)->Name("BM_ScriptOpen")->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ScriptOpenClose<true>)->Name("BM_ScriptClose")->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_EngineOpenClose<false>)->Name("BM_EngineOpen")->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_EngineOpenClose<true>)->Name("BM_EngineClose")->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_EngineOpenSelectAll)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The closing line: the script road over the engine path (medians).
class RoadReporter : public TimeReporter {
 public:
  void Finalize() override {
    TimeReporter::Finalize();
    double script = find("BM_ScriptInsert/repeats:20_median"),
           engine = find("BM_EngineInsert/repeats:20_median");
    if (script > 0 && engine > 0)
      std::printf("script road / engine path = %.3f; goal: each at most 16 ms per edit\n", script / engine);
  }
};

}  // namespace

int main(int argc, char** argv) {
  mabo::StdSystem services;
  benchmark::Initialize(&argc, argv);
  try {
    run();
    // The files are written before any run.
    for (int lines : {2500, 10000}) scorefile(lines);
  } catch (const mabo::MException& e) {
    std::fprintf(stderr, "%s\n", e.getmessage().cstr());
    return 1;
  }
  RoadReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
