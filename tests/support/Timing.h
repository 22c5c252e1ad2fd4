// Timing for the tests that guard against a blow-up: work that grows with the
// square of its input, or that looks at what it need not look at. Such a test
// times the work on inputs of the same kind and compares the times (a large
// input against a small one, or one large input against the same amount of
// work in small ones), so that a busy machine, which slows both alike, fails
// nothing. When the code is right both sides take about as long, so that
// the load weighs on them alike. How fast the program is gets measured in
// bench/, not here.
#pragma once

#include <chrono>

// The best times of two pieces of work, in seconds per piece.
struct BestTimes {
  double first = 0;
  double second = 0;
};

// Runs each piece of work `runs` times, taking turns, and keeps the shortest
// time of each: the run that the rest of the machine disturbed least. Taking
// turns lets a stretch of load hit both pieces alike. A run repeats its piece
// as often as the first piece needs to take a twentieth of a second, in the
// optimised build as in the sanitizer's: a run much shorter than the time
// slices of the other processes would slip between them or not by chance.
template <class First, class Second>
BestTimes BestOf(int runs, First&& first, Second&& second) {
  constexpr double kShortestRun = 0.05;
  constexpr long kMostRepeats = 1L << 24;
  long repeats = 1;
  auto seconds = [&repeats](auto& work) {
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < repeats; ++i) work();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - start).count() / static_cast<double>(repeats);
  };
  BestTimes best;
  best.first = seconds(first);
  while (best.first * static_cast<double>(repeats) < kShortestRun && repeats < kMostRepeats) {
    repeats *= 2;
    best.first = seconds(first);
  }
  best.second = seconds(second);
  for (int i = 1; i < runs; ++i) {
    const double firstTime = seconds(first);
    const double secondTime = seconds(second);
    if (firstTime < best.first) best.first = firstTime;
    if (secondTime < best.second) best.second = secondTime;
  }
  return best;
}
