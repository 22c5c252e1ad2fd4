// Timing for the tests that guard against a blow-up: work that grows with the
// square of its input, or that looks at what it need not look at. Such a test
// times the work on inputs of the same kind and compares the times (a large
// input against a small one, or one large input against the same amount of
// work in small ones), so that a busy machine, which slows both alike, fails
// nothing. When the code is right both sides take about as long, so that
// the load weighs on them alike: a run much shorter than another can slip
// between the time slices of the other processes where the long one cannot.
// How fast the program is gets measured in bench/, not here.
#pragma once

#include <algorithm>
#include <chrono>
#include <limits>

// The best times of two pieces of work, in seconds.
struct BestTimes {
  double first = std::numeric_limits<double>::infinity();
  double second = std::numeric_limits<double>::infinity();
};

// Runs each piece of work `runs` times, taking turns, and keeps the shortest
// time of each: the run that the rest of the machine disturbed least. Taking
// turns lets a stretch of load hit both pieces alike.
template <class First, class Second>
BestTimes BestOf(int runs, First&& first, Second&& second) {
  auto seconds = [](auto& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  BestTimes best;
  for (int i = 0; i < runs; ++i) {
    best.first = std::min(best.first, seconds(first));
    best.second = std::min(best.second, seconds(second));
  }
  return best;
}
