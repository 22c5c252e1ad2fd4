// The timing helper itself: two pieces of work of known, different length
// must come out timed apart, each at least as long as it surely takes, and
// the shorter one shorter, whichever of them goes first. (A helper that timed
// one piece for both would make every timed comparison of the suite blind.)
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/Timing.h"

namespace {

TEST(BestOf, TimesTwoPiecesOfDifferentLengthApart) {
  struct Case {
    int firstMs;
    int secondMs;
  };
  const std::vector<Case> cases = {
      {2, 10},
      {10, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.firstMs) + " ms, then " + std::to_string(c.secondMs) + " ms");
    // A sleep lasts at least as long as asked, however busy the machine is.
    const auto first = [&c] { std::this_thread::sleep_for(std::chrono::milliseconds(c.firstMs)); };
    const auto second = [&c] {
      std::this_thread::sleep_for(std::chrono::milliseconds(c.secondMs));
    };
    const BestTimes best = BestOf(3, first, second);
    EXPECT_GE(best.first, c.firstMs / 1000.0);
    EXPECT_GE(best.second, c.secondMs / 1000.0);
    if (c.firstMs < c.secondMs) {
      EXPECT_LT(best.first, best.second);
    } else {
      EXPECT_LT(best.second, best.first);
    }
  }
}

}  // namespace
