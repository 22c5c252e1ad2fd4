#include "platform/qt/Canvas.h"

#include <QPolygonF>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/qt/QtColor.h"

namespace {

// Wider pens than this are painted this wide; no window is that large.
constexpr int32_t kMaxPaintedPenWidth = 16384;
// Ellipses whose bounding box stays this close to the client area are left
// to Qt; larger ones are computed here, only where they can be seen.
constexpr int kDirectEllipseReach = 32768;

struct Box {
  double left, top, right, bottom;
  bool Contains(double x, double y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
};

// Cuts the segment to the box (Liang-Barsky). False when nothing is left.
bool ClipSegment(const Box& box, double& x0, double& y0, double& x1, double& y1) {
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  double t0 = 0.0;
  double t1 = 1.0;
  auto edge = [&](double p, double q) {
    if (p == 0.0) return q >= 0.0;
    const double r = q / p;
    if (p < 0.0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  if (!edge(-dx, x0 - box.left) || !edge(dx, box.right - x0) ||
      !edge(-dy, y0 - box.top) || !edge(dy, box.bottom - y0)) {
    return false;
  }
  const double sx = x0;
  const double sy = y0;
  if (t1 < 1.0) {
    x1 = sx + t1 * dx;
    y1 = sy + t1 * dy;
  }
  if (t0 > 0.0) {
    x0 = sx + t0 * dx;
    y0 = sy + t0 * dy;
  }
  return true;
}

// Cuts a closed polygon to the box (Sutherland-Hodgman); the part inside the
// box fills the same pixels as the whole polygon would.
QPolygonF ClipPolygon(const Box& box, QPolygonF poly) {
  enum Side { kLeft, kTop, kRight, kBottom };
  auto inside = [&](const QPointF& p, Side side) {
    switch (side) {
      case kLeft: return p.x() >= box.left;
      case kTop: return p.y() >= box.top;
      case kRight: return p.x() <= box.right;
      case kBottom: return p.y() <= box.bottom;
    }
    return true;
  };
  auto cross = [&](const QPointF& a, const QPointF& b, Side side) {
    double t = 0.0;
    switch (side) {
      case kLeft: t = (box.left - a.x()) / (b.x() - a.x()); break;
      case kTop: t = (box.top - a.y()) / (b.y() - a.y()); break;
      case kRight: t = (box.right - a.x()) / (b.x() - a.x()); break;
      case kBottom: t = (box.bottom - a.y()) / (b.y() - a.y()); break;
    }
    return a + (b - a) * t;
  };
  for (Side side : {kLeft, kTop, kRight, kBottom}) {
    if (poly.isEmpty()) break;
    QPolygonF out;
    QPointF prev = poly.last();
    for (const QPointF& cur : poly) {
      const bool curIn = inside(cur, side);
      const bool prevIn = inside(prev, side);
      if (curIn) {
        if (!prevIn) out << cross(prev, cur, side);
        out << cur;
      } else if (prevIn) {
        out << cross(prev, cur, side);
      }
      prev = cur;
    }
    poly = out;
  }
  return poly;
}

QPoint ToPoint(const TPoint& p) { return QPoint(p.x, p.y); }

}  // namespace

TCanvas::TCanvas(QWidget* surface, QColor background)
    : surface_(surface), clientSize_(surface->size()) {
  const qreal dpr = surface_->devicePixelRatioF();
  image_ = QImage(QSize(static_cast<int>(std::ceil(clientSize_.width() * dpr)),
                        static_cast<int>(std::ceil(clientSize_.height() * dpr))),
                  QImage::Format_RGB32);
  image_.setDevicePixelRatio(dpr);
  image_.fill(background);
}

TCanvas::~TCanvas() { EndPainting(); }

QPainter& TCanvas::Painter() {
  if (!painter_.isActive()) {
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
  }
  return painter_;
}

void TCanvas::EndPainting() {
  if (painter_.isActive()) painter_.end();
}

void TCanvas::Changed() {
  if (!updatePending_) {
    updatePending_ = true;
    surface_->update();
  }
}

QPen TCanvas::MakePen() const {
  const int32_t width = std::clamp(pen_.Width(), int32_t{1}, kMaxPaintedPenWidth);
  return QPen(QBrush(ToQColor(pen_.Color())), width, Qt::SolidLine, Qt::RoundCap,
              Qt::RoundJoin);
}

QBrush TCanvas::MakeBrush() const {
  if (brush_.Style() == bsClear) return Qt::NoBrush;
  return QBrush(ToQColor(brush_.Color()));
}

// How far outside the client area geometry may lie and still not be seen,
// with a margin.
double TCanvas::PenReach() const {
  return std::clamp(pen_.Width(), int32_t{1}, kMaxPaintedPenWidth) / 2.0 + 16.0;
}

void TCanvas::MoveTo(int32_t x, int32_t y) { penPos_ = {x, y}; }

void TCanvas::StrokeSegment(QPainter& painter, double x0, double y0, double x1,
                            double y1) {
  const double reach = PenReach();
  const Box box{-reach, -reach, clientSize_.width() + reach,
                clientSize_.height() + reach};
  if (box.Contains(x0, y0) && box.Contains(x1, y1)) {
    painter.drawLine(QLineF(x0, y0, x1, y1));  // the usual case
    return;
  }
  if (ClipSegment(box, x0, y0, x1, y1)) {
    painter.drawLine(QLineF(x0, y0, x1, y1));
  }
}

// The image holds whole device pixels per client pixel: outlines are drawn
// straight into it. A client pixel is then a square of ratio x ratio device
// pixels, and a pen w client pixels wide is w x ratio device pixels wide.
bool TCanvas::Direct() const {
  const qreal dpr = image_.devicePixelRatio();
  return !image_.isNull() && image_.format() == QImage::Format_RGB32 && dpr >= 1.0 &&
         dpr <= 64.0 && dpr == std::floor(dpr);
}

int TCanvas::DeviceRatio() const { return static_cast<int>(image_.devicePixelRatio()); }

Raster::Target TCanvas::Target() {
  EndPainting();
  const int64_t ratio = DeviceRatio();
  Raster::Target target;
  target.bits = reinterpret_cast<uint32_t*>(image_.bits());
  target.stride = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(uint32_t));
  target.width = static_cast<int>(std::min<int64_t>(image_.width(), clientSize_.width() * ratio));
  target.height =
      static_cast<int>(std::min<int64_t>(image_.height(), clientSize_.height() * ratio));
  return target;
}

Raster::Pen TCanvas::RasterPen() const {
  Raster::Pen pen;
  pen.pixel = 0xFF000000u | ColorToRGB(pen_.Color());
  pen.width = static_cast<double>(std::max(pen_.Width(), int32_t{1})) * DeviceRatio();
  pen.thin = pen_.Width() <= 1;
  return pen;
}

// Where a whole client coordinate lies in device pixels. The path of an
// outline runs through the centres of its client pixels when the pen is an odd
// number of pixels wide, and along their top left edges when it is even: a
// horizontal or vertical line w pixels wide then covers exactly w rows or
// columns (for even widths, w / 2 on the near side of the line's pixels and
// w / 2 - 1 beyond them).
double TCanvas::Device(int64_t v) const {
  const int32_t width = std::max(pen_.Width(), int32_t{1});
  const double offset = width % 2 == 1 ? 0.5 : 0.0;
  return (static_cast<double>(v) + offset) * DeviceRatio();
}

void TCanvas::DirectSegment(const Raster::Target& target, const Raster::Pen& pen, int64_t x0,
                            int64_t y0, int64_t x1, int64_t y1) {
  Raster::Segment(target, pen, Device(x0), Device(y0), Device(x1), Device(y1));
}

void TCanvas::LineTo(int32_t x, int32_t y) {
  const TPoint from = penPos_;
  penPos_ = {x, y};
  if (Direct()) {
    DirectSegment(Target(), RasterPen(), from.x, from.y, x, y);
  } else {
    QPainter& painter = Painter();
    painter.setPen(MakePen());
    StrokeSegment(painter, from.x, from.y, x, y);
  }
  Changed();
}

void TCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Pixel columns left..right-1 and rows top..bottom-1, computed in 64 bits.
  const int64_t left = std::min(x1, x2);
  const int64_t top = std::min(y1, y2);
  const int64_t right = std::max(left, int64_t{std::max(x1, x2)} - 1);
  const int64_t bottom = std::max(top, int64_t{std::max(y1, y2)} - 1);
  if (Direct()) {
    DirectRectangle(left, top, right, bottom);
    Changed();
    return;
  }
  QPainter& painter = Painter();
  painter.setPen(MakePen());
  if (left == right || top == bottom) {
    StrokeSegment(painter, static_cast<double>(left), static_cast<double>(top),
                  static_cast<double>(right), static_cast<double>(bottom));
    Changed();
    return;
  }
  // Edges beyond the reach of the pen are moved in to it: what can be seen
  // stays the same.
  const auto reach = static_cast<int64_t>(std::ceil(PenReach()));
  auto clampX = [&](int64_t v) {
    return static_cast<int>(std::clamp(v, -reach, clientSize_.width() + reach));
  };
  auto clampY = [&](int64_t v) {
    return static_cast<int>(std::clamp(v, -reach, clientSize_.height() + reach));
  };
  const int l = clampX(left);
  const int t = clampY(top);
  const int r = clampX(right);
  const int b = clampY(bottom);
  painter.setBrush(MakeBrush());
  // A QRect of width w is outlined over w + 1 columns.
  painter.drawRect(QRect(l, t, r - l, b - t));
  Changed();
}

// The box of client pixels [left, right] x [top, bottom]: the brush fills it,
// then the pen outlines it along its outer pixels. Clearing (the whole client
// area filled and outlined in one colour) is a plain fill of the image.
void TCanvas::DirectRectangle(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  const bool flat = left == right || top == bottom;
  if (brush_.Style() == bsSolid && !flat) {
    const uint32_t fill = 0xFF000000u | ColorToRGB(brush_.Color());
    if (left <= 0 && top <= 0 && right >= clientSize_.width() - 1 &&
        bottom >= clientSize_.height() - 1 && fill == RasterPen().pixel) {
      EndPainting();
      image_.fill(fill);
      return;
    }
    const int64_t ratio = DeviceRatio();
    // Far-out corners are brought in first: no product overflows.
    const int64_t limit = int64_t{1} << 40;
    Raster::FillBox(Target(), std::clamp(left, -limit, limit) * ratio,
                    std::clamp(top, -limit, limit) * ratio,
                    (std::clamp(right, -limit, limit) + 1) * ratio - 1,
                    (std::clamp(bottom, -limit, limit) + 1) * ratio - 1, fill);
  }
  const Raster::Target target = Target();
  const Raster::Pen pen = RasterPen();
  if (flat) {
    DirectSegment(target, pen, left, top, right, bottom);
    return;
  }
  DirectSegment(target, pen, left, top, right, top);
  DirectSegment(target, pen, right, top, right, bottom);
  DirectSegment(target, pen, right, bottom, left, bottom);
  DirectSegment(target, pen, left, bottom, left, top);
}

void TCanvas::Rectangle(const TRect& rect) {
  Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom);
}

void TCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int64_t left = std::min(x1, x2);
  const int64_t top = std::min(y1, y2);
  const int64_t right = std::max(left, int64_t{std::max(x1, x2)} - 1);
  const int64_t bottom = std::max(top, int64_t{std::max(y1, y2)} - 1);
  const bool flat = left == right || top == bottom;
  if (Direct() && (flat || brush_.Style() == bsClear)) {
    const Raster::Target target = Target();
    if (flat) {
      DirectSegment(target, RasterPen(), left, top, right, bottom);
    } else {
      // The outline runs through the outer pixels of the box.
      const double ratio = DeviceRatio();
      Raster::EllipseOutline(target, RasterPen(), (Device(left) + Device(right)) / 2.0,
                             (Device(top) + Device(bottom)) / 2.0,
                             static_cast<double>(right - left) / 2.0 * ratio,
                             static_cast<double>(bottom - top) / 2.0 * ratio);
    }
    Changed();
    return;
  }
  QPainter& painter = Painter();
  painter.setPen(MakePen());
  if (flat) {
    StrokeSegment(painter, static_cast<double>(left), static_cast<double>(top),
                  static_cast<double>(right), static_cast<double>(bottom));
    Changed();
    return;
  }
  painter.setBrush(MakeBrush());
  const auto reach = static_cast<int64_t>(kDirectEllipseReach);
  const bool nearby = left >= -reach && top >= -reach &&
                      right <= clientSize_.width() + reach &&
                      bottom <= clientSize_.height() + reach;
  if (nearby) {
    painter.drawEllipse(QRect(static_cast<int>(left), static_cast<int>(top),
                              static_cast<int>(right - left),
                              static_cast<int>(bottom - top)));
  } else {
    LargeEllipse(painter, static_cast<double>(left), static_cast<double>(top),
                 static_cast<double>(right), static_cast<double>(bottom));
  }
  Changed();
}

