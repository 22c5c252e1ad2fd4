#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "model/DrawingFile.h"
#include "platform/core/Errors.h"
#include "platform/core/TextReader.h"

namespace {

// Reads a whole drawing file text, counting the failed-line messages.
struct ReadResult {
  ShapeLists lists;
  int failed = 0;
};

ReadResult ReadAll(std::string_view bytes) {
  ReadResult result;
  TextReader reader(bytes);
  SkipHeader(reader);
  ReadShapeLines(reader, result.lists, [&] { ++result.failed; });
  return result;
}

std::string Header() { return "\r\n\r\n\r\n\r\n0\r\n\r\n"; }

TEST(DrawingFileWriter, EmptyPictureIsThirteenBytes) {
  std::string lines;
  AppendShapeLines(ShapeLists{}, lines);
  const std::string text = DrawingFileText(UserDataText(TCustomer{}), lines);
  EXPECT_EQ(text, "\r\n\r\n\r\n\r\n0\r\n\r\n");
  EXPECT_EQ(text.size(), 13u);
}

TEST(DrawingFileWriter, ShapeLinesInKindOrderWithColourBeforeWidth) {
  ShapeLists lists;
  lists.rombuszok.push_back({{5, 6}, 7, 2, 0x00A5FF, -1});
  lists.korok.push_back({{300, 200}, 57, 5, 0x00A5FF, 0});
  lists.vonalak.push_back({{10, 20}, {110, 220}, 3, 0, 0});
  lists.teglalapok.push_back({{-1, -2}, {-3, -4}, -5, clRed, 0});
  TCustomer c{"Kiss Béla", "a@b.hu", "1999/06/01", "Fő utca 1", -1234};
  std::string lines;
  AppendShapeLines(lists, lines);
  EXPECT_EQ(DrawingFileText(UserDataText(c), lines),
            "Kiss Béla\r\na@b.hu\r\n1999/06/01\r\nFő utca 1\r\n-1234\r\n\r\n"
            "V 10 20 110 220 clBlack 3\r\n"
            "T -1 -2 -3 -4 clRed -5\r\n"
            "K 300 200 57 $0000A5FF 5\r\n"
            "R 5 6 7 $0000A5FF 2\r\n");
}

TEST(DrawingFileRoundTrip, EveryValueComesBackInOrder) {
  ShapeLists lists;
  const std::vector<TColor> colours = {0,        clRed,   0x00A5FF, -1,
                                       INT_MIN,  INT_MAX, clWindow, clNone,
                                       clDefault, static_cast<TColor>(0xFF000019u)};
  for (TColor col : colours) {
    lists.vonalak.push_back({{INT_MIN, INT_MAX}, {-7, 0}, INT_MIN, col, 0});
    lists.teglalapok.push_back({{1, 2}, {3, 4}, -5, col, 0});
    lists.korok.push_back({{-10, -20}, -30, 0, col, 0});
    lists.rombuszok.push_back({{1, 1}, INT_MAX, INT_MAX, col, 0});
  }
  std::string lines;
  AppendShapeLines(lists, lines);
  const ReadResult back = ReadAll(DrawingFileText(UserDataText({}), lines));
  EXPECT_EQ(back.failed, 0);
  ASSERT_EQ(back.lists.vonalak.size(), colours.size());
  for (std::size_t i = 0; i < colours.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& v = back.lists.vonalak[i];
    EXPECT_EQ(v.start, (TPoint{INT_MIN, INT_MAX}));
    EXPECT_EQ(v.stop, (TPoint{-7, 0}));
    EXPECT_EQ(v.width, INT_MIN);
    EXPECT_EQ(v.color, colours[i]);
    EXPECT_EQ(back.lists.teglalapok[i].color, colours[i]);
    EXPECT_EQ(back.lists.teglalapok[i].width, -5);
    EXPECT_EQ(back.lists.korok[i].r, -30);
    EXPECT_EQ(back.lists.korok[i].center, (TPoint{-10, -20}));
    EXPECT_EQ(back.lists.rombuszok[i].f_per_2, INT_MAX);
    EXPECT_EQ(back.lists.rombuszok[i].color, colours[i]);
  }
}

TEST(DrawingFileReader, HeaderAndIgnoredLines) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t lines;
    int failed;
  };
  const std::vector<Case> cases = {
      {"zero bytes", "", 0, 0},
      {"header only", Header(), 0, 0},
      {"short header hides a shape line", "a\r\nV 1 2 3 4 clRed 3\r\n", 0, 0},
      {"ignored first characters",
       Header() + " V 1 2 3 4 0 1\r\nv 1 2 3 4 0 1\r\n#x\r\n9\r\n", 0, 0},
      {"only the first character counts", Header() + "Vonal 1 2 3 4 clRed 3\r\n",
       1, 0},
      {"runs of blanks and extra tokens",
       Header() + "V  1   2 3 4 clRed 3 extra more\r\n", 1, 0},
      {"LF line ends", "\n\n\n\n0\n\nV 1 2 3 4 clRed 3\nV 1 2 3 4 0 1", 2, 0},
      {"CRs inside lines are dropped",
       "\r\r\n\r\n\r\n\r\n0\r\n\r\r\nV 1 2 \r3 4 clRed 3\r\r\nV 1\r\r 2 3 4 c\rlRed 3\r\n",
       2, 0},
      {"Ctrl-Z ends the file", Header() + "V 1 2 3 4 0 1\r\n\x1aV 5 6 7 8 0 1\r\n",
       1, 0},
      {"CR LF CR LF at the end gives one failing empty line",
       Header() + "V 1 2 3 4 0 1\r\n\r\n", 1, 1},
      {"tab between fields fails", Header() + "V\t1 2 3 4 0 1\r\n", 1, 1},
      {"quoted stretch fails", Header() + "V 1 '2 3' 4 5 clRed 3\r\n", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult r = ReadAll(c.text);
    EXPECT_EQ(r.lists.vonalak.size(), c.lines);
    EXPECT_EQ(r.failed, c.failed);
  }
}

