#include "platform/core/Raster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Raster {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Rounding of values already brought near the target (a few million at most).
int FloorInt(double v) {
  const int i = static_cast<int>(v);
  return static_cast<double>(i) > v ? i - 1 : i;
}
int CeilInt(double v) {
  const int i = static_cast<int>(v);
  return static_cast<double>(i) < v ? i + 1 : i;
}

void FillRow(const Target& t, int y, int first, int last, uint32_t pixel) {
  first = std::max(first, 0);
  last = std::min(last, t.width - 1);
  if (first > last) return;
  uint32_t* row = t.bits + static_cast<std::ptrdiff_t>(y) * t.stride;
  if (last - first < 16) {
    for (int x = first; x <= last; ++x) row[x] = pixel;  // most spans are short
  } else {
    std::fill(row + first, row + last + 1, pixel);
  }
}

// Span ends far outside the target are brought to just outside it; false when
// nothing (or NaN) is left.
bool Near(const Target& t, double& lo, double& hi) {
  if (!(lo <= hi)) return false;
  lo = std::max(lo, -1.0);
  hi = std::min(hi, t.width + 1.0);
  return lo <= hi;
}

// The pixels of row y whose centres x + 0.5 lie in [lo, hi].
void SpanClosed(const Target& t, int y, double lo, double hi, uint32_t pixel) {
  if (Near(t, lo, hi)) FillRow(t, y, CeilInt(lo - 0.5), FloorInt(hi - 0.5), pixel);
}
// ... in (lo, hi].
void SpanOpenClosed(const Target& t, int y, double lo, double hi, uint32_t pixel) {
  if (Near(t, lo, hi)) FillRow(t, y, FloorInt(lo - 0.5) + 1, FloorInt(hi - 0.5), pixel);
}
// ... in [lo, hi).
void SpanClosedOpen(const Target& t, int y, double lo, double hi, uint32_t pixel) {
  if (Near(t, lo, hi)) FillRow(t, y, CeilInt(lo - 0.5), CeilInt(hi - 0.5) - 1, pixel);
}
// ... in (lo, hi).
void SpanOpen(const Target& t, int y, double lo, double hi, uint32_t pixel) {
  if (Near(t, lo, hi)) FillRow(t, y, FloorInt(lo - 0.5) + 1, CeilInt(hi - 0.5) - 1, pixel);
}

// The rows of the target whose centres j + 0.5 lie in [lo, hi] (closed) or
// (lo, hi) (open).
bool Rows(const Target& t, double lo, double hi, bool closed, int& first, int& last) {
  if (!(lo <= hi)) return false;
  const double f = closed ? std::ceil(lo - 0.5) : std::floor(lo - 0.5) + 1.0;
  const double l = closed ? std::floor(hi - 0.5) : std::ceil(hi - 0.5) - 1.0;
  const double fc = std::max(f, 0.0);
  const double lc = std::min(l, t.height - 1.0);
  if (!(fc <= lc)) return false;
  first = static_cast<int>(fc);
  last = static_cast<int>(lc);
  return true;
}

// Nothing of the box [left, right] x [top, bottom] can be seen.
bool Outside(const Target& t, double left, double top, double right, double bottom) {
  return !(right >= 0.0 && left <= t.width && bottom >= 0.0 && top <= t.height);
}

