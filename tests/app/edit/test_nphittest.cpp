// Hit-testing on the laid-out score of hitscore.h: systems, elements and
// columns under a point at the score level, the tick under an x and the
// tone under a y in a row, the largest column of a system. Every expected
// value is worked out by hand from the metrics at u = 4.
//
// Boxes (from the element's x; y from the middle line): a quarter head
// spans x 8..17, y -4..4 moved by 4 per staff step (72 one step up, 67 two
// down); the quarter rest x 8..16, y -8..12. On a row's x a note lies
// under x + 8 .. x + 17, the rest under x + 8 .. x + 16.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/app/hitscore.h"

using namespace notes;

namespace {

class HitTest : public hitscore::LaidOut {
 protected:
  void SetUp() override {
    LaidOut::SetUp();
    build();
  }
  std::string name(const NPElem* e) const {
    if (!e) return "";
    const NPElem* named[] = {n0, n1, p2, n3, m[0], m[1], m[2], m[3], q};
    const char* names[] = {"n0", "n1", "p2", "n3", "m0", "m1", "m2", "m3", "q"};
    for (int i = 0; i < 9; ++i)
      if (e == named[i]) return names[i];
    return "other";
  }
};

struct PointCase {
  int x, y;
  int system;  // -1: none
};

TEST_F(HitTest, SystemsUnderAPoint) {
  const PointCase cases[] = {
      {16, 0, 0},    {15, 0, -1},    // the left margin
      {160, 191, 0}, {161, 10, -1},  // system 0 is 145 wide
      {161, 192, 1}, {169, 383, 1}, {170, 300, -1},
      {20, 384, -1}, {20, -1, -1},   // below the last system, above the first
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    LineSegment* s = part->segmentat(c.x, c.y, opts);
    EXPECT_EQ(s, c.system < 0 ? nullptr : part->systems.item(c.system));
  }
}

// The system and the row under a point are found by halving; on a score of
// many systems whose rows are spaced apart by what they draw, every y down
// the score finds what a walk of the systems and their rows finds.
TEST_F(HitTest, SystemsAndRowsUnderAPointAsAWalkFindsThem) {
  rebuild();
  for (int i = 0; i < 40; ++i) {
    scoretest::addnote(treble, i % 3 ? 96 : 60 + i % 7, 144, 1152 + 144 * i);
    if (i % 5 == 0) scoretest::addnote(bass, 30 + i % 4, 288, 288 * i);
  }
  layout();
  ASSERT_GE(part->systems.count(), 8);
  for (int y = -3; y <= part->gethi() + 3; ++y) {
    LineSegment* walked = nullptr;
    for (LineSegment* s : part->systems)
      if (!walked && s->y - s->top <= y && y < s->y + s->rowshi(opts) + s->bottom) walked = s;
    ASSERT_EQ(part->segmentat(20, y, opts), walked) << y;
    if (!walked) continue;
    int ry = y - walked->y, wy = ry;
    LineSegmentItem* row = nullptr;
    for (LineSegmentItem* item : walked->items) {
      int top = item->gettop(opts);
      if (wy >= top + opts.rowhi + item->below) continue;
      if (wy >= top - item->above) {
        row = item;
        wy -= top;
      }
      break;
    }
    ASSERT_EQ(walked->rowat(ry, opts), row) << y;
    if (row) {
      EXPECT_EQ(ry, wy) << y;
    }
  }
}

struct ElemCase {
  int x, y;
  const char* elem;
};

TEST_F(HitTest, ElementsUnderAPoint) {
  // System 0 row 0: n0 at x 38, n1 63, p2 88, n3 112, bar 137; middle line
  // y 48. Row 1 (y 96..191): q at 38, middle line 144. System 1 row 0:
  // m0 at 46, middle line 240.
  const ElemCase cases[] = {
      {62, 44, "n0"}, {71, 52, "n0"}, {61, 48, ""},  {72, 48, ""},   {66, 43, ""},  {66, 53, ""},
      {90, 40, "n1"}, {96, 48, "n1"}, {90, 49, ""},                                   // one step up
      {112, 40, "p2"}, {120, 60, "p2"}, {121, 50, ""},                                // the rest
      {140, 56, "n3"}, {140, 51, ""},                                                 // two steps down
      {21, 48, ""},    {25, 30, ""},                                                  // the clef
      {156, 48, ""},                                                                   // the bar line
      {65, 144, "q"},  {65, 52 + 96, "q"}, {65, 149, ""},                             // row 1
      {70, 240, "m0"}, {79, 240, "m0"}, {80, 240, ""},                                                // system 1
      {62, 44 + 384, ""},                                                              // below
  };
  for (const ElemCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(name(part->elemat(c.x, c.y, opts)), c.elem);
  }
  // The system and the row answer the same with the point made relative.
  LineSegment* s1 = part->systems.item(1);
  EXPECT_EQ(s1->elemat(70 - 16, 240 - 192, opts), m[0]);
  EXPECT_EQ(row(0, 1)->elemat(65 - 16, 144 - 96, opts), q);
  EXPECT_EQ(s1->elemat(54, 2 * 96, opts), nullptr);  // no row 2
}

TEST_F(HitTest, HeadsASecondApartAreHitOnEachSideOfTheStem) {
  // A chord of 71 and 72, stem down (72 lies farther from the middle line):
  // 72 stays right of the stem, 71 moves left of it. Line start 36: 71
  // spans score x 16 + 36 + 8 .. 16 + 36 + 17, 72 the next 9 pixels; y from
  // the middle line (48) -4..4 and -8..0.
  for (int first : {71, 72}) {
    SCOPED_TRACE(first);
    mabo::RefTo<NotePart> p = new NotePart;
    NoteLine* l = p->appendline();
    NPNote* a = scoretest::addnote(l, first, 144, 0);
    NPNote* b = scoretest::addnote(l, 143 - first, 144, 0);
    NPNote* low = first == 71 ? a : b;
    NPNote* high = first == 71 ? b : a;
    p->completelayout(opts);
    ASSERT_EQ(p->getstate(), 12);
    EXPECT_EQ(p->elemat(62, 51, opts), low);
    EXPECT_EQ(p->elemat(62, 41, opts), nullptr);  // where the high head stood
    EXPECT_EQ(p->elemat(74, 42, opts), high);
    EXPECT_EQ(p->elemat(74, 51, opts), nullptr);
    EXPECT_EQ(low->getwi(opts), 25 + 9);
  }
}

TEST_F(HitTest, ARestOfTheSecondVoiceIsHitWhereItIsDrawnRaised) {
  // A half note 60 (six steps down: head y 20..28) and a quarter rest at 0:
  // the rest is the second voice, drawn 24 higher (y -32..-12).
  mabo::RefTo<NotePart> p = new NotePart;
  NoteLine* l = p->appendline();
  NPNote* half = scoretest::addnote(l, 60, 288, 0);
  NPPause* rest = scoretest::addpause(l, 144, 0);
  p->completelayout(opts);
  ASSERT_EQ(p->getstate(), 12);
  ASSERT_EQ(rest->raise, 1);
  // Both at row x 36; the rest spans score x 60..68.
  EXPECT_EQ(p->elemat(64, 16, opts), rest);
  EXPECT_EQ(p->elemat(64, 36, opts), rest);
  EXPECT_EQ(p->elemat(64, 37, opts), nullptr);
  EXPECT_EQ(p->elemat(64, 50, opts), nullptr);  // where it would lie unraised
  EXPECT_EQ(p->elemat(64, 70, opts), half);
}

// Heads are found where they are drawn when rows reach past their height:
// A6 in the treble (13 steps up, its head's middle 52 above the middle
// line) lies above its row, which begins 8 down the score (s->y), so the
// head is drawn at y 4; C3 in the treble (13 down) pushes the bass row 8
// lower, whose D5 (14 up) pushes it 12 more. Hit-testing, the hover, a
// click and the keyboard cursor all find the rows there.
TEST_F(HitTest, HeadsAreFoundWhereTheSpacedRowsDrawThem) {
  mabo::RefTo<NotePart> p = new NotePart;
  NoteLine* treble = p->appendline();
  NoteLine* bass = p->appendline();
  bass->cleftype = "bas";
  NPNote* notes[] = {scoretest::addnote(treble, 93, 144, 0), scoretest::addnote(treble, 48, 144, 144),
                     scoretest::addnote(bass, 74, 144, 0), scoretest::addnote(bass, 50, 144, 144)};
  p->completelayout(opts);
  ASSERT_EQ(p->getstate(), 12);
  LineSegment* s = p->systems.item(0);
  EXPECT_EQ(s->y, 8);
  EXPECT_EQ(s->items.item(1)->gettop(opts), 96 + 8 + 12);
  auto at = [&](NPNote* n, int& x, int& y) {
    x = opts.leftmargin + n->x + (n->left + n->right) / 2;
    y = s->y + s->items.item(n->line->index)->gettop(opts) + opts.midy + n->heady;
  };
  int x, y;
  at(notes[0], x, y);
  EXPECT_EQ(y, 4);
  for (NPNote* n : notes) {
    SCOPED_TRACE(n->tone);
    at(n, x, y);
    EXPECT_EQ(p->segmentat(x, y, opts), s);
    EXPECT_EQ(p->elemat(x, y, opts), n);
    MouseRequest r;
    r.mode = MOUSEINSNOTE;
    p->markat(x, y, r, opts);
    EXPECT_TRUE(n->insmark);
    int line = -1, column = -1;
    EXPECT_TRUE(p->columnat(x, y, line, column, opts));
    EXPECT_EQ(line, n->line->index);
    EXPECT_EQ(p->getcursorpos(line, column, opts).y, s->y + s->items.item(line)->gettop(opts));
  }
  // Nothing above the system's band, and a click on a head deletes it.
  EXPECT_EQ(p->segmentat(x, -1, opts), nullptr);
  at(notes[0], x, y);
  MouseRequest r;
  r.mode = MOUSEINSNOTE;
  p->mouseinsert(x, y, r, opts);
  EXPECT_EQ(treble->elems.count(), 1);
}

struct ColumnCase {
  int x, y;
  int line, column;  // line -1: no column
};

TEST_F(HitTest, ColumnsUnderAPoint) {
  const ColumnCase cases[] = {
      {16, 10, 0, -1},   {45, 48, 0, -1},   // the clef, 30 wide
      {46, 48, -1, 0},                       // between the clef and n0
      {54, 0, 0, 0},     {78, 95, 0, 0},    // n0, 38..62 wide, above and below the staff
      {79, 48, 0, 1},    {127, 48, 0, 2},   {128, 48, 0, 3},
      {156, 48, 0, 4},   {160, 48, 0, 4},   // the bar line
      {56, 100, 1, 0},   {86, 100, -1, 0},  // row 1 holds only q and its bar line
      {156, 100, 1, 4},
      {62, 200, 0, 5},   {166, 200, 0, 9},  // system 1
      {15, 10, -1, 0},   {40, 400, -1, 0},  // outside every system
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    int line = 77, column = 88;
    bool found = part->columnat(c.x, c.y, line, column, opts);
    EXPECT_EQ(found, c.line >= 0);
    // The outputs are written only on success.
    EXPECT_EQ(line, c.line >= 0 ? c.line : 77);
    EXPECT_EQ(column, c.line >= 0 ? c.column : 88);
  }
}

TEST_F(HitTest, NothingAnswersBeforeTheLayoutIsComplete) {
  int line = 0, column = 0;
  for (int state : {0, 8, 11}) {
    part->setstate(state);
    EXPECT_EQ(part->elemat(62, 44, opts), nullptr);
    EXPECT_FALSE(part->columnat(54, 0, line, column, opts));
    // The score is not laid out by asking.
    EXPECT_EQ(part->getstate(), state);
  }
  part->setstate(12);
  EXPECT_EQ(part->elemat(62, 44, opts), n0);
}

struct TickCase {
  int system, x;
  int tick;
  bool between;
};

TEST_F(HitTest, TickUnderX) {
  // System x: n0 covers 46..55, n1 71..80, p2 96..104 (its right edge
  // counts the head space), n3 120..129; m0 54..63, m1 79..88.
  const TickCase cases[] = {
      {0, 0, -1, true},     {0, 45, -1, true},   // the clef does not count
      {0, 46, 0, false},    {0, 55, 0, false},   {0, 56, 0, true},
      {0, 71, 144, false},  {0, 90, 144, true},  {0, 100, 288, false}, {0, 105, 288, true},
      {0, 130, 432, true},  {0, 144, 432, true},  // over the bar line
      {1, 0, -1, true},     {1, 64, 576, true},  {1, 80, 720, false},  // system 1 alone
  };
  for (const TickCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.system << ":" << c.x);
    int tick = 99;
    bool between = !c.between;
    row(c.system, 0)->posat(c.x, tick, between, opts);
    EXPECT_EQ(tick, c.tick);
    EXPECT_EQ(between, c.between);
  }
}

