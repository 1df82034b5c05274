// Re-timing (layout stage 1): starts after the stage for the worked cases,
// what is taken out of a line and how, the voice check that never changes
// the line, and the same rule applied by loading and by copying.
#include <gtest/gtest.h>

#include <vector>

#include "app/layout/layout.h"
#include "tests/app/scoretest.h"

using namespace notes;
using scoretest::addnote;
using scoretest::addpause;
using scoretest::RecordingViewer;

namespace {

// tone -1 makes a rest.
struct Item {
  int tone;
  int len;
  int start;
};

const int OUT = -1;

int listed(NotePart& p) {
  int n = 0;
  for (mabo::TDVSIter<NPElem> i(p.allelems); i.current(); i++) ++n;
  return n;
}  // taken out of the line

struct RetimeCase {
  const char* name;
  std::vector<Item> items;
  std::vector<int> starts;  // per item after the stage, OUT for taken out
};

void build(NoteLine* l, const std::vector<Item>& items, std::vector<NPElem*>& made) {
  for (const Item& it : items)
    made.push_back(it.tone < 0 ? static_cast<NPElem*>(addpause(l, it.len, it.start))
                               : static_cast<NPElem*>(addnote(l, it.tone, it.len, it.start)));
}

const RetimeCase CASES[] = {
    {"gaps close", {{60, 144, 0}, {62, 144, 500}, {64, 144, 1000}}, {0, 144, 288}},
    {"overlap moves on", {{60, 288, 0}, {62, 144, 100}}, {0, 288}},
    {"chord at a late tick", {{64, 144, 300}, {60, 144, 300}}, {0, 0}},
    {"second voice during a half",
     {{60, 288, 0}, {64, 144, 0}, {65, 144, 144}, {67, 144, 288}},
     {0, 0, 144, 288}},
    {"longer second run taken out", {{64, 288, 0}, {60, 144, 0}}, {OUT, 0}},
    {"third run taken out", {{60, 288, 0}, {62, 144, 0}, {64, 288, 0}}, {0, 0, OUT}},
    {"note and rest of one length form a chord", {{60, 144, 0}, {-1, 144, 0}}, {0, 0}},
    {"shorter rest is the second voice", {{60, 288, 0}, {-1, 144, 0}, {62, 72, 288}}, {0, 0, 144}},
    {"longer rest taken out", {{60, 144, 0}, {-1, 288, 0}}, {0, OUT}},
    {"length 0 keeps its start", {{60, 144, 50}, {62, 0, 777}, {64, 144, 60}}, {0, 777, 144}},
    // The second voice takes the following runs whatever their starts while
    // the room lasts: the run from 432 too.
    {"second voice fills its room", {{60, 432, 0}, {62, 144, 0}, {64, 144, 10}, {65, 144, 432}, {67, 144, 500}},
     {0, 0, 144, 288, 432}},
};

class Retime : public ::testing::Test {
 protected:
  void SetUp() override { mabotest::cleardiagnostics(); }
  NotePart part;
};

TEST_F(Retime, WorkedCases) {
  for (const RetimeCase& c : CASES) {
    SCOPED_TRACE(c.name);
    part.clear();
    NoteLine* l = part.appendline();
    std::vector<NPElem*> made;
    build(l, c.items, made);
    std::vector<int> ids;
    for (NPElem* e : made) ids.push_back(e->id);
    l->retime();
    int kept = 0;
    for (size_t i = 0; i < made.size(); ++i) {
      if (c.starts[i] == OUT) {
        EXPECT_EQ(part.getelembyid(ids[i]), nullptr) << i;
        continue;
      }
      ++kept;
      ASSERT_EQ(part.getelembyid(ids[i]), made[i]) << i;
      EXPECT_EQ(made[i]->start, c.starts[i]) << i;
    }
    EXPECT_EQ(l->elems.count(), kept);
  }
}

TEST_F(Retime, EmptyLineAndEmptyScore) {
  NoteLine* l = part.appendline();
  l->retime();
  EXPECT_EQ(l->elems.count(), 0);
  part.setstate(1);
  part.retime();
  EXPECT_EQ(part.getstate(), 2);
}

// The voice check reports without changing anything; the stage then takes
// out exactly what it reported. After b goes, a and c form one run.
TEST_F(Retime, VoiceCheckReportsWhatTheStageTakesOut) {
  NoteLine* l = part.appendline();
  NPNote* a = addnote(l, 60, 288, 300);
  NPNote* b = addnote(l, 62, 144, 300);
  NPNote* c = addnote(l, 64, 288, 300);
  NPNote* d = addnote(l, 59, 576, 300);  // lowest: the first voice
  int bid = b->id;
  mabo::TCntVec<int> out = l->thirdvoices();
  ASSERT_EQ(out.count(), 1);
  EXPECT_EQ(out.items[0], 1);
  EXPECT_EQ(l->elems.count(), 4);
  for (NPElem* e : l->elems) EXPECT_EQ(e->start, 300);
  EXPECT_EQ(mabotest::diagnostics(), "");

  l->retime();
  EXPECT_EQ(part.getelembyid(bid), nullptr);
  ASSERT_EQ(l->elems.count(), 3);
  EXPECT_EQ(l->elems[0], a);
  EXPECT_EQ(l->elems[1], c);
  EXPECT_EQ(l->elems[2], d);
  for (NPElem* e : l->elems) EXPECT_EQ(e->start, 0);
}

// Taken out at once: no viewer hears of it, the state stays, the id is
// gone, the last-inserted pointer is cleared, and "stderr" names it.
TEST_F(Retime, TakingOutIsSilentAndClean) {
  NoteLine* l = part.appendline();
  part.appendline();
  NoteLine* l2 = part.getline(1);
  addnote(l2, 60, 288, 0);
  addnote(l2, 62, 144, 0);
  NPNote* third = addnote(l2, 64, 288, 0);
  addpause(l, 144, 0);
  part.lastinserted = third;
  int id = third->id;
  RecordingViewer v;
  part.addviewer(&v);
  part.setstate(1);
  part.retime();
  EXPECT_EQ(v.changes(), 0);
  EXPECT_EQ(part.getstate(), 2);
  EXPECT_EQ(part.getelembyid(id), nullptr);
  EXPECT_EQ(part.lastinserted, nullptr);
  EXPECT_EQ(l2->elems.count(), 2);
  EXPECT_EQ(listed(part), 3);
  EXPECT_EQ(mabotest::diagnostics(), "Layout: line 1: note tone 64 start 0 len 288: a third voice, taken out of the line\n");
}

// Loading drops what re-timing would take out, one line each; copying
// refuses a copy that would make a third voice.
TEST_F(Retime, LoadingAndCopyingApplyTheSameRule) {
  NoteLine* l = part.appendline();
  addnote(l, 60, 288, 0);
  addnote(l, 62, 144, 0);
  addnote(l, 64, 288, 0);
  addpause(l, 576, 0);
  mabo::XMLNode n;
  part.save(n);

  NotePart loaded;
  loaded.load(n);
  NoteLine* ll = loaded.getline(0);
  ASSERT_EQ(ll->elems.count(), 2);
  EXPECT_EQ(ll->elems[0]->getpitch(), 60);
  EXPECT_EQ(ll->elems[1]->getpitch(), 62);
  EXPECT_EQ(mabotest::diagnostics(),
            "Score load: line 0: note tone 64 start 0 len 288: a third voice, taken out of the line\n"
            "Score load: line 0: pause start 0 len 576: a third voice, taken out of the line\n");
  EXPECT_EQ(listed(loaded), 2);

  RecordingViewer v;
  loaded.addviewer(&v);
  int ids = loaded.idcounter;
  NPNote probe(nullptr);
  probe.tone = 67;
  probe.len = 288;
  scoretest::expectraise<EMusic>([&] { ll->addcopy(&probe); }, "The copy would make a third voice", true);
  EXPECT_EQ(ll->elems.count(), 2);
  EXPECT_EQ(loaded.idcounter, ids);
  EXPECT_EQ(v.changes(), 0);
  probe.len = 144;  // joins the second voice's chord
  ll->addcopy(&probe);
  EXPECT_EQ(ll->elems.count(), 3);
}

}  // namespace
