// The drawing file reader on any bytes: it must never crash, must count at
// most one failure per line, and whatever it read must survive the writer:
// the written text reads back to the same lists with no failure, and writing
// those gives the same text again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "model/DrawingFile.h"
#include "model/Shapes.h"
#include "platform/core/TextReader.h"
#include "platform/core/Types.h"

namespace {

bool Same(const TPoint& a, const TPoint& b) { return a.x == b.x && a.y == b.y; }

bool Same(const TVonalTeglalap& a, const TVonalTeglalap& b) {
  return Same(a.start, b.start) && Same(a.stop, b.stop) && a.width == b.width &&
         a.color == b.color && a.active == b.active;
}
bool Same(const TKor& a, const TKor& b) {
  return Same(a.center, b.center) && a.r == b.r && a.width == b.width &&
         a.color == b.color && a.active == b.active;
}
bool Same(const TRombusz& a, const TRombusz& b) {
  return Same(a.center, b.center) && a.f_per_2 == b.f_per_2 &&
         a.width == b.width && a.color == b.color && a.active == b.active;
}

template <class List>
bool SameList(const List& a, const List& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!Same(a[i], b[i])) return false;
  }
  return true;
}

bool SameLists(const ShapeLists& a, const ShapeLists& b) {
  return SameList(a.vonalak, b.vonalak) && SameList(a.teglalapok, b.teglalapok) &&
         SameList(a.korok, b.korok) && SameList(a.rombuszok, b.rombuszok);
}

// Lines of the bytes as the reader sees them (cut at the first Ctrl-Z):
// every LF ends one, and a last piece without LF is one more.
std::size_t CountLines(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1a'));
  std::size_t lines = 0;
  for (const char c : bytes) lines += c == '\n' ? 1 : 0;
  if (!bytes.empty() && bytes.back() != '\n') ++lines;
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  TextReader reader(bytes);
  ShapeLists lists;
  SkipHeader(reader);
  std::size_t failed = 0;
  ReadShapeLines(reader, lists, [&failed] { ++failed; });
  FUZZ_CHECK(reader.Eof());

  const std::size_t lines = CountLines(bytes);
  const std::size_t shapeLines = lines > 6 ? lines - 6 : 0;
  FUZZ_CHECK(failed <= shapeLines);
  FUZZ_CHECK(lists.Count() <= shapeLines);

  std::string shapeText;
  AppendShapeLines(lists, shapeText);
  const std::string file = DrawingFileText(UserDataText(TCustomer{}), shapeText);

  TextReader again(file);
  ShapeLists reread;
  SkipHeader(again);
  std::size_t failedAgain = 0;
  ReadShapeLines(again, reread, [&failedAgain] { ++failedAgain; });
  FUZZ_CHECK(failedAgain == 0);
  FUZZ_CHECK(SameLists(lists, reread));

  std::string shapeTextAgain;
  AppendShapeLines(reread, shapeTextAgain);
  FUZZ_CHECK(shapeTextAgain == shapeText);
  return 0;
}
