#include "model/HitTest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "model/Geometry.h"
#include "platform/core/Errors.h"
#include "platform/core/Types.h"

namespace {

// True when the segment test below is sure to answer false without raising,
// decided with whole numbers only. A hit needs the rounded across distance
// within width - 1 and the rounded along distance from -(width - 1) to
// length + width - 1, so the hit area lies within width * sqrt(2) of the
// box spanned by P and Q; a point more than 2 * width outside that box
// misses. The shortcut is taken only where the full test could raise nothing
// either: every difference fits 32 bits, |dx| + |dy| and |QX - PX| +
// |QY - PY| bound the values rounded (cosine and sine are at most 1), and
// length + width stays in range. Otherwise the full test runs and raises as
// before, so neither a result nor an error changes.
bool SurelyOutsideBand(int32_t X, int32_t Y, int32_t PX, int32_t PY, int32_t QX,
                       int32_t QY, int32_t width) {
  if (width <= 0) return false;
  const int64_t margin = 2 * int64_t{width};
  const bool outside = X < int64_t{std::min(PX, QX)} - margin ||
                       X > int64_t{std::max(PX, QX)} + margin ||
                       Y < int64_t{std::min(PY, QY)} - margin ||
                       Y > int64_t{std::max(PY, QY)} + margin;
  if (!outside) return false;
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  const int64_t segX = int64_t{QX} - PX;
  const int64_t segY = int64_t{QY} - PY;
  const int64_t dx = int64_t{X} - PX;
  const int64_t dy = int64_t{Y} - PY;
  for (const int64_t d : {segX, segY, dx, dy}) {
    if (d < kMin || d > kMax) return false;
  }
  return std::abs(dx) + std::abs(dy) < kMax &&
         std::abs(segX) + std::abs(segY) + width <= kMax;
}

}  // namespace

bool Eger_Vonalon_Rajta_Van(int32_t X, int32_t Y, int32_t PX, int32_t PY,
                            int32_t QX, int32_t QY, int32_t width) {
  if (SurelyOutsideBand(X, Y, PX, PY, QX, QY, width)) return false;
  const int32_t segX = CheckedSub(QX, PX);
  const int32_t segY = CheckedSub(QY, PY);
  const double angle = std::atan2(static_cast<double>(segY),
                                  static_cast<double>(segX));
  const double cosinus = std::cos(angle);
  const double sinus = std::sin(angle);
  const double dx = static_cast<double>(CheckedSub(X, PX));
  const double dy = static_cast<double>(CheckedSub(Y, PY));
  const int32_t width_X = RoundToInt32(dx * cosinus + dy * sinus);
  const int32_t width_Y = RoundToInt32(dy * cosinus - dx * sinus);
  const int32_t length = RoundToInt32(static_cast<double>(segX) * cosinus +
                                      static_cast<double>(segY) * sinus);
  // Evaluated left to right and only as far as needed, so the sum at the end
  // is formed (and can overflow) only when the first three hold.
  return CheckedNeg(width) < width_Y && width_Y < width &&
         CheckedNeg(width) < width_X && width_X < CheckedAdd(length, width);
}

namespace {

bool QuadrilateralHit(TPoint a, TPoint b, TPoint c, TPoint d, int32_t X,
                      int32_t Y, int32_t prox) {
  return Eger_Vonalon_Rajta_Van(X, Y, a.x, a.y, b.x, b.y, prox) ||
         Eger_Vonalon_Rajta_Van(X, Y, b.x, b.y, c.x, c.y, prox) ||
         Eger_Vonalon_Rajta_Van(X, Y, c.x, c.y, d.x, d.y, prox) ||
         Eger_Vonalon_Rajta_Van(X, Y, d.x, d.y, a.x, a.y, prox);
}

}  // namespace

bool LineHit(const TVonalTeglalap& s, int32_t X, int32_t Y) {
  return Eger_Vonalon_Rajta_Van(X, Y, s.start.x, s.start.y, s.stop.x,
                                s.stop.y, HitTolerance(s.width));
}

bool RectangleHit(const TVonalTeglalap& s, int32_t X, int32_t Y) {
  return QuadrilateralHit(s.start, TPoint{s.stop.x, s.start.y}, s.stop,
                          TPoint{s.start.x, s.stop.y}, X, Y,
                          HitTolerance(s.width));
}

bool CircleHit(const TKor& s, int32_t X, int32_t Y) {
  const int32_t prox = HitTolerance(s.width);
  // The squares are formed in 64 bits: a difference beyond 46,340 pixels
  // cannot come from the window, and a wider sum answers it correctly.
  const int64_t dx = CheckedSub(X, s.center.x);
  const int64_t dy = CheckedSub(Y, s.center.y);
  const uint64_t sum = static_cast<uint64_t>(dx * dx) + static_cast<uint64_t>(dy * dy);
  const double d = std::sqrt(static_cast<double>(sum));
  return static_cast<double>(CheckedSub(s.r, prox)) < d &&
         d < static_cast<double>(CheckedAdd(s.r, prox));
}

bool RhombusHit(const TRombusz& s, int32_t X, int32_t Y) {
  const auto v = RhombusVertices(s.center, s.f_per_2);
  return QuadrilateralHit(v[0], v[1], v[2], v[3], X, Y, HitTolerance(s.width));
}
