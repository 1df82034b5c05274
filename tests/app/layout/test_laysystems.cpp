// Systems and line breaking (layout stage 7) at u = 4: line-start widths,
// the cut into systems with and without wrapping (count, y, width, line
// start, index), the rows' elements and their x, the begin lines, the
// score's size and when its viewers hear of a new one, the rows spaced by
// what they draw and the systems' room for it, an empty line's one bar,
// and the mended faults: an unknown time signature, clef elements that
// tell no viewer.
//
// Hand-worked: barspace 8, margins 16, rowhi 96. A treble line in 4/4
// without key starts 20 + 16 = 36 wide. Eight quarters (25 wide) make
// columns at 0, 25, 50, 75, bar b0 at 100 (16 wide), 116, 141, 166, 191 and
// bar b1 at 216; bar widths 100 + 8 = 108 and 216 - 100 = 116.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/glyphs/viewopts.h"
#include "app/layout/layout.h"
#include "mabo/aws/headless/hgraphics.h"
#include "tests/app/glyphtest.h"
#include "tests/app/scoretest.h"

using namespace notes;
using scoretest::addnote;

namespace {

class Systems : public glyphtest::LayoutTest {
 protected:
  NoteLine* quarters(int n) {
    NoteLine* l = part->appendline();
    for (int i = 0; i < n; ++i) addnote(l, 71, 144, 144 * i);
    return l;
  }
  // start and x of each element of a row after its clef; bar lines show
  // as negative starts.
  std::vector<std::pair<int, int>> row(int system, int line) {
    LineSegmentItem* item = part->systems.item(system)->items.item(line);
    std::vector<std::pair<int, int>> r;
    EXPECT_EQ(item->elems.item(0), item->clef);
    for (int i = 1; i < item->elems.count(); ++i) {
      NPElem* e = item->elems.items[i];
      EXPECT_EQ(e->segment, part->systems.item(system));
      r.push_back({e->kindorder == KINDBAR ? -e->start : e->start, e->x});
    }
    return r;
  }
};

struct ClefCase {
  const char* cleftype;
  const char* key;
  const char* tacttype;
  int width;
};

TEST_F(Systems, LineStartWidths) {
  // clef 20 (treble) or 22 (bass), sharp 8, flat 7, a staff space (8)
  // after a key's last sign, 4/4 16, 3/4 17, 6/8 19
  const ClefCase cases[] = {
      {"", "0", "", 36},       {"bas", "-2", "3/4", 61}, {"", "6", "6/8", 95},
      {"bas", "-6", "4/4", 88}, {"", "0", "7/8", 20},  // no glyph: no width
  };
  for (const ClefCase& c : cases) {
    SCOPED_TRACE(c.width);
    mabo::RefTo<NotePart> p = new NotePart;
    NoteLine* l = p->appendline();
    l->cleftype = c.cleftype;
    l->pr = c.key;
    p->tacttype = c.tacttype;
    EXPECT_EQ(l->countclefwi(0, opts), c.width);
    EXPECT_EQ(p->maxclefwi(0, opts), c.width);
  }
  EXPECT_EQ(part->maxclefwi(0, opts), 0);
  NoteLine* a = part->appendline();
  NoteLine* b = part->appendline();
  b->pr = "-6";
  EXPECT_EQ(a->countclefwi(0, opts), 36);
  EXPECT_EQ(part->maxclefwi(0, opts), 86);
}

// Rows with different keys: the widest key signature decides where every
// row's time signature stands (67 - 16) and where the notes begin, and each
// key's last sign stands a staff space clear of its time signature.
TEST_F(Systems, TheRowsTimeSignaturesLineUpAfterTheWidestKey) {
  struct Row {
    const char* clef;
    const char* key;
    int tone;
    int keyend;
  } rows[] = {{"", "0", 71, 20}, {"bas", "-3", 50, 22 + 3 * 7 + 8}, {"", "2", 71, 20 + 2 * 8 + 8}};
  for (const Row& r : rows) {
    NoteLine* l = part->appendline();
    l->cleftype = r.clef;
    l->pr = r.key;
    addnote(l, r.tone, 144, 0);
  }
  part->completelayout(opts);
  ASSERT_EQ(part->getstate(), 12);
  LineSegment* s = part->systems.item(0);
  EXPECT_EQ(s->clefwi, 67);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    LineSegmentItem* item = s->items.item(i);
    EXPECT_EQ(item->line->countkeyend(0, opts), rows[i].keyend);
    awh::HCanvas hc;
    item->clef->draw(item->clef->getcanvas(hc.canvas()), opts);
    std::string log = hc.logtext().cstr();
    EXPECT_NE(log.find(glyphtest::glyph("takt44", 51, 48)), std::string::npos) << log;
    EXPECT_EQ(item->elems.item(1)->x, 67);
  }
}

