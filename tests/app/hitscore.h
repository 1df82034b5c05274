// The laid-out score of the hit-testing and insertion tests, at u = 4 with
// the in-memory glyph set, wrapped one bar per system.
//
// Line 0 (treble, key 0): quarters 71, 72, a quarter rest, a quarter 67 in
// bar 1; four quarters 71 in bar 2. Line 1 (bass): one quarter 50 at 0.
// Hand-worked: a quarter is 25 wide (head 9 between 8 and 8), the rest 24,
// a bar line 16; columns 0 (0), 1 (25), 2 (50), 3 (74), bar 4 (99),
// 5 (115), 6 (140), 7 (165), 8 (190), bar 9 (215). The line start is the
// bass line's, 22 + 16 = 38. System 0: y 0, width 107 + 38 = 145, x =
// column x + 38. System 1: y 192, width 116 + 38 = 154, x = column x - 107
// + 38. Score x = 16 + system x; a row is 96 high, its middle line 48 below
// its top.
#pragma once

#include <gtest/gtest.h>

#include "app/glyphs/viewopts.h"
#include "app/layout/layout.h"
#include "glyphtest.h"
#include "scoretest.h"

namespace hitscore {

using namespace notes;

class LaidOut : public glyphtest::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    opts.wrapwi = 1;
  }

  void build() {
    treble = part->appendline();
    bass = part->appendline();
    bass->cleftype = "bas";
    n0 = scoretest::addnote(treble, 71, 144, 0);
    n1 = scoretest::addnote(treble, 72, 144, 144);
    p2 = scoretest::addpause(treble, 144, 288);
    n3 = scoretest::addnote(treble, 67, 144, 432);
    for (int i = 0; i < 4; ++i) m[i] = scoretest::addnote(treble, 71, 144, 576 + 144 * i);
    q = scoretest::addnote(bass, 50, 144, 0);
    layout();
  }

  // A third system (y 384): quarters 71 at 1152 (column 10, x 46) and 72 at
  // 1296 (11, x 71), bar 12 at x 96; the bass row holds only its line start.
  void addthirdsystem() {
    scoretest::addnote(treble, 71, 144, 1152);
    scoretest::addnote(treble, 72, 144, 1296);
    layout();
  }

  // The same score anew.
  void rebuild() {
    part = new NotePart;
    build();
  }

  void layout() {
    part->completelayout(opts);
    ASSERT_EQ(part->getstate(), 12);
  }

  LineSegmentItem* row(int system, int line) { return part->systems.item(system)->items.item(line); }

  NoteLine* treble = nullptr;
  NoteLine* bass = nullptr;
  NPNote* n0 = nullptr;
  NPNote* n1 = nullptr;
  NPPause* p2 = nullptr;
  NPNote* n3 = nullptr;
  NPNote* m[4] = {};
  NPNote* q = nullptr;
};

}  // namespace hitscore
