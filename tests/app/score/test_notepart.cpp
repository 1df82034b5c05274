// The score model: notifications and their order, viewers, the line
// operations and their refusals, element registration and ids, the active
// values, copies, columns and the semitone change of a note.
#include "app/score/notepart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "mabo/com/utils.h"
#include "tests/app/scoretest.h"

using mabo::string;
using namespace notes;
using scoretest::addnote;
using scoretest::addpause;
using scoretest::expectraise;
using scoretest::RecordingViewer;

namespace {

class Score : public testing::Test {
 protected:
  void SetUp() override {
    part = new NotePart;
    part->addviewer(&viewer);
  }
  void TearDown() override { viewer.detach(); }

  mabo::RefTo<NotePart> part;
  RecordingViewer viewer;
};

std::vector<int> idsof(NotePart* p) {
  std::vector<int> r;
  for (mabo::TDVSIter<NPElem> i(p->allelems); i.current(); i++) r.push_back(i->id);
  return r;
}

}  // namespace

TEST_F(Score, NewScoreIsEmptyWithDefaultReadings) {
  NotePart p;
  EXPECT_EQ(p.count(), 0);
  EXPECT_EQ(p.gettempo(), "");
  EXPECT_EQ(p.gettacttype(), "");
  EXPECT_EQ(p.getactivetempo(0), 120);
  EXPECT_EQ(p.getactivetacttype(0), "4/4");
  EXPECT_EQ(p.lastinserted, nullptr);
  EXPECT_EQ(p.state, 0);
  EXPECT_EQ(p.idcounter, 0);
  EXPECT_EQ(p.barcount, 0);
  EXPECT_EQ(p.getwi(), 0);
  EXPECT_EQ(p.gethi(), 0);
  EXPECT_TRUE(p.allelems.isempty());
}

TEST_F(Score, TempoReading) {
  struct {
    const char* text;
    int tempo;
  } cases[] = {{"", 120},     {"0", 120},          {"-5", 120},        {"abc", 120},
               {"90abc", 90}, {"  75", 75},        {"+60", 60},        {"99999999999", INT_MAX},
               {"1", 1},      {"-99999999999", 120}};
  for (auto c : cases) {
    part->settempo(c.text);
    EXPECT_EQ(part->gettempo(), c.text);
    EXPECT_EQ(part->getactivetempo(1000), c.tempo) << c.text;
  }
  EXPECT_EQ(viewer.changes(), 0);  // the tempo lays nothing out
}

TEST_F(Score, ChangedTellsThenResetsInvalidateResetsThenTells) {
  part->state = 12;
  part->changed();
  part->state = 7;
  part->invalidate();
  EXPECT_EQ(viewer.states, (std::vector<int>{12, 0}));
  EXPECT_EQ(part->state, 0);
  part->firepartresized();
  EXPECT_EQ(viewer.resized, 1);
  EXPECT_EQ(viewer.changes(), 2);
}

TEST(Viewers, OrderRemovalAndDetach) {
  std::string journal;
  RecordingViewer a("a", &journal), b("b", &journal), c("c", &journal);
  mabo::RefTo<NotePart> p = new NotePart, q = new NotePart;
  p->addviewer(&a);
  p->addviewer(&b);
  p->addviewer(&c);
  p->changed();
  p->firepartresized();
  EXPECT_EQ(journal, "a b c ar br cr ");
  // The last viewer moves into the gap.
  journal.clear();
  p->removeviewer(&a);
  EXPECT_EQ(a.part, nullptr);
  p->changed();
  EXPECT_EQ(journal, "c b ");
  p->removeviewer(&a);  // absent: nothing
  EXPECT_EQ(p->viewers.count(), 2);
  // Adding to another score leaves the first.
  journal.clear();
  q->addviewer(&b);
  EXPECT_EQ(b.part, q.get());
  p->changed();
  q->changed();
  EXPECT_EQ(journal, "c b ");
  // Adding twice keeps one entry.
  q->addviewer(&b);
  EXPECT_EQ(q->viewers.count(), 1);
  c.detach();
  EXPECT_EQ(p->viewers.count(), 0);
  b.detach();
}

