// Benchmark entry: the main window lives on Qt's offscreen platform, its
// state files in a scratch directory that is removed at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "BenchSupport.h"
#include "platform/Application.h"

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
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