// Round pen of radius r: the capsule around the segment. Per row it is the
// hull of the cuts through the two end disks and through the band between
// them (the strip within r of the segment's line, between the two normals at
// its ends). Rows further than r from both ends' heights, between them, meet
// neither disk nor normal (those meet the strip within r of the ends): there
// the strip alone counts.
void WideSegment(const Target& t, uint32_t pixel, double r, double x0, double y0, double x1,
                 double y1) {
  const double yMin = std::min(y0, y1);
  const double yMax = std::max(y0, y1);
  if (Outside(t, std::min(x0, x1) - r, yMin - r, std::max(x0, x1) + r, yMax + r)) return;
  int first = 0;
  int last = -1;
  if (!Rows(t, yMin - r, yMax + r, true, first, last)) return;
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  const double r2 = r * r;
  const double len = std::hypot(dx, dy);
  // Across the strip: x = x0 + (dx / dy)(y - y0) +- r len / |dy|.
  const double slope = dy != 0.0 ? dx / dy : 0.0;
  const double halfBand = dy != 0.0 ? r * len / std::abs(dy) : 0.0;
  // Along it, between the normals x = xk - (dy / dx)(y - yk) at both ends.
  const double normal = dx != 0.0 ? dy / dx : 0.0;

  auto anyRow = [&](int j) {
    const double yc = j + 0.5;
    const double e0 = yc - y0;
    const double e1 = yc - y1;
    double lo = kInf;
    double hi = -kInf;
    if (std::abs(e0) <= r) {
      const double h = std::sqrt(std::max(0.0, r2 - e0 * e0));
      lo = x0 - h;
      hi = x0 + h;
    }
    if (std::abs(e1) <= r) {
      const double h = std::sqrt(std::max(0.0, r2 - e1 * e1));
      lo = std::min(lo, x1 - h);
      hi = std::max(hi, x1 + h);
    }
    if (len > 0.0) {
      double bandLo = -kInf;
      double bandHi = kInf;
      bool band = true;
      if (dy != 0.0) {
        const double mid = x0 + slope * e0;
        bandLo = mid - halfBand;
        bandHi = mid + halfBand;
      } else {
        band = std::abs(e0) <= r;
      }
      if (dx != 0.0) {
        const double p = x0 - normal * e0;
        const double q = x1 - normal * e1;
        bandLo = std::max(bandLo, std::min(p, q));
        bandHi = std::min(bandHi, std::max(p, q));
      } else {
        band = band && yc >= yMin && yc <= yMax;
      }
      if (band && bandLo <= bandHi) {
        lo = std::min(lo, bandLo);
        hi = std::max(hi, bandHi);
      }
    }
    SpanClosed(t, j, lo, hi, pixel);
  };

  // The strip-only rows: centres strictly between yMin + r and yMax - r.
  int midFirst = last + 1;
  int midLast = last;
  const double from = std::floor(yMin + r - 0.5) + 1.0;
  const double to = std::ceil(yMax - r - 0.5) - 1.0;
  if (dy != 0.0 && from <= to && to >= first && from <= last) {
    midFirst = static_cast<int>(std::max(from, static_cast<double>(first)));
    midLast = static_cast<int>(std::min(to, static_cast<double>(last)));
  }
  for (int j = first; j < midFirst; ++j) anyRow(j);
  for (int j = midFirst; j <= midLast; ++j) {
    const double mid = x0 + slope * (j + 0.5 - y0);
    SpanClosed(t, j, mid - halfBand, mid + halfBand, pixel);
  }
  for (int j = std::max(midLast + 1, midFirst); j <= last; ++j) anyRow(j);
}

// Thin pen of half size s: the points with |dx| + |dy| < s from the segment.
// On a row the cover is bounded by x(y) -+ (s - |yc - y|) over the part of the
// segment within s of the row; these bounds are piecewise linear, so their
// extremes lie where the segment meets the row's centre line or the two lines
// s above and below it, or at the segment's ends. A pixel counts when its
// centre lies in (lo, hi]. Where the segment crosses height y, x is always
// computed the same way from y, so two rows that meet at one point agree on
// it to the last bit and share no column.
void ThinSegment(const Target& t, uint32_t pixel, double s, double x0, double y0, double x1,
                 double y1) {
  const double yMin = std::min(y0, y1);
  const double yMax = std::max(y0, y1);
  if (Outside(t, std::min(x0, x1) - s, yMin - s, std::max(x0, x1) + s, yMax + s)) return;
  int first = 0;
  int last = -1;
  if (!Rows(t, yMin - s, yMax + s, false, first, last)) return;
  const double dy = y1 - y0;
  const double slope = dy != 0.0 ? (x1 - x0) / dy : 0.0;
  auto xAt = [&](double y) { return x0 + (y - y0) * slope; };

  auto anyRow = [&](int j) {
    const double yc = j + 0.5;
    double lo = kInf;
    double hi = -kInf;
    auto take = [&](double x, double h) {
      if (h < 0.0) return;
      lo = std::min(lo, x - h);
      hi = std::max(hi, x + h);
    };
    // The segment's end stands in for a crossing beyond it.
    auto at = [&](double y, double h) {
      if (y <= yMin || y >= yMax) {
        const bool nearFirst = (y <= yMin) == (y0 <= y1);
        take(nearFirst ? x0 : x1, s - std::abs(yc - (nearFirst ? y0 : y1)));
      } else {
        take(xAt(y), h);
      }
    };
    if (dy == 0.0) {
      take(x0, s - std::abs(yc - y0));
      take(x1, s - std::abs(yc - y1));
    } else {
      at(yc - s, 0.0);
      at(yc + s, 0.0);
      at(yc, s);
    }
    SpanOpenClosed(t, j, lo, hi, pixel);
  };

  // Rows whose three crossings all lie inside the segment.
  int midFirst = last + 1;
  int midLast = last;
  const double from = std::floor(yMin + s - 0.5) + 1.0;
  const double to = std::ceil(yMax - s - 0.5) - 1.0;
  if (dy != 0.0 && from <= to && to >= first && from <= last) {
    midFirst = static_cast<int>(std::max(from, static_cast<double>(first)));
    midLast = static_cast<int>(std::min(to, static_cast<double>(last)));
  }
  for (int j = first; j < midFirst; ++j) anyRow(j);
  for (int j = midFirst; j <= midLast; ++j) {
    const double yc = j + 0.5;
    const double above = xAt(yc - s);
    const double below = xAt(yc + s);
    const double centre = xAt(yc);
    SpanOpenClosed(t, j, std::min({above, below, centre - s}),
                   std::max({above, below, centre + s}), pixel);
  }
  for (int j = std::max(midLast + 1, midFirst); j <= last; ++j) anyRow(j);
}

