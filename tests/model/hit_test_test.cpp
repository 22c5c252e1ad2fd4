#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "model/HitTest.h"
#include "platform/core/Errors.h"

namespace {

TEST(SegmentTest, WorkedExamples) {
  struct Case {
    int32_t px, py, qx, qy, width, x, y;
    bool hit;
  };
  const std::vector<Case> cases = {
      {100, 100, 200, 100, 3, 202, 102, true},
      {100, 100, 200, 100, 3, 203, 100, false},
      {100, 100, 200, 100, 3, 97, 100, false},
      {100, 100, 200, 100, 3, 150, 103, false},
      {200, 100, 100, 100, 3, 98, 100, true},
      {100, 100, 140, 130, 10, 103, 114, true},
      {100, 100, 140, 130, 10, 100, 112, false},
      {100, 100, 140, 130, 10, 147, 136, true},
      {100, 100, 140, 130, 10, 148, 136, false},
      {50, 50, 50, 50, 3, 52, 52, true},
      {50, 50, 50, 50, 3, 53, 50, false},
      {50, 50, 50, 50, 3, 48, 48, true},
      {50, 50, 50, 50, 3, 47, 50, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.px << "," << c.py << ")-(" << c.qx
                                    << "," << c.qy << ") w" << c.width << " at ("
                                    << c.x << "," << c.y << ")");
    EXPECT_EQ(Eger_Vonalon_Rajta_Van(c.x, c.y, c.px, c.py, c.qx, c.qy, c.width),
              c.hit);
  }
}

TEST(SegmentTest, LineOfWidthOneIsHitExactlyInItsBand) {
  const TVonalTeglalap line{{100, 100}, {200, 100}, 1, 0, 0};
  for (int y = 90; y <= 110; ++y) {
    for (int x = 90; x <= 210; ++x) {
      const bool inside = x >= 98 && x <= 202 && y >= 98 && y <= 102;
      ASSERT_EQ(LineHit(line, x, y), inside) << x << "," << y;
    }
  }
}

TEST(SegmentTest, CoordinatesNearTheLimitsRaise) {
  EXPECT_THROW(Eger_Vonalon_Rajta_Van(0, 0, INT_MIN, 0, INT_MAX, 0, 3),
               EIntOverflow);
  EXPECT_THROW(Eger_Vonalon_Rajta_Van(INT_MAX, 0, -10, 0, 10, 0, 3),
               EIntOverflow);
}

TEST(Tolerance, WidthAboveThreeElseThree) {
  struct Case {
    int32_t width, prox;
  };
  for (const Case c : std::vector<Case>{{3, 3}, {0, 3}, {-7, 3}, {INT_MIN, 3},
                                        {4, 4}, {50, 50}}) {
    EXPECT_EQ(HitTolerance(c.width), c.prox) << c.width;
  }
}

TEST(ShapeHits, CirclesRectanglesRhombuses) {
  const TKor thin{{300, 200}, 50, 1, 0, 0};
  const TKor wide{{300, 200}, 50, 8, 0, 0};
  const TKor r3{{100, 100}, 3, 3, 0, 0};
  const TKor r0{{100, 100}, 0, 2, 0, 0};
  const TVonalTeglalap rect{{10, 10}, {110, 60}, 1, 0, 0};
  const TVonalTeglalap rectBackwards{{110, 60}, {10, 10}, 1, 0, 0};
  const TRombusz rhombus{{400, 300}, 100, 1, 0, 0};
  struct Case {
    const char* what;
    bool got;
    bool hit;
  };
  const std::vector<Case> cases = {
      {"thin circle 348", CircleHit(thin, 348, 200), true},
      {"thin circle 352", CircleHit(thin, 352, 200), true},
      {"thin circle 347", CircleHit(thin, 347, 200), false},
      {"thin circle 353", CircleHit(thin, 353, 200), false},
      {"thin circle centre", CircleHit(thin, 300, 200), false},
      {"wide circle 343", CircleHit(wide, 343, 200), true},
      {"wide circle 357", CircleHit(wide, 357, 200), true},
      {"wide circle 342", CircleHit(wide, 342, 200), false},
      {"wide circle 358", CircleHit(wide, 358, 200), false},
      {"radius 3 centre", CircleHit(r3, 100, 100), false},
      {"radius 3 at 5", CircleHit(r3, 105, 100), true},
      {"radius 3 at 6", CircleHit(r3, 106, 100), false},
      {"radius 0 centre", CircleHit(r0, 100, 100), true},
      {"radius 0 at 2,2", CircleHit(r0, 102, 102), true},
      {"radius 0 at 3", CircleHit(r0, 103, 100), false},
      {"rectangle middle", RectangleHit(rect, 60, 35), false},
      {"rectangle near top", RectangleHit(rect, 60, 13), false},
      {"rectangle top edge", RectangleHit(rect, 60, 11), true},
      {"rectangle right edge", RectangleHit(rect, 111, 35), true},
      {"rectangle corner reach", RectangleHit(rect, 8, 8), true},
      {"rectangle past the corner", RectangleHit(rect, 7, 8), false},
      {"backwards rectangle top edge", RectangleHit(rectBackwards, 60, 11), true},
      {"backwards rectangle middle", RectangleHit(rectBackwards, 60, 35), false},
      {"rhombus centre", RhombusHit(rhombus, 400, 300), false},
      {"rhombus upper right edge", RhombusHit(rhombus, 450, 200), true},
      {"rhombus right vertex reach", RhombusHit(rhombus, 502, 300), true},
      {"rhombus past the vertex", RhombusHit(rhombus, 503, 300), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.hit) << c.what;
}

TEST(ShapeHits, RhombusBeyondTheRangeRaises) {
  const TRombusz huge{{0, 0}, 2000000000, 1, 0, 0};
  EXPECT_THROW(RhombusHit(huge, 0, 0), ERangeError);
}

// The main window's pass counts a shape whose test raises as a miss, and
// answers every other shape as its test does.
TEST(ShapeHits, HitOrMissTurnsARaiseIntoAMiss) {
  const TVonalTeglalap widest{{100, 200}, {300, 200}, INT_MAX, 0, 0};
  const TVonalTeglalap farRectangle{{INT_MIN, 0}, {INT_MAX, 10}, 3, 0, 0};
  const TKor farCircle{{INT_MIN, 300}, 5, 3, 0, 0};
  const TRombusz huge{{0, 0}, 2000000000, 1, 0, 0};
  EXPECT_THROW(LineHit(widest, 200, 200), EIntOverflow);
  EXPECT_THROW(RectangleHit(farRectangle, 0, 0), EIntOverflow);
  EXPECT_THROW(CircleHit(farCircle, 5, 5), EIntOverflow);
  EXPECT_FALSE(HitOrMiss(LineHit, widest, 200, 200));
  EXPECT_FALSE(HitOrMiss(RectangleHit, farRectangle, 0, 0));
  EXPECT_FALSE(HitOrMiss(CircleHit, farCircle, 5, 5));
  EXPECT_FALSE(HitOrMiss(RhombusHit, huge, 0, 0));

  const TVonalTeglalap line{{100, 200}, {300, 200}, 3, 0, 0};
  EXPECT_TRUE(HitOrMiss(LineHit, line, 200, 202));
  EXPECT_FALSE(HitOrMiss(LineHit, line, 200, 203));
}

}  // namespace
