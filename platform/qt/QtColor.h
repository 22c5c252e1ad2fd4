// Colour values as Qt colours.
#pragma once

#include <QColor>

#include "platform/core/Colors.h"

// The colour a value is drawn in (system colours through their table, other
// high bytes ignored), fully opaque.
inline QColor ToQColor(TColor color) {
  return QColor::fromRgb(static_cast<QRgb>(ColorToRGB(color)));
}
