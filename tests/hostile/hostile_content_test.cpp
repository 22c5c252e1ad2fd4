// Drawing files with hostile content: huge lines, NUL bytes and invalid
// UTF-8, numbers at and beyond the 32-bit limits, shapes whose drawing
// overflows, and a hundred thousand failing lines. A file that reads gives
// one message per failing line and autosaves what it read; a shape whose
// drawing overflows is skipped, the rest is drawn and every shape autosaved,
// then its error box comes; the hit test takes such a shape for a miss.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "HostileFixture.h"
#include "platform/core/Errors.h"
#include "support/Timing.h"

namespace {

class HostileContentTest : public HostileFileTest {
 protected:
  std::string Incompatible(const std::string& path) const {
    return "A " + path + " a programmal nem kompatibilis .";
  }
  std::vector<ScriptedDialogs::Message> Incompatibles(const std::string& path,
                                                      std::size_t count) const {
    return std::vector(count, Message(Incompatible(path)));
  }
  std::string ShapeLines() const {
    std::string lines;
    AppendShapeLines(Form1->shapes, lines);
    return lines;
  }
  // The file written after a load that drew without error.
  std::string AutosaveOf(const std::string& shapeLines) const {
    return DrawingFileText(UserDataText(Form1->customer), shapeLines);
  }
  QColor Pixel(int x, int y) { return Form1->Canvas()->Image().pixelColor(x, y); }

