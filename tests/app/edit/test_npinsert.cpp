// Inserting notes and rests: directly into a line, and at the pointer on
// the laid-out score of hitscore.h (what a click deletes, where and what it
// inserts, which row moves, what the viewers hear), and the refusals, each
// leaving the score as it was and telling no viewer.
//
// Row x of the score's first row: n0 lies under 46..55, n1 71..80, the rest
// 96..104, n3 120..129; in system 1, m0 54..63 and m1 79..88. Score x is
// row x + 16; a row's middle line lies 48 below its top (rows at 0, 96 and,
// in system 1, 192).
#include <gtest/gtest.h>

#include <vector>

#include "tests/app/hitscore.h"

using namespace notes;
using scoretest::addnote;
using scoretest::RecordingViewer;

namespace {

using Starts = std::vector<int>;

class Insert : public hitscore::LaidOut {
 protected:
  void SetUp() override {
    LaidOut::SetUp();
    build();
  }
  // The starts of a row's elements: line start, notes and rests, bar lines.
  Starts starts(int system, int line) {
    Starts r;
    for (NPElem* e : row(system, line)->elems) r.push_back(e->start);
    return r;
  }
  // What a refusal must leave as it was.
  struct Snapshot {
    std::vector<Starts> rows;
    int elems, ids, state;
    NPElem* last;
    bool operator==(const Snapshot& o) const {
      return rows == o.rows && elems == o.elems && ids == o.ids && state == o.state && last == o.last;
    }
  };
  Snapshot snapshot() {
    Snapshot s{{}, 0, part->idcounter, part->getstate(), part->lastinserted};
    for (int i = 0; i < part->systems.count(); ++i)
      for (int l = 0; l < part->count(); ++l) s.rows.push_back(starts(i, l));
    for (NoteLine* l : part->lines) s.elems += l->elems.count();
    return s;
  }
  void click(int x, int y, int mode, int len) {
    MouseRequest r;
    r.mode = mode;
    r.len = len;
    part->mouseinsert(x, y, r, opts);
  }
};

const Starts ROW00 = {0, 0, 144, 288, 432, 576};
const Starts ROW01 = {0, 0, 576};
const Starts ROW10 = {0, 576, 720, 864, 1008, 1152};

TEST_F(Insert, NewRequest) {
  MouseRequest r;
  EXPECT_EQ(r.mode, MOUSENONE);
  EXPECT_EQ(r.len, 144);
  const bool insert[] = {false, true, true, false};
  for (int mode = 0; mode < 4; ++mode) {
    r.mode = mode;
    EXPECT_EQ(r.isinsert(), insert[mode]) << mode;
  }
}

struct DeleteCase {
  int mode, x, y;
  int victim;  // 0 n1, 1 the rest, 2 q, 3 m0
};

TEST_F(Insert, AClickOnANoteOrRestDeletesItInTheInsertModes) {
  const DeleteCase cases[] = {{1, 90, 40, 0}, {2, 112, 40, 1}, {1, 65, 144, 2}, {2, 70, 240, 3}};
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    rebuild();
    NPElem* victims[] = {n1, p2, q, m[0]};
    NPElem* victim = victims[c.victim];
    NoteLine* line = victim->line;
    LineSegmentItem* item = row(victim->segment->index, line->index);
    int id = victim->id, count = line->elems.count(), ids = part->idcounter;
    RecordingViewer v;
    part->addviewer(&v);
    click(c.x, c.y, c.mode, 144);
    EXPECT_EQ(part->getelembyid(id), nullptr);
    EXPECT_EQ(line->elems.count(), count - 1);
    EXPECT_EQ(item->elems.find(victim), -1);
    // Nothing inserted; told by the element's end and once more.
    EXPECT_EQ(part->idcounter, ids);
    EXPECT_EQ(part->lastinserted, nullptr);
    EXPECT_EQ(v.states, std::vector<int>({0, 0}));
    EXPECT_EQ(part->getstate(), 0);
  }
  // In the other modes a hit changes nothing and tells nobody.
  for (int mode : {0, 3}) {
    rebuild();
    RecordingViewer v;
    part->addviewer(&v);
    Snapshot before = snapshot();
    click(90, 40, mode, 144);
    EXPECT_TRUE(snapshot() == before) << mode;
    EXPECT_EQ(v.changes(), 0);
  }
}