TEST(DrawingFileReader, FailingLinesKeepTheirPartialRecords) {
  const ReadResult r = ReadAll(Header() +
                               "V 1 2 3\r\n"
                               "K 1 2 3 clBogus 5\r\n"
                               "V 1 '2 3' 4 5 clRed 3\r\n"
                               "R 1 2 3 4\r\n"
                               "T 1 2 3 4 clred 99999999999\r\n");
  EXPECT_EQ(r.failed, 5);
  ASSERT_EQ(r.lists.vonalak.size(), 2u);
  EXPECT_EQ(r.lists.vonalak[0].start, (TPoint{1, 2}));
  EXPECT_EQ(r.lists.vonalak[0].stop, (TPoint{3, 0}));
  EXPECT_EQ(r.lists.vonalak[0].color, clBlack);
  EXPECT_EQ(r.lists.vonalak[0].width, 0);
  EXPECT_EQ(r.lists.vonalak[1].start, (TPoint{1, 0}));
  ASSERT_EQ(r.lists.korok.size(), 1u);
  EXPECT_EQ(r.lists.korok[0].center, (TPoint{1, 2}));
  EXPECT_EQ(r.lists.korok[0].r, 3);
  EXPECT_EQ(r.lists.korok[0].color, clBlack);
  EXPECT_EQ(r.lists.korok[0].width, 0);
  ASSERT_EQ(r.lists.rombuszok.size(), 1u);
  EXPECT_EQ(r.lists.rombuszok[0].color, 4);
  ASSERT_EQ(r.lists.teglalapok.size(), 1u);
  EXPECT_EQ(r.lists.teglalapok[0].color, clRed);
  EXPECT_EQ(r.lists.teglalapok[0].width, 0);
}

