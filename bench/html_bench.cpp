// The HTML view on a 1 MB document: setting the text (the parse), the
// parse with the first paint's layout on the headless canvas (goal: at most
// 50 ms; the whole layout, which draws every line, beside it), the whole
// first paint with its replay, and a width change, which parses again
// before the next layout. The peer is libxml2's HTML parser
// (htmlReadMemory) on the same document, the parse share.
#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>

#include <string>

#include "mabo/aws/awshtml.h"
#include "mabo/aws/awswindow.h"
#include "mabo/aws/headless/hsystem.h"
#include "mabo/aws/headless/huser.h"

namespace {

// A help text of about 1 MB: headings, paragraphs with styled words and
// links, lists, rules and centred notes.
const std::string& document() {
  static std::string doc;
  if (!doc.empty()) return doc;
  doc.reserve(1100000);
  for (int i = 0; doc.size() < 1000000; ++i) {
    std::string n = std::to_string(i);
    doc += "<h2>Chapter " + n + "</h2>\n<p>The <b>score</b> holds staves, and each staff a clef, a key and an "
           "<i>instrument</i>; notes are placed by ticks &amp; shown with <a href='glyph" + n +
           ".html'>bitmap glyphs</a> of the set.</p>\n<ul>\n<li>Insert a note with the mouse</li>\n"
           "<li>Select &lt;several&gt; notes with <tt>Shift</tt></li>\n<li>Play them through MIDI</li>\n</ul>\n"
           "<p>Printing lays the systems out across the page width; a long passage wraps onto further lines "
           "of the page before it is sent to the printer.</p>\n<center>note " + n + "</center><hr>\n";
  }
  return doc;
}

struct Fixture {
  awh::HSystem sys;
  aws::Window* window = new aws::Window(&sys, &sys);
  aws::HTMLView* view = new aws::HTMLView(window, &sys);
  awh::HCanvas device{632, 480};
  aws::Canvas canvas = device.canvas();
  Fixture() { view->setbounds(0, 0, 632, 480); }
};

void BM_HtmlParse(benchmark::State& st) {
  Fixture f;
  mabo::string text(document().c_str());
  for (auto _ : st) f.view->settext(text);
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(document().size()));
}
BENCHMARK(BM_HtmlParse)->Unit(benchmark::kMillisecond);

// The goal's measure: the text set and laid out for the first paint (the
// whole layout, drawing the lines near the top screen).
void BM_HtmlParseAndLayout(benchmark::State& st) {
  Fixture f;
  mabo::string text(document().c_str());
  for (auto _ : st) {
    f.view->settext(text);
    benchmark::DoNotOptimize(f.view->layoutnear(&f.canvas, aws::Rect(0, 0, 632, 480)));
    // The measuring canvas logs every font it selects.
    f.device.clearlog();
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(document().size()));
}
BENCHMARK(BM_HtmlParseAndLayout)->Unit(benchmark::kMillisecond);

// The same with every line drawn, as a paint far from the first one does.
void BM_HtmlParseAndWholeLayout(benchmark::State& st) {
  Fixture f;
  mabo::string text(document().c_str());
  for (auto _ : st) {
    f.view->settext(text);
    benchmark::DoNotOptimize(f.view->layout(&f.canvas));
    f.device.clearlog();
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(document().size()));
}
BENCHMARK(BM_HtmlParseAndWholeLayout)->Unit(benchmark::kMillisecond);

// The whole first paint: fill, layout and the replay onto the logging
// canvas, whose log is emptied between runs.
void BM_HtmlFirstPaint(benchmark::State& st) {
  Fixture f;
  mabo::string text(document().c_str());
  for (auto _ : st) {
    f.view->settext(text);
    awh::paintnow(f.view, f.device);
    f.device.clearlog();
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(document().size()));
}
BENCHMARK(BM_HtmlFirstPaint)->Unit(benchmark::kMillisecond);

// A width change parses the text again; the next paint lays it out.
void BM_HtmlWidthChange(benchmark::State& st) {
  Fixture f;
  f.view->settext(document().c_str());
  int w = 632;
  for (auto _ : st) {
    w = w == 632 ? 500 : 632;
    f.view->setbounds(0, 0, w, 480);
    f.view->onresize(w, 480);
    benchmark::DoNotOptimize(f.view->layout(&f.canvas));
    f.device.clearlog();
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(document().size()));
}
BENCHMARK(BM_HtmlWidthChange)->Unit(benchmark::kMillisecond);

// The peer: libxml2 builds its tree of the same document and frees it.
void BM_Libxml2HtmlParse(benchmark::State& st) {
  const std::string& doc = document();
  for (auto _ : st) {
    htmlDocPtr d = htmlReadMemory(doc.data(), int(doc.size()), "bench.html", "windows-1250",
                                  HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    benchmark::DoNotOptimize(d);
    xmlFreeDoc(d);
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(doc.size()));
}
BENCHMARK(BM_Libxml2HtmlParse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
