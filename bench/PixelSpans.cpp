#include "PixelSpans.h"

#include <algorithm>

#include "BenchSupport.h"
#include "model/Geometry.h"
#include "editor/Skicco.h"

namespace {

// Every pixel the canvas writes is opaque (0xFF in the top byte), so this
// value marks the pixels no shape has touched.
constexpr uint32_t kUntouched = 0;

// Pixels [left, right] x [top, bottom].
struct Box {
  int64_t left, top, right, bottom;
};

// The box of the outline through the given extremes, widened by the pen and
// a margin.
Box Around(int64_t left, int64_t top, int64_t right, int64_t bottom, int32_t width) {
  const int64_t margin = std::max<int64_t>(width, 1) + 2;
  return {left - margin, top - margin, right + margin, bottom + margin};
}

Box Around(const TVonalTeglalap& s) {
  return Around(std::min(s.start.x, s.stop.x), std::min(s.start.y, s.stop.y),
                std::max(s.start.x, s.stop.x), std::max(s.start.y, s.stop.y), s.width);
}
Box Around(const TKor& s) {
  return Around(int64_t{s.center.x} - s.r, int64_t{s.center.y} - s.r,
                int64_t{s.center.x} + s.r, int64_t{s.center.y} + s.r, s.width);
}
Box Around(const TRombusz& s) {
  const int64_t e = RhombusE(s.f_per_2);
  return Around(int64_t{s.center.x} - s.f_per_2, s.center.y - e,
                int64_t{s.center.x} + s.f_per_2, s.center.y + e, s.width);
}

// Draws one shape at a time with the main window's redraw on a canvas marked
// untouched, collects what it wrote and marks it untouched again.
class Recorder {
 public:
  explicit Recorder(std::vector<PixelSpan>& spans) : form_(*Form1), spans_(spans) {
    form_.ClearShapes();
    form_.CanvasTorol();  // outlines only, as in every redraw
    // The canvas's own image, written directly to mark its pixels.
    auto& image = const_cast<QImage&>(form_.Canvas()->Image());
    Require(image.format() == QImage::Format_RGB32, "the canvas is no 32-bit image");
    bits_ = Pixels(image);
    stride_ = image.bytesPerLine() / static_cast<qsizetype>(sizeof(uint32_t));
    width_ = image.width();
    height_ = image.height();
    std::fill_n(bits_, stride_ * height_, kUntouched);
  }

  template <class Shape>
  void Add(std::vector<Shape>& list, const Shape& shape) {
    list.push_back(shape);
    form_.Rajz_Betolt_Strukturabol(false);
    form_.Canvas()->Refresh();
    list.clear();
    Take(Around(shape));
  }

  // Nothing was written outside the boxes looked at: every pixel is back to
  // untouched. The canvas is cleared again.
  void Finish() {
    Require(std::all_of(bits_, bits_ + stride_ * height_,
                        [](uint32_t p) { return p == kUntouched; }),
            "a shape covers pixels outside the box its spans are taken from");
    form_.CanvasTorol();
  }

 private:
  void Take(const Box& box) {
    const auto left = static_cast<qsizetype>(std::max<int64_t>(box.left, 0));
    const auto right = static_cast<qsizetype>(std::min<int64_t>(box.right, width_ - 1));
    const auto top = static_cast<qsizetype>(std::max<int64_t>(box.top, 0));
    const auto bottom = static_cast<qsizetype>(std::min<int64_t>(box.bottom, height_ - 1));
    for (qsizetype y = top; y <= bottom; ++y) {
      uint32_t* row = bits_ + y * stride_;
      qsizetype x = left;
      while (x <= right) {
        const uint32_t pixel = row[x];
        if (pixel == kUntouched) {
          ++x;
          continue;
        }
        const qsizetype first = x;
        while (x <= right && row[x] == pixel) row[x++] = kUntouched;
        spans_.push_back({static_cast<uint32_t>(y * stride_ + first),
                          static_cast<uint32_t>(x - first), pixel});
      }
    }
  }

  TForm1& form_;
  std::vector<PixelSpan>& spans_;
  uint32_t* bits_ = nullptr;
  qsizetype stride_ = 0;
  qsizetype width_ = 0;
  qsizetype height_ = 0;
};

}  // namespace

std::vector<PixelSpan> ShapeSpans(const ShapeLists& lists) {
  EnsureWindows();
  std::vector<PixelSpan> spans;
  Recorder recorder(spans);
  for (const auto& s : lists.vonalak) recorder.Add(Form1->vonalak, s);
  for (const auto& s : lists.teglalapok) recorder.Add(Form1->teglalapok, s);
  for (const auto& s : lists.korok) recorder.Add(Form1->korok, s);
  for (const auto& s : lists.rombuszok) recorder.Add(Form1->rombuszok, s);
  recorder.Finish();
  return spans;
}

QImage CanvasSizedImage() {
  EnsureWindows();
  return QImage(Form1->Canvas()->Image().size(), QImage::Format_RGB32);
}