TEST(Viewers, ScoreDiesFirstAndViewerDiesFirst) {
  RecordingViewer* early = new RecordingViewer;
  RecordingViewer late;
  {
    mabo::RefTo<NotePart> p = new NotePart;
    p->addviewer(early);
    p->addviewer(&late);
    NoteLine* l = p->appendline();
    addnote(l, 60, 144);
    int before = late.changes();
    delete early;  // leaves the list
    EXPECT_EQ(p->viewers.count(), 1);
    p->changed();
    EXPECT_EQ(late.changes(), before + 1);
    before = late.changes();
    p = nullptr;  // the score goes: its viewers are not told
    EXPECT_EQ(late.changes(), before);
  }
  // The viewer no longer points at the dead score; its own end is harmless.
  EXPECT_EQ(late.part, nullptr);
}

TEST_F(Score, InsertAppendAndGetLines) {
  NoteLine* a = part->insertline(0);
  NoteLine* c = part->appendline();
  NoteLine* b = part->insertline(1);
  ASSERT_EQ(part->count(), 3);
  EXPECT_EQ(part->getline(0), a);
  EXPECT_EQ(part->getline(1), b);
  EXPECT_EQ(part->getline(2), c);
  EXPECT_EQ(b->part, part.get());
  EXPECT_EQ(viewer.changes(), 3);
  for (int i : {-1, 3}) EXPECT_THROW(part->getline(i), mabo::XIndexError);
}

TEST_F(Score, InsertLineOutOfRangeIsRefusedAndReported) {
  part->appendline();
  part->state = 12;
  mabotest::cleardiagnostics();
  EXPECT_THROW(part->insertline(-1), mabo::XAssertionFailed);
  string d = mabotest::diagnostics();
  EXPECT_NE(d.find("Podminka:index>=0"), -1) << d.cstr();
  EXPECT_NE(d.find("MemoryArray<T,Base>::_insert"), -1) << d.cstr();
  mabotest::cleardiagnostics();
  try {
    part->insertline(2);
    ADD_FAILURE();
  } catch (mabo::XIndexError& e) {
    EXPECT_EQ(e.index, 2);
    EXPECT_EQ(e.count, 1);
  }
  EXPECT_NE(mabotest::diagnostics().find("MemoryArray<T,Base>::_insert"), -1);
  EXPECT_EQ(part->count(), 1);
  EXPECT_EQ(part->state, 12);
  EXPECT_EQ(viewer.changes(), 1);
}

TEST_F(Score, RemoveExchangeAndClearNotify) {
  NoteLine* a = part->appendline();
  NoteLine* b = part->appendline();
  addnote(a, 60, 144);
  addpause(a, 144, 144);
  addnote(b, 62, 144);
  b->tempelems.add(new NPTmpTakt(b, 576, 0));
  viewer.states.clear();

  part->removeline(5);  // out of range: nothing but the notification
  EXPECT_EQ(part->count(), 2);
  EXPECT_EQ(viewer.changes(), 1);

  EXPECT_TRUE(part->exchangelines(1, 1));
  EXPECT_EQ(viewer.changes(), 2);
  EXPECT_FALSE(part->exchangelines(0, 2));
  EXPECT_FALSE(part->exchangelines(-1, 0));
  EXPECT_EQ(viewer.changes(), 2);
  EXPECT_TRUE(part->exchangelines(0, 1));
  EXPECT_EQ(part->getline(0), b);
  EXPECT_EQ(viewer.changes(), 3);

  // One notification per element (the bar line too), one for the removal.
  part->removeline(0);
  EXPECT_EQ(viewer.changes(), 3 + 2 + 1);
  EXPECT_EQ(part->count(), 1);
  EXPECT_EQ(part->getline(0), a);
  EXPECT_EQ(idsof(part), (std::vector<int>{0, 1}));

  part->clear();
  EXPECT_EQ(viewer.changes(), 6 + 2 + 1);
  EXPECT_EQ(part->count(), 0);
  EXPECT_TRUE(part->allelems.isempty());
  EXPECT_TRUE(part->byid.empty());
}

