// A full redraw of 10,000 mixed shapes (clear, then every shape with its pen
// settings) and the release of the left button over such a picture (the
// final outline, the new record, the redraw and the safe autosave), each
// beside its lower bound: the least work that leaves the same pixels and the
// same file. The redraw's bound fills the image white and writes the pixel
// spans the shapes cover, taken beforehand from the program's own canvas
// (PixelSpans.h), with no geometry; the release's bound writes the spans of
// the picture with the new shape (the final outline is drawn over by the new
// shape itself) and the autosave's bytes, formatted with std::to_chars and
// written by the same safe write. Each bound is checked once against what the
// program leaves.
#include <benchmark/benchmark.h>

#include <QImage>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "BareDrawingFile.h"
#include "BenchSupport.h"
#include "PixelSpans.h"
#include "editor/Skicco.h"
#include "model/Shapes.h"
#include "platform/qt/Forms.h"
#include "platform/core/SafeWrite.h"

namespace {

constexpr int kShapes = 10000;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The redraw's result: the canvas after clearing and drawing every shape.
QImage ProgramRedraw(const ShapeLists& lists) {
  Form1->ReplaceShapes(lists);
  Form1->CanvasTorol();
  Form1->Rajz_Betolt_Strukturabol(false);
  QImage image = Form1->Canvas()->Image().copy();
  Form1->ClearShapes();
  return image;
}

void BareRedraw(QImage& image, const std::vector<PixelSpan>& spans) {
  image.fill(kWhite);
  WriteSpans(Pixels(image), spans);
}

const std::vector<PixelSpan>& RedrawSpans() {
  static const std::vector<PixelSpan> spans = [] {
    const ShapeLists lists = MixedShapes(kShapes);
    std::vector<PixelSpan> result = ShapeSpans(lists);
    QImage image = CanvasSizedImage();
    BareRedraw(image, result);
    Require(image == ProgramRedraw(lists), "redraw: the pixels");
    return result;
  }();
  return spans;
}

void BM_Redraw(benchmark::State& state) {
  EnsureWindows();
  Form1->ReplaceShapes(MixedShapes(kShapes));
  for (auto _ : state) {
    Form1->CanvasTorol();
    Form1->Rajz_Betolt_Strukturabol(false);
    Form1->Canvas()->Refresh();  // the painting ends, as before a paint event
  }
  state.counters["shapes"] = kShapes;
  Form1->ClearShapes();
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);

void BM_RedrawBound(benchmark::State& state) {
  const std::vector<PixelSpan>& spans = RedrawSpans();
  QImage image = CanvasSizedImage();
  for (auto _ : state) {
    BareRedraw(image, spans);
    benchmark::ClobberMemory();
  }
  state.counters["shapes"] = kShapes;
  state.counters["spans"] = static_cast<double>(spans.size());
  double pixels = 0;
  for (const PixelSpan& span : spans) pixels += span.length;
  state.counters["pixels"] = pixels;
}
BENCHMARK(BM_RedrawBound)->Unit(benchmark::kMillisecond);

// The release the benchmark repeats: a line dragged from (200, 300) to
// (420, 380) with the tool, colour and width the window starts with.
void ProgramRelease() {
  Form1->FormOnMouseDown(mbLeft, TShiftState{ssLeft}, 200, 300);
  Form1->FormOnMouseUp(mbLeft, TShiftState{}, 420, 380);
}

// The argument scales the shapes' sizes (percent): 100 is the picture of the
// budget; 25 shows what an outline costs however small it is.
void BM_Release(benchmark::State& state) {
  EnsureWindows();
  Form1->ReplaceShapes(MixedShapes(kShapes, static_cast<int>(state.range(0))));
  for (auto _ : state) {
    ProgramRelease();
    Form1->vonalak.pop_back();  // the picture stays at its size
    Form1->Canvas()->Refresh();
  }
  state.counters["shapes"] = kShapes;
  Form1->ClearShapes();
}
BENCHMARK(BM_Release)->Arg(100)->Arg(25)->Unit(benchmark::kMillisecond);

// What the bound of one release needs: the spans and the records of the
// picture after it, and the user whose data the autosave starts with.
struct ReleaseWork {
  std::vector<PixelSpan> spans;
  ShapeLists after;
  TCustomer customer;
};

// One release on a white canvas, by the program and by the bound, leaves the
// same pixels and the same autosave file. Once per picture.
const ReleaseWork& ReleaseBoundWork(int percent) {
  static std::map<int, ReleaseWork> works;
  const auto found = works.find(percent);
  if (found != works.end()) return found->second;
  EnsureWindows();
  ReleaseWork work;
  Form1->ReplaceShapes(MixedShapes(kShapes, percent));
  Form1->CanvasTorol();
  ProgramRelease();
  const QImage programImage = Form1->Canvas()->Image().copy();
  const std::string programFile = FileBytes(Form1->Exe_Dir + "/utolso_allapot.txt");
  work.after = Form1->shapes;
  work.customer = Form1->customer;
  Form1->ClearShapes();
  work.spans = ShapeSpans(work.after);

  QImage image = CanvasSizedImage();
  image.fill(kWhite);
  WriteSpans(Pixels(image), work.spans);
  Require(image == programImage, "release: the pixels");
  std::vector<char> buffer;
  Require(FormatDrawingFile(work.customer, work.after, buffer) == programFile,
          "release: the autosave's bytes");
  return works.emplace(percent, std::move(work)).first->second;
}

void BM_ReleaseBound(benchmark::State& state) {
  const ReleaseWork& work = ReleaseBoundWork(static_cast<int>(state.range(0)));
  const std::string path = ScratchDir() + "/bound.txt";
  QImage image = CanvasSizedImage();
  image.fill(kWhite);
  uint32_t* const bits = Pixels(image);
  std::vector<char> buffer;
  for (auto _ : state) {
    WriteSpans(bits, work.spans);
    WriteTextFile(path, FormatDrawingFile(work.customer, work.after, buffer));
  }
  ::unlink(path.c_str());
  state.counters["shapes"] = kShapes;
}
BENCHMARK(BM_ReleaseBound)->Arg(100)->Arg(25)->Unit(benchmark::kMillisecond);

}  // namespace