// Half the width of the ellipse with semi-axes a, b at height v from its
// centre; -inf beyond its top and bottom.
double HalfWidth(double a, double b, double v) {
  const double av = std::abs(v);
  if (av > b) return -kInf;
  return a / b * std::sqrt((b - av) * (b + av));
}

void WideEllipse(const Target& t, uint32_t pixel, double r, double cx, double cy, double a,
                 double b) {
  const double outerA = a + r;
  const double outerB = b + r;
  if (Outside(t, cx - outerA, cy - outerB, cx + outerA, cy + outerB)) return;
  int first = 0;
  int last = -1;
  if (!Rows(t, cy - outerB, cy + outerB, true, first, last)) return;
  // No hole where an inner semi-axis is not above zero.
  const double innerA = a - r;
  const double innerB = b - r;
  for (int j = first; j <= last; ++j) {
    const double v = j + 0.5 - cy;
    const double outer = HalfWidth(outerA, outerB, v);
    if (!(outer >= 0.0)) continue;
    // Centres strictly inside the inner ellipse stay as they are.
    const double inner = std::abs(v) < innerB ? HalfWidth(innerA, innerB, v) : -kInf;
    if (inner > 0.0) {
      SpanClosed(t, j, cx - outer, cx - inner, pixel);
      SpanClosed(t, j, cx + inner, cx + outer, pixel);
    } else {
      SpanClosed(t, j, cx - outer, cx + outer, pixel);
    }
  }
}

// Thin pen of half size s (see ThinSegment) around the ellipse's curve. On a
// row at height v from the centre:
// - the cover reaches out to the largest x(u) + s - |v - u| over the heights u
//   within s of v; that function is concave, so its largest value lies at
//   u = v or where the ellipse's slope is 45 degrees (u = +-b^2 / sqrt(a^2 +
//   b^2)), each kept within reach;
// - a point stays uncovered when its whole diamond lies inside the ellipse,
//   that is when its four corners do.
// Pixels count when their centres lie at a distance d from the centre line
// with inner <= d < outer, the same on both sides.
void ThinEllipse(const Target& t, uint32_t pixel, double s, double cx, double cy, double a,
                 double b) {
  if (Outside(t, cx - a - s, cy - b - s, cx + a + s, cy + b + s)) return;
  int first = 0;
  int last = -1;
  if (!Rows(t, cy - b - s, cy + b + s, false, first, last)) return;
  const double steep = b * b / std::hypot(a, b);
  for (int j = first; j <= last; ++j) {
    const double v = j + 0.5 - cy;
    const double from = std::max(v - s, -b);
    const double to = std::min(v + s, b);
    if (!(from <= to)) continue;
    double outer = -kInf;
    for (double u : {v, steep, -steep}) {
      const double at = std::clamp(u, from, to);
      outer = std::max(outer, HalfWidth(a, b, at) + s - std::abs(v - at));
    }
    if (!(outer > 0.0)) continue;
    double inner = -kInf;
    if (std::abs(v - s) < b && std::abs(v + s) < b) {
      inner = std::min({HalfWidth(a, b, v) - s, HalfWidth(a, b, v - s), HalfWidth(a, b, v + s)});
    }
    if (inner > 0.0) {
      SpanOpenClosed(t, j, cx - outer, cx - inner, pixel);
      SpanClosedOpen(t, j, cx + inner, cx + outer, pixel);
    } else {
      SpanOpen(t, j, cx - outer, cx + outer, pixel);
    }
  }
}

}  // namespace

void FillBox(const Target& target, int64_t left, int64_t top, int64_t right, int64_t bottom,
             uint32_t pixel) {
  const int64_t l = std::max<int64_t>(left, 0);
  const int64_t r = std::min<int64_t>(right, target.width - 1);
  const int64_t tp = std::max<int64_t>(top, 0);
  const int64_t b = std::min<int64_t>(bottom, target.height - 1);
  if (l > r) return;
  for (int64_t y = tp; y <= b; ++y) {
    FillRow(target, static_cast<int>(y), static_cast<int>(l), static_cast<int>(r), pixel);
  }
}

void Segment(const Target& target, const Pen& pen, double x0, double y0, double x1,
             double y1) {
  if (pen.thin) {
    ThinSegment(target, pen.pixel, pen.width / 2.0, x0, y0, x1, y1);
  } else {
    WideSegment(target, pen.pixel, pen.width / 2.0, x0, y0, x1, y1);
  }
}

void EllipseOutline(const Target& target, const Pen& pen, double cx, double cy, double a,
                    double b) {
  if (!(a > 0.0 && b > 0.0)) return;
  if (pen.thin) {
    ThinEllipse(target, pen.pixel, pen.width / 2.0, cx, cy, a, b);
  } else {
    WideEllipse(target, pen.pixel, pen.width / 2.0, cx, cy, a, b);
  }
}

}  // namespace Raster
