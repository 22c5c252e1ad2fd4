// A drawing file loaded by the main window as the load dialog does it, on
// Qt's offscreen platform: the reader, the redraw onto the canvas (any
// coordinates, radii and widths) and the autosave, then a hit test and a
// release at a few points as the mouse handlers run them. Every failing
// shape line gives one message; the only error box possible is the first
// overflow or range error of a redraw, after the redraw has autosaved exactly
// the lists it holds; the hit test shows no box at all.
#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "CountingDialogs.h"
#include "FuzzCheck.h"
#include "app/ProgramForms.h"
#include "editor/Skicco.h"
#include "model/DrawingFile.h"
#include "model/Shapes.h"
#include "platform/qt/Application.h"
#include "platform/qt/Dialogs.h"
#include "platform/core/FileSystem.h"
#include "platform/qt/Forms.h"
#include "platform/core/TextReader.h"

namespace {

CountingDialogs dialogs;
int qtArgc = 1;
char qtName[] = "Skicco";
char* qtArgv[] = {qtName, nullptr};
QApplication* app = nullptr;
std::string scratch;

// The scratch folder goes when the run ends (libFuzzer ends with exit()).
void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
}

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const char* path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The error box adds the full stop.
bool IsArithmeticError(const std::string& text) {
  return text == "Integer overflow." || text == "Range check error.";
}

// The autosave file of the main window's lists as they stand.
std::string AutosaveOfLists() {
  std::string lines;
  AppendShapeLines(Form1->shapes, lines);
  return DrawingFileText(UserDataText(Form1->customer), lines);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string dir = (std::filesystem::temp_directory_path() / "skicco-fuzz-XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr || chdir(dir.c_str()) != 0) std::abort();
  scratch = dir;
  std::atexit(RemoveScratch);
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  app = new QApplication(qtArgc, qtArgv);
  SetDialogs(&dialogs);
  CreateProgramForms();
  // No deferred restore of the (empty) autosave file in the middle of a run.
  Form1->Program_Started = false;
  FUZZ_CHECK(dialogs.messages == 0 && dialogs.errors == 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  WriteAll("kep.txt", bytes);

  // What the reader alone makes of the bytes.
  TextReader reader(bytes);
  ShapeLists expected;
  std::size_t failed = 0;
  SkipHeader(reader);
  ReadShapeLines(reader, expected, [&failed] { ++failed; });

  dialogs.Reset();
  Guarded([] { Form1->Rajz_Betolt("kep.txt"); });
  FUZZ_CHECK(dialogs.messages == failed);
  FUZZ_CHECK(Form1->shapes.Count() == expected.Count());
  FUZZ_CHECK(GetCurrentDir() == Form1->Exe_Dir);
  FUZZ_CHECK(dialogs.errors == 0 || (dialogs.errors == 1 && IsArithmeticError(dialogs.lastError)));
  FUZZ_CHECK(ReadAll("utolso_allapot.txt") == AutosaveOfLists());

  // The mouse over the picture and a line finished at a few points.
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{300, 200}, std::pair{-5, 5000}}) {
    dialogs.Reset();
    Guarded([x = x, y = y] { Form1->Eger_Alakzaton_Rajta_Van(x, y); });
    FUZZ_CHECK(dialogs.errors == 0);
  }
  dialogs.Reset();
  Guarded([] {
    Form1->FormOnMouseDown(mbLeft, TShiftState{ssLeft}, 10, 10);
    Form1->FormOnMouseUp(mbLeft, TShiftState{}, 20, 30);
  });
  FUZZ_CHECK(dialogs.messages == 0);
  FUZZ_CHECK(dialogs.errors == 0 || (dialogs.errors == 1 && IsArithmeticError(dialogs.lastError)));
  FUZZ_CHECK(ReadAll("utolso_allapot.txt") == AutosaveOfLists());
  return 0;
}
