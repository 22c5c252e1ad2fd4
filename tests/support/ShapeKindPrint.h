// Shape kinds print by name in test failures.
#pragma once

#include <ostream>

#include "model/Shapes.h"

inline void PrintTo(ShapeKind kind, std::ostream* os) {
  *os << (kind == ShapeKind::None ? "None" : KindName(kind));
}