// An ellipse far larger than the window: the inside is filled row by row over
// the client area, and the outline is drawn only along the arcs that pass near
// it, as a polyline with points at most a couple of pixels apart.
void TCanvas::LargeEllipse(QPainter& painter, double left, double top, double right,
                           double bottom) {
  const double cx = (left + right) / 2.0;
  const double cy = (top + bottom) / 2.0;
  const double a = (right - left) / 2.0;
  const double b = (bottom - top) / 2.0;
  const int width = clientSize_.width();
  const int height = clientSize_.height();

  if (brush_.Style() == bsSolid) {
    painter.save();
    painter.setPen(Qt::NoPen);
    for (int y = 0; y < height; ++y) {
      const double t = (y + 0.5 - cy) / b;
      if (std::abs(t) >= 1.0) continue;
      const double half = a * std::sqrt((1.0 - t) * (1.0 + t));
      const double from = std::max(std::ceil(cx - half), -1.0);
      const double to = std::min(std::floor(cx + half), width + 1.0);
      if (to < from) continue;
      painter.drawRect(QRectF(from, y, to - from + 1.0, 1.0));
    }
    painter.restore();
  }

  const double reach = PenReach();
  const Box box{-reach, -reach, width + reach, height + reach};
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  auto at = [&](double th) { return QPointF(cx + a * std::cos(th), cy + b * std::sin(th)); };

  // The angles where the ellipse crosses the box's edges split it into arcs
  // that lie wholly inside or wholly outside the box.
  std::vector<double> cuts{0.0, kTwoPi};
  for (double x : {box.left, box.right}) {
    const double c = (x - cx) / a;
    if (std::abs(c) < 1.0) {
      const double th = std::acos(c);
      cuts.push_back(th);
      cuts.push_back(kTwoPi - th);
    }
  }
  for (double y : {box.top, box.bottom}) {
    const double s = (y - cy) / b;
    if (std::abs(s) < 1.0) {
      const double th = std::asin(s);
      cuts.push_back(th < 0.0 ? th + kTwoPi : th);
      cuts.push_back(std::numbers::pi - th);
    }
  }
  std::sort(cuts.begin(), cuts.end());

  constexpr double kMaxChord = 2.0;
  constexpr int kMaxPoints = 1 << 20;
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    const double from = cuts[i];
    const double to = cuts[i + 1];
    if (!(to > from)) continue;
    const QPointF mid = at((from + to) / 2.0);
    if (!box.Contains(mid.x(), mid.y())) continue;
    QPolygonF arc;
    double th = from;
    QPointF p = at(th);
    arc << p;
    while (th < to && arc.size() < kMaxPoints) {
      const double speed = std::hypot(a * std::sin(th), b * std::cos(th));
      double step = std::min(to - th, kMaxChord / std::max(speed, 1e-9));
      QPointF q = at(th + step);
      while (std::hypot(q.x() - p.x(), q.y() - p.y()) > kMaxChord && step > 1e-15) {
        step /= 2.0;
        q = at(th + step);
      }
      th += step;
      p = q;
      arc << p;
    }
    painter.drawPolyline(arc);
  }
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
  if (points.empty()) return;
  if (Direct() && brush_.Style() == bsClear) {
    // Each edge with round ends: they join like the closed outline.
    const Raster::Target target = Target();
    const Raster::Pen pen = RasterPen();
    for (size_t i = 0; i < points.size(); ++i) {
      const TPoint& p = points[i];
      const TPoint& q = points[(i + 1) % points.size()];
      DirectSegment(target, pen, p.x, p.y, q.x, q.y);
    }
    Changed();
    return;
  }
  QPainter& painter = Painter();
  painter.setPen(MakePen());
  painter.setBrush(MakeBrush());
  const double reach = PenReach();
  const Box box{-reach, -reach, clientSize_.width() + reach,
                clientSize_.height() + reach};
  const bool whole = std::all_of(points.begin(), points.end(), [&](const TPoint& p) {
    return box.Contains(p.x, p.y);
  });
  if (whole) {
    QPolygon poly;
    poly.reserve(static_cast<qsizetype>(points.size()));
    for (const TPoint& p : points) poly << ToPoint(p);
    painter.drawPolygon(poly, Qt::OddEvenFill);
    Changed();
    return;
  }
  if (brush_.Style() == bsSolid) {
    QPolygonF poly;
    for (const TPoint& p : points) poly << QPointF(p.x, p.y);
    const QPolygonF inside = ClipPolygon(box, poly);
    if (!inside.isEmpty()) {
      painter.save();
      painter.setPen(Qt::NoPen);
      painter.drawPolygon(inside, Qt::OddEvenFill);
      painter.restore();
    }
  }
  // Round caps make the edges drawn one by one join like the outline would.
  for (size_t i = 0; i < points.size(); ++i) {
    const TPoint& p = points[i];
    const TPoint& q = points[(i + 1) % points.size()];
    StrokeSegment(painter, p.x, p.y, q.x, q.y);
  }
  Changed();
}

