// Shape geometry in checked signed 32-bit arithmetic: overflow raises
// EIntOverflow, a result outside the 32-bit range raises ERangeError.
#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Types.h"

// cot of the rhombus angle 0.46338491640449450265 rad (26.55 degrees).
long double RhombusFactor();

// Vertical half-diagonal of a rhombus from its horizontal one:
// f * cot(theta) in extended precision, rounded half to even.
int32_t RhombusE(int32_t f_per_2);

// The vertices top, right, bottom, left (A, B, C, D) around the centre.
std::array<TPoint, 4> RhombusVertices(TPoint center, int32_t f_per_2);

// Radius of a circle dragged from start to (x, y): the root of
// |dx|^2 + |dy|^2 (a signed 32-bit sum) rounded to the nearest integer.
int32_t CircleRadius(TPoint start, int32_t x, int32_t y);

// The square (left, top, right, bottom) the circle is inscribed in.
TRect CircleBounds(TPoint center, int32_t r);
