// The canvas: pen width rule, shapes by corners in any order, brush styles,
// colours, far-out coordinates and resizing.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/qt/Canvas.h"
#include "support/CanvasHelpers.h"
#include "platform/core/Colors.h"
#include "platform/qt/Forms.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

class CanvasTest : public ::testing::Test {
 protected:
  CanvasTest() {
    form.SetClientSize(200, 150);
    form.SetColor(clWhite);
    canvas = form.Canvas();
    canvas->Brush().SetStyle(bsClear);
  }

  uint32_t Pixel(int x, int y) { return canvas->Image().pixel(x, y) & 0xFFFFFF; }

  // Client pixels that are not white, as a string of '#' and '.' rows.
  std::string Ink() {
    const QImage& image = canvas->Image();
    std::string out;
    for (int y = 0; y < form.ClientHeight(); ++y) {
      for (int x = 0; x < form.ClientWidth(); ++x) {
        out += (image.pixel(x, y) & 0xFFFFFF) == kWhite ? '.' : '#';
      }
      out += '\n';
    }
    return out;
  }

  int InkInColumn(int x) {
    int n = 0;
    for (int y = 0; y < form.ClientHeight(); ++y) n += Pixel(x, y) != kWhite;
    return n;
  }

  void Clear() { ClearToWhite(*canvas); }

  TForm form;
  TCanvas* canvas;
};

TEST_F(CanvasTest, StartsInTheWindowColourWithTheClientSize) {
  const QImage& image = canvas->Image();
  EXPECT_GE(image.width(), 200);
  EXPECT_GE(image.height(), 150);
  EXPECT_EQ(canvas->ClientRect(), (TRect{0, 0, 200, 150}));
  EXPECT_EQ(Ink().find('#'), std::string::npos);
}

TEST_F(CanvasTest, PenWidthRule) {
  TPen& pen = canvas->Pen();
  pen.SetWidth(7);
  pen.SetWidth(-5);  // ignored
  EXPECT_EQ(pen.Width(), 7);
  canvas->MoveTo(20, 30);
  canvas->LineTo(180, 30);
  EXPECT_EQ(InkInColumn(100), 7);

  Clear();
  pen.SetWidth(0);
  EXPECT_EQ(pen.Width(), 0);
  canvas->MoveTo(20, 30);
  canvas->LineTo(180, 30);
  EXPECT_EQ(InkInColumn(100), 1);
  const std::string widthZero = Ink();

  Clear();
  pen.SetWidth(1);
  canvas->MoveTo(20, 30);
  canvas->LineTo(180, 30);
  EXPECT_EQ(Ink(), widthZero);
}

struct CornerCase {
  const char* name;
  int32_t width;
  TBrushStyle brush;
};

void PrintTo(const CornerCase& c, std::ostream* os) {
  *os << c.name << " (pen width " << c.width << ", brush "
      << (c.brush == bsSolid ? "solid" : "clear") << ")";
}

class CornerOrderTest : public CanvasTest, public ::testing::WithParamInterface<CornerCase> {};