TEST_F(HitTest, TickUnderXIsTheLargestStartNotTheLastInTheRow) {
  // Appended out of order, as insertion appends: the row lists 144 first.
  mabo::RefTo<NotePart> p = new NotePart;
  NoteLine* l = p->appendline();
  scoretest::addnote(l, 71, 144, 144);
  scoretest::addnote(l, 71, 144, 0);
  p->completelayout(opts);
  int tick = 0;
  bool between = false;
  p->systems.item(0)->items.item(0)->posat(200, tick, between, opts);
  EXPECT_EQ(tick, 144);
  EXPECT_TRUE(between);
}

struct ToneCase {
  const char* clef;
  const char* key;
  const char* octave;
  int y;  // from the middle line
  int tone;
};

TEST_F(HitTest, ToneUnderY) {
  // Bands at u = 4: step 0 is y -5..1, step 1 2..5, step 2 6..9, step -1
  // -9..-6, step -2 -13..-10.
  const ToneCase cases[] = {
      {"", "0", "", 0, 71},    {"", "0", "", -5, 71},   {"", "0", "", 1, 71},
      {"", "0", "", 2, 69},    {"", "0", "", 5, 69},    {"", "0", "", 6, 67},
      {"", "0", "", -6, 72},   {"", "0", "", -9, 72},   {"", "0", "", -10, 74},
      {"", "0", "", -48, 89},  {"", "0", "", 47, 50},   // the row's top and bottom: F6, D3
      {"", "-1", "", 0, 70},   {"", "2", "", -6, 73},   // B flat; C sharp
      {"", "0", "1", 0, 83},   {"bas", "0", "", 0, 50}, {"bas", "0", "", 6, 47},
      // A reference low enough for the row's bottom to lie below the lowest
      // staff step of the tables: the floor arithmetic carries on.
      {"bas", "0", "-3", 47, -7},
      // The highest octave shift drawn.
      {"", "0", "3", -48, 125},
  };
  for (const ToneCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clef << " " << c.key << " " << c.octave << " " << c.y);
    NoteLine* l = treble;
    l->cleftype = c.clef;
    l->pr = c.key;
    l->doctava = c.octave;
    EXPECT_EQ(int(row(0, 0)->toneat(c.y, opts, 0)), c.tone);
  }
}

