// Recording and replaying a million mixed drawing calls on a MetaCanvas,
// against drawing the same calls straight onto the device.
#include <benchmark/benchmark.h>

#include "mabo/aws/awsgr.h"

namespace {

// A device that only counts what reaches it.
class CountCanvas : public aws::RealCanvas {
 public:
  long calls = 0;
  void setfgcolor(Color) override { ++calls; }
  void setbgcolor(Color) override { ++calls; }
  void setpenwi(int) override { ++calls; }
  void drawpixel(int, int, Color) override { ++calls; }
  void drawline(int, int, int, int) override { ++calls; }
  void drawrect(int, int, int, int) override { ++calls; }
  void drawellipse(int, int, int, int) override { ++calls; }
  void drawpolygon(const aws::Point*, int) override { ++calls; }
  void drawtext(int, int, const mabo::string&) override { ++calls; }
  void drawchar(int, int, char, int) override { ++calls; }
};

const int ITEMS = 1000000;

// Eight kinds of call in turn, the way a score draws: colours, lines and
// glyph characters most, with some text, rectangles and polygons.
void drawmixed(aws::Canvas c, const mabo::string& label) {
  const aws::Point tri[3] = {aws::Point(0, 0), aws::Point(4, 2), aws::Point(1, 5)};
  for (int i = 0; i < ITEMS; i += 8) {
    c.setfgcolor(Color(i & 0xffffff));
    c.drawline(i & 1023, 10, (i & 1023) + 40, 10);
    c.drawchar(i & 1023, 20, char('A' + i % 26), i & 7);
    c.drawchar((i & 1023) + 8, 20, char('a' + i % 26), 0);
    c.drawrect(i & 511, 30, (i & 511) + 9, 39);
    c.drawtext(i & 511, 50, label);
    c.drawpolygon(tri, 3);
    c.drawpixel(i & 255, i & 127, 0);
  }
}

void BM_MetaRecord(benchmark::State& st) {
  mabo::string label("Allegro");
  for (auto _ : st) {
    aws::MetaCanvas meta;
    drawmixed(aws::Canvas(meta.getsmartptr(), 0, 0), label);
    benchmark::DoNotOptimize(meta.getcount());
  }
  st.SetItemsProcessed(st.iterations() * ITEMS);
}
BENCHMARK(BM_MetaRecord)->Unit(benchmark::kMillisecond);

void BM_MetaReplay(benchmark::State& st) {
  aws::MetaCanvas meta;
  drawmixed(aws::Canvas(meta.getsmartptr(), 0, 0), "Allegro");
  CountCanvas dev;
  aws::Canvas target(dev.getsmartptr(), 15, 25);
  for (auto _ : st) meta.draw(&target);
  benchmark::DoNotOptimize(dev.calls);
  st.SetItemsProcessed(st.iterations() * ITEMS);
}
BENCHMARK(BM_MetaReplay)->Unit(benchmark::kMillisecond);

void BM_MetaRecordAndReplay(benchmark::State& st) {
  mabo::string label("Allegro");
  CountCanvas dev;
  aws::Canvas target(dev.getsmartptr(), 15, 25);
  for (auto _ : st) {
    aws::MetaCanvas meta;
    drawmixed(aws::Canvas(meta.getsmartptr(), 0, 0), label);
    meta.draw(&target);
  }
  benchmark::DoNotOptimize(dev.calls);
  st.SetItemsProcessed(st.iterations() * ITEMS);
}
BENCHMARK(BM_MetaRecordAndReplay)->Unit(benchmark::kMillisecond);

// The peer: the same calls drawn directly, without a recording.
void BM_DirectDraw(benchmark::State& st) {
  mabo::string label("Allegro");
  CountCanvas dev;
  for (auto _ : st) drawmixed(aws::Canvas(dev.getsmartptr(), 15, 25), label);
  benchmark::DoNotOptimize(dev.calls);
  st.SetItemsProcessed(st.iterations() * ITEMS);
}
BENCHMARK(BM_DirectDraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
