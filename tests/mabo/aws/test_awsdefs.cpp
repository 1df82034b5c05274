/*
 * Checks Point and Rect arithmetic: sums, differences, union, and float scaling that truncates
 * each coordinate toward zero; a Rect built from a corner and a size has inclusive right and
 * bottom edges.
 */
#include <gtest/gtest.h>

#include "mabo/aws/awsdefs.h"

using aws::Point;
using aws::Rect;
using aws::Size;

TEST(Geometry, PointsAndRects) {
  EXPECT_EQ(Point(1, 2) + Point(3, 4), Point(4, 6));
  EXPECT_EQ(Point(1, 2) - Point(3, 4), Point(-2, -2));
  EXPECT_EQ(Point(3, -3) * 1.5f, Point(4, -4));  // truncation toward zero
  Rect r(Point(10, 20), Size(5, 3));
  EXPECT_EQ(r.right, 14);
  EXPECT_EQ(r.bottom, 22);
  EXPECT_EQ(r.getsize(), Size(5, 3));
  EXPECT_EQ(r + Point(1, 1), Rect(11, 21, 5, 3));
  Rect u = r;
  u.unite(Rect(0, 30, 2, 2));
  EXPECT_EQ(u, Rect::corners(0, 20, 14, 31));
  EXPECT_EQ(Rect(), Rect::corners(0, 0, 0, 0));
}

TEST(Geometry, ScalingInPlaceTruncatesEachCoordinateTowardZero) {
  Point p(10, -7);
  p *= 0.7f;  // 7.0f and -4.9f
  EXPECT_EQ(p, Point(7, -4));
  // A glyph's box moved up by its anchor row, then scaled by 32/40.
  Rect r = Rect(Point(0, -20), Size(30, 60));
  r *= 0.8f;
  // The corners 0,-20,29,39 scale to 23.2 and 31.2, so the far corner becomes 23,31.
  EXPECT_EQ(r, Rect::corners(0, -16, 23, 31));
  r *= 1.0f;
  EXPECT_EQ(r, Rect::corners(0, -16, 23, 31));
}
