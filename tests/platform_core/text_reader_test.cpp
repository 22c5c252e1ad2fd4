// Reading text: the line rules, the integer read and opening files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/TempDirFixture.h"
#include "platform/core/Errors.h"
#include "platform/core/TextReader.h"

namespace {

using namespace std::string_literals;

// Bytes with a Ctrl-Z in them (kept apart so that no hex escape runs on).
const std::string kCtrlZ(1, '\x1a');

// Reads until Eof, so a final line end adds no empty line: "a\nb\n" gives two lines, not three.
std::vector<std::string> AllLines(TextReader& reader) {
  std::vector<std::string> lines;
  while (!reader.Eof()) lines.push_back(reader.ReadLine());
  return lines;
}

// The rules the cases pin down: LF ends a line; CR never ends one and is dropped wherever it
// stands; Ctrl-Z ends the whole text, even mid-line; NUL stays a character; each line is decoded
// on its own.
TEST(TextReaderLines, FollowTheLineRules) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"empty file", "", {}},
      {"LF only", "a\nb\n", {"a", "b"}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"last line without line end", "a\r\nb", {"a", "b"}},
      {"ending CR LF CR LF gives an empty line", "a\r\nb\r\n\r\n", {"a", "b", ""}},
      {"single line end", "\r\n", {""}},
      {"empty lines kept", "a\n\n\nb", {"a", "", "", "b"}},
      {"CR in the middle dropped", "a\rb\r\nc", {"ab", "c"}},
      {"lone CRs end no line", "a\rb\rc\r", {"abc"}},
      {"CR CR LF", "a\r\r\nb", {"a", "b"}},
      {"CRs all over one line", "\r\ra\rbc\r\rd\r\r\ne\rf", {"abcd", "ef"}},
      {"CR-only lines are empty", "\r\n\r\r\n\r", {"", "", ""}},
      {"Ctrl-Z mid-line ends the file", "a\r\nb" + kCtrlZ + "c\r\nd", {"a", "b"}},
      {"Ctrl-Z at a line start", "a\r\n" + kCtrlZ + "b\r\n", {"a"}},
      {"Ctrl-Z alone", kCtrlZ, {}},
      {"blanks and tabs kept", " a \t\r\n", {" a \t"}},
      {"decoded per line", "N\xE9v\r\nC\xEDm", {"Név", "Cím"}},
      {"NUL bytes are characters of their line", "a\0b\r\n\0\r\nc\0"s,
       {"a\0b"s, "\0"s, "c\0"s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextReader reader(c.bytes);
    EXPECT_EQ(AllLines(reader), c.lines);
    EXPECT_TRUE(reader.Eof());
    // Eof must stay true after this extra read.
    EXPECT_EQ(reader.ReadLine(), "");  // reading past the end gives empty lines
    EXPECT_TRUE(reader.Eof());

    // The same lines as views, each still intact after every later read.
    TextReader viewReader(c.bytes);
    std::vector<std::string_view> views;
    while (!viewReader.Eof()) views.push_back(viewReader.NextLine());
    // NextLine past the end behaves like ReadLine and gives an empty line.
    EXPECT_EQ(viewReader.NextLine(), "");
    // Views are compared only after the loop, so this also checks that later NextLine calls
    // neither overwrote nor moved the bytes that earlier views point into.
    EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), c.lines);
  }
}

// Lines read as views leave the text after them as it was: the lines and
// the integer read that follow see their own bytes.
TEST(TextReaderLines, ViewsLeaveTheRestOfTheText) {
  // Traced: "a\rb\rc\r\n" gives "abc"; ReadInt skips "\r\r", reads 12 and skips its line end;
  // "x\ry\r\n" gives "xy"; ReadInt skips the lone CR, reads 34, stops at the CR and skips "z" up
  // to the end of the text, so Eof holds.
  TextReader reader("a\rb\rc\r\n\r\r12\r\nx\ry\r\n\r34\rz");
  EXPECT_EQ(reader.NextLine(), "abc");
  EXPECT_EQ(reader.ReadInt(), 12);
  EXPECT_EQ(reader.NextLine(), "xy");
  EXPECT_EQ(reader.ReadInt(), 34);
  EXPECT_TRUE(reader.Eof());
}

TEST(TextReaderLines, MissingLinesReadAsEmpty) {
  TextReader reader("one\r\n");
  EXPECT_EQ(reader.ReadLine(), "one");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_TRUE(reader.Eof());
}