TEST_F(Score, ViewersToldOfADeletedLineSeeTheScoreWithoutIt) {
  struct Checker : RecordingViewer {
    void partchanged() override {
      for (int i = 0; i < part->count(); ++i) EXPECT_NE(part->getline(i), gone);
      RecordingViewer::partchanged();
    }
    NoteLine* gone = nullptr;
  } checker;
  part->addviewer(&checker);
  NoteLine* l = part->appendline();
  addnote(l, 60, 144);
  checker.gone = l;
  part->removeline(0);
  EXPECT_EQ(checker.changes(), 3);
  checker.detach();
}

// A line cleared or removed whole: at every notification each element
// still in one of the line's lists is alive and registered, and exactly one
// has gone since the last.
TEST_F(Score, ViewersToldWhileALineEmptiesSeeOnlyLiveElements) {
  struct Checker : RecordingViewer {
    void partchanged() override {
      if (watched) {
        int left = watched->elems.count() + watched->tempelems.count();
        for (NPElem* e : watched->elems) EXPECT_EQ(part->getelembyid(e->id), e);
        for (NPElem* e : watched->tempelems) EXPECT_EQ(part->getelembyid(e->id), e);
        EXPECT_EQ(left, remaining - 1);
        remaining = left;
        if (left == 0) watched = nullptr;  // a removed line is gone next
      }
      RecordingViewer::partchanged();
    }
    NoteLine* watched = nullptr;
    int remaining = 0;
  } checker;
  part->addviewer(&checker);
  NoteLine* l = part->appendline();
  for (int i = 0; i < 5; ++i) addnote(l, 60 + i, 144, 144 * i);
  addpause(l, 144, 720);
  checker.watched = l;
  checker.remaining = 6;
  int told = checker.changes();
  l->clear();
  EXPECT_EQ(checker.changes(), told + 6);
  EXPECT_EQ(l->elems.count(), 0);
  EXPECT_TRUE(part->allelems.isempty());

  // Removed with its bar lines: one notification per element and bar line,
  // then one for the removal, after the line has gone.
  for (int i = 0; i < 4; ++i) addnote(l, 60, 288, 288 * i);
  l->tempelems.add(new NPTmpTakt(l, 576, 0));
  l->tempelems.add(new NPTmpTakt(l, 1152, 1));
  l->barsnumbered = true;  // as the layout leaves them: found by id through the line
  checker.watched = l;
  checker.remaining = 6;
  told = checker.changes();
  part->removeline(0);
  EXPECT_EQ(checker.changes(), told + 7);
  EXPECT_EQ(checker.remaining, 0);
  EXPECT_TRUE(part->allelems.isempty());
  EXPECT_TRUE(part->byid.empty());
  checker.detach();
}

// Deleting elements in any order leaves the others in insertion order,
// whether the line is read between deletions or only at the end; a deletion
// moves no other element, so deleting from the front costs no more than
// from the back.
TEST_F(Score, DeletingInAnyOrderKeepsTheRestInOrder) {
  const int N = 40;
  std::vector<int> orders[4];
  for (int i = 0; i < N; ++i) {
    orders[0].push_back(i);
    orders[1].push_back(N - 1 - i);
    orders[2].push_back((i * 2) % N + (i * 2 >= N));  // evens, then odds
    orders[3].push_back((i * 17) % N);                // scattered
  }
  for (int o = 0; o < 4; ++o) {
    for (bool readbetween : {true, false}) {
      SCOPED_TRACE(testing::Message() << o << " " << readbetween);
      NoteLine* l = part->appendline();
      std::vector<NPElem*> alive;
      for (int i = 0; i < N; ++i) alive.push_back(addnote(l, 40 + i, 144, 144 * i));
      std::vector<NPElem*> made = alive;
      for (int k = 0; k < N; ++k) {
        NPElem* doomed = made[orders[o][k]];
        delete doomed;
        alive.erase(std::find(alive.begin(), alive.end(), doomed));
        EXPECT_EQ(l->elems.find(doomed), -1);
        if (readbetween || k == N - 1 || k == N / 2) {
          ASSERT_EQ(l->elems.count(), int(alive.size()));
          EXPECT_EQ(std::vector<NPElem*>(l->elems.begin(), l->elems.end()), alive);
          for (size_t i = 0; i < alive.size(); ++i) EXPECT_EQ(l->elems.find(alive[i]), int(i));
        }
      }
      part->removeline(0);
    }
  }
}

