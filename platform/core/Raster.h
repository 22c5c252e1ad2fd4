// Aliased outlines painted straight into 32-bit pixel memory. Every shape is
// convex piece by piece, so what it covers on one pixel row is one or two
// spans; each span's ends are computed directly from the geometry, and only
// the rows that can be seen are visited. Coordinates are in pixels with pixel
// (i, j) covering [i, i + 1) x [j, j + 1): its centre is (i + 0.5, j + 0.5),
// and a pixel is painted when its centre is covered.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Raster {

// Pixels 0xAARRGGBB, `stride` pixels from the start of one row to the next.
// Only columns [0, width) and rows [0, height) are painted.
struct Target {
  uint32_t* bits = nullptr;
  std::ptrdiff_t stride = 0;
  int width = 0;
  int height = 0;
};

// A pen `width` pixels wide. A wide pen covers the points within width / 2 of
// the path (round caps and joins). A thin pen (the one-pixel pen, scaled to
// `width` on a dense screen) covers the points whose distance to the path,
// measured |dx| + |dy|, is below width / 2: a line then takes exactly one
// pixel per column where it runs more across than down, and one per row
// otherwise, without gaps.
struct Pen {
  uint32_t pixel = 0xFF000000u;
  double width = 1.0;
  bool thin = true;
};

// Fills the pixels of columns [left, right] and rows [top, bottom].
void FillBox(const Target& target, int64_t left, int64_t top, int64_t right, int64_t bottom,
             uint32_t pixel);

// The segment from (x0, y0) to (x1, y1) drawn with the pen; a segment of no
// length is a dot the pen's size.
void Segment(const Target& target, const Pen& pen, double x0, double y0, double x1,
             double y1);

// The outline of the ellipse with centre (cx, cy) and semi-axes a, b (both
// greater than zero). A wide pen covers the ring between the ellipses with
// semi-axes a - w/2, b - w/2 and a + w/2, b + w/2 (for a circle exactly the
// points within w/2 of it; no hole when an inner semi-axis is not above zero).
void EllipseOutline(const Target& target, const Pen& pen, double cx, double cy, double a,
                    double b);

}  // namespace Raster