struct InsertCase {
  const char* what;
  int mode, len, x, y;
  int system, line;  // the row that moves
  int tick, tone;    // tone -1: a rest
  Starts row;        // its starts afterwards
};

TEST_F(Insert, AClickElsewhereInsertsAtTheTickAndToneUnderThePointer) {
  const InsertCase cases[] = {
      {"between n0 and n1, two steps down", 1, 72, 76, 54, 0, 0, 1, 67, {0, 0, 145, 289, 433, 577}},
      {"left of every note", 2, 288, 56, 48, 0, 0, 0, -1, {1, 1, 145, 289, 433, 577}},
      {"on the line start", 1, 144, 26, 48, 0, 0, 0, 71, {1, 1, 145, 289, 433, 577}},
      {"right of the last note", 1, 144, 148, 48, 0, 0, 433, 71, {0, 0, 144, 288, 432, 577}},
      {"over the bar line", 2, 144, 156, 48, 0, 0, 433, -1, {0, 0, 144, 288, 432, 577}},
      {"above n1: a chord", 1, 144, 91, 28, 0, 0, 144, 77, ROW00},
      {"on the rest's x, below it", 1, 288, 116, 70, 0, 0, 288, 60, ROW00},
      {"right of q in the bass", 1, 144, 86, 144, 0, 1, 1, 50, {0, 0, 577}},
      {"system 1, left of every note", 1, 144, 56, 240, 1, 0, 576, 71, {0, 577, 721, 865, 1009, 1153}},
      {"system 1, between m0 and m1", 2, 72, 82, 240, 1, 0, 577, -1, {0, 576, 721, 865, 1009, 1153}},
  };
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(c.what);
    rebuild();
    RecordingViewer v;
    part->addviewer(&v);
    NoteLine* line = part->getline(c.line);
    int count = line->elems.count();
    click(c.x, c.y, c.mode, c.len);
    ASSERT_EQ(line->elems.count(), count + 1);
    // Appended at the end of the line, whatever its start.
    NPElem* e = line->elems[count];
    EXPECT_EQ(part->lastinserted, e);
    EXPECT_EQ(e->start, c.tick);
    EXPECT_EQ(e->len, c.len);
    if (c.tone < 0) {
      EXPECT_NE(e->aspause(), nullptr);
    } else {
      ASSERT_NE(e->asnote(), nullptr);
      EXPECT_EQ(int(e->asnote()->tone), c.tone);
    }
    EXPECT_EQ(v.states, std::vector<int>({0, 0}));
    EXPECT_EQ(part->getstate(), 0);
    // Only the row under the pointer moves.
    const Starts* unmoved[] = {&ROW00, &ROW01, &ROW10};
    for (int r = 0; r < 3; ++r) {
      int system = r / 2, l = r % 2;
      EXPECT_EQ(starts(system, l), system == c.system && l == c.line ? c.row : *unmoved[r]) << r;
    }
  }
}

TEST_F(Insert, ReTimingPlacesTheNewNoteAfterTheOneOnItsLeft) {
  click(76, 54, MOUSEINSNOTE, 72);
  NPElem* e = part->lastinserted;
  layout();
  EXPECT_EQ(n0->start, 0);
  EXPECT_EQ(e->start, 144);
  EXPECT_EQ(n1->start, 216);
  // The pointer works again on the new layout.
  EXPECT_EQ(part->elemat(16 + e->x + 8, 56, opts), e);
}

TEST_F(Insert, OtherModesWithoutAHitInsertNothingAndTellOnce) {
  for (int mode : {0, 3}) {
    rebuild();
    RecordingViewer v;
    part->addviewer(&v);
    int ids = part->idcounter;
    click(76, 54, mode, 144);
    EXPECT_EQ(part->idcounter, ids) << mode;
    EXPECT_EQ(part->lastinserted, nullptr);
    // Told before the state drops, as every edit tells.
    EXPECT_EQ(v.states, std::vector<int>({12}));
    EXPECT_EQ(part->getstate(), 0);
    // The row still makes room, as for an insertion.
    EXPECT_EQ(starts(0, 0), Starts({0, 0, 145, 289, 433, 577}));
  }
}