// The slots of the others stay where they were: deleting the first of many
// elements moves none of them.
TEST_F(Score, DeletingTheFirstElementMovesNoOther) {
  NoteLine* l = part->appendline();
  std::vector<NPElem*> made;
  for (int i = 0; i < 10; ++i) made.push_back(addnote(l, 60, 144, 144 * i));
  for (int k = 0; k < 9; ++k) {
    delete made[k];
    for (int i = k + 1; i < 10; ++i) EXPECT_EQ(made[i]->slot, i);
    EXPECT_EQ(l->elems.count(), 9 - k);
  }
  EXPECT_EQ(l->elems[0], made[9]);
  EXPECT_EQ(made[9]->slot, 9);  // a read moves nothing
  for (NPElem* e : l->elems) EXPECT_EQ(e, made[9]);
  EXPECT_EQ(made[9]->slot, 0);  // a walk closes the gaps
}

TEST_F(Score, IdsRegistrationAndLookup) {
  NoteLine* l = part->appendline();
  NPNote* n0 = addnote(l, 60, 144);
  NPNote* n1 = addnote(l, 62, 144);
  NPPause* p2 = addpause(l, 144);
  EXPECT_EQ(n0->id, 0);
  EXPECT_EQ(n1->id, 1);
  EXPECT_EQ(p2->id, 2);
  EXPECT_EQ(n1->part, part.get());
  EXPECT_EQ(part->getelembyid(1), n1);
  EXPECT_EQ(part->getelembyid(7), nullptr);

  // Removal from the middle keeps the order of the others.
  part->state = 12;
  part->lastinserted = n1;
  int told = viewer.changes();
  delete n1;
  EXPECT_EQ(idsof(part), (std::vector<int>{0, 2}));
  EXPECT_EQ(part->getelembyid(1), nullptr);
  EXPECT_EQ(part->lastinserted, nullptr);
  EXPECT_EQ(l->elems.count(), 2);
  EXPECT_EQ(part->state, 0);
  EXPECT_EQ(viewer.changes(), told + 1);

  // Construction registers silently and resets the layout.
  part->state = 12;
  told = viewer.changes();
  {
    NPNote loose(l);  // not in the line's list
    EXPECT_EQ(loose.id, 3);
    EXPECT_EQ(part->state, 0);
    EXPECT_EQ(viewer.changes(), told);
  }

  // The counter survives clear.
  part->clear();
  NoteLine* m = part->appendline();
  EXPECT_EQ(addnote(m, 60, 144)->id, 4);
  EXPECT_EQ(part->getelembyid(4)->line, m);
}

TEST(Elements, DetachedElementHasNoScore) {
  NPNote n(nullptr);
  NPPause p(nullptr);
  EXPECT_EQ(n.id, 0);
  EXPECT_EQ(n.part, nullptr);
  EXPECT_FALSE(n.islinked());
  // A registered element with id 0 is a different one.
  mabo::RefTo<NotePart> s = new NotePart;
  NPNote* first = addnote(s->appendline(), 60, 144);
  EXPECT_EQ(s->getelembyid(0), first);
}

