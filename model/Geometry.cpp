/*
 * Rhombus and circle geometry: a rhombus's four vertices come from its centre and horizontal
 * half-diagonal through one cached factor, and a circle's radius and bounding square come from
 * dragged points, every sum and difference checked so that a coordinate near the 32-bit limits
 * raises instead of wrapping.
 */
#include "model/Geometry.h"

#include <cmath>

#include "platform/core/Errors.h"

long double RhombusFactor() {
  // A function-local static, so the factor is computed on the first call only.
  static const long double factor = 1.0L / std::tan(0.46338491640449450265L);
  return factor;
}

int32_t RhombusE(int32_t f_per_2) {
  return RoundToInt32(static_cast<long double>(f_per_2) * RhombusFactor());
}

std::array<TPoint, 4> RhombusVertices(TPoint center, int32_t f_per_2) {
  const int32_t e = RhombusE(f_per_2);
  return {TPoint{center.x, CheckedSub(center.y, e)},
          TPoint{CheckedAdd(center.x, f_per_2), center.y},
          TPoint{center.x, CheckedAdd(center.y, e)},
          TPoint{CheckedSub(center.x, f_per_2), center.y}};
}

int32_t CircleRadius(TPoint start, int32_t x, int32_t y) {
  // Start (0, 0) dragged to (3, 4) gives 9 + 16 = 25 and radius 5.
  const int32_t dx = CheckedAbs(CheckedSub(x, start.x));
  const int32_t dy = CheckedAbs(CheckedSub(y, start.y));
  const int32_t sum = CheckedAdd(CheckedMul(dx, dx), CheckedMul(dy, dy));
  return RoundToInt32(std::sqrt(static_cast<long double>(sum)));
}

TRect CircleBounds(TPoint center, int32_t r) {
  return TRect{CheckedSub(center.x, r), CheckedSub(center.y, r),
               CheckedAdd(center.x, r), CheckedAdd(center.y, r)};
}
