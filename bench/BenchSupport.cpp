/*
 * Shared set-up for the benchmarks. It provides a seeded random picture generator and a one-time
 * start of the program's windows in a fresh temporary folder, with a Dialogs that only counts
 * boxes. It also compares shape lists field by field and has a check that stops the run on a
 * mismatch. EnsureWindows must run before anything uses Form1 or ScratchDir. Its order puts the
 * scratch folder as current directory and the counting dialogs in place before the forms are
 * created.
 */
#include "BenchSupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>
#include <unistd.h>

#include "app/ProgramForms.h"
#include "editor/Skicco.h"
#include "platform/qt/Dialogs.h"
#include "platform/core/FileSystem.h"

namespace {

// Every question gets the negative answer: Confirm is false, no colour is picked, and the popup
// returns -1 (no item). Message and error boxes are counted so the run can report any that
// appeared.
class CountingDialogs final : public Dialogs {
 public:
  void ShowMessage(const std::string&) override { ++shown; }
  void ShowError(const std::string&, const std::string&) override { ++shown; }
  bool Confirm(const std::string&) override { return false; }
  bool PickColor(TColor, TColor&) override { return false; }
  int PopupMenu(const std::vector<std::string>&, QPoint) override { return -1; }
  std::size_t shown = 0;
};

CountingDialogs dialogs;
std::string scratch;

}  // namespace

ShapeLists MixedShapes(std::size_t count, int percent) {
  // The seed is fixed. The kind comes from i % 4, so 10 shapes give 3 lines (i = 0, 4, 8), 3
  // rectangles (1, 5, 9), 2 circles (2, 6) and 2 rhombi (3, 7).
  std::mt19937 random(12345);
  auto uniform = [&random](int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(random);
  };
  constexpr TColor kPalette[] = {clBlack, clRed, 0x00A5FF, 0x008000, 0xFF0000, 0x123456};
  // Six draws in ten (0..5 out of 0..9) give width 3; the rest give a width from 1 to 10.
  auto width = [&] { return uniform(0, 9) < 6 ? 3 : uniform(1, 10); };
  auto color = [&] { return kPalette[uniform(0, 5)]; };
  auto x = [&] { return uniform(0, kPictureWidth - 1); };
  auto y = [&] { return uniform(80, kPictureHeight - 40); };
  // Integer scaling truncates: at 50 percent a draw of 7 becomes 7 * 50 / 100 = 3, and at small
  // percents a size can reach 0.
  auto size = [&](int from, int to) { return uniform(from, to) * percent / 100; };

  ShapeLists lists;
  for (std::size_t i = 0; i < count; ++i) {
    switch (i % 4) {
      case 0:
      case 1: {
        TVonalTeglalap s;
        s.start = {x(), y()};
        s.stop = {s.start.x + size(-200, 200), s.start.y + size(-150, 150)};
        s.width = width();
        s.color = color();
        (i % 4 == 0 ? lists.vonalak : lists.teglalapok).push_back(s);
        break;
      }
      case 2: {
        TKor s;
        s.center = {x(), y()};
        s.r = size(3, 120);
        s.width = width();
        s.color = color();
        lists.korok.push_back(s);
        break;
      }
      default: {
        TRombusz s;
        s.center = {x(), y()};
        s.f_per_2 = size(3, 80);
        s.width = width();
        s.color = color();
        lists.rombuszok.push_back(s);
        break;
      }
    }
  }
  return lists;
}

void EnsureWindows() {
  // Later calls keep the same windows and scratch folder.
  if (Form1 != nullptr) return;
  std::string dir = (std::filesystem::temp_directory_path() / "skicco-bench-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place and creates the folder with owner-only access; a failure
  // aborts the run.
  if (mkdtemp(dir.data()) == nullptr) std::abort();
  scratch = dir;
  SetCurrentDir(scratch);
  SetDialogs(&dialogs);
  CreateProgramForms();
  // No deferred restore in the middle of a measurement.
  Form1->Program_Started = false;
}

const std::string& ScratchDir() { return scratch; }

std::size_t BoxesShown() { return dialogs.shown; }

namespace {

bool Same(const TVonalTeglalap& a, const TVonalTeglalap& b) {
  return a.start.x == b.start.x && a.start.y == b.start.y && a.stop.x == b.stop.x &&
         a.stop.y == b.stop.y && a.width == b.width && a.color == b.color &&
         a.active == b.active;
}
bool Same(const TKor& a, const TKor& b) {
  return a.center.x == b.center.x && a.center.y == b.center.y && a.r == b.r &&
         a.width == b.width && a.color == b.color && a.active == b.active;
}
bool Same(const TRombusz& a, const TRombusz& b) {
  return a.center.x == b.center.x && a.center.y == b.center.y && a.f_per_2 == b.f_per_2 &&
         a.width == b.width && a.color == b.color && a.active == b.active;
}
template <class T>
bool SameList(const std::vector<T>& a, const std::vector<T>& b) {
  // Lists are compared position by position, so the same shapes in another order count as
  // different.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!Same(a[i], b[i])) return false;
  }
  return true;
}

}  // namespace

bool SameShapes(const ShapeLists& a, const ShapeLists& b) {
  return SameList(a.vonalak, b.vonalak) && SameList(a.teglalapok, b.teglalapok) &&
         SameList(a.korok, b.korok) && SameList(a.rombuszok, b.rombuszok);
}

void Require(bool same, const char* what) {
  if (same) return;
  std::fprintf(stderr, "bound differs from the program: %s\n", what);
  std::abort();
}

std::string FileBytes(const std::string& path) {
  // Binary mode keeps CR LF line ends untouched, so the bytes compare exactly with a formatted
  // text.
  std::ifstream in(path, std::ios::binary);
  Require(in.good(), "the file to compare cannot be read");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