TEST(Elements, LayoutFieldsStartAtZero) {
  mabo::RefTo<NotePart> s = new NotePart;
  NoteLine* l = s->appendline();
  NPNote n(l);
  EXPECT_EQ(n.start, 0);
  EXPECT_EQ(n.len, 0);
  EXPECT_EQ(n.kindorder, KINDNOTE);
  EXPECT_EQ(n.raise, 0);
  EXPECT_EQ(n.x, 0);
  EXPECT_EQ(n.column, -1);
  EXPECT_EQ(n.columnx, 0);
  EXPECT_EQ(n.barindex, 0);
  EXPECT_EQ(n.segment, nullptr);
  EXPECT_EQ(int(n.tone), 0);
  EXPECT_FALSE(n.ligatura);
  EXPECT_EQ(n.image, nullptr);
  EXPECT_EQ(n.left + n.heady + n.right + n.width + n.stem + n.steps + n.flagcount + n.soundlen + n.doty +
                n.shownacc + n.keyacc + n.boxtop + n.boxbottom,
            0);
  EXPECT_FALSE(n.stemfixed || n.chordmember || n.beamed || n.tieresolved || n.dot || n.insmark || n.selmark);
  EXPECT_EQ(n.tiednext, nullptr);
  EXPECT_EQ(n.farnote, nullptr);
  NPPause p(l);
  EXPECT_EQ(p.image, nullptr);
  EXPECT_EQ(p.width + p.boxtop + p.boxbottom, 0);
  EXPECT_FALSE(p.insmark);
  NPClef c(l);
  EXPECT_EQ(c.kindorder, KINDCLEF);
  NPTmpTakt t(l, 576, 3);
  EXPECT_EQ(t.kindorder, KINDBAR);
  EXPECT_EQ(t.start, 576);
  EXPECT_EQ(t.barindex, 3);
  EXPECT_EQ(l->index, 0);
  EXPECT_EQ(l->barcount, 0);
  EXPECT_EQ(l->instrument, 1);
  EXPECT_EQ(l->getpr() + l->getcleftype() + l->getdoctava() + l->getvelocity() + l->getpedal(), "");
}

TEST(Elements, KindOperations) {
  NPNote n(nullptr);
  NPPause p(nullptr);
  NPClef c(nullptr);
  NPTmpTakt t(nullptr, 0, 0);
  n.tone = 64;
  EXPECT_EQ(n.getpitch(), 64);
  EXPECT_EQ(p.getpitch(), 2147483647);
  EXPECT_EQ(c.getpitch(), 0);
  EXPECT_EQ(t.getpitch(), 0);
  EXPECT_TRUE(n.isnoteorpause() && p.isnoteorpause());
  EXPECT_FALSE(c.isnoteorpause() || t.isnoteorpause());
  EXPECT_EQ(n.asnote(), &n);
  EXPECT_EQ(n.aspause(), nullptr);
  EXPECT_EQ(p.aspause(), &p);
  EXPECT_EQ(p.asnote(), nullptr);
  EXPECT_EQ(c.asnote(), nullptr);
  EXPECT_EQ(c.clone(nullptr), nullptr);
  EXPECT_EQ(t.clone(nullptr), nullptr);
}

TEST_F(Score, DestroyingTheScoreEmptiesItsElementListFirst) {
  // The elements go with their lines after the list was emptied; under the
  // sanitizers any touch of a freed list or score shows.
  NoteLine* a = part->appendline();
  NoteLine* b = part->appendline();
  for (int i = 0; i < 50; ++i) addnote(i % 2 ? a : b, 60 + i % 12, 144, i * 144);
  b->tempelems.add(new NPTmpTakt(b, 576, 0));
  part->lastinserted = a->elems[3];
  LineSegment* s = new LineSegment(part);
  s->items[1]->clef = new NPClef(b);
  part->systems.add(s);
  viewer.detach();
  int told = viewer.changes();
  part = nullptr;
  EXPECT_EQ(viewer.changes(), told);
}

namespace {

// Kinds that count their deaths.
int deaths = 0;
struct CountedNote : NPNote {
  explicit CountedNote(NoteLine* l) : NPNote(l) {}
  ~CountedNote() override { ++deaths; }
};
struct CountedBar : NPTmpTakt {
  CountedBar(NoteLine* l, int start) : NPTmpTakt(l, start, 0) {}
  ~CountedBar() override { ++deaths; }
};
struct CountedClef : NPClef {
  explicit CountedClef(NoteLine* l) : NPClef(l) {}
  ~CountedClef() override { ++deaths; }
};

}  // namespace

