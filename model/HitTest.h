// Whether a point lies on a shape's outline, within a tolerance taken from
// the shape's pen width. Arithmetic is checked: coordinates near the 32-bit
// limits raise EIntOverflow or ERangeError.
#pragma once

#include <cstdint>

#include "model/Shapes.h"
#include "platform/core/Errors.h"

// The tolerance: the width when it is greater than 3, else 3.
inline int32_t HitTolerance(int32_t width) { return width > 3 ? width : 3; }

// True when (X, Y) lies in the band of half-width `width` around the segment
// from P to Q, measured in the segment's own frame with rounded distances
// (square ends reaching `width` - 0.5 beyond either end point).
bool Eger_Vonalon_Rajta_Van(int32_t X, int32_t Y, int32_t PX, int32_t PY,
                            int32_t QX, int32_t QY, int32_t width);

bool LineHit(const TVonalTeglalap& s, int32_t X, int32_t Y);
bool RectangleHit(const TVonalTeglalap& s, int32_t X, int32_t Y);
bool CircleHit(const TKor& s, int32_t X, int32_t Y);
// Uses the rhombus's vertical half-diagonal derived from f_per_2.
bool RhombusHit(const TRombusz& s, int32_t X, int32_t Y);

// One shape's test as the main window's hit test runs it: a shape whose test
// cannot be computed (coordinates or sizes near the 32-bit limits, where the
// tests above raise) is not under the point.
template <typename Shape>
bool HitOrMiss(bool (*test)(const Shape&, int32_t, int32_t), const Shape& s,
               int32_t X, int32_t Y) {
  try {
    return test(s, X, Y);
  } catch (const EIntOverflow&) {
    return false;
  } catch (const ERangeError&) {
    return false;
  }
}

// Whether (X, Y) hits a stored shape of the given kind (lines and rectangles
// share one record type), a shape whose test raises counting as a miss.
inline bool ShapeHit(ShapeKind kind, const TVonalTeglalap& s, int32_t X,
                     int32_t Y) {
  return HitOrMiss(kind == ShapeKind::Vonal ? LineHit : RectangleHit, s, X, Y);
}
inline bool ShapeHit(ShapeKind, const TKor& s, int32_t X, int32_t Y) {
  return HitOrMiss(CircleHit, s, X, Y);
}
inline bool ShapeHit(ShapeKind, const TRombusz& s, int32_t X, int32_t Y) {
  return HitOrMiss(RhombusHit, s, X, Y);
}