TEST_F(Insert, NothingHappensBeforeTheLayoutIsCompleteOrOutsideTheScore) {
  RecordingViewer v;
  part->addviewer(&v);
  struct {
    int state, x, y;
  } cases[] = {{0, 76, 54}, {11, 76, 54}, {11, 90, 40}, {12, 10, 48}, {12, 76, 400}, {12, 170, 54}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " " << c.x << "," << c.y);
    part->setstate(c.state);
    Snapshot before = snapshot();
    click(c.x, c.y, MOUSEINSNOTE, 144);
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(v.changes(), 0);
  }
}

// A new score's empty line shows one empty bar (4/4: 100 wide after the
// line start of 36): the pointer over it previews a note between positions
// and a click inserts it at tick 0 with the tone under the pointer.
TEST_F(Insert, AnEmptyLineTakesNotesAnywhereInItsBar) {
  for (int x : {16 + 36 + 2, 16 + 36 + 50, 16 + 36 + 100}) {
    SCOPED_TRACE(x);
    part = new NotePart;
    NoteLine* l = part->appendline();
    layout();
    MouseRequest r;
    r.mode = MOUSEINSNOTE;
    part->markat(x, 48 - 10, r, opts);
    LineSegmentItem* item = row(0, 0);
    EXPECT_EQ(item->markcolor, Color(0xFF0000));
    EXPECT_EQ(item->markstep, -2);
    click(x, 48 - 10, MOUSEINSNOTE, 144);
    ASSERT_EQ(l->elems.count(), 1);
    EXPECT_EQ(l->elems[0]->start, 0);
    EXPECT_EQ(l->elems[0]->asnote()->tone, 74);
  }
}

TEST_F(Insert, DirectInsertionAppendsAndTellsNobody) {
  RecordingViewer v;
  part->addviewer(&v);
  int count = treble->elems.count();
  NPNote* n = part->insertnote(0, 0, 288, 60);
  ASSERT_EQ(treble->elems.count(), count + 1);
  EXPECT_EQ(treble->elems[count], n);
  EXPECT_EQ(n->line, treble);
  EXPECT_EQ(n->start, 0);
  EXPECT_EQ(n->len, 288);
  EXPECT_EQ(int(n->tone), 60);
  EXPECT_EQ(part->getelembyid(n->id), n);
  NPPause* p = part->insertpause(1, 144, 300);  // a rest of any positive length
  EXPECT_EQ(bass->elems[1], p);
  EXPECT_EQ(p->start, 144);
  EXPECT_EQ(p->len, 300);
  EXPECT_EQ(part->getstate(), 0);
  EXPECT_EQ(part->lastinserted, nullptr);
  EXPECT_EQ(v.changes(), 0);
  EXPECT_THROW(part->insertnote(2, 0, 144, 60), mabo::XIndexError);
  EXPECT_THROW(part->insertpause(-1, 0, 144), mabo::XIndexError);
}

struct RefusalCase {
  bool note;
  int start, len, tone;
  const char* message;
};

TEST_F(Insert, DirectInsertionRefusesWhatTheScoreCannotHold) {
  // A line of two voices: a half note under two quarters.
  NoteLine* two = part->appendline();
  addnote(two, 60, 288, 0);
  addnote(two, 71, 144, 0);
  addnote(two, 71, 144, 144);
  layout();
  const RefusalCase cases[] = {
      {true, 0, 0, 60, "Unsupported length:0"},       {true, 0, -144, 60, "Unsupported length:-144"},
      {true, 0, 145, 60, "Unsupported length:145"},   {true, 0, 300, 60, "Unsupported length:300"},
      {true, 0, 577, 60, "Unsupported length:577"},   {false, 0, 0, 0, "Unsupported length:0"},
      {false, 0, -1, 0, "Unsupported length:-1"},     {true, 0, 144, 128, "Tone out of range:128"},
      {true, 0, 144, -1, "Tone out of range:-1"},     {true, 0, 72, 74, "No room for a third voice at tick 0"},
      {false, 0, 72, 0, "No room for a third voice at tick 0"},
  };
  RecordingViewer v;
  part->addviewer(&v);
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.message);
    Snapshot before = snapshot();
    int count = two->elems.count();
    scoretest::expectraise<EMusic>(
        [&] {
          if (c.note)
            part->insertnote(2, c.start, c.len, c.tone);
          else
            part->insertpause(2, c.start, c.len);
        },
        c.message, true);
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(two->elems.count(), count);
  }
  EXPECT_EQ(v.changes(), 0);
  // What has a head of its own, and a chord with the quarter, are taken.
  for (int len : {1, 144, 216, 288, 432, 576}) part->insertnote(0, 2000 + len, len, 0);
  part->insertnote(2, 0, 144, 127);
  EXPECT_EQ(two->elems.count(), 4);
}

