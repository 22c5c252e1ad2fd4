// The drawing surface of a window: pen, brush and the drawing operations the
// program uses. Everything is painted at once into an image the size of the
// window's client area; the window's paint pass only shows that image.
// Outlines (and rectangles) are rasterised straight into the image's memory
// (platform/Raster.h); filled ellipses and polygons, and screens whose device
// pixel ratio is no whole number, go through QPainter.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <cstdint>
#include <vector>

#include "platform/core/Colors.h"
#include "platform/core/Raster.h"
#include "platform/core/Types.h"

class QWidget;

class TPen {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor color) { color_ = color; }
  // A negative width is ignored; 0 draws one pixel wide, like 1.
  int32_t Width() const { return width_; }
  void SetWidth(int32_t width) {
    if (width >= 0) width_ = width;
  }

 private:
  TColor color_ = clBlack;
  int32_t width_ = 1;
};

enum TBrushStyle { bsSolid, bsClear };

class TBrush {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor color) { color_ = color; }
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle style) { style_ = style; }

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

class TCanvas {
 public:
  // `surface` is the widget whose client area the canvas covers; the image
  // starts filled with `background`.
  TCanvas(QWidget* surface, QColor background);
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;
  ~TCanvas();

  TPen& Pen() { return pen_; }
  TBrush& Brush() { return brush_; }

  // Coordinates are client pixels and may be any 32-bit value; what lies far
  // outside the client area is cut away before painting.
  void MoveTo(int32_t x, int32_t y);
  void LineTo(int32_t x, int32_t y);
  TPoint PenPos() const { return penPos_; }
  // The rectangle with two opposite corners in either order; it covers the
  // pixels from the smaller coordinate up to one less than the larger one.
  // Outline with the pen, inside with the brush.
  void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void Rectangle(const TRect& rect);
  // The ellipse inscribed in that rectangle.
  void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  // The closed outline through the points and back to the first.
  void Polygon(const std::vector<TPoint>& points);
  // (0, 0, client width, client height).
  TRect ClientRect() const;
  // Lets go of the drawing objects; repaints nothing.
  void Refresh();

  // What has been painted, in device pixels (its device pixel ratio set).
  const QImage& Image();

  // For the owning window.
  QSize ClientSize() const { return clientSize_; }
  void Resize(QSize clientSize, QColor background);
  void Fill(QColor background);
  void PaintOn(QPainter& painter, const QRect& region);

 private:
  QPainter& Painter();
  void EndPainting();
  // Direct drawing: the image memory with the device pixel ratio a whole
  // number. The painter is ended first.
  bool Direct() const;
  int DeviceRatio() const;
  Raster::Target Target();
  Raster::Pen RasterPen() const;
  double Device(int64_t v) const;
  void DirectSegment(const Raster::Target& target, const Raster::Pen& pen, int64_t x0,
                     int64_t y0, int64_t x1, int64_t y1);
  void DirectRectangle(int64_t left, int64_t top, int64_t right, int64_t bottom);
  void Changed();
  QPen MakePen() const;
  QBrush MakeBrush() const;
  double PenReach() const;
  void StrokeSegment(QPainter& painter, double x0, double y0, double x1, double y1);
  void LargeEllipse(QPainter& painter, double left, double top, double right,
                    double bottom);

  QWidget* surface_;
  QImage image_;
  QSize clientSize_;
  QPainter painter_;
  bool updatePending_ = false;
  TPen pen_;
  TBrush brush_;
  TPoint penPos_;
};
