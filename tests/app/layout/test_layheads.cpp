// Heads and accidentals of chords at u = 4, on scores laid out in full:
// accidentals that would overlap stand in columns right to left and widen
// the chord; heads a second apart stand on both sides of the stem, which
// keeps its x whichever way it points, also when a beam turns it.
//
// Treble staff: C4 (60) lies 6 steps below the middle line, D4 5, E4 4,
// F4 3, G4 2; A5 (81) 6 above, H5 7, C6 8. Test glyphs: heads 9 wide,
// sharp 8 x 20 (10 above its anchor), natural 5 x 21 (10 above).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/glyphs/viewopts.h"
#include "app/layout/layout.h"
#include "mabo/aws/headless/hgraphics.h"
#include "tests/app/glyphtest.h"
#include "tests/app/scoretest.h"

using namespace notes;
using scoretest::addnote;

namespace {

class Heads : public glyphtest::LayoutTest {
 protected:
  std::vector<NPNote*> chord(const char* key, const std::vector<int>& tones, int len = 144) {
    NoteLine* l = part->appendline();
    l->pr = key;
    std::vector<NPNote*> r;
    for (int t : tones) r.push_back(addnote(l, t, len, 0));
    part->completelayout(opts);
    EXPECT_EQ(part->getstate(), 12);
    return r;
  }
};

struct AccCase {
  const char* what;
  const char* key;
  std::vector<int> tones;
  std::vector<int> accx;  // -1: none shown
  int headx;
};

TEST_F(Heads, AccidentalsThatWouldOverlapStandInColumns) {
  const AccCase cases[] = {
      // G sharp (box -2..18) and C sharp (14..34) overlap: G sharp, the
      // higher, keeps the column at the head; C sharp goes a sharp (8) and a
      // gap (1) further left, and the heads move right by as much.
      {"C sharp, E, G sharp", "0", {61, 64, 68}, {0, -1, 9}, 8 + 9},
      // F natural (box 2..23) and C natural (-14..7) in D major.
      {"two naturals", "2", {65, 72}, {0, 6}, 8 + 6},
      // A sixth apart: the boxes (14..34 and -10..10) leave room, one column.
      {"sharps far apart share a column", "0", {61, 73}, {0, 0}, 8},
      {"one accidental stays where it was", "0", {61}, {0}, 8},
  };
  for (const AccCase& c : cases) {
    SCOPED_TRACE(c.what);
    part = new NotePart;
    std::vector<NPNote*> n = chord(c.key, c.tones);
    for (size_t i = 0; i < n.size(); ++i) {
      SCOPED_TRACE(i);
      if (c.accx[i] < 0) {
        EXPECT_EQ(n[i]->shownacc, ACCNONE);
        continue;
      }
      EXPECT_NE(n[i]->shownacc, ACCNONE);
      EXPECT_EQ(n[i]->accx, c.accx[i]);
      EXPECT_EQ(n[i]->left, c.headx);
      EXPECT_EQ(n[i]->getwi(opts), 25 + c.headx - 8);
    }
  }
}

TEST_F(Heads, TheAccidentalIsDrawnInItsColumn) {
  std::vector<NPNote*> n = chord("0", {61, 64, 68});
  awh::HCanvas hc;
  n[0]->draw(n[0]->getcanvas(hc.canvas()), opts);
  n[2]->draw(n[2]->getcanvas(hc.canvas()), opts);
  std::string log = hc.logtext().cstr();
  int x = n[0]->x;
  EXPECT_NE(log.find(glyphtest::glyph("krizek", x + 0, 48 + 24)), std::string::npos) << log;
  EXPECT_NE(log.find(glyphtest::glyph("krizek", x + 9, 48 + 8)), std::string::npos) << log;
}

struct SecondCase {
  const char* what;
  std::vector<int> tones;
  std::vector<int> lefts;
  int stemnote;  // the note that carries the stem
  const char* key = "0";
};

TEST_F(Heads, ASecondPutsAHeadOnTheOtherSideOfTheStem) {
  const SecondCase cases[] = {
      // Stem up from C4 at x 17: D4 goes right of it, E4 back left.
      {"C D E, stem up", {60, 62, 64}, {8, 17, 8}, 0},
      // Stem down from C6 at x 17: H5 goes left of it, A5 back right.
      {"A H C, stem down", {81, 83, 84}, {17, 8, 17}, 2},
      {"a third is no second", {60, 64}, {8, 8}, 0},
      {"C D, stem up", {60, 62}, {8, 17}, 0},
  };
  for (const SecondCase& c : cases) {
    SCOPED_TRACE(c.what);
    part = new NotePart;
    std::vector<NPNote*> n = chord("0", c.tones);
    bool second = c.lefts != std::vector<int>(c.lefts.size(), 8);
    for (size_t i = 0; i < n.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(n[i]->left, c.lefts[i]);
      EXPECT_EQ(n[i]->right, c.lefts[i] + 9);
      EXPECT_EQ(n[i]->getwi(opts), second ? 34 : 25);
      EXPECT_EQ(n[i]->stem != 0, int(i) == c.stemnote);
    }
    NPNote* s = n[size_t(c.stemnote)];
    // The stem stands between the two sides.
    if (second) {
      EXPECT_EQ(s->stem > 0 ? s->right : s->left, 17);
    }
    // Each head is hit where it is drawn.
    for (NPNote* h : n) {
      int y = opts.midy + h->heady;
      EXPECT_EQ(part->elemat(opts.leftmargin + h->x + h->left + 4, y, opts), h);
    }
  }
}

// A unison beside a second (D, D sharp, E; E, F, F sharp, G) cannot stand on
// two sides without a pair overlapping: each head goes to the first column,
// from the stem's usual side outwards, where the head beside it is not a
// second or less away, and the stem stays between the first two columns
// (x 26 with the sharp in front and three columns).
TEST_F(Heads, AUnisonBesideASecondTakesAThirdColumn) {
  const SecondCase cases[] = {
      {"D D sharp E, stem up", {62, 63, 64}, {17, 26, 35}, 0},
      {"E F F sharp G, stem up", {64, 65, 66, 67}, {17, 26, 35, 17}, 0},
      {"D D sharp E, stem down", {74, 75, 76}, {8, 17, 26}, 2},
      {"E F F sharp G, stem down", {76, 77, 78, 79}, {26, 8, 17, 26}, 3},
      {"C sharp D D sharp in D major: a second below a unison", {61, 62, 63}, {17, 26, 35}, 0, "2"},
  };
  for (const SecondCase& c : cases) {
    SCOPED_TRACE(c.what);
    part = new NotePart;
    std::vector<NPNote*> n = chord(c.key, c.tones);
    for (size_t i = 0; i < n.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(n[i]->left, c.lefts[i]);
      EXPECT_EQ(n[i]->right, c.lefts[i] + 9);
      EXPECT_EQ(n[i]->stem != 0, int(i) == c.stemnote);
      // Room for four heads: up to the stem and as far beyond it.
      EXPECT_EQ(n[i]->headsright, 8 + 4 * 9);
      for (size_t j = 0; j < i; ++j)
        if (std::abs(n[i]->steps - n[j]->steps) <= 1) {
          EXPECT_GE(std::abs(n[i]->left - n[j]->left), 9) << j;
        }
    }
    NPNote* s = n[size_t(c.stemnote)];
    EXPECT_EQ(s->stem > 0 ? s->right : s->left, 26);
    for (NPNote* h : n) {
      int y = opts.midy + h->heady;
      EXPECT_EQ(part->elemat(opts.leftmargin + h->x + h->left + 4, y, opts), h);
    }
  }
}

// E4 and F4 start with their stem up; the group's farthest head, G5, turns
// the beam's stems down, and the chord's heads change sides with it.
TEST_F(Heads, ABeamThatTurnsTheStemMovesTheHeads) {
  NoteLine* l = part->appendline();
  NPNote* e = addnote(l, 64, 72, 0);
  NPNote* f = addnote(l, 65, 72, 0);
  NPNote* g = addnote(l, 79, 72, 72);
  part->completelayout(opts);
  ASSERT_TRUE(e->beamed && g->beamed);
  EXPECT_LT(f->stem, 0);
  EXPECT_EQ(e->stem, 0);
  EXPECT_EQ(f->left, 17);
  EXPECT_EQ(e->left, 8);
  LinkLine* beam = dynamic_cast<LinkLine*>(part->systems.item(0)->items.item(0)->drawables.item(0));
  ASSERT_NE(beam, nullptr);
  EXPECT_EQ(beam->x1, f->x + 17);
}

}  // namespace