TEST_F(Score, ClosingDestroysEveryElementOnceAndTellsNoOne) {
  // Every note, bar line and line start dies exactly once when the score
  // goes (the sanitizers see a second deletion or a touch of a dead
  // neighbour), also with gaps inside a line's list and lines emptied.
  deaths = 0;
  int made = 0;
  std::vector<NoteLine*> lines;
  for (int i = 0; i < 5; ++i) lines.push_back(part->appendline());
  for (int i = 0; i < 40; ++i) {
    CountedNote* n = new CountedNote(lines[i % 4]);
    n->start = i * 144;
    lines[i % 4]->elems.add(n);
    ++made;
  }
  for (int i = 0; i < 3; ++i) {
    lines[i]->tempelems.add(new CountedBar(lines[i], 576 * (i + 1)));
    ++made;
  }
  // Gaps inside, at the front and at the end of the first line's list.
  for (int i : {6, 2, 0, 6}) delete lines[0]->elems[i];
  made -= 4;
  while (lines[3]->elems.count() > 0) delete lines[3]->elems[0];
  made -= 10;
  LineSegment* s = new LineSegment(part);
  s->items[1]->clef = new CountedClef(lines[1]);
  ++made;
  part->systems.add(s);
  part->lastinserted = lines[2]->elems[1];
  ASSERT_EQ(deaths, 14);
  deaths = 0;
  viewer.detach();
  RecordingViewer watching;
  part->addviewer(&watching);
  part = nullptr;
  EXPECT_EQ(deaths, made);
  EXPECT_EQ(watching.changes(), 0);
  EXPECT_EQ(watching.part, nullptr);
}

TEST_F(Score, SegmentRowsOwnTheirLineStartQuietly) {
  NoteLine* a = part->appendline();
  part->appendline();
  LineSegment* s = new LineSegment(part);
  ASSERT_EQ(s->items.count(), 2);
  EXPECT_EQ(s->items[0]->line, a);
  EXPECT_EQ(s->items[1]->lineindex, 1);
  EXPECT_EQ(s->items[0]->markcolor, NOCOLOR);
  EXPECT_EQ(s->index, -1);
  NPClef* c = new NPClef(a);
  s->items[0]->clef = c;
  s->items[0]->addelem(c);
  int id = c->id;
  part->systems.add(s);
  int told = viewer.changes();
  part->systems.clear();
  EXPECT_EQ(viewer.changes(), told);
  EXPECT_EQ(part->getelembyid(id), nullptr);
}

TEST_F(Score, ActiveValuesOfALine) {
  NoteLine* l = part->appendline();
  struct {
    const char* cleftype;
    const char* doctava;
    int tone;
    const char* active;
  } clefs[] = {{"", "", 71, "violin"},   {"bas", "", 50, "bas"},       {"bas", "-1", 38, "bas"},
               {"Bas", "-1", 59, "Bas"}, {"violin", "2", 95, "violin"}, {"bas ", "", 71, "bas "},
               {"", "x", 71, "violin"}};
  for (auto c : clefs) {
    l->setcleftype(c.cleftype);
    l->setdoctava(c.doctava);
    EXPECT_EQ(int(l->getcleftone(0)), c.tone) << c.cleftype << c.doctava;
    EXPECT_EQ(l->getactivecleftype(99), c.active);
  }
  // A huge octave shift reads as the end of the int range, not wrapped into
  // it, and the clef tone refuses it as any shift beyond three octaves.
  l->setdoctava("999999999999");
  EXPECT_EQ(l->getactivedoctava(0), INT_MAX);
  expectraise<EMusic>([&] { l->getcleftone(0); }, "Octave shift out of range:2147483647", false);

  struct {
    const char* text;
    int velocity;
  } velocities[] = {{"", 127}, {"0", 127}, {"200", 200}, {"64", 64}, {"-3", -3}, {"x", 127}};
  for (auto v : velocities) {
    l->setvelocity(v.text);
    EXPECT_EQ(l->getvelocity(), v.text);
    EXPECT_EQ(l->getactivevelocity(0), v.velocity) << v.text;
  }
  for (const char* pr : {"", "0", "3", "-6", "6", " +2"}) {
    l->setpr(pr);
    EXPECT_EQ(l->getactivepr(0), mabo::strtoint(pr)) << pr;
  }
  l->setdoctava("-2");
  EXPECT_EQ(l->getactivedoctava(0), -2);

  // Any key text is kept; reading one beyond -6..+6 raises, unreported.
  for (const char* pr : {"7", "-7", "99999999999"}) {
    l->setpr(pr);
    EXPECT_EQ(l->getpr(), pr);
    expectraise<EMusic>([&] { l->getactivepr(0); }, mabo::fmtstr("Key out of range:%d", mabo::strtoint(pr)).cstr(),
                        false);
  }
}

