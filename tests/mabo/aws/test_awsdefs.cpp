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
