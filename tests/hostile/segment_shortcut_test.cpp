// The segment test answers, and raises, exactly as its full computation does
// for every point, also where it decides a far point with whole numbers
// alone: around segments of every size up to the 32-bit limits, with
// tolerances up to the largest width, on both sides of the edge of the box
// beyond which it stops computing.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "editor/HitTest.h"
#include "fuzz/SegmentReference.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

TEST(SegmentShortcut, AnswersAndRaisesAsTheFullComputation) {
  struct Segment {
    int32_t px, py, qx, qy;
  };
  const std::vector<Segment> segments = {
      {100, 100, 200, 100},   {200, 100, 100, 100},   {100, 100, 140, 130},
      {50, 50, 50, 50},       {10, 300, 10, 20},      {0, 0, 1, 1000},
      {-5000, 7, 9000, -3},   {kMin, 0, kMax, 0},     {0, kMin, 0, kMax},
      {kMax, kMax, kMax, kMax}, {kMin, kMin, kMin + 10, kMin + 20},
      {0, -2147483647, 1073036756, 0}, {-1073741824, 0, 1073741823, 0},
  };
  const std::vector<int32_t> widths = {1, 3, 4, 10, 50, 1 << 20, 1 << 30, kMax, 0, -5, kMin};
  for (const Segment& s : segments) {
    for (const int32_t w : widths) {
      // Around both ends and the corners of the box widened by twice the
      // tolerance, a few pixels either side, plus the far corners of the
      // plane.
      const int64_t m = 2 * int64_t{w};
      std::vector<int64_t> xs = {kMin, kMax, 0};
      std::vector<int64_t> ys = {kMin, kMax, 0};
      for (const int64_t base : {int64_t{s.px}, int64_t{s.qx}, int64_t{std::min(s.px, s.qx)} - m,
                                 int64_t{std::max(s.px, s.qx)} + m}) {
        for (const int64_t d : {-2, -1, 0, 1, 2}) xs.push_back(base + d);
      }
      for (const int64_t base : {int64_t{s.py}, int64_t{s.qy}, int64_t{std::min(s.py, s.qy)} - m,
                                 int64_t{std::max(s.py, s.qy)} + m}) {
        for (const int64_t d : {-2, -1, 0, 1, 2}) ys.push_back(base + d);
      }
      for (const int64_t x : xs) {
        for (const int64_t y : ys) {
          const int32_t X = Wrap(x);
          const int32_t Y = Wrap(y);
          const SegmentOutcome expected = OutcomeOf(
              [&] { return ReferenceSegmentTest(X, Y, s.px, s.py, s.qx, s.qy, w); });
          const SegmentOutcome actual = OutcomeOf(
              [&] { return Eger_Vonalon_Rajta_Van(X, Y, s.px, s.py, s.qx, s.qy, w); });
          ASSERT_EQ(actual, expected)
              << "point (" << X << ", " << Y << "), segment (" << s.px << ", " << s.py
              << ") to (" << s.qx << ", " << s.qy << "), width " << w;
        }
      }
    }
  }
}

// Near points hit or miss as the worked examples say; far points miss; and
// far arithmetic that leaves the 32-bit range still raises its error.
TEST(SegmentShortcut, FarPointsMissAndFarArithmeticStillRaises) {
  auto outcome = [](int32_t X, int32_t Y, int32_t px, int32_t py, int32_t qx, int32_t qy,
                    int32_t w) {
    return OutcomeOf([&] { return Eger_Vonalon_Rajta_Van(X, Y, px, py, qx, qy, w); });
  };
  EXPECT_EQ(outcome(202, 102, 100, 100, 200, 100, 3), SegmentOutcome::kHit);
  EXPECT_EQ(outcome(203, 100, 100, 100, 200, 100, 3), SegmentOutcome::kMiss);
  EXPECT_EQ(outcome(5000, 5000, 100, 100, 200, 100, 3), SegmentOutcome::kMiss);
  EXPECT_EQ(outcome(0, 0, kMin, 0, kMax, 0, 3), SegmentOutcome::kOverflow);
  EXPECT_EQ(outcome(kMin, 0, 1, 0, 2, 0, 3), SegmentOutcome::kOverflow);
  EXPECT_EQ(outcome(kMax, kMax, 0, 0, 1, 1, 3), SegmentOutcome::kRange);
  // Across and along within the widest tolerance, but length + width
  // overflows.
  EXPECT_EQ(outcome(1000, 1000, 0, 0, 10, 0, kMax), SegmentOutcome::kOverflow);
}

}  // namespace
