// A save into a crowded folder beside the same save into an empty one: the
// program's own write of a 20-shape autosave, once into a folder that holds
// 100,000 other files (a photo or download folder as start directory) and
// once into an empty folder, in turn, on the same disk. The time shown is the
// save into the crowded folder; `empty_folder_ms` is the save into the empty
// one, and `ratio` the first over the second, which is what to read: what a
// save costs only because of what else lies in its folder. The files are
// made once per run (some seconds) and removed at the end.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "BenchSupport.h"
#include "model/DrawingFile.h"
#include "model/Shapes.h"
#include "platform/core/SafeWrite.h"

namespace {

constexpr int kCrowd = 100'000;

// An empty folder under the scratch directory.
std::string MakeFolder(const std::string& name) {
  const std::string dir = ScratchDir() + "/" + name;
  if (::mkdir(dir.c_str(), 0755) != 0) std::abort();
  return dir;
}

// The folder of 100,000 empty files named as a camera names its pictures.
std::string MakeCrowdedFolder() {
  const std::string dir = MakeFolder("crowded");
  char name[32];
  for (int i = 0; i < kCrowd; ++i) {
    std::snprintf(name, sizeof name, "/IMG_%06d.jpg", i);
    const int fd = ::open((dir + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    ::close(fd);
  }
  return dir;
}

std::string AutosaveText() {
  std::string shapeLines;
  AppendShapeLines(MixedShapes(20), shapeLines);
  return DrawingFileText(
      UserDataText(TCustomer{"Kiss Anna", "anna@pelda.hu", "1990/05/17", "Budapest", 1011}),
      shapeLines);
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

void BM_SaveInCrowdedFolder(benchmark::State& state) {
  EnsureWindows();
  static const std::string crowded = MakeCrowdedFolder();
  static const std::string empty = MakeFolder("empty");
  const std::string text = AutosaveText();
  const std::string crowdedFile = crowded + "/utolso_allapot.txt";
  const std::string emptyFile = empty + "/utolso_allapot.txt";
  // The first save into each folder comes before the measurement, as the
  // start comes before the autosaves of a run.
  WriteTextFile(crowdedFile, text);
  WriteTextFile(emptyFile, text);

  using Clock = std::chrono::steady_clock;
  double crowdedSeconds = 0;
  double emptySeconds = 0;
  bool crowdedFirst = true;
  for (auto _ : state) {
    // In turn which folder goes first, so that neither always follows the
    // other's flush.
    double crowdedTime = 0;
    for (int pass = 0; pass < 2; ++pass) {
      const bool intoCrowded = (pass == 0) == crowdedFirst;
      const Clock::time_point start = Clock::now();
      WriteTextFile(intoCrowded ? crowdedFile : emptyFile, text);
      const double took = Seconds(Clock::now() - start);
      if (intoCrowded) {
        crowdedTime = took;
      } else {
        emptySeconds += took;
      }
    }
    crowdedFirst = !crowdedFirst;
    crowdedSeconds += crowdedTime;
    state.SetIterationTime(crowdedTime);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["empty_folder_ms"] = emptySeconds * 1e3 / iterations;
  state.counters["ratio"] = emptySeconds > 0 ? crowdedSeconds / emptySeconds : 0;
  if (std::filesystem::file_size(crowdedFile) != text.size()) std::abort();
}
BENCHMARK(BM_SaveInCrowdedFolder)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