struct PointerRefusalCase {
  const char* what;
  const char* octave;  // of the line clicked
  int mode, len, x, y;
  const char* message;
  bool reported = true;  // the line's own refusal is the layout's, unreported
};

TEST_F(Insert, ThePointerIsRefusedBeforeAnythingMoves) {
  // Every click lies between positions, where an insertion would move the
  // row first.
  const PointerRefusalCase cases[] = {
      {"a note length without a head", "", 1, 300, 76, 54, "Unsupported length:300"},
      {"a rest without length", "", 2, 0, 76, 54, "Unsupported length:0"},
      {"an octave shift too high", "5", 1, 144, 76, 48, "Octave shift out of range:5", false},
      {"an absurd octave shift", "200000000", 1, 144, 76, 48, "Octave shift out of range:200000000", false},
      {"the bass row's bottom, three octaves down", "-3", 1, 144, 86, 191, "Tone out of range:-7"},
  };
  for (const PointerRefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    rebuild();
    part->getline(c.y < 96 ? 0 : 1)->doctava = c.octave;
    RecordingViewer v;
    part->addviewer(&v);
    Snapshot before = snapshot();
    scoretest::expectraise<EMusic>([&] { click(c.x, c.y, c.mode, c.len); }, c.message, c.reported);
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(v.changes(), 0);
  }
}

TEST_F(Insert, ThePointerMeetsTheVoiceCheckOnTheRowAsItWillBe) {
  // A half note and a quarter at 0; the line start is 36, so their heads
  // lie under row x 44..54.
  mabo::RefTo<NotePart> p = new NotePart;
  part = p;
  NoteLine* l = part->appendline();
  addnote(l, 60, 288, 0);
  NPNote* q1 = addnote(l, 71, 144, 0);
  layout();
  RecordingViewer v;
  part->addviewer(&v);
  Snapshot before = snapshot();
  // Above the first column: an eighth there would be a third voice.
  scoretest::expectraise<EMusic>([&] { click(64, 18, MOUSEINSNOTE, 72); }, "No room for a third voice at tick 0",
                                 true);
  EXPECT_TRUE(snapshot() == before);
  EXPECT_EQ(v.changes(), 0);
  // A quarter joins the quarter as a chord.
  click(64, 18, MOUSEINSNOTE, 144);
  EXPECT_EQ(part->lastinserted->start, 0);
  EXPECT_EQ(int(part->lastinserted->asnote()->tone), 83);
  EXPECT_EQ(q1->start, 0);

  // One-tick notes: a at 0, then b and c at 1 (c the longer, lower voice).
  // A quarter between a and them starts at 1 and moves them to 2, so it
  // makes no third voice at 1, which it would without the move.
  part = new NotePart;
  l = part->appendline();
  addnote(l, 71, 1, 0);
  NPNote* c = addnote(l, 60, 2, 1);
  NPNote* b = addnote(l, 71, 1, 1);
  layout();
  click(16 + 60, 8, MOUSEINSNOTE, 144);
  ASSERT_NE(part->lastinserted, nullptr);
  EXPECT_EQ(part->lastinserted->start, 1);
  EXPECT_EQ(b->start, 2);
  EXPECT_EQ(c->start, 2);
}

}  // namespace