struct WrapCase {
  int wrapwi;
  int width, height;
  std::vector<std::vector<int>> systems;  // y, width, line start
};

TEST_F(Systems, BreaksByBars) {
  const WrapCase cases[] = {
      {0, 300, 96, {{0, 260, 36}}},                  // 36 + 16 + 224 + 16 + 8
      {292, 292, 96, {{0, 260, 36}}},                // the second bar ends exactly there
      {291, 184, 192, {{0, 144, 36}, {96, 152, 36}}},
      {1, 184, 192, {{0, 144, 36}, {96, 152, 36}}},  // the first bar still goes in
  };
  quarters(8);
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.wrapwi);
    opts.wrapwi = c.wrapwi;
    part->invalidate();
    part->layout(&opts, 8);
    EXPECT_EQ(part->getstate(), 8);
    EXPECT_EQ(part->getwi(), c.width);
    EXPECT_EQ(part->gethi(), c.height);
    ASSERT_EQ(part->systems.count(), int(c.systems.size()));
    ASSERT_EQ(part->tempdrawables.count(), int(c.systems.size()));
    for (int i = 0; i < part->systems.count(); ++i) {
      LineSegment* s = part->systems.items[i];
      EXPECT_EQ(s->index, i);
      EXPECT_EQ(s->y, c.systems[i][0]);
      EXPECT_EQ(s->width, c.systems[i][1]);
      EXPECT_EQ(s->clefwi, c.systems[i][2]);
      EXPECT_EQ(s->gethi(opts), 96);
      auto* begin = dynamic_cast<NotePartBeginLine*>(part->tempdrawables.items[i]);
      ASSERT_NE(begin, nullptr);
      EXPECT_EQ(begin->y, s->y);
    }
  }
  // With two systems: the bar line at 576 closes the first, the note at
  // its tick opens the second.
  using R = std::vector<std::pair<int, int>>;
  EXPECT_EQ(row(0, 0), (R{{0, 36}, {144, 61}, {288, 86}, {432, 111}, {-576, 136}}));
  EXPECT_EQ(row(1, 0), (R{{576, 44}, {720, 69}, {864, 94}, {1008, 119}, {-1152, 144}}));
  NPElem* n = part->systems.item(1)->items.item(0)->elems.item(1);
  EXPECT_EQ(n->getviewy(opts), 96);
  EXPECT_EQ(n->getviewx(opts), 16 + 44);

  opts.wrapwi = 0;
  part->invalidate();
  part->layout(&opts, 8);
  EXPECT_EQ(row(0, 0), (R{{0, 36},
                          {144, 61},
                          {288, 86},
                          {432, 111},
                          {576, 152},
                          {720, 177},
                          {864, 202},
                          {1008, 227},
                          {-576, 136},
                          {-1152, 252}}));
}