TEST_F(Score, WhichSettersReportAnEdit) {
  NoteLine* l = part->appendline();
  int told = viewer.changes();
  l->setvelocity("90");
  l->setpedal("down");
  l->setinstrument(40);
  part->settempo("80");
  EXPECT_EQ(viewer.changes(), told);
  EXPECT_EQ(l->getpedal(), "down");
  EXPECT_EQ(l->getinstrument(), 40);
  // Each of these moves the staff's notes.
  part->setstate(12);
  l->setpr("2");
  l->setcleftype("bas");
  l->setdoctava("1");
  EXPECT_EQ(viewer.changes(), told + 3);
  EXPECT_EQ(part->getstate(), 0);
  EXPECT_EQ(l->gettacttype(0), "4/4");
}

TEST_F(Score, TimeSignatureNames) {
  for (const char* name : {"3/4", "2/4", "6/8", "4/4", ""}) {
    int told = viewer.changes();
    part->settacttype(name);
    EXPECT_EQ(part->gettacttype(), name);
    EXPECT_EQ(viewer.changes(), told + 1);
  }
  part->settacttype("6/8");
  part->state = 12;
  int told = viewer.changes();
  for (const char* name : {"5/4", "4/4 ", "3/8", "x"}) {
    expectraise<EMusic>([&] { part->settacttype(name); }, (string("Unknown time signature:") + name).cstr(), true);
  }
  EXPECT_EQ(part->gettacttype(), "6/8");
  EXPECT_EQ(part->state, 12);
  EXPECT_EQ(viewer.changes(), told);
}

TEST_F(Score, AddCopyCopiesNotesAndRests) {
  NoteLine* a = part->appendline();
  NoteLine* b = part->appendline();
  NPNote* n = addnote(a, 67, 216, 288);
  n->ligatura = true;
  n->kindorder = 9;
  n->steps = 5;
  n->column = 4;
  NPPause* p = addpause(a, 72, 504);
  int told = viewer.changes();
  b->addcopy(n);
  b->addcopy(p);
  EXPECT_EQ(viewer.changes(), told + 2);
  ASSERT_EQ(b->elems.count(), 2);
  NPNote* c = b->elems[0]->asnote();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->line, b);
  EXPECT_EQ(c->id, 2);
  EXPECT_EQ(int(c->tone), 67);
  EXPECT_EQ(c->len, 216);
  EXPECT_EQ(c->start, 288);
  EXPECT_TRUE(c->ligatura);
  EXPECT_EQ(c->kindorder, 9);
  EXPECT_EQ(c->steps, 0);  // layout fields are not copied
  EXPECT_EQ(c->column, -1);
  NPPause* q = b->elems[1]->aspause();
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->len, 72);
  EXPECT_EQ(q->start, 504);
  EXPECT_EQ(q->id, 3);
}

TEST_F(Score, AddCopyRefusesWhatCannotBeShown) {
  NoteLine* l = part->appendline();
  NPNote note(nullptr);
  NPPause rest(nullptr);
  NPClef clef(nullptr);
  // One after another: copies at one tick in a third length are refused.
  for (int len : {1, 36, 100, 144, 216, 288, 432, 576}) {
    note.len = len;
    note.tone = len % 128;
    l->addcopy(&note);
    note.start += len;
  }
  rest.len = 100;  // no glyph, but a length: kept (it is invisible)
  rest.start = note.start;
  l->addcopy(&rest);
  EXPECT_EQ(l->elems.count(), 9);

  int told = viewer.changes(), ids = part->idcounter;
  note.tone = 60;
  for (int len : {0, -144, 145, 200, 575, 577, 720, INT_MAX, INT_MIN}) {
    note.len = len;
    expectraise<EMusic>([&] { l->addcopy(&note); }, mabo::fmtstr("Note length without a head:%d", len).cstr(), true);
  }
  note.len = 144;
  for (int tone : {-1, 128, INT_MIN}) {
    note.tone = tone;
    expectraise<EMusic>([&] { l->addcopy(&note); }, mabo::fmtstr("Tone out of range:%d", tone).cstr(), true);
  }
  for (int len : {0, -1}) {
    rest.len = len;
    expectraise<EMusic>([&] { l->addcopy(&rest); }, mabo::fmtstr("Rest length not positive:%d", len).cstr(), true);
  }
  expectraise<EMusic>([&] { l->addcopy(&clef); }, "Only notes and rests are copied", true);
  EXPECT_EQ(l->elems.count(), 9);
  EXPECT_EQ(part->idcounter, ids);
  EXPECT_EQ(viewer.changes(), told);
}

