// The segment test answers, and raises, exactly as its full computation does
// for every point, also where it decides a far point with whole numbers
// alone: around segments of every size up to the 32-bit limits, with
// tolerances up to the largest width, on both sides of the edge of the box
// beyond which it stops computing; and every point of a dense grid around
// small segments against the documented rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "model/HitTest.h"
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

// The segment test by its documented rule, for small coordinates where no
// arithmetic can leave the 32-bit range: in the segment's own frame, with
// the angle atan2(QY - PY, QX - PX) and its cosine and sine in double, the
// distances along and across and the length are rounded half to even; the
// point hits when -w < across < w and -w < along < length + w.
bool DocumentedHit(int X, int Y, int PX, int PY, int QX, int QY, int w) {
  const double angle = std::atan2(static_cast<double>(QY - PY), static_cast<double>(QX - PX));
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double dx = X - PX;
  const double dy = Y - PY;
  // nearbyint rounds in the current mode, which is to nearest, ties to even.
  const double along = std::nearbyint(dx * c + dy * s);
  const double across = std::nearbyint(dy * c - dx * s);
  const double length = std::nearbyint((QX - PX) * c + (QY - PY) * s);
  return -w < across && across < w && -w < along && along < length + w;
}

// Every point around small segments, well beyond the farthest hit (the band
// reaches less than 1.5 * w + 1 past the box spanned by the end points) and
// a few pixels past the margin beyond which the whole-number shortcut
// answers: the shortcut must never turn a hit into a miss, whatever the
// angle, also where the band's corners stick out diagonally.
TEST(SegmentShortcut, EveryPointAroundSmallSegmentsAsTheDocumentedRule) {
  ASSERT_EQ(std::fegetround(), FE_TONEAREST);
  struct Segment {
    int px, py, qx, qy;
  };
  const std::vector<Segment> segments = {
      {100, 100, 100, 100},  // length 0
      {100, 100, 101, 100},  // length 1
      {100, 100, 101, 101},  // one diagonal step
      {100, 100, 140, 100},  // level
      {100, 100, 100, 60},   // upright, upwards
      {100, 100, 130, 130},  // 45 degrees
      {100, 100, 140, 117},  // shallow
      {100, 100, 93, 140},   // steep, leftwards
      {100, 100, 60, 80},    // leftwards and upwards
      {-20, 30, 15, -5},     // across the origin
  };
  for (const Segment& g : segments) {
    for (const int w : {1, 3, 4, 10, 50}) {
      const int reach = 2 * w + 4;
      int hits = 0;
      for (int y = std::min(g.py, g.qy) - reach; y <= std::max(g.py, g.qy) + reach; ++y) {
        for (int x = std::min(g.px, g.qx) - reach; x <= std::max(g.px, g.qx) + reach; ++x) {
          const bool expected = DocumentedHit(x, y, g.px, g.py, g.qx, g.qy, w);
          hits += expected ? 1 : 0;
          ASSERT_EQ(Eger_Vonalon_Rajta_Van(x, y, g.px, g.py, g.qx, g.qy, w), expected)
              << "point (" << x << ", " << y << "), segment (" << g.px << ", " << g.py
              << ") to (" << g.qx << ", " << g.qy << "), width " << w;
        }
      }
      // The grid does take in the band (for width 1, the points that round
      // onto the segment itself).
      EXPECT_GT(hits, 0) << "segment (" << g.px << ", " << g.py << "), width " << w;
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
