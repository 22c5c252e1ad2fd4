// A full redraw of 10,000 mixed shapes (clear, then every shape with its pen
// settings) and the release of the left button over such a picture (the
// final outline, the new record, the redraw and the safe autosave), each
// beside its lower bound: the same QPainter calls on an image of the same
// size without the program's bookkeeping, and for the release that redraw
// plus the same bytes written, flushed and renamed over the file.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "BenchSupport.h"
#include "editor/DrawingFile.h"
#include "editor/Geometry.h"
#include "editor/Skicco.h"
#include "platform/QtColor.h"

namespace {

constexpr int kShapes = 10000;

QPen BarePen(const auto& s) {
  return QPen(QBrush(ToQColor(s.color)), std::max(s.width, 1), Qt::SolidLine, Qt::RoundCap,
              Qt::RoundJoin);
}

// A rectangle or ellipse by two corners: the box of the pixels it covers,
// or, where that box has no width or height, the line the canvas draws.
template <class Draw>
void BareBox(QPainter& painter, int32_t x1, int32_t y1, int32_t x2, int32_t y2, Draw draw) {
  const int l = std::min(x1, x2);
  const int t = std::min(y1, y2);
  const int r = std::max(l, std::max(x1, x2) - 1);
  const int b = std::max(t, std::max(y1, y2) - 1);
  if (l == r || t == b) {
    painter.drawLine(QLineF(l, t, r, b));
  } else {
    draw(QRect(l, t, r - l, b - t));
  }
}

void BareRedraw(QImage& image, const ShapeLists& lists) {
  QPainter painter(&image);
  painter.setPen(QPen(Qt::white));
  painter.setBrush(Qt::white);
  painter.drawRect(QRect(0, 0, kPictureWidth, kPictureHeight));
  painter.setBrush(Qt::NoBrush);
  for (const auto& s : lists.vonalak) {
    painter.setPen(BarePen(s));
    painter.drawLine(QLineF(s.start.x, s.start.y, s.stop.x, s.stop.y));
  }
  for (const auto& s : lists.teglalapok) {
    painter.setPen(BarePen(s));
    BareBox(painter, s.start.x, s.start.y, s.stop.x, s.stop.y,
            [&painter](const QRect& box) { painter.drawRect(box); });
  }
  for (const auto& s : lists.korok) {
    painter.setPen(BarePen(s));
    BareBox(painter, s.center.x - s.r, s.center.y - s.r, s.center.x + s.r, s.center.y + s.r,
            [&painter](const QRect& box) { painter.drawEllipse(box); });
  }
  const double factor = static_cast<double>(RhombusFactor());
  for (const auto& s : lists.rombuszok) {
    painter.setPen(BarePen(s));
    const int e = static_cast<int>(std::nearbyint(s.f_per_2 * factor));
    const QPolygon polygon({QPoint(s.center.x, s.center.y - e), QPoint(s.center.x + s.f_per_2, s.center.y),
                            QPoint(s.center.x, s.center.y + e), QPoint(s.center.x - s.f_per_2, s.center.y)});
    painter.drawPolygon(polygon, Qt::OddEvenFill);
  }
}

// The bytes written, flushed and renamed over the target, nothing else.
void BareSafeWrite(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
    std::perror("bare write");
    std::abort();
  }
}

void BM_Redraw(benchmark::State& state) {
  EnsureWindows();
  Form1->shapes = MixedShapes(kShapes);
  for (auto _ : state) {
    Form1->CanvasTorol();
    Form1->Rajz_Betolt_Strukturabol(false);
    Form1->Canvas()->Refresh();  // the painting ends, as before a paint event
  }
  state.counters["shapes"] = kShapes;
  Form1->shapes.Clear();
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);

void BM_RedrawBound(benchmark::State& state) {
  const ShapeLists lists = MixedShapes(kShapes);
  QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  for (auto _ : state) BareRedraw(image, lists);
  state.counters["shapes"] = kShapes;
}
BENCHMARK(BM_RedrawBound)->Unit(benchmark::kMillisecond);

// Where the bound's time goes: the same QPainter calls for one kind of the
// mix alone (first argument: 0 lines, 1 rectangles, 2 circles, 3 rhombuses;
// 2,500 each), with their widths (second argument 0) or all one pixel wide
// (1), which Qt draws without its general stroker.
void BM_RedrawBoundOneKind(benchmark::State& state) {
  ShapeLists all = MixedShapes(kShapes);
  if (state.range(1) == 1) {
    for (auto& s : all.vonalak) s.width = 1;
    for (auto& s : all.teglalapok) s.width = 1;
    for (auto& s : all.korok) s.width = 1;
    for (auto& s : all.rombuszok) s.width = 1;
  }
  ShapeLists lists;
  switch (state.range(0)) {
    case 0: lists.vonalak = all.vonalak; break;
    case 1: lists.teglalapok = all.teglalapok; break;
    case 2: lists.korok = all.korok; break;
    default: lists.rombuszok = all.rombuszok; break;
  }
  QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  for (auto _ : state) BareRedraw(image, lists);
  state.counters["shapes"] = static_cast<double>(lists.Count());
}
BENCHMARK(BM_RedrawBoundOneKind)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The argument scales the shapes' sizes (percent): 100 is the picture of the
// budget; 25 shows what an outline costs however small it is.
void BM_Release(benchmark::State& state) {
  EnsureWindows();
  Form1->shapes = MixedShapes(kShapes, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Form1->FormOnMouseDown(mbLeft, TShiftState{ssLeft}, 200, 300);
    Form1->FormOnMouseUp(mbLeft, TShiftState{}, 420, 380);
    Form1->vonalak.pop_back();  // the picture stays at its size
    Form1->Canvas()->Refresh();
  }
  state.counters["shapes"] = kShapes;
  Form1->shapes.Clear();
}
BENCHMARK(BM_Release)->Arg(100)->Arg(25)->Unit(benchmark::kMillisecond);

void BM_ReleaseBound(benchmark::State& state) {
  const ShapeLists lists = MixedShapes(kShapes, static_cast<int>(state.range(0)));
  std::string shapeLines;
  AppendShapeLines(lists, shapeLines);
  const std::string bytes = DrawingFileText(UserDataText(TCustomer{}), shapeLines);
  const std::string path = ScratchDir().empty() ? "/tmp/skicco-bench-bound.txt"
                                                : ScratchDir() + "/bound.txt";
  QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    BareRedraw(image, lists);
    BareSafeWrite(path, bytes);
  }
  ::unlink(path.c_str());
  state.counters["shapes"] = kShapes;
}
BENCHMARK(BM_ReleaseBound)->Arg(100)->Arg(25)->Unit(benchmark::kMillisecond);

}  // namespace