// The user data file: four text lines, then the postal code read as an
// integer.
TEST(TextReaderReadInt, ReadsThePostalCodeAfterFourLines) {
  // The same four header lines are read before every case, so ReadInt always starts at the fifth
  // line.
  const std::string head = "Kiss Anna\r\nanna@example.hu\r\n1999/06/01\r\nFő utca 1\r\n";
  struct Case {
    const char* name;
    std::string afterHead;
    std::optional<int32_t> value;  // empty: the read fails
    std::string nextLine;          // the line read right after the integer
  };
  // ReadInt skips blanks, tabs, line ends and NULs, takes at most 32 characters up to a blank or
  // control character, then discards the rest of that line. It accepts "-" and "$" hex. Letters,
  // an overflow past int32, or a letter reached after empty lines raise an error. Reaching the end
  // first gives 0. Example: 31 zeros followed by "12" takes 32 characters, giving 1, and the "2"
  // goes with the line.
  const std::vector<Case> cases = {
      {"blank, number, blank, word", " 1234 word\r\n\r\nV 1\r\n", 1234, ""},
      {"number alone", "1234\r\n\r\nV 1\r\n", 1234, ""},
      {"negative", "-42\r\nnext", -42, "next"},
      {"hexadecimal", "$1F\r\nnext", 31, "next"},
      {"letters after digits", "12ab\r\n", std::nullopt, ""},
      {"beyond 32 bits", "2147483648\r\n", std::nullopt, ""},
      {"empty line then a shape line: takes its kind letter",
       "\r\n\r\nV 1 2 3 4 clRed 3\r\n", std::nullopt, ""},
      {"empty lines then a number", "\r\n\t\r\n  77 rest\r\nnext", 77, "next"},
      {"empty fifth line at the end", "\r\n", 0, ""},
      {"file ends after four lines", "", 0, ""},
      {"only blanks to the end", " \t \r\n \r\n", 0, ""},
      {"at most 32 characters are taken",
       std::string(31, '0') + "12\r\nnext", 1, "next"},
      {"33 digits: the 33rd is skipped with the line",
       std::string(32, '0') + "9 trailing\r\nnext", 0, "next"},
      {"CR ends the number, the line is skipped", "12\r34\r\nnext", 12, "next"},
      {"control character ends the number", "56\x01x\r\nnext", 56, "next"},
      {"NUL ends the number", "56\0x\r\nnext"s, 56, "next"},
      {"NUL before the number is skipped", "\0 \0""77\r\nnext"s, 77, "next"},
      {"Ctrl-Z ends the number", "78" + kCtrlZ + "9\r\n", 78, ""},
      {"Ctrl-Z before the number", kCtrlZ + "5\r\n", 0, ""},
      {"number without line end", "4321", 4321, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextReader reader(head + c.afterHead);
    EXPECT_EQ(reader.ReadLine(), "Kiss Anna");
    EXPECT_EQ(reader.ReadLine(), "anna@example.hu");
    EXPECT_EQ(reader.ReadLine(), "1999/06/01");
    EXPECT_EQ(reader.ReadLine(), "Fő utca 1");
    // A case with an empty value expects EInOutError with the numeric-input code and its fixed
    // message, not a return value.
    if (c.value) {
      EXPECT_EQ(reader.ReadInt(), *c.value);
      EXPECT_EQ(reader.ReadLine(), c.nextLine);
    } else {
      try {
        reader.ReadInt();
        ADD_FAILURE() << "no error";
      } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), kIoInvalidNumericInput);
        EXPECT_EQ(e.Message(), "Invalid numeric input");
      }
    }
  }
}

// Only two lines exist, so the next two ReadLine calls give empty lines, and ReadInt at the end
// returns 0 rather than raising.
TEST(TextReaderReadInt, FileWithFewerThanFiveLinesGivesZero) {
  TextReader reader("Kiss Anna\r\nanna@example.hu");
  EXPECT_EQ(reader.ReadLine(), "Kiss Anna");
  EXPECT_EQ(reader.ReadLine(), "anna@example.hu");
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_EQ(reader.ReadInt(), 0);
  EXPECT_TRUE(reader.Eof());
}

class TextReaderOpen : public TempDirTest {};

TEST_F(TextReaderOpen, ReadsTheWholeFile) {
  // The file ends in a line end, so after the seventh line Eof must hold with no extra empty line.
  WriteBytes("pic.txt", "\r\n\r\n\r\n\r\n0\r\n\r\nK 300 200 57 $0000A5FF 5\r\n");
  TextReader reader = TextReader::Open("pic.txt");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_EQ(reader.ReadLine(), "0");
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_EQ(reader.ReadLine(), "K 300 200 57 $0000A5FF 5");
  EXPECT_TRUE(reader.Eof());
}

TEST_F(TextReaderOpen, DecodesWindows1250Files) {
  // These bytes are not valid UTF-8, so Open applies the Windows-1250 reading to the whole file.
  WriteBytes("user.txt", "T\xF3th P\xE9ter\r\n\xD5rs\xE9g 5\r\n");
  TextReader reader = TextReader::Open("user.txt");
  EXPECT_EQ(reader.ReadLine(), "Tóth Péter");
  EXPECT_EQ(reader.ReadLine(), "Őrség 5");
}

