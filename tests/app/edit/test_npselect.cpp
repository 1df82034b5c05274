// The hover marks and previews, the start tick of a column and the
// selection highlight, on the laid-out score of hitscore.h (columns and x
// listed in test_npcursor.cpp). Score x = 16 + system x; row 0's middle line
// lies at y 48, row 1's at 144; a staff step is 4 pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "mabo/aws/headless/hgraphics.h"
#include "tests/app/hitscore.h"

using namespace notes;

namespace {

class Select : public hitscore::LaidOut {
 protected:
  void SetUp() override {
    LaidOut::SetUp();
    build();
    part->addviewer(&viewer);
  }
  void hover(int x, int y, int mode) {
    MouseRequest r;
    r.mode = mode;
    part->markat(x, y, r, opts);
  }
  // "color x y step rest" of a row's preview; "" when it shows none.
  std::string preview(int system, int line) {
    LineSegmentItem* r = row(system, line);
    if (r->markcolor == NOCOLOR) return "";
    return mabo::fmtstr("%x %d %d %d %d", unsigned(r->markcolor), r->markx, r->marky, r->markstep, int(r->markrest))
        .cstr();
  }
  std::string selection(int line, int begin, int end) {
    device.clearlog();
    part->drawselection(device.canvas(), line, line, begin, end, 0xC0C0C0, opts);
    return device.logtext().cstr();
  }