// The same two corners in any order cover the same pixels.
TEST_P(CornerOrderTest, RectangleAndEllipseCoverTheSamePixelsWhicheverWayDragged) {
  canvas->Pen().SetWidth(GetParam().width);
  canvas->Brush().SetStyle(GetParam().brush);
  canvas->Brush().SetColor(clRed);
  const TRect orders[] = {{30, 20, 121, 91}, {121, 91, 30, 20}, {30, 91, 121, 20},
                          {121, 20, 30, 91}};
  for (bool ellipse : {false, true}) {
    std::string first;
    for (const TRect& r : orders) {
      Clear();
      canvas->Brush().SetStyle(GetParam().brush);
      if (ellipse) {
        canvas->Ellipse(r.Left, r.Top, r.Right, r.Bottom);
      } else {
        canvas->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
      }
      const std::string ink = Ink();
      EXPECT_NE(ink.find('#'), std::string::npos);
      if (first.empty()) {
        first = ink;
      } else {
        EXPECT_EQ(ink, first) << (ellipse ? "ellipse " : "rectangle ") << r.Left << ","
                              << r.Top << "," << r.Right << "," << r.Bottom;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pens, CornerOrderTest,
                         ::testing::Values(CornerCase{"Thin", 1, bsClear},
                                           CornerCase{"Wide", 6, bsClear},
                                           CornerCase{"ThinFilled", 1, bsSolid},
                                           CornerCase{"WideFilled", 5, bsSolid}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(CanvasTest, RectangleCoversFromTheSmallerCornerToOneBeforeTheLarger) {
  canvas->Rectangle(120, 90, 30, 20);
  EXPECT_EQ(Pixel(30, 20), 0u);
  EXPECT_EQ(Pixel(119, 89), 0u);
  EXPECT_EQ(Pixel(119, 20), 0u);
  EXPECT_EQ(Pixel(120, 50), kWhite);
  EXPECT_EQ(Pixel(29, 50), kWhite);
  EXPECT_EQ(Pixel(70, 90), kWhite);
  EXPECT_EQ(Pixel(70, 19), kWhite);
  // A clear brush leaves the inside as it was.
  EXPECT_EQ(Pixel(70, 50), kWhite);
}

TEST_F(CanvasTest, ClearBrushKeepsTheInsideAndSolidBrushFillsIt) {
  canvas->Brush().SetStyle(bsSolid);
  canvas->Brush().SetColor(clRed);
  canvas->Pen().SetColor(clRed);
  canvas->Rectangle(0, 0, 200, 150);
  canvas->Pen().SetColor(clBlack);
  canvas->Brush().SetColor(0x00FF00);  // green: no fill with the clear style
  canvas->Brush().SetStyle(bsClear);
  canvas->Rectangle(40, 40, 100, 100);
  canvas->Ellipse(110, 40, 170, 100);
  canvas->Polygon({{70, 105}, {90, 125}, {70, 145}, {50, 125}});
  EXPECT_EQ(Pixel(70, 70), 0xFF0000u);
  EXPECT_EQ(Pixel(140, 70), 0xFF0000u);
  EXPECT_EQ(Pixel(70, 125), 0xFF0000u);
  EXPECT_EQ(Pixel(40, 70), 0u);

  canvas->Brush().SetStyle(bsSolid);
  canvas->Rectangle(40, 40, 100, 100);
  canvas->Ellipse(110, 40, 170, 100);
  canvas->Polygon({{70, 105}, {90, 125}, {70, 145}, {50, 125}});
  EXPECT_EQ(Pixel(70, 70), 0x00FF00u);
  EXPECT_EQ(Pixel(140, 70), 0x00FF00u);
  EXPECT_EQ(Pixel(70, 125), 0x00FF00u);
  EXPECT_EQ(Pixel(40, 70), 0u);
}

// How the program clears: a solid white brush and a white pen over the client
// rectangle, whatever the pen's width.
TEST_F(CanvasTest, WhiteRectangleOverTheClientRectangleClearsEverything) {
  for (int32_t width : {1, 9}) {
    canvas->Pen().SetWidth(12);
    canvas->MoveTo(0, 0);
    canvas->LineTo(199, 149);
    canvas->Rectangle(0, 0, 200, 150);
    canvas->Pen().SetWidth(width);
    Clear();
    EXPECT_EQ(Ink().find('#'), std::string::npos) << "pen width " << width;
  }
}

TEST_F(CanvasTest, EllipseIsInscribedInItsRectangle) {
  canvas->Ellipse(105, 105, 95, 95);  // circle of radius 5 around (100, 100)
  int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (Pixel(x, y) != kWhite) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
  }
  EXPECT_EQ(minX, 95);
  EXPECT_EQ(maxX, 104);
  EXPECT_EQ(minY, 95);
  EXPECT_EQ(maxY, 104);
  EXPECT_EQ(Pixel(100, 100), kWhite);
  EXPECT_EQ(Pixel(95, 100), 0u);
  EXPECT_EQ(Pixel(100, 95), 0u);
}

TEST_F(CanvasTest, PolygonIsClosed) {
  // Rhombus around (100, 75): the last edge runs from D back to A.
  canvas->Polygon({{100, 35}, {120, 75}, {100, 115}, {80, 75}});
  EXPECT_EQ(Pixel(100, 35), 0u);
  EXPECT_EQ(Pixel(120, 75), 0u);
  EXPECT_EQ(Pixel(100, 115), 0u);
  EXPECT_EQ(Pixel(80, 75), 0u);
  EXPECT_EQ(Pixel(90, 55), 0u);  // on the edge D-A
  EXPECT_EQ(Pixel(100, 75), kWhite);
}

struct ColorCase {
  const char* name;
  TColor color;
  uint32_t rgb;
};

void PrintTo(const ColorCase& c, std::ostream* os) {
  char text[64];
  std::snprintf(text, sizeof text, " (colour $%08X drawn as %06X)",
                static_cast<uint32_t>(c.color), c.rgb);
  *os << c.name << text;
}

class CanvasColorTest : public CanvasTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(CanvasColorTest, ColourValuesAreDrawnInTheirRgb) {
  canvas->Pen().SetColor(GetParam().color);
  canvas->Pen().SetWidth(3);
  canvas->MoveTo(10, 10);
  canvas->LineTo(100, 10);
  EXPECT_EQ(Pixel(50, 10), GetParam().rgb);
  EXPECT_EQ(Pixel(50, 10), ColorToRGB(GetParam().color));
}

INSTANTIATE_TEST_SUITE_P(
    Colors, CanvasColorTest,
    ::testing::Values(ColorCase{"Red", clRed, 0xFF0000},
                      ColorCase{"BlueGreenRedOrder", 0x00123456, 0x563412},
                      ColorCase{"HighByteIgnored", 0x05123456, 0x563412},
                      ColorCase{"NoColourValue", clNone, 0xFFFFFF},
                      ColorCase{"SystemWindowText", static_cast<TColor>(0xFF000008u), 0x000000},
                      ColorCase{"SystemButtonFace", clBtnFace, 0xF0F0F0}),
    [](const auto& test) { return std::string(test.param.name); });

// Any Qt message while drawing fails the test.
class QtMessageTrap {
 public:
  QtMessageTrap() { previous_ = qInstallMessageHandler(&QtMessageTrap::Handle); }
  ~QtMessageTrap() { qInstallMessageHandler(previous_); }
  QtMessageTrap(const QtMessageTrap&) = delete;
  QtMessageTrap& operator=(const QtMessageTrap&) = delete;

 private:
  static void Handle(QtMsgType, const QMessageLogContext&, const QString& message) {
    ADD_FAILURE() << "Qt message: " << message.toStdString();
  }
  QtMessageHandler previous_;
};

constexpr int32_t kFar = 2000000000;

// Each call on a white picture, with pens up to one wider than any window and
// both brushes: the window shows what the geometry puts there, and Qt has
// nothing to say. The pen reaches half its width to either side of the path.
// The window, 200 by 150 at the origin, lies deep inside the huge rectangle,
// ellipse and rhombus, whose outlines stay at least 400,000,000 pixels away
// even with the widest pen, so only their brush can show; the far shapes at
// x 2,000,000,000 - 20 and more never reach it.
TEST_F(CanvasTest, HugeCoordinatesDrawWhatCanBeSeenWithoutMessages) {
  QtMessageTrap trap;
  constexpr uint32_t kBlack = 0x000000;
  constexpr uint32_t kRed = 0xFF0000;
  struct Spot {
    int x, y;
    uint32_t rgb;
  };
  // The corners and the middle of the window, all in one colour.
  auto everywhere = [](uint32_t rgb) {
    return std::vector<Spot>{{0, 0, rgb}, {199, 0, rgb}, {0, 149, rgb}, {199, 149, rgb},
                             {100, 75, rgb}};
  };
  for (const int32_t width : {1, 40, kFar}) {
    for (const TBrushStyle brush : {bsClear, bsSolid}) {
      SCOPED_TRACE(testing::Message() << "pen width " << width << ", brush "
                                      << (brush == bsSolid ? "solid red" : "clear"));
      auto check = [&](const char* what, const std::function<void()>& draw,
                       const std::vector<Spot>& spots) {
        Clear();
        canvas->Pen().SetWidth(width);
        canvas->Brush().SetStyle(brush);
        canvas->Brush().SetColor(clRed);
        draw();
        for (const Spot& s : spots) {
          EXPECT_EQ(Pixel(s.x, s.y), s.rgb) << what << " at " << s.x << "," << s.y;
        }
      };
      const std::vector<Spot> nothing = everywhere(kWhite);
      const std::vector<Spot> brushOnly = everywhere(brush == bsSolid ? kRed : kWhite);

      // The diagonal y = x through the window: a pixel's distance from it is
      // |x - y| / sqrt(2).
      std::vector<Spot> diagonal;
      if (width == 1) {
        diagonal = {{0, 0, kBlack},     {75, 75, kBlack},  {149, 149, kBlack},
                    {101, 100, kWhite}, {100, 101, kWhite}, {199, 0, kWhite},
                    {0, 149, kWhite},   {199, 149, kWhite}};
      } else if (width == 40) {
        // Within 20 of the path: 10.6 and 14.1 away; beyond it: 24.7.
        diagonal = {{0, 0, kBlack},     {100, 100, kBlack}, {100, 85, kBlack},
                    {100, 120, kBlack}, {100, 65, kWhite},  {100, 135, kWhite},
                    {199, 0, kWhite},   {0, 149, kWhite}};
      } else {
        diagonal = everywhere(kBlack);
      }
      check("diagonal", [&] {
        canvas->MoveTo(-kFar, -kFar);
        canvas->LineTo(kFar, kFar);
      }, diagonal);
      check("far upright line", [&] {
        canvas->MoveTo(kFar, kFar);
        canvas->LineTo(kFar, -kFar);
      }, nothing);
      check("rectangle around the window",
            [&] { canvas->Rectangle(-kFar, -kFar, kFar, kFar); }, brushOnly);
      check("far small rectangle",
            [&] { canvas->Rectangle(kFar, kFar, kFar - 10, kFar - 10); }, nothing);
      check("circle around the window",
            [&] { canvas->Ellipse(-kFar, -kFar, kFar, kFar); }, brushOnly);
      check("far small ellipse", [&] { canvas->Ellipse(kFar - 20, 5, kFar, 25); }, nothing);
      check("rhombus around the window",
            [&] { canvas->Polygon({{0, -kFar}, {kFar, 0}, {0, kFar}, {-kFar, 0}}); },
            brushOnly);
      check("far single point", [&] { canvas->Polygon({{kFar, kFar}}); }, nothing);
    }
  }
}

TEST_F(CanvasTest, HugeLineShowsItsVisiblePart) {
  QtMessageTrap trap;
  canvas->MoveTo(-kFar, 50);
  canvas->LineTo(kFar, 50);
  canvas->MoveTo(60, kFar);
  canvas->LineTo(60, -kFar);
  for (int x : {0, 100, 199}) EXPECT_EQ(Pixel(x, 50), 0u) << x;
  for (int y : {0, 100, 149}) EXPECT_EQ(Pixel(60, y), 0u) << y;
  EXPECT_EQ(InkInColumn(100), 1);
}

TEST_F(CanvasTest, HugeRectangleFillsOrOutlinesWhatCanBeSeen) {
  QtMessageTrap trap;
  // Its outline lies far away: nothing shows with a clear brush.
  canvas->Pen().SetWidth(5);
  canvas->Rectangle(kFar, kFar, -kFar, -kFar);
  EXPECT_EQ(Ink().find('#'), std::string::npos);
  // Left edge at x 10, the others far away.
  canvas->Pen().SetWidth(1);
  canvas->Rectangle(10, -kFar, kFar, kFar);
  EXPECT_EQ(InkInColumn(10), 150);
  EXPECT_EQ(InkInColumn(11), 0);
  canvas->Brush().SetStyle(bsSolid);
  canvas->Brush().SetColor(clRed);
  canvas->Rectangle(-kFar, -kFar, kFar, kFar);
  EXPECT_EQ(Pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(Pixel(199, 149), 0xFF0000u);
}

TEST_F(CanvasTest, HugeCircleShowsItsArcNearTheWindow) {
  QtMessageTrap trap;
  // A circle of radius 1,000,000,050 whose lowest point is (100, 49): near
  // the window its outline is a nearly flat arc.
  const int32_t r = 1000000050;
  const int32_t cy = 49 - r;
  canvas->Ellipse(100 - r, cy - r, 100 + r + 1, cy + r + 1);
  int inkRow = -1;
  for (int y = 0; y < 150; ++y) {
    if (Pixel(100, y) != kWhite) inkRow = y;
  }
  EXPECT_GE(inkRow, 48);
  EXPECT_LE(inkRow, 50);
  EXPECT_EQ(InkInColumn(100), 1);
  EXPECT_EQ(InkInColumn(0), 1);
  // Filled: inside is the part above the arc.
  canvas->Brush().SetStyle(bsSolid);
  canvas->Brush().SetColor(clRed);
  canvas->Ellipse(100 - r, cy - r, 100 + r + 1, cy + r + 1);
  EXPECT_EQ(Pixel(100, 10), 0xFF0000u);
  EXPECT_EQ(Pixel(100, 100), kWhite);
}

TEST_F(CanvasTest, HugePolygonFillsWhatCanBeSeen) {
  QtMessageTrap trap;
  canvas->Brush().SetStyle(bsSolid);
  canvas->Brush().SetColor(clRed);
  // A triangle whose top edge runs along y 60 across the window.
  canvas->Polygon({{-kFar, 60}, {kFar, 60}, {0, kFar}});
  EXPECT_EQ(Pixel(100, 60), 0u);
  EXPECT_EQ(Pixel(100, 100), 0xFF0000u);
  EXPECT_EQ(Pixel(100, 30), kWhite);
}

TEST_F(CanvasTest, ResizeKeepsThePictureAndTheNewAreaIsWhite) {
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  canvas->Pen().SetColor(clRed);
  canvas->MoveTo(10, 10);
  canvas->LineTo(190, 10);
  form.resize(300, 250);
  EXPECT_EQ(form.Canvas(), canvas);
  EXPECT_GE(canvas->Image().width(), 300);
  EXPECT_EQ(canvas->ClientRect(), (TRect{0, 0, 300, 250}));
  EXPECT_EQ(Pixel(100, 10), 0xFF0000u);
  EXPECT_EQ(Pixel(250, 10), kWhite);
  EXPECT_EQ(Pixel(100, 200), kWhite);
}

// What fell outside a shrunken window is gone when it grows again: the
// grown area is white, not the picture of before.
TEST_F(CanvasTest, AreaRegainedAfterShrinkingIsWhite) {
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  canvas->Pen().SetColor(clRed);
  canvas->MoveTo(10, 100);
  canvas->LineTo(190, 100);
  canvas->MoveTo(10, 10);
  canvas->LineTo(190, 10);
  form.resize(150, 80);
  form.resize(200, 150);
  EXPECT_EQ(Pixel(100, 10), 0xFF0000u);
  EXPECT_EQ(Pixel(170, 10), kWhite);
  EXPECT_EQ(Pixel(100, 100), kWhite);
}

TEST_F(CanvasTest, WindowColourChangeRepaintsTheCanvas) {
  canvas->MoveTo(10, 10);
  canvas->LineTo(100, 10);
  form.SetColor(clRed);
  EXPECT_EQ(Pixel(50, 10), 0xFF0000u);
  EXPECT_EQ(Pixel(150, 100), 0xFF0000u);
}

}  // namespace