// Errno values map to codes: a missing entry, including the empty name, gives kIoFileNotFound; a
// path through a regular file (ENOTDIR) gives kIoInvalidFilename; unmapped errors such as EISDIR
// and ELOOP keep errno as the code, with "I/O error N" as the message.
TEST_F(TextReaderOpen, RaisesForWhatCannotBeRead) {
  ASSERT_EQ(::mkdir("folder", 0755), 0);
  WriteBytes("plain.txt", "x");
  // A link naming itself, so resolving it fails with ELOOP.
  ASSERT_EQ(::symlink("loop", "loop"), 0);
  ASSERT_EQ(::mkfifo("pipe.txt", 0644), 0);
  struct Case {
    const char* name;
    std::string path;
    int code;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"missing file", "missing.txt", kIoFileNotFound, "File not found"},
      {"missing folder", "nowhere/a.txt", kIoFileNotFound, "File not found"},
      {"empty name", "", kIoFileNotFound, "File not found"},
      {"file used as a folder", "plain.txt/a.txt", kIoInvalidFilename, "Invalid filename"},
      {"a folder", "folder", EISDIR, "I/O error " + std::to_string(EISDIR)},
      {"symbolic link loop", "loop", ELOOP, "I/O error " + std::to_string(ELOOP)},
      // Opening must not wait for a writer, nor read a device without end.
      {"named pipe", "pipe.txt", kIoAccessDenied, "File access denied"},
      {"device", "/dev/zero", kIoAccessDenied, "File access denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // Only the error matters here, so the returned reader is discarded.
      TextReader::Open(c.path);
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode(), c.code);
      EXPECT_EQ(e.Message(), c.text);
    }
  }
}

// Every way out of Open, the failed ones included, closes the file.
TEST_F(TextReaderOpen, LeavesNoDescriptorOpen) {
  ASSERT_EQ(::mkdir("folder", 0755), 0);
  ASSERT_EQ(::mkfifo("pipe.txt", 0644), 0);
  WriteBytes("pic.txt", "line\r\n");
  // The set of open descriptors is taken once, and each attempt below must leave it exactly as it
  // was.
  const std::set<int> before = OpenDescriptors();
  for (const char* path : {"pic.txt", "folder", "pipe.txt", "/dev/zero", "missing.txt"}) {
    SCOPED_TRACE(path);
    try {
      // Only pic.txt opens; the reader's scope ends before the descriptor check, so its descriptor
      // must be closed by then too.
      TextReader reader = TextReader::Open(path);
      EXPECT_EQ(reader.ReadLine(), "line");
    } catch (const EInOutError&) {
      // Any path but pic.txt is expected to raise.
      EXPECT_STRNE(path, "pic.txt");
    }
    EXPECT_EQ(OpenDescriptors(), before);
  }
}

TEST_F(TextReaderOpen, FileWithoutReadPermissionIsAccessDenied) {
  WriteBytes("secret.txt", "x\r\n");
  ASSERT_EQ(::chmod("secret.txt", 0200), 0);
  // A user who may read regardless of mode, such as root, would open the file, so the test cannot
  // check the error and is skipped.
  if (::access("secret.txt", R_OK) == 0) {
    GTEST_SKIP() << "this user reads files without read permission";
  }
  try {
    TextReader::Open("secret.txt");
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), kIoAccessDenied);
    EXPECT_EQ(e.Message(), "File access denied");
  }
}

// Reading stays linear in the file size: a million lines, and one line of
// many megabytes, read through in one pass.
TEST_F(TextReaderOpen, ReadsLargeFiles) {
  const std::string line = "V 100 200 300 400 clRed 3";
  std::string many;
  // 1,000,000 lines of 25 characters plus CR LF make 27,000,000 bytes, reserved up front so that
  // building the file stays linear.
  many.reserve(1'000'000 * (line.size() + 2));
  for (int i = 0; i < 1'000'000; ++i) many += line + "\r\n";
  WriteBytes("many.txt", many);
  {
    TextReader reader = TextReader::Open("many.txt");
    std::size_t count = 0;
    while (!reader.Eof()) {
      if (reader.ReadLine() != line) ADD_FAILURE() << "line " << count;
      ++count;
    }
    // Exactly a million lines are expected: the final CR LF must not count as one more line.
    EXPECT_EQ(count, 1'000'000u);
  }

  std::string longLine(16 * 1024 * 1024, 'x');
  longLine[12345] = '\r';  // a CR inside, to be dropped
  WriteBytes("long.txt", longLine + "\r\nend");
  TextReader reader = TextReader::Open("long.txt");
  const std::string first = reader.ReadLine();
  // 16 MiB of 'x' minus the one dropped CR: 16,777,216 characters become 16,777,215.
  EXPECT_EQ(first.size(), longLine.size() - 1);
  EXPECT_EQ(first.find('\r'), std::string::npos);
  // The last line has no line end, yet it is still read whole.
  EXPECT_EQ(reader.ReadLine(), "end");
  EXPECT_TRUE(reader.Eof());
}

}  // namespace
