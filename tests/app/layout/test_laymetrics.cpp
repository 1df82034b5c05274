// Element metrics (layout stage 5) at u = 4: widths of notes and rests from
// the in-memory glyph set, generated bar lines left alone, the final state.
#include <gtest/gtest.h>

#include "app/glyphs/viewopts.h"
#include "app/layout/layout.h"
#include "tests/app/glyphtest.h"
#include "tests/app/scoretest.h"

using namespace notes;

namespace {

struct MetricsCase {
  bool rest;
  int len;
  int width;  // glyph width + 4u
};

// Heads: whole 12, half 10, quarter 9; rests: whole 11, half 13, quarter 8.
const MetricsCase CASES[] = {
    {false, 576, 28}, {false, 288, 26}, {false, 144, 25}, {false, 72, 25},
    {true, 576, 27},  {true, 288, 29},  {true, 144, 24},
};

TEST(LayMetrics, WidthsOfNotesAndRests) {
  NoteViewOpts opts;
  opts.setsize(4);
  opts.setimages(glyphtest::makeglyphs());
  mabo::RefTo<NotePart> part = new NotePart;
  NoteLine* line = part->appendline();
  int t = 0;
  for (const MetricsCase& c : CASES) {
    if (c.rest) scoretest::addpause(line, c.len, t);
    else scoretest::addnote(line, 71, c.len, t);
    t += c.len;
  }
  part->layout(&opts, 6);
  EXPECT_EQ(part->getstate(), 6);
  ASSERT_EQ(line->elems.count(), int(std::size(CASES)));
  for (int i = 0; i < line->elems.count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(line->elems[i]->getwi(opts), CASES[i].width);
  }
  // The quarter note's head lies between the two spaces.
  NPNote* q = line->elems[2]->asnote();
  EXPECT_EQ(q->left, 8);
  EXPECT_EQ(q->right, 17);
  // Bar lines come from stage 3 and have a fixed width of 4u.
  ASSERT_GT(line->tempelems.count(), 0);
  EXPECT_EQ(line->tempelems.items[0]->getwi(opts), 16);
}

}  // namespace
