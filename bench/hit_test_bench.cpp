// The hit test of one mouse movement over N mixed shapes, beside its lower
// bound: the least work that gives the same answer. The bound tests every
// shape in the same order, asks the whole-number box question first and runs
// the segment arithmetic (arc tangent, cosine, sine, three roundings, four
// comparisons) only where that leaves the answer open, writes every shape's
// flag and keeps the last hit; it leaves out the checks for overflow and
// range, and keeps the last hit's kind as a number rather than a text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>

#include "BenchSupport.h"
#include "editor/Skicco.h"
#include "model/Geometry.h"
#include "model/Shapes.h"
#include "platform/core/Types.h"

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

// What one hit test leaves besides the flags: whether anything was hit, the
// last hit (kind 0 to 3 in list order, -1 none) and the rhombus half-diagonal
// last looked at.
struct Hit {
  bool any = false;
  int kind = -1;
  int32_t index = -1;
  int32_t f_per_2 = 0;
};

bool BareSegment(int32_t X, int32_t Y, int32_t PX, int32_t PY, int32_t QX, int32_t QY,
                 int32_t w) {
  const int64_t margin = 2 * int64_t{w};
  if (X < int64_t{std::min(PX, QX)} - margin || X > int64_t{std::max(PX, QX)} + margin ||
      Y < int64_t{std::min(PY, QY)} - margin || Y > int64_t{std::max(PY, QY)} + margin) {
    return false;
  }
  const double segX = static_cast<double>(int64_t{QX} - PX);
  const double segY = static_cast<double>(int64_t{QY} - PY);
  const double angle = std::atan2(segY, segX);
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double dx = static_cast<double>(int64_t{X} - PX);
  const double dy = static_cast<double>(int64_t{Y} - PY);
  // Rounded to nearest, ties to even (the default rounding mode).
  const long along = std::lrint(dx * c + dy * s);
  const long across = std::lrint(dy * c - dx * s);
  const long length = std::lrint(segX * c + segY * s);
  return -w < across && across < w && -w < along && along < length + w;
}

int32_t Tolerance(int32_t width) { return width > 3 ? width : 3; }

bool BareQuad(int32_t X, int32_t Y, const std::array<int32_t, 8>& v, int32_t w) {
  return BareSegment(X, Y, v[0], v[1], v[2], v[3], w) ||
         BareSegment(X, Y, v[2], v[3], v[4], v[5], w) ||
         BareSegment(X, Y, v[4], v[5], v[6], v[7], w) ||
         BareSegment(X, Y, v[6], v[7], v[0], v[1], w);
}

// Writes the flag and notes a hit.
template <class Shape>
void Mark(Shape& s, bool hit, int kind, std::size_t i, Hit& result) {
  s.active = hit ? -1 : 0;
  if (hit) {
    result.any = true;
    result.kind = kind;
    result.index = static_cast<int32_t>(i);
  }
}

void BareHitTest(ShapeLists& lists, int32_t X, int32_t Y, Hit& result) {
  result.any = false;
  for (std::size_t i = 0; i < lists.vonalak.size(); ++i) {
    auto& s = lists.vonalak[i];
    Mark(s, BareSegment(X, Y, s.start.x, s.start.y, s.stop.x, s.stop.y, Tolerance(s.width)),
         0, i, result);
  }
  for (std::size_t i = 0; i < lists.teglalapok.size(); ++i) {
    auto& s = lists.teglalapok[i];
    const std::array<int32_t, 8> v = {s.start.x, s.start.y, s.stop.x,  s.start.y,
                                      s.stop.x,  s.stop.y,  s.start.x, s.stop.y};
    Mark(s, BareQuad(X, Y, v, Tolerance(s.width)), 1, i, result);
  }
  for (std::size_t i = 0; i < lists.korok.size(); ++i) {
    auto& s = lists.korok[i];
    const int64_t dx = int64_t{X} - s.center.x;
    const int64_t dy = int64_t{Y} - s.center.y;
    const uint64_t sum = static_cast<uint64_t>(dx * dx) + static_cast<uint64_t>(dy * dy);
    const double d = std::sqrt(static_cast<double>(sum));
    const int32_t w = Tolerance(s.width);
    Mark(s, static_cast<double>(s.r - w) < d && d < static_cast<double>(s.r + w), 2, i, result);
  }
  const long double factor = RhombusFactor();
  for (std::size_t i = 0; i < lists.rombuszok.size(); ++i) {
    auto& s = lists.rombuszok[i];
    const auto e =
        static_cast<int32_t>(std::lrint(static_cast<long double>(s.f_per_2) * factor));
    const int32_t cx = s.center.x;
    const int32_t cy = s.center.y;
    const std::array<int32_t, 8> v = {cx, cy - e, cx + s.f_per_2, cy,
                                      cx, cy + e, cx - s.f_per_2, cy};
    Mark(s, BareQuad(X, Y, v, Tolerance(s.width)), 3, i, result);
  }
  if (!lists.rombuszok.empty()) result.f_per_2 = lists.rombuszok.back().f_per_2;
}

// The last hit's kind as the bound numbers it.
int KindNumber(ShapeKind kind) {
  return kind == ShapeKind::None ? -1 : static_cast<int>(kind) - 1;
}

// At every position of the path, the program and the bound leave the same
// flags, the same answer and the same last hit. Once per picture size.
void CheckBound(std::size_t count) {
  static std::set<std::size_t> checked;
  if (!checked.insert(count).second) return;
  EnsureWindows();
  Form1->ReplaceShapes(MixedShapes(count));
  ShapeLists lists = MixedShapes(count);
  std::size_t hits = 0;
  for (const TPoint& p : kPath.points) {
    Form1->aktiv_alakzat_tipusa = ShapeKind::None;
    Form1->aktiv_alakzat_i = -1;
    Form1->f_per_2 = 0;
    const bool programHit = Form1->Eger_Alakzaton_Rajta_Van(p.x, p.y);
    Hit bound;
    BareHitTest(lists, p.x, p.y, bound);
    Require(programHit == bound.any, "hit test answer");
    Require(SameShapes(Form1->shapes, lists), "hit test flags");
    Require(KindNumber(Form1->aktiv_alakzat_tipusa) == bound.kind &&
                Form1->aktiv_alakzat_i == bound.index,
            "hit test last hit");
    Require(Form1->f_per_2 == bound.f_per_2, "hit test rhombus half-diagonal");
    hits += programHit;
  }
  Require(hits > 0, "hit test: the path hits no shape, so the flags show nothing");
  Form1->ClearShapes();
}

void BM_HitTest(benchmark::State& state) {
  EnsureWindows();
  Form1->ReplaceShapes(MixedShapes(static_cast<std::size_t>(state.range(0))));
  std::size_t i = 0;
  for (auto _ : state) {
    const TPoint p = kPath.points[i++ % kPath.points.size()];
    benchmark::DoNotOptimize(Form1->Eger_Alakzaton_Rajta_Van(p.x, p.y));
  }
  state.counters["shapes"] = static_cast<double>(state.range(0));
  Form1->ClearShapes();
}
BENCHMARK(BM_HitTest)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_HitTestBound(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  CheckBound(count);
  ShapeLists lists = MixedShapes(count);
  Hit result;
  std::size_t i = 0;
  for (auto _ : state) {
    const TPoint p = kPath.points[i++ % kPath.points.size()];
    BareHitTest(lists, p.x, p.y, result);
    benchmark::DoNotOptimize(result);
    benchmark::ClobberMemory();
  }
  state.counters["shapes"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_HitTestBound)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
