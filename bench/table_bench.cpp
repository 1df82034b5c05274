// The table view over 100,000 rows: one PgDn and the repaint of the rows
// then visible, asking a colour per line and the text of every visible cell
// (goal: at most 16 ms on the headless back end). The model is a script
// class answering getCellText; the peer is the same table over a C++
// TableModel, the share of the table's own work.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "mabo/aws/awstable.h"
#include "mabo/aws/awswindow.h"
#include "mabo/aws/headless/hsystem.h"
#include "mabo/aws/headless/huser.h"
#include "mabo/com/gram.h"
#include "mabo/com/utils.h"
#include "mabo/kelo/gui/klgui.h"
#include "mabo/kelo/gui/kltable.h"
#include "mabo/kelo/olek/olekgram.h"
#include "mabo/kelo/olek/olekmodcode.h"
#include "mabo/kelo/olek/olektree.h"
#include "mabo/kelo/std/klstd.h"
#include "mabo/kelo/vm/klintf.h"
#include "mabo/kelo/vm/klrt.h"

namespace {

const int ROWS = 100000;

const char* const SOURCE = R"(program module Bench;
class Rows extends TableModel {
  function getRowCount() { return 100000; }
  function getCellText(id, line) { return id + ":" + line; }
  function getCols(cols) {
    cols.add("number", "No.");
    cols.add("title", "Title");
    cols.add("done", "Done", "check");
    cols.add("note", "Note");
    return true;
  }
}
)";

struct CppRows : aws::TableModel {
  int getrowcount() override { return ROWS; }
  mabo::string getcelltext(const char* id, int row) override {
    return mabo::string(id) + ":" + mabo::string(std::to_string(row).c_str());
  }
  void getcols(mabo::TCntVec<aws::TableCol>& list) override {
    list.add(aws::TableCol("No.", "number", 0));
    list.add(aws::TableCol("Title", "title", 0));
    list.add(aws::TableCol("Done", "done", 1));
    list.add(aws::TableCol("Note", "note", 0));
  }
};

void loadscript(kelo::Runtime& rt) {
  kelo::registerklstd(&rt);
  kelo::registerklobjectnatives(&rt);
  kelo::registerguimodule(&rt);
  for (const char* path : {MABO_KELO_PRELUDE, MABO_KELO_GUIPRELUDE}) {
    mabo::string prelude = mabo::readfile(path, "r");
    gram::TextCursor p(prelude.cstr());
    rt.loadsections(p);
  }
  std::unique_ptr<kelo::P_Module> m(kelo::parsemodule(mabo::string(SOURCE)));
  mabo::string text = kelo::compilemodule(m.get(), "Bench");
  gram::TextCursor c(text.cstr());
  rt.loadsections(c);
  rt.loadall();
}

// A window-high table (about 22 visible rows) whose line colours a handler
// text asks for; each iteration pages down and paints the visible rows.
void pagedown(benchmark::State& st, aws::TableModel* model) {
  awh::HSystem sys;
  aws::Window* window = new aws::Window(&sys, &sys);
  aws::Table* table = new aws::Table(window, &sys);
  table->setbounds(0, 0, 604, 464);
  table->onresize(604, 464);
  table->ongetlinecolor.text = "color = line % 2 ? \"silver\" : \"none\"";
  table->setmodel(model);
  awh::HCanvas device{600, 440};
  aws::awsKey pgdn;
  pgdn.setcode(aws::KC_PGDN);
  for (auto _ : st) {
    if (table->selrow >= ROWS - 1) table->setselrow(0);
    table->onkeydown(pgdn, nullptr);
    awh::paintnow(table->content, device);
    device.clearlog();
  }
  table->setmodel(nullptr);
}

void BM_TablePageDownScriptModel(benchmark::State& st) {
  kelo::Runtime rt;
  loadscript(rt);
  kelo::klObject* rows = rt.findinterface("Rows.instance")->createinstance();
  pagedown(st, dynamic_cast<aws::TableModel*>(rows));
  rows->release();
}
BENCHMARK(BM_TablePageDownScriptModel)->Unit(benchmark::kMillisecond);

void BM_TablePageDownCppModel(benchmark::State& st) {
  CppRows rows;
  pagedown(st, &rows);
}
BENCHMARK(BM_TablePageDownCppModel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
