// Beams (layout stage 9) at u = 4 on one treble line in 4/4, laid out in
// full: which notes are beamed, their stems and the LinkLines of the row;
// then a beam's drawing.
//
// Hand-worked: the line start is 36 wide, a filled-head note 25 (head 9,
// left 8, right 17), a half note 26, a bar line 16. A note's x is its
// column x + 36; a beam ends at x + 17 with stems up, x + 8 with stems
// down. Steps: E4 4, G4 2, D5 -2, F5 -4; default stems 28, down (-28)
// above the middle line. Beam levels move 4 toward the heads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/glyphs/viewopts.h"
#include "app/layout/layout.h"
#include "mabo/aws/headless/hgraphics.h"
#include "tests/app/glyphtest.h"
#include "tests/app/scoretest.h"

using namespace notes;
using scoretest::addelems;
using scoretest::addnote;
using scoretest::REST;

namespace {

using In = scoretest::ElemSpec;

struct Beam {
  int x1, y1, x2, y2;
  bool operator==(const Beam& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
};

std::ostream& operator<<(std::ostream& s, const Beam& b) {
  return s << "(" << b.x1 << "," << b.y1 << " " << b.x2 << "," << b.y2 << ")";
}

struct BeamCase {
  const char* name;
  std::vector<In> in;
  std::vector<int> stems;     // per element; rests 0
  std::vector<bool> beamed;   // per element; rests false
  std::vector<Beam> beams;
};

using Beams = glyphtest::LayoutTest;

TEST_F(Beams, GroupsStemsAndLevels) {
  const BeamCase cases[] = {
      {"two eighths, stems up", {{67, 72, 0}, {64, 72, 72}}, {28, 36}, {true, true}, {{53, -20, 78, -20}}},
      {"two eighths, stems down", {{74, 72, 0}, {77, 72, 72}}, {-28, -36}, {true, true}, {{44, 20, 69, 20}}},
      {"four sixteenths: two levels",
       {{67, 36, 0}, {67, 36, 36}, {67, 36, 72}, {67, 36, 108}},
       {28, 28, 28, 28},
       {true, true, true, true},
       {{53, -20, 128, -20}, {53, -16, 128, -16}}},
      {"eighth, sixteenth, sixteenth",
       {{67, 72, 0}, {67, 36, 72}, {67, 36, 108}},
       {28, 28, 28},
       {true, true, true},
       {{53, -20, 103, -20}, {78, -16, 103, -16}}},
      // A stem alone on a level gets a stub a head long toward the stem
      // before it, or after it when it is the first.
      {"a lone sixteenth between eighths gets a stub",
       {{67, 72, 0}, {67, 36, 72}, {67, 72, 108}},
       {28, 28, 28},
       {true, true, true},
       {{53, -20, 103, -20}, {69, -16, 78, -16}}},
      {"a dotted eighth and a sixteenth",
       {{67, 108, 0}, {67, 36, 108}},
       {28, 28},
       {true, true},
       {{53, -20, 84, -20}, {75, -16, 84, -16}}},
      {"a sixteenth and a dotted eighth",
       {{67, 36, 0}, {67, 108, 36}},
       {28, 28},
       {true, true},
       {{53, -20, 78, -20}, {53, -16, 62, -16}}},
      {"a rest between eighths ends the run",
       {{67, 72, 0}, {REST, 72, 72}, {67, 72, 144}},
       {28, 0, 28},
       {false, false, false},
       {}},
      {"a group never starts half-way through a beat",
       {{67, 216, 0}, {67, 72, 216}, {67, 72, 288}, {67, 72, 360}},
       {28, 28, 28, 28},
       {false, false, true, true},
       {{103, -20, 128, -20}}},
      {"a quarter ends the run",
       {{67, 72, 0}, {67, 72, 72}, {67, 144, 144}, {67, 72, 288}, {67, 72, 360}},
       {28, 28, 28, 28, 28},
       {true, true, false, true, true},
       {{53, -20, 78, -20}, {128, -20, 153, -20}}},
      {"a bar line ends the run",
       {{67, 144, 0}, {67, 144, 144}, {67, 144, 288}, {67, 72, 432}, {67, 72, 504}, {67, 72, 576}},
       {28, 28, 28, 28, 28, 28},
       {false, false, false, true, true, false},
       {{128, -20, 153, -20}}},
      // The chord's stem goes up from E4 (36); the group's farthest head is
      // F5, so the stem moves to the chord's far note G4 and points down.
      {"a chord's wrong-way stem moves to its far note",
       {{64, 72, 0}, {67, 72, 0}, {77, 72, 72}},
       {0, -36, -60},
       {true, true, true},
       {{44, 44, 69, 44}}},
      // Second voice under a half note: both eighths are fixed up although
      // they lie above the middle line; the beam goes above F5's head.
      {"a fixed stem forces the direction",
       {{64, 288, 0}, {74, 72, 0}, {77, 72, 72}},
       {-28, 36, 28},
       {false, true, true},
       {{53, -44, 79, -44}}},
  };
  for (const BeamCase& c : cases) {
    SCOPED_TRACE(c.name);
    part = new NotePart;
    NoteLine* l = part->appendline();
    std::vector<NPElem*> e = addelems(l, c.in);
    part->completelayout(opts);
    ASSERT_EQ(part->getstate(), 12);
    for (size_t i = 0; i < e.size(); ++i) {
      SCOPED_TRACE(i);
      NPNote* n = e[i]->asnote();
      EXPECT_EQ(n ? n->stem : 0, c.stems[i]);
      EXPECT_EQ(n ? n->beamed : false, c.beamed[i]);
    }
    std::vector<Beam> beams;
    for (DrawableElem* d : part->systems.item(0)->items.item(0)->drawables) {
      LinkLine* b = dynamic_cast<LinkLine*>(d);
      ASSERT_NE(b, nullptr);
      beams.push_back({b->x1, b->y1, b->x2, b->y2});
    }
    EXPECT_EQ(beams, c.beams);
  }
}

// Each system's rows get their own beams: a beat cut by a system break is
// two runs, and a note of length 0 never joins or keeps a beam.
TEST_F(Beams, SystemsAndEmptyNotes) {
  NoteLine* l = part->appendline();
  for (int i = 0; i < 8; ++i) addnote(l, 67, 72, 72 * i);
  NPNote* zero = addnote(l, 67, 72, 576);
  NPNote* after = addnote(l, 67, 72, 648);
  opts.wrapwi = 1;  // one bar per system
  part->completelayout(opts);
  ASSERT_EQ(part->systems.count(), 2);
  EXPECT_EQ(part->systems.item(0)->items.item(0)->drawables.count(), 1);
  EXPECT_EQ(part->systems.item(1)->items.item(0)->drawables.count(), 1);
  EXPECT_TRUE(zero->beamed && after->beamed);
  zero->len = 0;
  part->changed();
  part->completelayout(opts);
  EXPECT_FALSE(zero->beamed);
  EXPECT_FALSE(after->beamed);
  EXPECT_EQ(part->systems.item(1)->items.item(0)->drawables.count(), 0);
}

// A group that starts with a chord whose stem hangs from its top note:
// the chord counts once on every level, and no beam has length 0.
TEST_F(Beams, NoBeamOfLengthZero) {
  for (int size : {4, 8}) {
    SCOPED_TRACE(size);
    part = new NotePart;
    opts.setsize(size);
    NoteLine* l = part->appendline();
    for (int t : {76, 79, 83}) addnote(l, t, 72, 0);
    addnote(l, 77, 36, 72);
    addnote(l, 77, 36, 108);
    part->completelayout(opts);
    ASSERT_EQ(part->getstate(), 12);
    int beams = 0;
    for (DrawableElem* d : part->systems.item(0)->items.item(0)->drawables) {
      LinkLine* b = dynamic_cast<LinkLine*>(d);
      ASSERT_NE(b, nullptr);
      EXPECT_NE(b->x1, b->x2);
      ++beams;
    }
    EXPECT_EQ(beams, 2);
  }
}

// Beams and stems that reach past the staves stay inside their system's
// band: a wide group (C4 and A5, stems down from A5) hangs its beam 13
// steps below the middle line, past the row's bottom (12 steps); second-
// voice eighths on A5 raise theirs 13 steps above it, past the row's top.
// Every system is as high as what it holds, the next one starts below it,
// and drawing it leaves nothing outside its band.
TEST_F(Beams, BeamsStayInsideTheirSystem) {
  struct {
    const char* what;
    std::vector<In> in;
    bool above;
  } cases[] = {
      {"a wide group", {{60, 72, 0}, {81, 72, 72}, {REST, 144, 144}}, false},
      {"second voice above", {{67, 288, 0}, {81, 72, 0}, {81, 72, 72}, {REST, 144, 144}}, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    part = new NotePart;
    part->tacttype = "2/4";
    opts.wrapwi = 1;  // a system per bar
    NoteLine* l = part->appendline();
    std::vector<In> twice = c.in;
    for (const In& e : c.in) twice.push_back({e.tone, e.len, e.start + 288});
    addelems(l, twice);
    part->completelayout(opts);
    ASSERT_EQ(part->systems.count(), 2);
    LineSegment* first = part->systems.item(0);
    LineSegment* second = part->systems.item(1);
    LinkLine* beam = dynamic_cast<LinkLine*>(first->items.item(0)->drawables.item(0));
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->y1, c.above ? -52 : 52);
    // The beam's reach past the row and its pen; below the row the pen's
    // last row is counted as drawn too.
    int extra = 4 + opts.beampenwi + (c.above ? 0 : 1);
    EXPECT_EQ(first->top, c.above ? extra : 0);
    EXPECT_EQ(first->bottom, c.above ? 0 : extra);
    EXPECT_EQ(first->y, first->top);
    EXPECT_EQ(first->gethi(opts), 96 + extra);
    EXPECT_EQ(second->y, first->gethi(opts) + second->top);
    EXPECT_EQ(part->gethi(), 2 * (96 + extra));
    // On a raster canvas as tall as the score, nothing is cut and the
    // first system's beam does not reach into the second's band.
    awh::HCanvas hc(600, part->gethi() + 40, true);
    part->draw(aws::Canvas(hc.canvas(), 0, 20), opts);
    int beamy = 20 + first->y + opts.midy + beam->y1;
    int bx = opts.leftmargin + (beam->x1 + beam->x2) / 2;
    EXPECT_EQ(hc.getpixel(bx, beamy), Color(0));
    EXPECT_LT(beamy, 20 + first->gethi(opts));
    EXPECT_GE(beamy, 20);
  }
}

TEST(LinkLine, DrawsOneLineFromTheMiddleLineAndLeavesThePen) {
  NoteViewOpts opts;
  opts.setsize(4);
  awh::HCanvas hc;
  aws::Canvas canvas = hc.canvas();
  LinkLine(53, -20, 78, -24).draw(canvas, opts);
  EXPECT_EQ(std::string(hc.logtext().cstr()), "penwi 2\nfg 00000000\nline 53,28,78,24\n");
  EXPECT_EQ(hc.penwi, 2);
}

}  // namespace
