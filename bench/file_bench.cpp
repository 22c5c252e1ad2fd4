// Reading and writing a drawing file of 1,000,000 shapes, beside their lower
// bounds: the same lists filled from the same bytes with std::from_chars, and
// the same bytes formatted with std::to_chars and written by the same safe
// write. Each bound is checked once against the program's result. The read
// also reports the heap that the stored shapes take, per shape, and the
// file's size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "BareDrawingFile.h"
#include "BenchSupport.h"
#include "editor/Skicco.h"
#include "model/DrawingFile.h"
#include "model/Shapes.h"
#include "platform/core/SafeWrite.h"
#include "platform/core/TextReader.h"

namespace {

// Every benchmark here builds or reads this many shapes, and the read aborts unless exactly this
// many come back.
constexpr std::size_t kShapes = 1'000'000;

// The file text of the same seeded picture the write benchmarks use, with a fixed customer's user
// data before the shape lines.
std::string MillionFileBytes() {
  const ShapeLists lists = MixedShapes(kShapes);
  std::string shapeLines;
  AppendShapeLines(lists, shapeLines);
  return DrawingFileText(UserDataText(TCustomer{"Kiss Anna", "anna@pelda.hu", "1990/05/17",
                                                "Budapest", 1011}),
                         shapeLines);
}

const std::string& MillionFile() {
  // The file is written only on first use in a process; the static keeps later calls from
  // rewriting it.
  static const std::string path = [] {
    EnsureWindows();
    const std::string p = ScratchDir() + "/million.txt";
    WriteTextFile(p, MillionFileBytes());
    return p;
  }();
  return path;
}

// The heap in use according to glibc's mallinfo2: small-block allocations (uordblks) plus mmapped
// blocks (hblkhd).
std::size_t HeapInUse() { return mallinfo2().uordblks + mallinfo2().hblkhd; }

// The file's bytes read into `bytes` (its capacity reused).
void ReadWhole(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0) std::abort();
  // Resizing to st_size reuses the string's capacity between iterations. A short pread aborts
  // rather than parse part of the file.
  bytes.resize(static_cast<std::size_t>(st.st_size));
  if (::pread(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    std::abort();
  }
  ::close(fd);
}

ShapeLists ProgramRead(const std::string& path) {
  ShapeLists lists;
  TextReader reader = TextReader::Open(path);
  SkipHeader(reader);
  ReadShapeLines(reader, lists, [] { std::abort(); });
  return lists;
}

void BM_ReadMillionShapes(benchmark::State& state) {
  const std::string& path = MillionFile();
  double bytesPerShape = 0;
  for (auto _ : state) {
    const std::size_t before = HeapInUse();
    ShapeLists lists;
    {
      TextReader reader = TextReader::Open(path);
      SkipHeader(reader);
      ReadShapeLines(reader, lists, [] { std::abort(); });
    }
    // For example, 40,000,000 extra heap bytes over 1,000,000 shapes give 40 per shape. Only the
    // last iteration's value reaches the counter.
    bytesPerShape = static_cast<double>(HeapInUse() - before) / static_cast<double>(lists.Count());
    if (lists.Count() != kShapes) std::abort();
    benchmark::DoNotOptimize(lists);
  }
  state.counters["heap_bytes_per_shape"] = bytesPerShape;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    state.counters["file_bytes"] = static_cast<double>(st.st_size);
  }
}
BENCHMARK(BM_ReadMillionShapes)->Unit(benchmark::kMillisecond);

void BM_ReadMillionShapesBound(benchmark::State& state) {
  const std::string& path = MillionFile();
  std::string bytes;
  // This check runs once per process. The bound must parse every field and give the same lists as
  // the program's reader, else Require stops the run.
  static const bool checked = [&path, &bytes] {
    ReadWhole(path, bytes);
    ShapeLists lists;
    Require(ParseDrawingFile(bytes, lists), "read: a field could not be parsed");
    Require(SameShapes(lists, ProgramRead(path)), "read: the lists");
    return true;
  }();
  benchmark::DoNotOptimize(checked);
  for (auto _ : state) {
    ReadWhole(path, bytes);
    ShapeLists lists;
    if (!ParseDrawingFile(bytes, lists)) std::abort();
    benchmark::DoNotOptimize(lists);
  }
}
BENCHMARK(BM_ReadMillionShapesBound)->Unit(benchmark::kMillisecond);

void BM_WriteMillionShapes(benchmark::State& state) {
  EnsureWindows();
  // Only the save is timed. The shapes are installed before the loop and cleared after it, and the
  // same file is overwritten in each iteration.
  Form1->ReplaceShapes(MixedShapes(kShapes));
  const std::string path = ScratchDir() + "/million_written.txt";
  for (auto _ : state) Form1->SavePicToFile(path);
  Form1->ClearShapes();
  ::unlink(path.c_str());
}
BENCHMARK(BM_WriteMillionShapes)->Unit(benchmark::kMillisecond);

void BM_WriteMillionShapesBound(benchmark::State& state) {
  EnsureWindows();
  const ShapeLists lists = MixedShapes(kShapes);
  // This copies the window's user data, so the bound formats the same header lines the program's
  // save writes.
  const TCustomer customer = Form1->customer;
  const std::string path = ScratchDir() + "/million_bound.txt";
  std::vector<char> buffer;
  static const bool checked = [&] {
    const std::string programPath = ScratchDir() + "/million_program.txt";
    Form1->ReplaceShapes(lists);
    Form1->SavePicToFile(programPath);
    Form1->ClearShapes();
    // Both sides format the same `lists`, so any difference in bytes comes from the formatting.
    const bool same = FileBytes(programPath) == FormatDrawingFile(customer, lists, buffer);
    ::unlink(programPath.c_str());
    Require(same, "write: the bytes");
    return true;
  }();
  benchmark::DoNotOptimize(checked);
  // The write is the same WriteTextFile the program's save uses, so the time difference lies in
  // producing the text.
  for (auto _ : state) WriteTextFile(path, FormatDrawingFile(customer, lists, buffer));
  ::unlink(path.c_str());
}
BENCHMARK(BM_WriteMillionShapesBound)->Unit(benchmark::kMillisecond);

}  // namespace
