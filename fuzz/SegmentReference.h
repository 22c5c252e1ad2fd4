// The segment test computed in full for every point, with the checked
// arithmetic in the order the program uses it: what the program's test must
// answer for every input, the error it raises included.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/core/Errors.h"

enum class SegmentOutcome { kMiss, kHit, kOverflow, kRange };

inline bool ReferenceSegmentTest(int32_t X, int32_t Y, int32_t PX, int32_t PY,
                                 int32_t QX, int32_t QY, int32_t width) {
  const int32_t segX = CheckedSub(QX, PX);
  const int32_t segY = CheckedSub(QY, PY);
  const double angle = std::atan2(static_cast<double>(segY), static_cast<double>(segX));
  const double cosinus = std::cos(angle);
  const double sinus = std::sin(angle);
  const double dx = static_cast<double>(CheckedSub(X, PX));
  const double dy = static_cast<double>(CheckedSub(Y, PY));
  const int32_t width_X = RoundToInt32(dx * cosinus + dy * sinus);
  const int32_t width_Y = RoundToInt32(dy * cosinus - dx * sinus);
  const int32_t length = RoundToInt32(static_cast<double>(segX) * cosinus +
                                      static_cast<double>(segY) * sinus);
  return CheckedNeg(width) < width_Y && width_Y < width && CheckedNeg(width) < width_X &&
         width_X < CheckedAdd(length, width);
}

// Runs a segment test and tells how it ended.
template <class Test>
SegmentOutcome OutcomeOf(Test&& test) {
  try {
    return test() ? SegmentOutcome::kHit : SegmentOutcome::kMiss;
  } catch (const EIntOverflow&) {
    return SegmentOutcome::kOverflow;
  } catch (const ERangeError&) {
    return SegmentOutcome::kRange;
  }
}
