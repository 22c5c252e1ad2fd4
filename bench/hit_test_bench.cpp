// The hit test of one mouse movement over N mixed shapes, beside its lower
// bound: the bare segment arithmetic (arc tangent, cosine, sine, three
// roundings, four comparisons per segment; the distance per circle) over the
// same shapes, with no checks and no bookkeeping.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "BenchSupport.h"
#include "editor/Geometry.h"
#include "editor/Skicco.h"

namespace {

// Mouse positions over the drawing area, visited in turn.
struct Path {
  std::array<TPoint, 64> points;
  Path() {
    for (std::size_t i = 0; i < points.size(); ++i) {
      const auto k = static_cast<int>(i);
      points[i] = {(k * 397) % kPictureWidth, 80 + (k * 211) % (kPictureHeight - 120)};
    }
  }
};
const Path kPath;

bool BareSegment(double X, double Y, double PX, double PY, double QX, double QY,
                 double w) {
  const double angle = std::atan2(QY - PY, QX - PX);
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double dx = X - PX;
  const double dy = Y - PY;
  const double along = std::nearbyint(dx * c + dy * s);
  const double across = std::nearbyint(dy * c - dx * s);
  const double length = std::nearbyint((QX - PX) * c + (QY - PY) * s);
  return -w < across && across < w && -w < along && along < length + w;
}

double Tolerance(int32_t width) { return width > 3 ? width : 3; }

bool BareQuad(double X, double Y, const std::array<double, 8>& v, double w) {
  return BareSegment(X, Y, v[0], v[1], v[2], v[3], w) ||
         BareSegment(X, Y, v[2], v[3], v[4], v[5], w) ||
         BareSegment(X, Y, v[4], v[5], v[6], v[7], w) ||
         BareSegment(X, Y, v[6], v[7], v[0], v[1], w);
}

int BareHitTest(const ShapeLists& lists, double X, double Y) {
  int hits = 0;
  for (const auto& s : lists.vonalak) {
    hits += BareSegment(X, Y, s.start.x, s.start.y, s.stop.x, s.stop.y, Tolerance(s.width));
  }
  for (const auto& s : lists.teglalapok) {
    const std::array<double, 8> v = {
        double(s.start.x), double(s.start.y), double(s.stop.x), double(s.start.y),
        double(s.stop.x),  double(s.stop.y),  double(s.start.x), double(s.stop.y)};
    hits += BareQuad(X, Y, v, Tolerance(s.width));
  }
  for (const auto& s : lists.korok) {
    const double dx = X - s.center.x;
    const double dy = Y - s.center.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double w = Tolerance(s.width);
    hits += s.r - w < d && d < s.r + w;
  }
  const double factor = static_cast<double>(RhombusFactor());
  for (const auto& s : lists.rombuszok) {
    const double e = std::nearbyint(s.f_per_2 * factor);
    const double cx = s.center.x;
    const double cy = s.center.y;
    const std::array<double, 8> v = {cx, cy - e, cx + s.f_per_2, cy,
                                     cx, cy + e, cx - s.f_per_2, cy};
    hits += BareQuad(X, Y, v, Tolerance(s.width));
  }
  return hits;
}

void BM_HitTest(benchmark::State& state) {
  EnsureWindows();
  Form1->shapes = MixedShapes(static_cast<std::size_t>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    const TPoint p = kPath.points[i++ % kPath.points.size()];
    benchmark::DoNotOptimize(Form1->Eger_Alakzaton_Rajta_Van(p.x, p.y));
  }
  state.counters["shapes"] = static_cast<double>(state.range(0));
  Form1->shapes.Clear();
}
BENCHMARK(BM_HitTest)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_HitTestBound(benchmark::State& state) {
  const ShapeLists lists = MixedShapes(static_cast<std::size_t>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    const TPoint p = kPath.points[i++ % kPath.points.size()];
    benchmark::DoNotOptimize(BareHitTest(lists, p.x, p.y));
  }
  state.counters["shapes"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_HitTestBound)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
