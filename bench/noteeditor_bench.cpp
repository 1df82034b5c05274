// One note inserted with the mouse on the 16k-note score of the engine
// benchmarks' generator, through the script road against the engine path
// alone, in the same run (goal: at most 16 ms per edit, re-layout and
// repaint included). Both use a note editor that a form built from a
// "brevist" element on the headless back end, with the committed glyph set.
//
// BM_ScriptInsert: a mouse-down posted to the editor, whose handler text
// "ed.mouseInsertNote(x, y, 144)" runs through the form's script handler,
// and a posted paint; the loop runs until the paint is done.
// BM_EngineInsert: NoteEditor::mouseinsertnote and the paint called
// directly. Taking the note out again and painting for the next round is
// not timed. The counter passes gives the paint passes of one edit; the
// closing line gives script road / engine path.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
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
    ed->setnotepart(part.get());
    paintall(ed, k);
    found = editorbench::insertpoint(ed, k, x, y);
  }
  ~Run() {
    // No component may point into the runtime once it is gone.
    sys.forall(notes::dropklwprop, nullptr);
    kelo::freecomponenttypes();
    notes::appimages = nullptr;
    notes::appsystem = nullptr;
  }

  // One timed edit: road(), then the note is taken out and the score
  // painted again, untimed.
  template <class F>
  void measure(benchmark::State& st, F road) {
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

// The engine path painting only around the new note, as a paint whose
// update rectangle is the note's place does: only the systems meeting it
// are drawn.
void BM_ClippedInsert(benchmark::State& st) {
  Run& r = run();
  int reach = r.ed->options.rowhi;
  r.measure(st, [&r, reach] {
    // The device draws the score less the scroll position.
    aws::Point at = aws::Point(r.x, r.y) - r.ed->getscrollpos();
    r.device.clip = aws::Rect::corners(at.x - reach, at.y - reach, at.x + reach, at.y + reach);
    r.ed->mouseinsertnote(r.x, r.y, 144);
    paintall(r.ed, r.k);
  });
  r.device.clip = aws::Rect(0, 0, 1 << 20, 1 << 20);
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
BENCHMARK(BM_ClippedInsert)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(20)
    ->ComputeStatistics("p95", p95)
    ->ReportAggregatesOnly(true);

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
  } catch (const mabo::MException& e) {
    std::fprintf(stderr, "%s\n", e.getmessage().cstr());
    return 1;
  }
  RoadReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
