// Benchmark entry: the main window lives on Qt's offscreen platform, its
// state files in a scratch directory and Qt's runtime files in a private
// folder, both removed at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "BenchSupport.h"
#include "platform/qt/Application.h"

namespace {

int RunBenchmarks(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Application->DestroyForms();
  if (!ScratchDir().empty()) std::filesystem::remove_all(ScratchDir());
  if (BoxesShown() != 0) {
    std::fprintf(stderr, "%zu message or error boxes were shown\n", BoxesShown());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Without a runtime folder Qt makes one of its own under TMPDIR and leaves
  // it there.
  std::string runtimeDir;
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    runtimeDir = (std::filesystem::temp_directory_path() / "skicco-runtime-XXXXXX").string();
    if (mkdtemp(runtimeDir.data()) == nullptr) return 1;
    setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
  }
  const int status = RunBenchmarks(argc, argv);
  if (!runtimeDir.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(runtimeDir, ignored);
  }
  return status;
}
