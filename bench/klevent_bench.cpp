// The event bridge against a direct call of the same script method: one
// click whose handler text calls a method of the handler object, and one
// mouse press with its four fields, each through tryrunevent; the peer is
// klObject::callmethod of that method. The ratios close the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "mabo/com/gram.h"
#include "mabo/com/utils.h"
#include "mabo/kelo/gui/klevent.h"
#include "mabo/kelo/gui/klgui.h"
#include "mabo/kelo/olek/olekgram.h"
#include "mabo/kelo/olek/olekmodcode.h"
#include "mabo/kelo/olek/olektree.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klrt.h"
#include "timereporter.h"

namespace {

const char* const SOURCE = R"(program module Handlers;
class Handler {
  var hits;
  constructor() { hits = 0; }
  function hit() { hits = hits + 1; }
}
system->handler = new Handler();
)";

void loadtext(kelo::Runtime& rt, const mabo::string& text) {
  gram::TextCursor c(text.cstr());
  rt.loadsections(c);
}

// A runtime on the standard and GUI natives with the handler module.
struct Bridge {
  Bridge() {
    kelo::registerklstd(&rt);
    kelo::registerklobjectnatives(&rt);
    kelo::registerguimodule(&rt);
    loadtext(rt, mabo::readfile(MABO_KELO_PRELUDE, "r"));
    loadtext(rt, mabo::readfile(MABO_KELO_GUIPRELUDE, "r"));
    std::unique_ptr<kelo::P_Module> m(kelo::parsemodule(mabo::string(SOURCE)));
    loadtext(rt, kelo::compilemodule(m.get(), "Handlers"));
    rt.loadall();
    handler = rt.getsystem()->getprop("handler");
  }
  kelo::Runtime rt;
  kelo::klObject* handler = nullptr;
};

Bridge& bridge() {
  static Bridge b;
  return b;
}

void BM_ClickThroughBridge(benchmark::State& st) {
  Bridge& b = bridge();
  aws::EventValue text(mabo::string("hit()"));
  aws::BaseEvent e;
  e.initnamed("onclick", &text);
  for (auto _ : st) kelo::tryrunevent(&e, b.handler, &b.rt, nullptr);
}

void BM_MousePressThroughBridge(benchmark::State& st) {
  Bridge& b = bridge();
  aws::EventValue text(mabo::string("hit()"));
  aws::MouseEvent e;
  e.type = aws::EV_MOUSEDOWN;
  e.name = "onmousedown";
  e.handler = &text;
  e.x = 12;
  e.y = 34;
  e.button = aws::MB_RIGHT;
  for (auto _ : st) kelo::tryrunevent(&e, b.handler, &b.rt, nullptr);
}

void BM_DirectCallmethod(benchmark::State& st) {
  Bridge& b = bridge();
  for (auto _ : st) benchmark::DoNotOptimize(b.handler->callmethod("hit", nullptr, 0));
}

BENCHMARK(BM_ClickThroughBridge);
BENCHMARK(BM_MousePressThroughBridge);
BENCHMARK(BM_DirectCallmethod);

class BridgeReporter : public TimeReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    double peer = find("BM_DirectCallmethod");
    for (const char* own : {"BM_ClickThroughBridge", "BM_MousePressThroughBridge"})
      if (double t = find(own); t > 0 && peer > 0) std::printf("ratio %s/BM_DirectCallmethod = %.2f\n", own, t / peer);
  }
};

}  // namespace

int main(int argc, char** argv) {
  aws::initguievents();
  benchmark::Initialize(&argc, argv);
  BridgeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
