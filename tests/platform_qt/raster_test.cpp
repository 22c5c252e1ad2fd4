// The outline rasteriser behind the canvas: how many rows and columns a pen
// covers, round end caps, circle rings, lines without gaps, clipping at the
// image border, far-out coordinates, and closeness to Qt's own stroker.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/qt/Canvas.h"
#include "support/CanvasHelpers.h"
#include "platform/core/Colors.h"
#include "platform/qt/Forms.h"
#include "platform/core/Raster.h"

namespace {

// The form's client size in pixels; every scan below covers exactly this area.
constexpr int kWidth = 200;
constexpr int kHeight = 150;
// Fits in int32, but the span from -kFar to kFar, 4,000,000,000, does not, so the far-shape cases
// use coordinates whose differences overflow 32 bits.
constexpr int32_t kFar = 2000000000;

// Both ends included: Range(58, 60) is {58, 59, 60}; first > last gives an empty vector.
std::vector<int> Range(int first, int last) {
  std::vector<int> out;
  for (int v = first; v <= last; ++v) out.push_back(v);
  return out;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A white form with a clear brush, so shapes leave only their outlines and any non-white pixel is
// pen ink.
class RasterCanvasTest : public ::testing::Test {
 protected:
  RasterCanvasTest() {
    form.SetClientSize(kWidth, kHeight);
    form.SetColor(clWhite);
    canvas = form.Canvas();
    canvas->Brush().SetStyle(bsClear);
  }

  // The top byte (alpha) is masked off; any colour other than pure white counts as ink, so a grey
  // edge pixel would count too.
  bool Ink(int x, int y) { return (canvas->Image().pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu; }

  // Rows come out ascending, so the result compares directly with Range and Join.
  std::vector<int> InkRowsInColumn(int x) {
    std::vector<int> rows;
    for (int y = 0; y < kHeight; ++y) {
      if (Ink(x, y)) rows.push_back(y);
    }
    return rows;
  }

  std::vector<int> InkColumnsInRow(int y) {
    std::vector<int> columns;
    for (int x = 0; x < kWidth; ++x) {
      if (Ink(x, y)) columns.push_back(x);
    }
    return columns;
  }

  int InkCount() {
    int n = 0;
    for (int y = 0; y < kHeight; ++y) n += static_cast<int>(InkColumnsInRow(y).size());
    return n;
  }

  // How many inked pixels are reached from (x, y) going to any of the eight
  // neighbours; marks them in `seen`.
  int ConnectedInk(int x, int y, std::vector<char>& seen) {
    // An explicit stack rather than recursion, since a wide pen's outline can hold thousands of
    // pixels; each pixel pushes all nine cells around it, including itself, and the checks below
    // drop those off the image or already counted.
    std::vector<std::pair<int, int>> stack{{x, y}};
    int n = 0;
    while (!stack.empty()) {
      const auto [px, py] = stack.back();
      stack.pop_back();
      if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
      // `seen` must hold kWidth * kHeight entries, one per pixel in row order.
      char& mark = seen[static_cast<size_t>(py * kWidth + px)];
      if (mark || !Ink(px, py)) continue;
      mark = 1;
      ++n;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) stack.push_back({px + dx, py + dy});
      }
    }
    return n;
  }

  void Clear() { ClearToWhite(*canvas); }

  TForm form;
  TCanvas* canvas;
};

// Which rows a horizontal line (or columns a vertical one) covers around its
// own row: `near` before it, `far` after it.
struct WidthCase {
  int32_t width;
  int near;
  int far;
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << "width " << c.width; }

class PenWidthTest : public RasterCanvasTest, public ::testing::WithParamInterface<WidthCase> {
 protected:
  // Rows (or columns) the pen must cover around `at` for the current width.
  std::vector<int> Around(int at) const { return Range(at - GetParam().near, at + GetParam().far); }
};

TEST_P(PenWidthTest, LinesCoverExactlyTheirWidthAlongTheirWholeLength) {
  canvas->Pen().SetWidth(GetParam().width);
  canvas->MoveTo(20, 60);
  canvas->LineTo(180, 60);
  // ASSERT stops at the first bad column, so one failure does not flood the output.
  for (int x = 20; x <= 180; ++x) ASSERT_EQ(InkRowsInColumn(x), Around(60)) << "column " << x;

  Clear();
  canvas->MoveTo(100, 130);
  // Drawn upwards, so the covered columns must not depend on the direction of the line.
  canvas->LineTo(100, 20);
  for (int y = 20; y <= 130; ++y) ASSERT_EQ(InkColumnsInRow(y), Around(100)) << "row " << y;
}

TEST_P(PenWidthTest, RectangleEdgesCoverExactlyThePenWidthWhicheverWayDragged) {
  canvas->Pen().SetWidth(GetParam().width);
  // Pixels 40..160 across and 30..120 down.
  const TRect orders[] = {{40, 30, 161, 121}, {161, 121, 40, 30}, {40, 121, 161, 30},
                          {161, 30, 40, 121}};
  for (const TRect& r : orders) {
    Clear();
    canvas->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
    // Column 100 crosses only the top and bottom edges, row 75 only the left and right ones.
    EXPECT_EQ(InkRowsInColumn(100), Join(Around(30), Around(120)));
    EXPECT_EQ(InkColumnsInRow(75), Join(Around(40), Around(160)));
  }
}

// Width 0 must draw as width 1.
INSTANTIATE_TEST_SUITE_P(Widths, PenWidthTest,
                         ::testing::Values(WidthCase{0, 0, 0}, WidthCase{1, 0, 0},
                                           WidthCase{2, 1, 0}, WidthCase{3, 1, 1},
                                           WidthCase{4, 2, 1}, WidthCase{5, 2, 2},
                                           WidthCase{7, 3, 3}, WidthCase{8, 4, 3},
                                           WidthCase{10, 5, 4}),
                         [](const auto& test) {
                           return "Width" + std::to_string(test.param.width);
                         });

// How many pixels the columns at and beyond a line's end cover: the round cap.
struct CapCase {
  int32_t width;
  std::vector<int> inkPerColumn;
};

void PrintTo(const CapCase& c, std::ostream* os) { *os << "width " << c.width; }

class EndCapTest : public RasterCanvasTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(EndCapTest, LineEndsInARoundCapOnBothEnds) {
  const CapCase& c = GetParam();
  canvas->Pen().SetWidth(c.width);
  canvas->MoveTo(50, 70);
  canvas->LineTo(100, 70);
  const bool even = c.width % 2 == 0;
  for (size_t i = 0; i < c.inkPerColumn.size(); ++i) {
    const int n = c.inkPerColumn[i];
    // Centred on the line's row; for even widths the extra row lies above.
    const std::vector<int> rows = n == 0 ? std::vector<int>{} : Range(70 - n / 2, 70 + (n - 1) / 2);
    const int right = 100 + static_cast<int>(i);
    // Mirrored about the line's middle: column 75 (odd widths) or the edge
    // between 74 and 75 (even widths, whose path runs along pixel edges).
    const int left = 150 - right - (even ? 1 : 0);
    EXPECT_EQ(InkRowsInColumn(right), rows) << "column " << right;
    EXPECT_EQ(InkRowsInColumn(left), rows) << "column " << left;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, EndCapTest,
    ::testing::Values(CapCase{1, {1, 0}}, CapCase{3, {3, 3, 0}}, CapCase{5, {5, 5, 3, 0}},
                      CapCase{7, {7, 7, 5, 3, 0}}, CapCase{10, {10, 10, 8, 8, 4, 0}}),
    [](const auto& test) { return "Width" + std::to_string(test.param.width); });

// A circle as the program draws it: the box from centre - r to centre + r.
struct RingCase {
  int32_t width;
  int32_t radius;
};

void PrintTo(const RingCase& c, std::ostream* os) {
  *os << "width " << c.width << ", radius " << c.radius;
}

class CircleRingTest : public RasterCanvasTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(CircleRingTest, RingIsSymmetricAndItsWidthThick) {
  const auto [width, r] = GetParam();
  canvas->Pen().SetWidth(width);
  // Radius 5 gives the box 95,70 to 105,80.
  canvas->Ellipse(100 - r, 75 - r, 100 + r, 75 + r);
  int minX = kWidth, maxX = -1, minY = kHeight, maxY = -1;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (!Ink(x, y)) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  // Width 0 draws as a one-pixel pen.
  const int pen = std::max(width, 1);
  // The outline's path runs through the box's outer pixels.
  ASSERT_EQ(maxX - minX + 1, 2 * r + pen - 1);
  ASSERT_EQ(maxY - minY + 1, 2 * r + pen - 1);
  for (int y = minY; y <= maxY; ++y) {
    for (int x = minX; x <= maxX; ++x) {
      const bool ink = Ink(x, y);
      ASSERT_EQ(Ink(minX + maxX - x, y), ink) << x << "," << y << " mirrored left-right";
      ASSERT_EQ(Ink(x, minY + maxY - y), ink) << x << "," << y << " mirrored top-bottom";
      // The box is square, so swapping x and y about the corner (minX, minY) must also map ink
      // onto ink.
      ASSERT_EQ(Ink(minX + (y - minY), minY + (x - minX)), ink) << x << "," << y << " turned";
    }
  }
  // The path has radius r - 1/2; the pen reaches pen / 2 to either side. A
  // hole is left when the inside reaches beyond the pen, and across the middle
  // row the ring is then the pen's width thick.
  const bool hole = 2 * r > pen + 1;
  const int middle = (minY + maxY) / 2;
  EXPECT_EQ(Ink((minX + maxX) / 2, middle), !hole);
  if (hole) {
    int run = 0;
    // Counts the unbroken ink from the ring's left edge along the middle row.
    for (int x = minX; x <= maxX && Ink(x, middle); ++x) ++run;
    EXPECT_EQ(run, pen);
  }
}

std::vector<RingCase> RingCases() {
  std::vector<RingCase> cases;
  for (int32_t width : {0, 1, 2, 3, 5, 8}) {
    // Six widths by seven radii make 42 cases.
    for (int32_t radius : {1, 2, 3, 5, 13, 50, 70}) cases.push_back({width, radius});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(WidthsAndRadii, CircleRingTest, ::testing::ValuesIn(RingCases()),
                         [](const auto& test) {
                           return "Width" + std::to_string(test.param.width) + "Radius" +
                                  std::to_string(test.param.radius);
                         });

TEST_F(RasterCanvasTest, ZeroRadiusCircleIsADotThePensSize) {
  for (const auto& [width, rows] : {std::pair{1, Range(40, 40)}, std::pair{5, Range(38, 42)}}) {
    Clear();
    canvas->Pen().SetWidth(width);
    // Equal corners: a circle of radius 0 at (100, 40).
    canvas->Ellipse(100, 40, 100, 40);
    EXPECT_EQ(InkRowsInColumn(100), rows) << "width " << width;
    // Width 5 covers columns 98..102; width 1 only column 100.
    EXPECT_EQ(InkColumnsInRow(40), Range(100 - width / 2, 100 + width / 2)) << "width " << width;
  }
}

struct SlantCase {
  int32_t width;
  TPoint from;
  TPoint to;
};

void PrintTo(const SlantCase& c, std::ostream* os) {
  *os << "width " << c.width << " from " << c.from.x << "," << c.from.y << " to " << c.to.x
      << "," << c.to.y;
}

class SlantedLineTest : public RasterCanvasTest, public ::testing::WithParamInterface<SlantCase> {};

TEST_P(SlantedLineTest, LineIsOnePieceFromEndToEnd) {
  const SlantCase& c = GetParam();
  canvas->Pen().SetWidth(c.width);
  canvas->MoveTo(c.from.x, c.from.y);
  canvas->LineTo(c.to.x, c.to.y);
  ASSERT_TRUE(Ink(c.from.x, c.from.y));
  ASSERT_TRUE(Ink(c.to.x, c.to.y));
  // One flag per pixel for ConnectedInk, all cleared.
  std::vector<char> seen(static_cast<size_t>(kWidth * kHeight), 0);
  const int piece = ConnectedInk(c.from.x, c.from.y, seen);
  // The piece grown from the start must be all the ink there is, so nothing lies apart from the
  // line.
  EXPECT_EQ(piece, InkCount()) << "ink apart from the line's piece";
  EXPECT_TRUE(seen[static_cast<size_t>(c.to.y * kWidth + c.to.x)]) << "the far end is apart";

  // Every column (or row, for steep lines) between the ends has ink, and a
  // one-pixel pen puts exactly one pixel there, the one nearest the line.
  const int dx = c.to.x - c.from.x;
  const int dy = c.to.y - c.from.y;
  // Shallow lines (|dx| >= |dy|) are stepped by column, steep ones by row, so every step along the
  // line has at least one pixel.
  const bool across = std::abs(dx) >= std::abs(dy);
  const int from = across ? std::min(c.from.x, c.to.x) : std::min(c.from.y, c.to.y);
  const int to = across ? std::max(c.from.x, c.to.x) : std::max(c.from.y, c.to.y);
  for (int v = from; v <= to; ++v) {
    const std::vector<int> ink2 = across ? InkRowsInColumn(v) : InkColumnsInRow(v);
    ASSERT_FALSE(ink2.empty()) << (across ? "column " : "row ") << v;
    if (c.width > 1) continue;
    ASSERT_EQ(ink2.size(), 1u) << (across ? "column " : "row ") << v;
    // From (10, 10) to (190, 140), column 100 gives 10 + 130 * 90 / 180 = 75, so the pixel must be
    // on row 75; an ideal of x.5 lets either neighbour pass.
    const double ideal = across ? c.from.y + static_cast<double>(dy) * (v - c.from.x) / dx
                                : c.from.x + static_cast<double>(dx) * (v - c.from.y) / dy;
    EXPECT_LE(std::abs(ink2[0] - ideal), 0.5) << (across ? "column " : "row ") << v;
  }
}

std::vector<SlantCase> SlantCases() {
  // Shallow and steep lines, drawn both ways round, so every octant's stepping is exercised.
  const std::pair<TPoint, TPoint> lines[] = {
      {{10, 10}, {190, 140}}, {{190, 15}, {12, 133}}, {{20, 140}, {60, 5}},
      {{100, 10}, {107, 140}}, {{5, 70}, {195, 77}},  {{30, 30}, {150, 90}},
      {{170, 20}, {20, 100}},  {{60, 140}, {90, 10}}};
  std::vector<SlantCase> cases;
  for (int32_t width : {1, 3}) {
    for (const auto& [from, to] : lines) cases.push_back({width, from, to});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Lines, SlantedLineTest, ::testing::ValuesIn(SlantCases()),
                         [](const auto& test) {
                           const SlantCase& c = test.param;
                           return "Width" + std::to_string(c.width) + "From" +
                                  std::to_string(c.from.x) + "_" + std::to_string(c.from.y) +
                                  "To" + std::to_string(c.to.x) + "_" + std::to_string(c.to.y);
                         });

// Shapes reaching from far away: what the window shows.
struct FarCase {
  const char* name;
  // Plain function pointers, so the lambdas in the cases must capture nothing.
  void (*draw)(TCanvas&);
  // Whether pixel (x, y) is inked.
  bool (*inked)(int x, int y);
};

void PrintTo(const FarCase& c, std::ostream* os) { *os << c.name; }

class FarShapeTest : public RasterCanvasTest, public ::testing::WithParamInterface<FarCase> {};

TEST_P(FarShapeTest, ShowsExactlyItsVisiblePart) {
  GetParam().draw(*canvas);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Every pixel of the window is compared, so a stray pixel fails as well as a missing one.
      ASSERT_EQ(Ink(x, y), GetParam().inked(x, y)) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FarShapeTest,
    ::testing::Values(
        FarCase{"ThinDiagonal",
                [](TCanvas& c) {
                  c.MoveTo(-kFar, -kFar);
                  c.LineTo(kFar, kFar);
                },
                [](int x, int y) { return x == y; }},
        FarCase{"WideAcross",
                [](TCanvas& c) {
                  c.Pen().SetWidth(5);
                  // A 5-pixel pen on row 75 covers rows 73..77, as in the width cases.
                  c.MoveTo(kFar, 75);
                  c.LineTo(-kFar, 75);
                },
                [](int, int y) { return y >= 73 && y <= 77; }},
        FarCase{"PenWiderThanAnyWindow",
                [](TCanvas& c) {
                  // Half of this pen is 1,000,000,000 pixels, so a short segment far up and to the
                  // left still covers the whole window.
                  c.Pen().SetWidth(kFar);
                  c.MoveTo(-5000, -5000);
                  c.LineTo(-4000, -5000);
                },
                [](int, int) { return true; }},
        FarCase{"RectangleEdgeOnRow10",
                [](TCanvas& c) {
                  c.Pen().SetWidth(3);
                  // Only the top edge, on row 10, comes near the window; the others are about
                  // 2,000,000,000 pixels away.
                  c.Rectangle(-kFar, 10, kFar, kFar);
                },
                [](int, int y) { return y >= 9 && y <= 11; }},
        FarCase{"RectangleAllAround",
                [](TCanvas& c) {
                  // The pen reaches 500,000,000 inward from edges 2,000,000,000 away, so the
                  // window lies in the empty middle.
                  c.Pen().SetWidth(kFar / 2);
                  c.Rectangle(-kFar, -kFar, kFar, kFar);
                },
                [](int, int) { return false; }},
        FarCase{"CircleAllAround",
                [](TCanvas& c) {
                  c.Pen().SetWidth(kFar);
                  // The path's radius is about 2,000,000,000 and the pen reaches 1,000,000,000
                  // inward, so the centre, and the window around it, get no ink.
                  c.Ellipse(100 - kFar, 75 - kFar, 100 + kFar, 75 + kFar);
                },
                [](int, int) { return false; }},
        FarCase{"CircleBottomOnRow100",
                [](TCanvas& c) {
                  // Radius 10^9, lowest pixel row 100: flat across the window.
                  c.Pen().SetWidth(3);
                  // At 100 pixels from the bottom point, a radius of 1,000,000,000 rises only
                  // about 100² / (2 * 1,000,000,000) = 0.000005 pixels, so each column's ink is
                  // rows 99..101.
                  c.Ellipse(100 - 1000000000, 101 - 2000000000, 100 + 1000000000, 101);
                },
                [](int, int y) { return y >= 99 && y <= 101; }}),
    [](const auto& test) { return std::string(test.param.name); });

// The rasteriser on its own: spans stop exactly at the target's edges.
struct ClipCase {
  const char* name;
  Raster::Pen pen;
  bool ellipse;
  // Segments use (x0, y0) to (x1, y1); ellipses use centre (x0, y0) with semi-axes x1 and y1.
  double x0, y0, x1, y1;  // ends, or centre and semi-axes
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class RasterClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(RasterClipTest, SpansStopAtTheTargetEdges) {
  const ClipCase& c = GetParam();
  // Both targets get exactly the same drawing, so their results can be compared pixel by pixel.
  auto draw = [&](const Raster::Target& target) {
    if (c.ellipse) {
      Raster::EllipseOutline(target, c.pen, c.x0, c.y0, c.x1, c.y1);
    } else {
      Raster::Segment(target, c.pen, c.x0, c.y0, c.x1, c.y1);
    }
  };
  constexpr uint32_t kPaper = 0xFFFFFFFFu;
  // A value distinct from kPaper and kBlack, so any write outside the target's pixels shows.
  constexpr uint32_t kGuard = 0xFF123456u;
  // Reference: a large target.
  constexpr int kBig = 300;
  std::vector<uint32_t> big(kBig * kBig, kPaper);
  // Target fields are buffer, stride, width and height, as the second call shows with stride 64
  // and width 50.
  draw(Raster::Target{big.data(), kBig, kBig, kBig});
  // The same drawing on a 50 x 40 target with 14 spare pixels at each row's
  // end, one spare row, and guards before and after.
  constexpr int kW = 50, kH = 40, kStride = 64, kGuardSize = 256;
  // 256 + 64 * 41 + 256 = 3,136 words, all guard to begin with.
  std::vector<uint32_t> memory(kGuardSize + kStride * (kH + 1) + kGuardSize, kGuard);
  uint32_t* bits = memory.data() + kGuardSize;
  // Only the 50 used pixels of each row become paper; columns 50..63 and the extra row stay guard.
  for (int y = 0; y < kH; ++y) std::fill(bits + y * kStride, bits + y * kStride + kW, kPaper);
  draw(Raster::Target{bits, kStride, kW, kH});
  int inked = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // Within 50 x 40 the small target must match the big one, so clipping changes nothing inside
      // the target.
      ASSERT_EQ(bits[y * kStride + x], big[static_cast<size_t>(y * kBig + x)]) << x << "," << y;
      inked += bits[y * kStride + x] != kPaper;
    }
  }
  EXPECT_GT(inked, 0) << "the case does not reach into the target";
  for (size_t i = 0; i < memory.size(); ++i) {
    const auto offset = static_cast<std::ptrdiff_t>(i) - kGuardSize;
    // Offset 50 is column 50 of row 0, a spare pixel; offset 64 * 40 = 2,560 starts the spare row:
    // both must still hold kGuard.
    const bool inside = offset >= 0 && offset < kStride * kH && offset % kStride < kW;
    if (!inside) {
      ASSERT_EQ(memory[i], kGuard) << "written outside at offset " << offset;
    }
  }
}

// Opaque black, the pen colour for every clip case.
constexpr uint32_t kBlack = 0xFF000000u;

INSTANTIATE_TEST_SUITE_P(
    Shapes, RasterClipTest,
    ::testing::Values(
        ClipCase{"ThinAcrossAllEdges", {kBlack, 1.0, true}, false, -20.5, 10.5, 70.5, 30.5},
        ClipCase{"ThinDownAllEdges", {kBlack, 1.0, true}, false, 30.5, -10.5, 10.5, 60.5},
        ClipCase{"WideOverTheCorner", {kBlack, 9.0, false}, false, 40.5, 30.5, 90.5, 60.5},
        ClipCase{"WideOverTheOrigin", {kBlack, 12.0, false}, false, -8.0, 20.0, 20.0, -8.0},
        ClipCase{"WideAlongTheRightEdge", {kBlack, 7.0, false}, false, 49.5, -30.5, 49.5, 90.5},
        ClipCase{"WideAlongTheBottomEdge", {kBlack, 4.0, false}, false, -30.0, 40.0, 90.0, 40.0},
        ClipCase{"WideDot", {kBlack, 11.0, false}, false, 0.5, 39.5, 0.5, 39.5},
        ClipCase{"ThinRingOverAllEdges", {kBlack, 1.0, true}, true, 25.0, 20.0, 30.5, 24.5},
        ClipCase{"WideRingOverAllEdges", {kBlack, 6.0, false}, true, 25.0, 20.0, 28.5, 22.5},
        ClipCase{"WideRingAtTheOrigin", {kBlack, 5.0, false}, true, 0.0, 0.0, 10.5, 7.5},
        ClipCase{"WideRingAtTheFarCorner", {kBlack, 5.0, false}, true, 50.0, 40.0, 10.5, 15.5}),
    [](const auto& test) { return std::string(test.param.name); });

// Compared with Qt's stroker, drawing the same shapes as the canvas once did
// with QPainter, the outlines differ at most by a pixel at their edges: every
// inked pixel of either lies next to (or on) an inked pixel of the other.
class QtComparisonTest : public RasterCanvasTest {
 protected:
  struct Shape {
    // a, b, c, d are the two ends for a line and the two corners for a rectangle; a circle uses
    // centre (a, b) and radius c, and a rhombus uses centre (a, b), half-width c and half-height
    // d.
    int kind;  // 0 line, 1 rectangle, 2 circle, 3 rhombus
    int32_t a, b, c, d, width;
  };

  // Qt's drawing of a shape on a white image of the window's size, with round caps and joins and a
  // pen at least one pixel wide.
  static QImage WithQt(const Shape& s) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(QBrush(Qt::black), std::max(s.width, 1), Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    // Turns the canvas's exclusive box into Qt's: corners 40,30 to 161,121 become l = 40, r = 160,
    // QRect(40, 30, 120, 90); a box one pixel thin or wide is drawn as a line.
    auto box = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool ellipse) {
      const int l = std::min(x1, x2);
      const int t = std::min(y1, y2);
      const int r = std::max(l, std::max(x1, x2) - 1);
      const int b = std::max(t, std::max(y1, y2) - 1);
      if (l == r || t == b) {
        painter.drawLine(QLineF(l, t, r, b));
      } else if (ellipse) {
        painter.drawEllipse(QRect(l, t, r - l, b - t));
      } else {
        painter.drawRect(QRect(l, t, r - l, b - t));
      }
    };
    switch (s.kind) {
      case 0: painter.drawLine(QLineF(s.a, s.b, s.c, s.d)); break;
      case 1: box(s.a, s.b, s.c, s.d, false); break;
      // The same box from centre - r to centre + r that Draw gives the canvas.
      case 2: box(s.a - s.c, s.b - s.c, s.a + s.c, s.b + s.c, true); break;
      default:
        // Top, right, bottom and left corners, in the same order Draw uses.
        painter.drawPolygon(QPolygon({QPoint(s.a, s.b - s.d), QPoint(s.a + s.c, s.b),
                                      QPoint(s.a, s.b + s.d), QPoint(s.a - s.c, s.b)}));
        break;
    }
    return image;
  }

  void Draw(const Shape& s) {
    canvas->Pen().SetWidth(s.width);
    switch (s.kind) {
      case 0:
        canvas->MoveTo(s.a, s.b);
        canvas->LineTo(s.c, s.d);
        break;
      case 1: canvas->Rectangle(s.a, s.b, s.c, s.d); break;
      case 2: canvas->Ellipse(s.a - s.c, s.b - s.c, s.a + s.c, s.b + s.c); break;
      default:
        canvas->Polygon({{s.a, s.b - s.d}, {s.a + s.c, s.b}, {s.a, s.b + s.d}, {s.a - s.c, s.b}});
    }
  }

  // The same ink test as Ink, for any image.
  static bool InkIn(const QImage& image, int x, int y) {
    return (image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu;
  }

  // A pixel of `image` inked with nothing inked in `other` next to it.
  static std::string Stray(const QImage& image, const QImage& other) {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (!InkIn(image, x, y)) continue;
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy) {
          for (int dx = -1; dx <= 1 && !near; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            near = nx >= 0 && ny >= 0 && nx < kWidth && ny < kHeight && InkIn(other, nx, ny);
          }
        }
        if (!near) return std::to_string(x) + "," + std::to_string(y);
      }
    }
    return "";
  }
};

TEST_F(QtComparisonTest, RandomOutlinesStayWithinAPixelOfQts) {
  // A fixed seed, so every run draws the same 400 shapes.
  std::mt19937 random(20261212);
  // Both bounds are included.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int i = 0; i < 400; ++i) {
    Shape s{};
    // The kinds cycle, so each of the four gets 100 shapes.
    s.kind = i % 4;
    s.width = pick(0, 12);
    // Wholly inside the window: where a shape leaves it, a boundary a pixel
    // apart can meet the window's edge several pixels apart.
    constexpr int kMargin = 12;
    switch (s.kind) {
      case 0:
      case 1:
        s.a = pick(kMargin, kWidth - kMargin);
        s.b = pick(kMargin, kHeight - kMargin);
        // Qt draws nothing for a wide pen on a line of no length.
        do {
          s.c = pick(kMargin, kWidth - kMargin);
          s.d = pick(kMargin, kHeight - kMargin);
        } while (std::abs(s.c - s.a) <= 1 && std::abs(s.d - s.b) <= 1);
        break;
      case 2:
        // Qt's stroker leaves holes in circles smaller than its pen.
        s.c = pick(std::max(s.width, 1), 60);
        s.a = pick(kMargin + s.c, kWidth - kMargin - s.c);
        s.b = pick(kMargin + s.c, kHeight - kMargin - s.c);
        break;
      default:
        s.c = pick(1, 30);
        // Twice as tall as it is wide, so the rhombus has slanted edges in both steep and shallow
        // directions.
        s.d = 2 * s.c;
        s.a = pick(kMargin + s.c, kWidth - kMargin - s.c);
        s.b = pick(kMargin + s.d, kHeight - kMargin - s.d);
        break;
    }
    Clear();
    Draw(s);
    // Only the window-sized top-left part of the canvas image, matching Qt's image.
    const QImage ours = canvas->Image().copy(0, 0, kWidth, kHeight);
    const QImage qt = WithQt(s);
    const std::string what = "shape " + std::to_string(s.kind) + " (" + std::to_string(s.a) +
                             ", " + std::to_string(s.b) + ", " + std::to_string(s.c) + ", " +
                             std::to_string(s.d) + ") width " + std::to_string(s.width);
    // Checked both ways, so neither outline may have a pixel more than one away from the other.
    EXPECT_EQ(Stray(ours, qt), "") << what << ": ours inks a pixel away from Qt's outline";
    EXPECT_EQ(Stray(qt, ours), "") << what << ": Qt inks a pixel away from our outline";
  }
}

}  // namespace