  // Writes a drawing file of `lines` failing lines (half empty, half too
  // short).
  void WriteFailingLines(const std::string& name, std::size_t lines) {
    std::string bytes = kEmptyPicture;
    bytes.reserve(bytes.size() + lines * 6);
    for (std::size_t i = 0; i < lines; ++i) bytes += i % 2 == 0 ? "\r\n" : "K 1 2\r\n";
    WriteFile(name, bytes);
  }
};

TEST_F(HostileContentTest, HundredMegabyteLinesAreReadWhole) {
  constexpr std::size_t kSize = 100'000'000;
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t failing;
    std::string shapes;  // the lists afterwards, as shape lines
  };
  const std::vector<Case> cases = {
      {"a header line without line end", std::string(kSize, 'x'), 0, ""},
      {"a number of 100 MB digits",
       kEmptyPicture + "V " + std::string(kSize, '7') + "\r\nK 1 2 3 clRed 4\r\n", 1,
       "V 0 0 0 0 clBlack 0\r\nK 1 2 3 clRed 4\r\n"},
      {"an extra token of 100 MB",
       kEmptyPicture + "T 1 2 3 4 clRed 5 " + std::string(kSize, 'z'), 0,
       "T 1 2 3 4 clRed 5\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("nagy.txt", c.bytes);
    Load(PathOf("nagy.txt"));
    EXPECT_EQ(Boxes(), Incompatibles(PathOf("nagy.txt"), c.failing));
    EXPECT_EQ(ShapeLines(), c.shapes);
    EXPECT_EQ(ReadFile("utolso_allapot.txt"), AutosaveOf(c.shapes));
    EXPECT_EQ(ReadFile("torolt_kepernyo.txt"), kBackup);
  }
}

TEST_F(HostileContentTest, NulBytesAndInvalidUtf8AreReadAsText) {
  using namespace std::string_literals;
  // Invalid UTF-8 anywhere makes the whole file Windows-1250 text; a NUL byte
  // is a character of its token; the user data lines are never taken.
  const std::string bytes =
      "N\0v\xff\xfe\r\n\0\r\n\xc3\x28\r\n\xed\xa0\x80\r\n12\0\r\n\r\n"s +
      "V 1 2 3 4 clRed 3\r\n"      // read
      "V 5 6\0 7 8 clRed 3\r\n"s   // no number "6\0": fails
      "K 1 2 3 cl\xe9Red 3\r\n"    // no colour name: fails
      "\0V 1 2 3 4 clRed 3\r\n"s   // first character NUL: ignored
      "T\xff 9 8 7 6 clLime 2\r\n"  // token 0 is not looked at: read
      "R 1 2 3 \xc3\xa9 3\n";        // fails
  WriteFile("bajos.txt", bytes);
  Load(PathOf("bajos.txt"));
  EXPECT_EQ(Boxes(), Incompatibles(PathOf("bajos.txt"), 3));
  const std::string shapes =
      "V 1 2 3 4 clRed 3\r\nV 5 0 0 0 clBlack 0\r\nT 9 8 7 6 clLime 2\r\n"
      "K 1 2 3 clBlack 0\r\nR 1 2 3 clBlack 0\r\n";
  EXPECT_EQ(ShapeLines(), shapes);
  EXPECT_EQ(Form1->customer.nev, "");
  EXPECT_EQ(ReadFile("utolso_allapot.txt"), kEmptyPicture + shapes);
}

// "Kép Visszaállítása" with NUL bytes in the backup's shape lines: each NUL
// belongs to its token, so the records keep the fields before the token
// that holds it.
TEST_F(HostileContentTest, ARestoredBackupWithNulBytesKeepsTheFieldsBeforeThem) {
  using namespace std::string_literals;
  WriteFile("torolt_kepernyo.txt",
            kEmptyPicture + "R\0 1 2\r\nV 5\0""6 7 8 9 clRed 3\r\nK 1 2 3 clRed 4\0\r\n"s);
  dialogs.ClearMessages();
  Guarded([] { Form1->ButtonVisszaRajzolClick(); });
  EXPECT_EQ(Boxes(), Incompatibles("torolt_kepernyo.txt", 3));
  const std::string shapes =
      "V 0 0 0 0 clBlack 0\r\nK 1 2 3 clRed 0\r\nR 1 2 0 clBlack 0\r\n";
  EXPECT_EQ(ShapeLines(), shapes);
  EXPECT_EQ(ReadFile("utolso_allapot.txt"), AutosaveOf(shapes));
}

// The fields of a record in the order of its shape line.
std::vector<int32_t> LineFields(const ShapeLists& lists) {
  if (!lists.vonalak.empty()) {
    const auto& s = lists.vonalak.back();
    return {s.start.x, s.start.y, s.stop.x, s.stop.y, s.color, s.width};
  }
  if (!lists.teglalapok.empty()) {
    const auto& s = lists.teglalapok.back();
    return {s.start.x, s.start.y, s.stop.x, s.stop.y, s.color, s.width};
  }
  if (!lists.korok.empty()) {
    const auto& s = lists.korok.back();
    return {s.center.x, s.center.y, s.r, s.color, s.width};
  }
  const auto& s = lists.rombuszok.back();
  return {s.center.x, s.center.y, s.f_per_2, s.color, s.width};
}

struct Limit {
  const char* text;
  bool read;
  int32_t value;
};
const std::array<Limit, 10> kLimits = {{
    {"2147483647", true, INT32_MAX},
    {"-2147483648", true, INT32_MIN},
    {"0x7FFFFFFF", true, INT32_MAX},
    {"-$80000000", true, INT32_MIN},
    {"$FFFFFFFF", true, -1},
    {"2147483648", false, 0},
    {"-2147483649", false, 0},
    {"$100000000", false, 0},
    {"99999999999999999999", false, 0},
    {"-0x100000001", false, 0},
}};

TEST_F(HostileContentTest, NumbersAtAndBeyondTheLimitsInEveryField) {
  struct Kind {
    char letter;
    std::vector<std::string> fields;
    std::vector<int32_t> values;
  };
  const std::vector<Kind> kinds = {
      {'V', {"10", "20", "30", "40", "clRed", "3"}, {10, 20, 30, 40, clRed, 3}},
      {'T', {"10", "20", "30", "40", "clRed", "3"}, {10, 20, 30, 40, clRed, 3}},
      {'K', {"10", "20", "30", "clRed", "3"}, {10, 20, 30, clRed, 3}},
      {'R', {"10", "20", "30", "clRed", "3"}, {10, 20, 30, clRed, 3}},
  };
  std::string lineAndRectangleFile = kEmptyPicture;
  std::size_t failing = 0;
  for (const Kind& kind : kinds) {
    for (std::size_t field = 0; field < kind.fields.size(); ++field) {
      for (const Limit& limit : kLimits) {
        std::string line(1, kind.letter);
        for (std::size_t i = 0; i < kind.fields.size(); ++i) {
          line += ' ';
          line += i == field ? limit.text : kind.fields[i];
        }
        SCOPED_TRACE(line);
        ShapeLists lists;
        EXPECT_EQ(ReadShapeLine(line, lists),
                  limit.read ? ShapeLineResult::Read : ShapeLineResult::Failed);
        ASSERT_EQ(lists.Count(), 1u);
        std::vector<int32_t> expected = kind.values;
        if (limit.read) {
          expected[field] = limit.value;
        } else {
          std::fill(expected.begin() + static_cast<std::ptrdiff_t>(field), expected.end(), 0);
        }
        EXPECT_EQ(LineFields(lists), expected);
        if (kind.letter == 'V' || kind.letter == 'T') {
          lineAndRectangleFile += line + "\r\n";
          failing += limit.read ? 0 : 1;
        }
      }
    }
  }

  // Lines and rectangles draw at any coordinates, so the whole file loads
  // and autosaves; the far segments, whose hit test overflows, are simply
  // not under the mouse.
  WriteFile("hatarok.txt", lineAndRectangleFile);
  Load(PathOf("hatarok.txt"));
  EXPECT_EQ(Boxes(), Incompatibles(PathOf("hatarok.txt"), failing));
  EXPECT_EQ(Form1->shapes.Count(), 2 * 6 * kLimits.size());
  EXPECT_EQ(ReadFile("utolso_allapot.txt"), AutosaveOf(ShapeLines()));
  const std::string autosave = ReadFile("utolso_allapot.txt");

  dialogs.ClearMessages();
  Guarded([] { Form1->FormMouseMove(TShiftState{}, 5, 5); });
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(ReadFile("utolso_allapot.txt"), autosave);
}

TEST_F(HostileContentTest, ARedrawSkipsTheShapeThatOverflowsAndAutosavesEveryShape) {
  struct Case {
    const char* shape;
    std::string drawError;  // empty: draws (far outside the window)
  };
  const std::vector<Case> cases = {
      {"K 1 0 2147483647 clRed 1", "Integer overflow."},
      {"K -2 0 2147483647 clRed 1", "Integer overflow."},
      {"K 0 0 -2147483648 clRed 1", "Integer overflow."},
      {"K 0 0 2147483647 clRed 1", ""},
      {"R 0 0 2000000000 clRed 1", "Range check error."},
      {"R 0 0 1073036757 clRed 1", "Range check error."},
      {"R 0 0 -1073036757 clRed 1", "Range check error."},
      {"R 0 1 1073036756 clRed 1", "Integer overflow."},
      {"R 2147483647 0 1 clRed 1", "Integer overflow."},
      {"R 0 0 1073036756 clRed 1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    const std::vector<ScriptedDialogs::Message> boxes =
        c.drawError.empty() ? std::vector<ScriptedDialogs::Message>{}
                            : std::vector{Error(c.drawError)};
    // A red line is drawn before the shape, a blue rhombus after it.
    WriteFile("tul.txt", kEmptyPicture + "V 100 500 300 500 clRed 9\r\n" + c.shape +
                             "\r\nR 600 400 50 clBlue 9\r\n");
    Load(PathOf("tul.txt"));
    EXPECT_EQ(Boxes(), boxes);
    EXPECT_EQ(Form1->shapes.Count(), 3u);
    EXPECT_EQ(Pixel(200, 500), QColor(Qt::red));
    EXPECT_EQ(Pixel(650, 400), QColor(Qt::blue));
    EXPECT_EQ(ReadFile("utolso_allapot.txt"), AutosaveOf(ShapeLines()));

    // The hit test takes a shape it cannot compute for a miss, silently.
    dialogs.ClearMessages();
    Guarded([] { Form1->FormMouseMove(TShiftState{}, 5, 5); });
    EXPECT_TRUE(Boxes().empty());

    // A line drawn now joins the lists and the autosave, and the redraw
    // reports the failing shape again.
    dialogs.ClearMessages();
    Guarded([] {
      Form1->FormOnMouseDown(mbLeft, TShiftState{ssLeft}, 20, 300);
      Form1->FormOnMouseUp(mbLeft, TShiftState{}, 220, 320);
    });
    EXPECT_EQ(Boxes(), boxes);
    EXPECT_EQ(Form1->shapes.Count(), 4u);
    EXPECT_EQ(ReadFile("utolso_allapot.txt"), AutosaveOf(ShapeLines()));
    EXPECT_EQ(ReadFile("torolt_kepernyo.txt"), kBackup);
  }
}

TEST_F(HostileContentTest, AHundredThousandFailingLinesReadInLinearTime) {
  constexpr std::size_t kLines = 100'000;
  WriteFailingLines("hibas.txt", kLines);
  WriteFailingLines("tized.txt", kLines / 10);
  Load(PathOf("hibas.txt"));
  EXPECT_EQ(Boxes(), Incompatibles(PathOf("hibas.txt"), kLines));
  // The short lines keep their records, the empty ones add none.
  EXPECT_EQ(Form1->korok.size(), kLines / 2);
  EXPECT_EQ(Form1->shapes.Count(), kLines / 2);
  EXPECT_EQ(ReadFile("utolso_allapot.txt"), AutosaveOf(ShapeLines()));

  // The file takes about as long as ten files of a tenth of its lines; work
  // that grew with the square of the file would take ten times as long.
  const BestTimes best = BestOf(
      3,
      [this] {
        for (int i = 0; i < 10; ++i) Load(PathOf("tized.txt"));
      },
      [this] { Load(PathOf("hibas.txt")); });
  EXPECT_LT(best.second, 4 * best.first)
      << "ten files of 10,000 lines " << best.first << " s, one of 100,000 " << best.second
      << " s";
}

}  // namespace
