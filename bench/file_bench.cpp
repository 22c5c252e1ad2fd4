// Reading and writing a drawing file of 1,000,000 shapes, beside the lower
// bounds: the same bytes read and split into lines, and the same bytes
// written and flushed. The read also reports the heap that the stored shapes
// take, per shape.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <string>
#include <unistd.h>

#include "BenchSupport.h"
#include "editor/DrawingFile.h"
#include "editor/Skicco.h"
#include "platform/TextFile.h"

namespace {

constexpr std::size_t kShapes = 1'000'000;

std::string MillionFileBytes() {
  const ShapeLists lists = MixedShapes(kShapes);
  std::string shapeLines;
  AppendShapeLines(lists, shapeLines);
  return DrawingFileText(UserDataText(TCustomer{"Kiss Anna", "anna@pelda.hu", "1990/05/17",
                                                "Budapest", 1011}),
                         shapeLines);
}

const std::string& MillionFile() {
  static const std::string path = [] {
    EnsureWindows();
    const std::string p = ScratchDir() + "/million.txt";
    WriteTextFile(p, MillionFileBytes());
    return p;
  }();
  return path;
}

std::size_t HeapInUse() { return mallinfo2().uordblks + mallinfo2().hblkhd; }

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
    bytesPerShape = static_cast<double>(HeapInUse() - before) / static_cast<double>(lists.Count());
    if (lists.Count() != kShapes) std::abort();
    benchmark::DoNotOptimize(lists);
  }
  state.counters["heap_bytes_per_shape"] = bytesPerShape;
}
BENCHMARK(BM_ReadMillionShapes)->Unit(benchmark::kMillisecond);

void BM_ReadMillionShapesBound(benchmark::State& state) {
  const std::string& path = MillionFile();
  std::string bytes;
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    bytes.resize(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)));
    if (::pread(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
      std::abort();
    }
    ::close(fd);
    std::size_t lines = 0;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
      p = static_cast<const char*>(lf) + 1;
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BM_ReadMillionShapesBound)->Unit(benchmark::kMillisecond);

void BM_WriteMillionShapes(benchmark::State& state) {
  EnsureWindows();
  Form1->shapes = MixedShapes(kShapes);
  const std::string path = ScratchDir() + "/million_written.txt";
  for (auto _ : state) Form1->SavePicToFile(path);
  Form1->shapes.Clear();
  ::unlink(path.c_str());
}
BENCHMARK(BM_WriteMillionShapes)->Unit(benchmark::kMillisecond);

void BM_WriteMillionShapesBound(benchmark::State& state) {
  EnsureWindows();
  const std::string bytes = MillionFileBytes();
  const std::string path = ScratchDir() + "/million_bound.txt";
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0) {
      std::abort();
    }
  }
  ::unlink(path.c_str());
}
BENCHMARK(BM_WriteMillionShapesBound)->Unit(benchmark::kMillisecond);

}  // namespace