TEST_F(Systems, WidestLineStartAndEveryRowItsClef) {
  NoteLine* a = quarters(8);
  NoteLine* b = part->appendline();  // no elements
  b->pr = "2";                        // 36 + 16 + 8
  opts.wrapwi = 1;
  part->layout(&opts, 8);
  ASSERT_EQ(part->systems.count(), 2);
  EXPECT_EQ(part->gethi(), 384);
  for (LineSegment* s : part->systems) {
    EXPECT_EQ(s->clefwi, 60);
    EXPECT_EQ(s->gethi(opts), 192);
    for (int i = 0; i < 2; ++i) {
      LineSegmentItem* item = s->items.item(i);
      EXPECT_EQ(item->line, part->getline(i));
      NPElem* clef = item->clef;
      ASSERT_NE(clef, nullptr);
      EXPECT_EQ(clef->line, item->line);
      EXPECT_EQ(clef->kindorder, KINDCLEF);
      EXPECT_EQ(clef->x, 0);
      EXPECT_EQ(clef->column, -1);
      EXPECT_EQ(clef->segment, nullptr);
    }
    EXPECT_EQ(s->items.item(1)->elems.count(), 1);
  }
  EXPECT_EQ(part->systems.item(1)->items.item(0)->elems.item(1)->x, 116 - 108 + 60);
  EXPECT_EQ(part->systems.item(1)->items.item(0)->elems.item(1)->line, a);

  // The begin line joins the top line of the first staff to the bottom
  // line of the last, at the left margin.
  awh::HCanvas hc;
  part->tempdrawables.items[1]->draw(hc.canvas(), opts);
  EXPECT_EQ(std::string(hc.logtext().cstr()), "line 16,224,16,352\n");
}

TEST_F(Systems, ScoresWithoutBars) {
  // No lines: both margins and two bar spaces, or only the margins.
  part->layout(&opts, 8);
  ASSERT_EQ(part->systems.count(), 1);
  EXPECT_EQ(part->systems.items[0]->items.count(), 0);
  EXPECT_EQ(part->getwi(), 48);
  EXPECT_EQ(part->gethi(), 0);
  opts.wrapwi = 100;
  part->invalidate();
  part->layout(&opts, 8);
  EXPECT_EQ(part->systems.count(), 1);
  EXPECT_EQ(part->getwi(), 32);

  // Empty lines: one system of clefs.
  part->appendline();
  part->appendline();
  for (int wrap : {0, 1}) {
    opts.wrapwi = wrap;
    part->invalidate();
    part->layout(&opts, 8);
    ASSERT_EQ(part->systems.count(), 1);
    EXPECT_EQ(part->gethi(), 192);
    for (LineSegmentItem* item : part->systems.items[0]->items) EXPECT_EQ(item->elems.count(), 1);
  }
}

TEST_F(Systems, UnknownTimeSignatureLaysOutAsOneSystem) {
  NoteLine* l = quarters(12);
  part->tacttype = "5/4";  // not a name the score accepts; a file may still hold it
  opts.wrapwi = 1;
  part->layout(&opts, 8);
  EXPECT_EQ(part->getstate(), 8);
  ASSERT_EQ(part->systems.count(), 1);
  EXPECT_EQ(part->systems.items[0]->clefwi, 20);
  EXPECT_EQ(part->systems.items[0]->items.item(0)->elems.count(), 1 + 12);
  EXPECT_EQ(l->tempelems.count(), 0);
  // The line start draws its clef and nothing for the time signature.
  awh::HCanvas hc;
  NPElem* clef = part->systems.items[0]->items.item(0)->clef;
  clef->draw(clef->getcanvas(hc.canvas()), opts);
  std::string log = hc.logtext().cstr();
  EXPECT_NE(log.find("picture 20x64"), std::string::npos);
  EXPECT_EQ(log.find("x32 at"), std::string::npos);  // every time-signature glyph is 32 high
}

// Without bar lines the score is one bar as wide as its elements reach:
// twelve quarters of 25 reach 300, the bar adds barspace 8 and the line
// start 20. The staff, the score's size and hit-testing cover every note.
TEST_F(Systems, WithoutBarLinesTheSystemCoversItsElements) {
  struct {
    int wrapwi;
    int width;
  } cases[] = {{0, 20 + 16 + 308 + 16 + 8}, {1, 308 + 20 + 32}, {1000, 308 + 20 + 32}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.wrapwi);
    part = new NotePart;
    NoteLine* l = quarters(12);
    part->tacttype = "5/4";
    opts.wrapwi = c.wrapwi;
    part->completelayout(opts);
    ASSERT_EQ(part->systems.count(), 1);
    EXPECT_EQ(part->systems.items[0]->width, 300 + 8 + 20);
    EXPECT_EQ(part->getwi(), c.width);
    NPElem* last = l->elems[11];
    EXPECT_EQ(last->x, 275 + 20);
    EXPECT_EQ(part->elemat(opts.leftmargin + last->x + 10, opts.midy, opts), last);
    int column = -1, line = -1;
    EXPECT_TRUE(part->columnat(opts.leftmargin + last->x + 10, opts.midy, line, column, opts));
    EXPECT_EQ(column, last->column);
  }
}