  scoretest::RecordingViewer viewer;
  awh::HCanvas device{400, 600};
};

TEST_F(Select, HoverMarksWhatAClickWouldDelete) {
  // Select mode: a note gets only its selection mark; a rest nothing.
  hover(62, 44, MOUSESELECT);
  EXPECT_TRUE(n0->selmark);
  EXPECT_FALSE(n0->insmark);
  hover(116, 48, MOUSESELECT);
  EXPECT_FALSE(n0->selmark);  // every hover clears first
  EXPECT_FALSE(p2->insmark);
  EXPECT_EQ(preview(0, 0), "");
  // Insert modes: the insertion mark, and no preview over a hit.
  hover(116, 48, MOUSEINSPAUSE);
  EXPECT_TRUE(p2->insmark);
  EXPECT_EQ(preview(0, 0), "");
  hover(62, 44, MOUSEINSNOTE);
  EXPECT_TRUE(n0->insmark);
  EXPECT_FALSE(p2->insmark);
  // Each hover told the viewers once and kept the layout.
  EXPECT_EQ(viewer.states, (std::vector<int>{12, 12, 12, 12}));
}

// Clearing touches only the marks the hover registered; a marked element
// or row that goes leaves the register, so clearing later reaches no dead
// one.
TEST_F(Select, MarksLeaveTheRegisterWithTheirElementsAndRows) {
  hover(62, 44, MOUSESELECT);
  ASSERT_EQ(part->markedelems.count(), 1);
  delete n0;
  EXPECT_EQ(part->markedelems.count(), 0);
  layout();
  hover(116, 144, MOUSEINSNOTE);
  ASSERT_EQ(part->markedrows.count(), 1);
  part->invalidate();
  layout();
  EXPECT_EQ(part->markedrows.count(), 0);
  part->clearmarks();
  // The rest, moved on by the deletion.
  hover(opts.leftmargin + p2->x + p2->getwi(opts) / 2, 48, MOUSEINSPAUSE);
  EXPECT_TRUE(p2->insmark);
  part->clearmarks();
  EXPECT_FALSE(p2->insmark);
  EXPECT_EQ(part->markedelems.count(), 0);
}

TEST_F(Select, HoverPreviewsWhatAClickWouldInsert) {
  struct {
    int x, y, mode;
    int system, line;
    const char* preview;
  } cases[] = {
      // Right of the bass note: blue, at its right edge (the bar line after
      // it starts later), on the staff step under the pointer.
      {116, 144, MOUSEINSNOTE, 0, 1, "ff0000 63 48 0 0"},
      {116, 152, MOUSEINSNOTE, 0, 1, "ff0000 63 56 2 0"},
      // Under n0 away from its head: green, centred on it.
      {66, 68, MOUSEINSNOTE, 0, 0, "8000 50 68 5 0"},
      // Left of every note: blue at the line-start width.
      {36, 68, MOUSEINSNOTE, 0, 0, "ff0000 38 68 5 0"},
      // A rest: the note fields keep what they held.
      {116, 152, MOUSEINSPAUSE, 0, 1, "ff0000 63 56 2 1"},
      // Select mode over empty staff: nothing.
      {116, 152, MOUSESELECT, 0, 1, ""},
      // System 1, between m1 and m2.
      {16 + 95, 240, MOUSEINSNOTE, 1, 0, "ff0000 96 48 0 0"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " mode " << c.mode);
    hover(c.x, c.y, c.mode);
    EXPECT_EQ(preview(c.system, c.line), c.preview);
    // Only the row under the pointer shows one.
    int shown = 0;
    for (LineSegment* s : part->systems)
      for (LineSegmentItem* r : s->items) shown += r->markcolor != NOCOLOR;
    EXPECT_EQ(shown, *c.preview ? 1 : 0);
  }
}

TEST_F(Select, HoverOutsideTheSystemsOrTheLayout) {
  hover(62, 44, MOUSEINSNOTE);
  hover(116, 144, MOUSEINSNOTE);
  viewer.states.clear();
  // Outside every system: everything cleared, nobody told.
  hover(500, 500, MOUSEINSNOTE);
  EXPECT_FALSE(n0->insmark);
  EXPECT_EQ(preview(0, 1), "");
  EXPECT_TRUE(viewer.states.empty());
  // Below state 12 nothing at all happens.
  hover(62, 44, MOUSEINSNOTE);
  part->setstate(11);
  viewer.states.clear();
  hover(116, 144, MOUSEINSNOTE);
  EXPECT_TRUE(n0->insmark);
  EXPECT_EQ(preview(0, 1), "");
  EXPECT_TRUE(viewer.states.empty());
  // clearmarks clears the elements and every row.
  part->setstate(12);
  hover(116, 144, MOUSEINSNOTE);
  part->clearmarks();
  EXPECT_EQ(preview(0, 1), "");
}

TEST_F(Select, StartTickOfAColumn) {
  struct {
    int column, start;
  } cases[] = {{2, 288}, {5, 576}, {4, 576} /* a bar line only */, {9, 1152}, {-1, 0} /* line starts */, {99, -1}};
  for (auto& c : cases) EXPECT_EQ(part->getcolumnstart(c.column), c.start) << c.column;
  // After an edit the rows may list dead elements: only the lines answer.
  part->changed();
  EXPECT_EQ(part->getcolumnstart(4), -1);
  EXPECT_EQ(part->getcolumnstart(2), 288);
}

TEST_F(Select, SelectionHighlight) {
  device.clip = aws::Rect(0, 0, 400, 600);
  const std::string fill = "fg 1fffffff\nbg 00c0c0c0\n", end = "bg 1fffffff\n";
  // Inside one system: one rectangle from the begin column's x to the end's.
  EXPECT_EQ(selection(0, 1, 3), fill + "rect 79,0,128,96\n" + end);
  EXPECT_EQ(selection(0, 2, 2), fill + "rect 104,0,104,96\n" + end);
  // Over two systems with wrapping: the first row ends at the wrap width.
  opts.wrapwi = 300;
  EXPECT_EQ(selection(1, 2, 7), fill + "rect 104,96,316,192\nrect 16,288,112,384\n" + end);
  // Column 5 opens system 1: it is found at the end of system 0. Without
  // wrapping full rows end at the clip rectangle's right.
  opts.wrapwi = -1;
  EXPECT_EQ(selection(0, 5, 7), fill + "rect 169,0,399,96\nrect 16,192,112,288\n" + end);
  // Begin after end, or a column no system holds.
  EXPECT_EQ(selection(0, 7, 2), fill + end);
  EXPECT_EQ(selection(0, 2, 50), "");
  // Three systems: partial first and last rows, a full middle row.
  opts.wrapwi = 1;
  addthirdsystem();
  opts.wrapwi = 300;
  EXPECT_EQ(selection(0, 1, 11), fill + "rect 79,0,316,96\nrect 16,384,87,480\nrect 16,192,316,288\n" + end);
}

// A selection over most lines of a score of 40 lines in three tall
// systems: a paint through part of it fills only the rows that meet its clip
// and leaves there what a paint of the whole score leaves.
TEST_F(Select, APaintThroughATallSelectionFillsOnlyTheRowsInItsClip) {
  const int LINES = 40;
  mabo::RefTo<NotePart> tall(new NotePart);
  for (int l = 0; l < LINES; ++l) {
    NoteLine* line = tall->appendline();
    for (int i = 0; i < 12; ++i) scoretest::addnote(line, 71, 144, 144 * i);
  }
  opts.wrapwi = 160;
  tall->completelayout(opts);
  ASSERT_EQ(tall->systems.count(), 3);
  NoteLine* line0 = tall->lines.item(0);
  int begin = line0->elems.item(2)->column, end = line0->elems.item(10)->column;
  const int FIRST = 5, LAST = 30;
  int wi = tall->getwi(), hi = tall->gethi();
  auto paint = [&](awh::HCanvas& device, const aws::Rect& clip) {
    device.clip = clip;
    tall->drawselection(device.canvas(), FIRST, LAST, begin, end, 0xC0C0C0, opts);
  };
  auto rects = [](const awh::HCanvas& device) {
    std::string log = device.logtext().cstr();
    int n = 0;
    for (size_t at = log.find("rect "); at != std::string::npos; at = log.find("rect ", at + 1)) ++n;
    return n;
  };
  awh::HCanvas whole(wi + 1, hi + 1, true);
  paint(whole, aws::Rect::corners(0, 0, wi, hi));
  // Each selected line has a row in every system.
  ASSERT_EQ(rects(whole), 3 * (LAST - FIRST + 1));
  auto rowy = [&](int system, int line) {
    return tall->systems.item(system)->y + tall->systems.item(system)->rowtop(line, opts);
  };
  struct Case {
    const char* name;
    aws::Rect clip;
    int most;  // rectangles at most
  } cases[] = {
      {"TheFirstSelectedRow", aws::Rect::corners(0, rowy(0, FIRST), wi, rowy(0, FIRST) + 10), 2},
      {"TheSeamOfTwoRows", aws::Rect::corners(0, rowy(1, 12) - 3, wi, rowy(1, 12) + 3), 2},
      {"TheLastSelectedRow", aws::Rect::corners(0, rowy(2, LAST) + 40, 100, rowy(2, LAST) + opts.rowhi), 2},
      {"BelowTheSelection", aws::Rect::corners(0, rowy(2, LAST + 2), wi, rowy(2, LAST + 4)), 0},
      {"TwoSystems", aws::Rect::corners(0, rowy(1, LINES - 1), wi, rowy(2, 6)), 2 + 2},
  };
  awh::HCanvas clipped(wi + 1, hi + 1, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < clipped.pixels.count(); ++i) clipped.pixels[i] = NOCOLOR;
    clipped.clearlog();
    paint(clipped, c.clip);
    EXPECT_LE(rects(clipped), c.most) << rects(clipped);
    for (int y = std::max(c.clip.top, 0); y <= std::min(c.clip.bottom, hi); ++y)
      for (int x = std::max(c.clip.left, 0); x <= std::min(c.clip.right, wi); ++x)
        ASSERT_EQ(clipped.pixels[y * (wi + 1) + x], whole.pixels[y * (wi + 1) + x]) << x << "," << y;
  }
}

}  // namespace