TRect TCanvas::ClientRect() const {
  return TRect{0, 0, surface_->width(), surface_->height()};
}

void TCanvas::Refresh() { EndPainting(); }

const QImage& TCanvas::Image() {
  EndPainting();
  return image_;
}

void TCanvas::Fill(QColor background) {
  EndPainting();
  image_.fill(background);
  Changed();
}

// The area the window gains is filled with the background; what lies in the
// old client area stays. The image never shrinks, but what falls outside the
// client area counts as gone, as on a window system that repaints exposed
// areas with the background.
void TCanvas::Resize(QSize clientSize, QColor background) {
  EndPainting();
  const qreal dpr = surface_->devicePixelRatioF();
  const QSize needed(static_cast<int>(std::ceil(clientSize.width() * dpr)),
                     static_cast<int>(std::ceil(clientSize.height() * dpr)));
  const QSize old = clientSize_;
  if (dpr != image_.devicePixelRatio() || needed.width() > image_.width() ||
      needed.height() > image_.height()) {
    QImage grown(needed.expandedTo(dpr == image_.devicePixelRatio() ? image_.size()
                                                                     : QSize()),
                 QImage::Format_RGB32);
    grown.setDevicePixelRatio(dpr);
    grown.fill(background);
    QPainter painter(&grown);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(old)), image_,
                      QRectF(QPointF(0, 0), QSizeF(old) * image_.devicePixelRatio()));
    painter.end();
    image_ = std::move(grown);
  }
  QPainter painter(&image_);
  if (clientSize.width() > old.width()) {
    painter.fillRect(QRect(old.width(), 0, clientSize.width() - old.width(),
                           clientSize.height()),
                     background);
  }
  if (clientSize.height() > old.height()) {
    painter.fillRect(QRect(0, old.height(), clientSize.width(),
                           clientSize.height() - old.height()),
                     background);
  }
  painter.end();
  clientSize_ = clientSize;
  Changed();
}

void TCanvas::PaintOn(QPainter& painter, const QRect& region) {
  EndPainting();
  updatePending_ = false;
  const qreal dpr = image_.devicePixelRatio();
  painter.drawImage(QRectF(region), image_,
                    QRectF(region.x() * dpr, region.y() * dpr, region.width() * dpr,
                           region.height() * dpr));
}