// A key beyond the tables fails while the first line start is measured:
// no systems, size 0, and no element left pointing at a system. The old
// systems' line starts died in the stage, so the state is 0.
TEST_F(Systems, FailedLineStartLeavesNoSystems) {
  NoteLine* a = quarters(4);
  NoteLine* b = part->appendline();
  part->layout(&opts, 8);
  ASSERT_EQ(part->systems.count(), 1);
  b->pr = "9";
  part->invalidate();
  EXPECT_THROW(part->layout(&opts, 8), EMusic);
  EXPECT_EQ(part->getstate(), 0);
  EXPECT_EQ(part->systems.count(), 0);
  EXPECT_EQ(part->getwi(), 0);
  EXPECT_EQ(part->gethi(), 0);
  for (NPElem* e : a->elems) EXPECT_EQ(e->segment, nullptr);
  EXPECT_EQ(a->elems[0]->getviewy(opts), 0);
  EXPECT_THROW(part->layout(&opts, 8), EMusic);
  EXPECT_EQ(part->getstate(), 7);
}

// An empty line shows one empty bar of quarter-note columns (25 each) for
// its time signature, after its line start: the staff, the system and the
// score are that wide.
TEST_F(Systems, AnEmptyLineShowsOneEmptyBar) {
  struct {
    const char* tacttype;
    const char* cleftype;
    int wrapwi;
    int linestart, bar, scorewi;
  } cases[] = {
      {"4/4", "", 0, 36, 100, 36 + 16 + 108 + 16 + 8}, {"3/4", "", 0, 37, 75, 37 + 16 + 83 + 16 + 8},
      {"2/4", "bas", 1, 40, 50, 40 + 58 + 32},         {"6/8", "", 500, 39, 75, 39 + 83 + 32},
      {"5/4", "", 0, 20, 100, 20 + 16 + 108 + 16 + 8},  // no bar length: as 4/4
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.tacttype);
    part = new NotePart;
    part->tacttype = c.tacttype;
    part->appendline()->cleftype = c.cleftype;
    part->appendline();
    opts.wrapwi = c.wrapwi;
    part->completelayout(opts);
    ASSERT_EQ(part->getstate(), 12);
    ASSERT_EQ(part->systems.count(), 1);
    EXPECT_EQ(part->systems.items[0]->clefwi, c.linestart);
    EXPECT_EQ(part->systems.items[0]->width, c.linestart + c.bar + 8);
    EXPECT_EQ(part->getwi(), c.scorewi);
    EXPECT_EQ(part->gethi(), 192);
  }
}

