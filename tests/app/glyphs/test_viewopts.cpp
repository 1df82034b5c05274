// View options: the metrics of each size, the size limits, and the base and
// scaled glyph sets.
#include <gtest/gtest.h>

#include "app/glyphs/viewopts.h"
#include "mabo/aws/headless/hsystem.h"
#include "support/testsupport.h"

using namespace notes;

// The rows follow a fixed table of multiples of u: staffhi 8u, linedist 2u, rowhi 24u, midy 12u,
// stemlen 7u, restraise 6u, margins 4u, insviewwi 24u. The pen widths go by rounded-down division
// instead, staff and stem u/4 and beam u/2, so u = 7 gives 1, 1 and 3.
TEST(NoteViewOpts, EveryMetricIsAMultipleOfTheSizeUnit) {
  struct Case {
    int u;
    int staffhi, linedist, rowhi, midy, stemlen, staffpenwi, stempenwi, beampenwi, restraise, leftmargin, insviewwi;
  } cases[] = {
      {4, 32, 8, 96, 48, 28, 1, 1, 2, 24, 16, 96},
      {1, 8, 2, 24, 12, 7, 0, 0, 0, 6, 4, 24},
      {3, 24, 6, 72, 36, 21, 0, 0, 1, 18, 12, 72},
      {7, 56, 14, 168, 84, 49, 1, 1, 3, 42, 28, 168},
  };
  for (const auto& c : cases) {
    // Labels any failure with the size under test.
    SCOPED_TRACE(c.u);
    NoteViewOpts o;
    o.setsize(c.u);
    EXPECT_EQ(o.linehi2, c.u);
    EXPECT_EQ(o.staffhi, c.staffhi);
    EXPECT_EQ(o.linedist, c.linedist);
    EXPECT_EQ(o.rowhi, c.rowhi);
    EXPECT_EQ(o.midy, c.midy);
    EXPECT_EQ(o.stemlen, c.stemlen);
    EXPECT_EQ(o.staffpenwi, c.staffpenwi);
    EXPECT_EQ(o.stempenwi, c.stempenwi);
    EXPECT_EQ(o.beampenwi, c.beampenwi);
    EXPECT_EQ(o.restraise, c.restraise);
    EXPECT_EQ(o.leftmargin, c.leftmargin);
    EXPECT_EQ(o.rightmargin, c.leftmargin);
    EXPECT_EQ(o.insviewwi, c.insviewwi);
    // The ones that are u or 2u throughout.
    for (int v : {o.beamstep, o.dotgap, o.ledgerext}) EXPECT_EQ(v, c.u);
    for (int v : {o.flagstep, o.headlspace, o.headrspace, o.restlspace, o.restrspace, o.barspace, o.insheadhi,
                  o.tiedx, o.tiedy})
      EXPECT_EQ(v, 2 * c.u);
    EXPECT_EQ(o.insheadwi, 4 * c.u);
    EXPECT_EQ(o.insrestwi, 4 * c.u);
    EXPECT_EQ(o.insresthi, 6 * c.u);
  }
}

// The cases include the smallest and largest int, and these must still land on 1 and 64.
TEST(NoteViewOpts, SizesAreHeldBetweenOneAndSixtyFour) {
  struct Case {
    int asked, used;
  } cases[] = {{0, 1}, {-3, 1}, {-2147483647 - 1, 1}, {64, 64}, {65, 64}, {1000000, 64}, {2147483647, 64}};
  for (const auto& c : cases) {
    NoteViewOpts o;
    o.setsize(c.asked);
    EXPECT_EQ(o.linehi2, c.used) << c.asked;
    EXPECT_EQ(o.staffhi, 8 * c.used) << c.asked;
    EXPECT_EQ(o.rowhi, 24 * c.used) << c.asked;
  }
}

// setsize recomputes only the metrics. The wrap width set by the caller and the bound base set
// survive, and no scaled set appears until makeimages is called.
TEST(NoteViewOpts, ResizingKeepsTheWrapWidthAndTheImages) {
  awh::HSystem sys;
  mabo::RefTo<NoteImages> base(new NoteImages(&sys));
  NoteViewOpts o;
  EXPECT_EQ(o.getimages(), nullptr);
  EXPECT_EQ(o.wrapwi, 0);
  o.wrapwi = 500;
  o.setimages(base);
  o.setsize(5);
  EXPECT_EQ(o.wrapwi, 500);
  EXPECT_EQ(o.images.get(), base.get());
  EXPECT_EQ(o.scaledimages.get(), nullptr);
}

TEST(NoteViewOpts, TheScaledSetStandsInForTheBaseSetUntilANewBaseComes) {
  awh::HSystem sys;
  mabo::RefTo<NoteImages> base(new NoteImages(&sys));
  // Scaling needs real glyph files, unlike the in-memory set of the layout tests.
  base->load(mabo::sFile(MABO_DATA_DIR).join("images").join("index.xml").getpath());
  NoteViewOpts o;
  o.setsize(3);
  // Without a base set there is nothing to scale.
  EXPECT_THROW(o.makeimages(), mabo::XAssertionFailed);
  o.setimages(base);
  EXPECT_EQ(o.getimages(), base.get());  // drawn stretched until scaled
  o.makeimages();
  NoteImages* scaled = o.getimages();
  ASSERT_NE(scaled, base.get());
  EXPECT_EQ(scaled->system, &sys);
  EXPECT_EQ(scaled->images.count(), base->images.count());
  EXPECT_EQ(scaled->nota4, scaled->findimage("nota4"));
  // The scaled glyphs' distef is the staff height at u = 3 (8 × 3 = 24).
  EXPECT_EQ(scaled->nota4->distef, 24);
  EXPECT_EQ(base->refcount, 2);  // this test and the options
  // A rebuild replaces the scaled set; a new base drops it in the same step.
  mabo::RefTo<NoteImages> keep(scaled);
  o.makeimages();
  EXPECT_NE(o.getimages(), scaled);
  // Only the test's own reference is left, so the rebuild released the previous scaled set.
  EXPECT_EQ(keep->refcount, 1);
  // Passing the same base again still clears the scaled set.
  o.setimages(base);
  EXPECT_EQ(o.scaledimages.get(), nullptr);
  EXPECT_EQ(o.getimages(), base.get());
}