TEST_F(HitTest, ToneUnderYAtTheEndsOfTheIntRange) {
  // Nothing overflows (the sanitizers watch), and what comes out is no MIDI
  // tone, so insertion refuses it.
  for (const char* octave : {"3", "-3"})
    for (int y : {INT_MIN, INT_MAX}) {
      SCOPED_TRACE(testing::Message() << octave << " " << y);
      treble->doctava = octave;
      int tone = row(0, 0)->toneat(y, opts, 0);
      EXPECT_TRUE(tone < 0 || tone > 127) << tone;
    }
  // An octave shift at the ends of the int range is refused before any
  // arithmetic.
  for (const char* octave : {"2147483647", "-2147483648"}) {
    treble->doctava = octave;
    std::string message = std::string("Octave shift out of range:") + octave;
    scoretest::expectraise<EMusic>([&] { row(0, 0)->toneat(0, opts, 0); }, message.c_str(), false);
  }
}

TEST_F(HitTest, LargestColumnOfASystem) {
  EXPECT_EQ(part->systems.item(0)->maxcolumn(), 4);
  EXPECT_EQ(part->systems.item(1)->maxcolumn(), 9);
  // Rows holding nothing but their line start (column -1), and no rows.
  mabo::RefTo<NotePart> p = new NotePart;
  p->completelayout(opts);
  EXPECT_EQ(p->systems.item(0)->maxcolumn(), -1);
  NoteLine* l = p->appendline();
  p->completelayout(opts);
  EXPECT_EQ(p->systems.item(0)->maxcolumn(), -1);
  EXPECT_EQ(l->maxcolumn(), -1);
}

}  // namespace