TEST_F(Score, ColumnsOfALine) {
  NoteLine* l = part->appendline();
  EXPECT_EQ(l->maxcolumn(), -1);
  EXPECT_EQ(l->getcolumnat(0), 0);
  EXPECT_EQ(l->getcolumnat(144), -1);
  struct {
    int start, column;
  } elems[] = {{0, 1}, {144, 3}, {144, 2}, {288, 5}, {432, 3}};
  for (auto e : elems) addnote(l, 60, 144, e.start)->column = e.column;
  l->tempelems.add(new NPTmpTakt(l, 576, 0));
  l->tempelems[0]->column = 9;  // bar lines do not count
  EXPECT_EQ(l->maxcolumn(), 5);
  EXPECT_EQ(l->getcolumnat(0), 0);
  EXPECT_EQ(l->getcolumnat(144), 3);  // the first in list order
  EXPECT_EQ(l->getcolumnat(288), 5);
  EXPECT_EQ(l->getcolumnat(100), 5);

  int told = viewer.changes();
  l->removecolumn(3);
  ASSERT_EQ(l->elems.count(), 3);
  EXPECT_EQ(l->elems[0]->column, 1);
  EXPECT_EQ(l->elems[1]->column, 2);
  EXPECT_EQ(l->elems[2]->column, 5);
  EXPECT_EQ(viewer.changes(), told + 2 + 1);
  l->removecolumn(7);
  EXPECT_EQ(l->elems.count(), 3);
  EXPECT_EQ(viewer.changes(), told + 4);
}

TEST_F(Score, ChangePrKeepsTheStaffStep) {
  NoteLine* l = part->appendline();
  struct {
    const char* pr;
    int tone;
    int next;
  } cases[] = {
      {"", 65, 66},   // F to F sharp
      {"", 66, 65},   // and back
      {"", 64, 64},   // E: F and D sharp lie on other steps
      {"-1", 70, 71}, // B flat in F major to its natural
      {"-1", 71, 70},
      {"1", 66, 65},  // F sharp in G major to the natural F
      {"", 127, 127}, // G sharp 9 is no MIDI key
      {"", 0, 1},
  };
  for (auto c : cases) {
    l->setpr(c.pr);
    NPNote* n = addnote(l, c.tone, 144);
    // The step the metrics pass computes.
    n->steps = countnoteline(c.tone, l->getactivepr(0), l->getcleftone(0));
    int told = viewer.changes();
    n->changepr();
    EXPECT_EQ(int(n->tone), c.next) << c.pr << " " << c.tone;
    EXPECT_EQ(viewer.changes(), told + 1);
  }
  // A detached note reads as on an empty line.
  NPNote loose(nullptr);
  loose.tone = 65;
  loose.steps = 3;
  loose.changepr();
  EXPECT_EQ(int(loose.tone), 66);
}

TEST(Elements, HeadLengths) {
  struct {
    int len, head;
    bool own;
  } cases[] = {{1, 1, true},       {36, 36, true},     {144, 144, true},   {145, 144, false}, {180, 144, false},
               {181, 216, false},  {216, 216, true},   {252, 216, false},  {253, 288, false}, {288, 288, true},
               {360, 288, false},  {361, 432, false},  {432, 432, true},   {504, 432, false}, {505, 576, false},
               {576, 576, true},   {577, 576, false},  {100000, 576, false}, {0, 0, false},   {-5, -5, false},
               {INT_MAX, 576, false}};
  for (auto c : cases) {
    EXPECT_EQ(headlen(c.len), c.head) << c.len;
    EXPECT_EQ(isheadlen(c.len), c.own) << c.len;
  }
}