// The rows of a system stand apart by what each draws: a row reaching below
// its height pushes the next row down by as much, a row reaching above its
// top stands lower by as much, and the system's band grows by the same.
// Ordinary two-staff music keeps its rows 96 apart. Heads span 8 (y -4..4
// from the note's head y, 4 per step); the treble clef's middle line is 71,
// the bass clef's 50.
TEST_F(Systems, RowsStandApartByWhatTheyDraw) {
  struct {
    const char* name;
    std::vector<int> treble, bass;
    int shift, above, below;  // of the bass row
  } cases[] = {
      {"Ordinary", {60, 64, 67, 72, 79, 81}, {40, 43, 48, 55, 60}, 0, 0, 0},
      // C3 lies 13 steps down: its head reaches 48 + 52 + 4 = 104.
      {"LowTreble", {48, 60}, {50}, 8, 0, 0},
      // D5 in the bass lies 14 steps up: its head reaches 48 - 56 - 4 = -12.
      {"HighBass", {71}, {74, 50}, 12, 12, 0},
      {"Both", {48}, {74}, 8 + 12, 12, 0},
      // D1 in the bass lies 14 steps down (its head reaching 48 + 60 =
      // 108), E6 in the treble 10 up, their stems point inwards: only the
      // system's room grows.
      {"OutwardOnly", {88}, {26}, 0, 0, 12},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    part = new NotePart;
    NoteLine* treble = part->appendline();
    NoteLine* bass = part->appendline();
    bass->cleftype = "bas";
    for (size_t i = 0; i < c.treble.size(); ++i) addnote(treble, c.treble[i], 144, 144 * int(i));
    for (size_t i = 0; i < c.bass.size(); ++i) addnote(bass, c.bass[i], 144, 144 * int(i));
    part->completelayout(opts);
    ASSERT_EQ(part->getstate(), 12);
    LineSegment* s = part->systems.item(0);
    LineSegmentItem* upper = s->items.item(0);
    LineSegmentItem* lower = s->items.item(1);
    EXPECT_EQ(upper->shift, 0);
    EXPECT_EQ(lower->shift, c.shift);
    EXPECT_EQ(lower->above, c.above);
    EXPECT_EQ(lower->below, c.below);
    // The bands of the rows meet where the upper one's ends.
    EXPECT_EQ(upper->gettop(opts) + 96 + upper->below, lower->gettop(opts) - lower->above);
    EXPECT_EQ(s->top, upper->above);
    EXPECT_EQ(s->bottom, lower->below);
    EXPECT_EQ(part->gethi(), s->top + 192 + c.shift + s->bottom);
    // Every element of the bass row tells its drawing's y.
    EXPECT_EQ(bass->elems[0]->getviewy(opts), s->y + 96 + c.shift);
  }
}

// A system's room above its first row holds every symbol drawn there, not
// only heads and stems: C#7 and D#7 (15 and 16 steps up, heads reaching
// 48 - 64 - 4 = -20) with their sharps (reaching 10 above the head's y)
// and the tie over the two D#7 (drawn 8 above the head, reaching 5 more).
TEST_F(Systems, AccidentalsTiesAndDotsCountInTheSystemsRoom) {
  struct {
    const char* name;
    std::vector<scoretest::ElemSpec> elems;
    bool tie;
    int top;
  } cases[] = {
      {"Heads", {{96, 144, 0}, {98, 144, 0}}, false, 20},
      {"Sharps", {{97, 144, 0}, {99, 144, 0}}, false, 64 + 10 - 48},
      {"SharpsAndATie", {{97, 144, 0}, {99, 144, 0}, {99, 144, 144}}, true, 64 + 8 + 5 - 48},
      // A dotted half on a ledger line: its dot (reaching 1 above its y)
      // moves up a step.
      {"Dot", {{98, 432, 0}}, false, 64 + 4 + 1 - 48},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    part = new NotePart;
    NoteLine* l = part->appendline();
    std::vector<NPElem*> elems = scoretest::addelems(l, c.elems);
    if (c.tie) elems[1]->asnote()->ligatura = true;
    part->completelayout(opts);
    ASSERT_EQ(part->getstate(), 12);
    EXPECT_EQ(part->systems.item(0)->top, c.top);
  }
}

TEST_F(Systems, ResizedOnlyWhenTheSizeChanges) {
  quarters(8);
  scoretest::RecordingViewer v;
  part->addviewer(&v);
  part->layout(&opts, 8);
  EXPECT_EQ(v.resized, 1);
  part->invalidate();
  part->layout(&opts, 8);
  EXPECT_EQ(v.resized, 1);
  opts.wrapwi = 200;
  part->invalidate();
  part->layout(&opts, 8);
  EXPECT_EQ(v.resized, 2);
  v.detach();
}

TEST_F(Systems, RebuildingReplacesClefsSilently) {
  quarters(8);
  opts.wrapwi = 1;
  part->layout(&opts, 7);
  scoretest::RecordingViewer v;
  part->addviewer(&v);
  int before = int(part->byid.size());
  part->makesegments(opts);
  int clefs = int(part->byid.size()) - before;
  EXPECT_EQ(clefs, 2);
  part->setstate(7);
  part->makesegments(opts);
  // The old clefs left the score's list, and nobody was told of either.
  EXPECT_EQ(int(part->byid.size()) - before, clefs);
  EXPECT_EQ(v.changes(), 0);
  EXPECT_EQ(part->getstate(), 8);
  v.detach();
}

}  // namespace