// A NUL byte is a character of its token like any other control character:
// it neither ends the line nor separates.
TEST(DrawingFileReader, NulBytesBelongToTheirTokens) {
  using namespace std::string_literals;
  struct Case {
    std::string line;
    bool fails;
    std::string shape;  // the record afterwards, as its shape line
  };
  const std::vector<Case> cases = {
      {"R\0 1 2"s, true, "R 1 2 0 clBlack 0\r\n"},
      {"V 5\06 7 8 9 clRed 3"s, true, "V 0 0 0 0 clBlack 0\r\n"},
      {"V 5 6\0 7 8 clRed 3"s, true, "V 5 0 0 0 clBlack 0\r\n"},
      {"K 1 2 3 clRed\0 5"s, true, "K 1 2 3 clBlack 0\r\n"},
      {"K 1 2 3 clRed 5\0"s, true, "K 1 2 3 clRed 0\r\n"},
      {"T 1 2 3 4 clRed 5 \0 more"s, false, "T 1 2 3 4 clRed 5\r\n"},
      {"T 1 2 3 4 clRed 5\r\n\0"s, false, "T 1 2 3 4 clRed 5\r\n"},
      {"\0V 1 2 3 4 clRed 3"s, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ReadResult r = ReadAll(Header() + c.line + "\r\n");
    EXPECT_EQ(r.failed, c.fails ? 1 : 0);
    std::string shapes;
    AppendShapeLines(r.lists, shapes);
    EXPECT_EQ(shapes, c.shape);
  }
}

TEST(DrawingFileReader, ColourTokensInEveryForm) {
  for (const char* token : {"clred", "CLRED", "$000000ff", "0xFF", "255"}) {
    SCOPED_TRACE(token);
    const ReadResult r =
        ReadAll(Header() + "K 1 2 3 " + token + " 5\r\n");
    EXPECT_EQ(r.failed, 0);
    ASSERT_EQ(r.lists.korok.size(), 1u);
    EXPECT_EQ(r.lists.korok[0].color, clRed);
  }
}

TEST(UserDataReader, FieldsAndPostalCode) {
  struct Case {
    const char* name;
    std::string text;
    TCustomer expected;
    bool fails;
  };
  const std::vector<Case> cases = {
      {"whole header", "Kiss Béla\r\na@b.hu\r\n1999/06/01\r\nFő u. 1\r\n1234\r\n\r\nV 1",
       {"Kiss Béla", "a@b.hu", "1999/06/01", "Fő u. 1", 1234}, false},
      {"fewer than five lines", "Név\r\nmail", {"Név", "mail", "", "", 0}, false},
      {"blanks around the code and a word after it", "a\r\nb\r\nc\r\nd\r\n 1234 utca\r\n",
       {"a", "b", "c", "d", 1234}, false},
      {"empty fifth line at the end", "a\r\nb\r\nc\r\nd\r\n\r\n", {"a", "b", "c", "d", 0},
       false},
      {"letters in the code", "a\r\nb\r\nc\r\nd\r\n12ab\r\n", {"a", "b", "c", "d", 0}, true},
      {"empty fifth line takes the shape's kind letter",
       "a\r\nb\r\nc\r\nd\r\n\r\n\r\nV 1 2 3 4 0 1\r\n", {"a", "b", "c", "d", 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextReader reader(c.text);
    TCustomer got;
    if (c.fails) {
      try {
        ReadUserData(reader, got);
        ADD_FAILURE() << "no error";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid numeric input");
      }
    } else {
      ReadUserData(reader, got);
      EXPECT_EQ(got.irsz, c.expected.irsz);
    }
    EXPECT_EQ(got.nev, c.expected.nev);
    EXPECT_EQ(got.email, c.expected.email);
    EXPECT_EQ(got.szuldat, c.expected.szuldat);
    EXPECT_EQ(got.cim, c.expected.cim);
  }
}

}  // namespace
