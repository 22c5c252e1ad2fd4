#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/Geometry.h"
#include "platform/core/Errors.h"

namespace {

TEST(RhombusGeometry, VerticalHalfDiagonalRoundsHalfToEvenInExtendedPrecision) {
  struct Case {
    int32_t f;
    int32_t e;
  };
  const std::vector<Case> cases = {
      {0, 0},     {1, 2},       {3, 6},       {10, 20},   {100, 200},
      {250, 500}, {379, 758},   {380, 760},   {381, 763}, {500, 1001},
      {1000, 2001}, {-381, -763}, {200000, 400263},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.f);
    EXPECT_EQ(RhombusE(c.f), c.e);
  }
}

TEST(RhombusGeometry, HalfDiagonalBeyondTheIntRangeIsARangeError) {
  EXPECT_NO_THROW(RhombusE(1073036756));
  EXPECT_THROW(RhombusE(1073036757), ERangeError);
  EXPECT_THROW(RhombusE(2000000000), ERangeError);
  EXPECT_THROW(RhombusE(-2000000000), ERangeError);
}

TEST(RhombusGeometry, VerticesAreTopRightBottomLeft) {
  const auto v = RhombusVertices({100, 100}, 100);
  EXPECT_EQ(v[0], (TPoint{100, -100}));
  EXPECT_EQ(v[1], (TPoint{200, 100}));
  EXPECT_EQ(v[2], (TPoint{100, 300}));
  EXPECT_EQ(v[3], (TPoint{0, 100}));
  // A vertex beyond the 32-bit range overflows.
  EXPECT_THROW(RhombusVertices({2147483000, 0}, 1000), EIntOverflow);
}

TEST(CircleRadius, RootOfTheSquaredDistanceRounded) {
  struct Case {
    int32_t dx, dy, r;
  };
  const std::vector<Case> cases = {{0, 0, 0}, {1, 1, 1},  {1, 2, 2},
                                   {2, 2, 3}, {3, 4, 5},  {5, 5, 7},
                                   {10, 10, 14}, {-3, -4, 5}, {46340, 0, 46340}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    EXPECT_EQ(CircleRadius({100, 100}, 100 + c.dx, 100 + c.dy), c.r);
  }
}

TEST(CircleRadius, SquaresBeyondTheIntRangeOverflow) {
  EXPECT_THROW(CircleRadius({0, 0}, 46341, 0), EIntOverflow);
  EXPECT_THROW(CircleRadius({0, 0}, 40000, 40000), EIntOverflow);
  EXPECT_THROW(CircleRadius({-2147483647, 0}, 10, 0), EIntOverflow);
}

TEST(CircleBounds, SquareAroundTheCentre) {
  EXPECT_EQ(CircleBounds({100, 100}, 5), (TRect{95, 95, 105, 105}));
  EXPECT_THROW(CircleBounds({2147483647, 0}, 1), EIntOverflow);
}

}  // namespace
