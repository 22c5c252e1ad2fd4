// Decoding file bytes: UTF-8 kept, anything else read as Windows-1250.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/TextDecoding.h"

namespace {

// DecodeFileText keeps the bytes unchanged only when the whole text is valid UTF-8; otherwise
// every byte becomes one character. The overlong, surrogate and truncated cases count as invalid,
// and the unassigned byte 0x81 comes back as code point U+0081 encoded in UTF-8.
TEST(DecodeFileText, KeepsValidUtf8AndReadsAnythingElseAsWindows1250) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"ASCII", "V 1 2 3 4 clRed 3\r\n", "V 1 2 3 4 clRed 3\r\n"},
      {"valid UTF-8", "Árvíztűrő tükörfúrógép", "Árvíztűrő tükörfúrógép"},
      {"four-byte UTF-8", "x\xF0\x9F\x98\x80y", "x\xF0\x9F\x98\x80y"},
      {"Hungarian letters", "\xC1rv\xEDzt\xFBr\xF5 \xD5\xDB", "Árvíztűrő ŐŰ"},
      {"upper half", "\x80\x8A\x8E\x9A\x9E\xA3\xB9\xFF", "€ŠŽšžŁą˙"},
      {"unassigned byte", "a\x81z", "a\xC2\x81z"},
      {"after a long ASCII run", "abcdefghijklmnopq\xF5", "abcdefghijklmnopqő"},
      // One bad byte makes the whole text Windows-1250, UTF-8 parts included.
      {"mixed", "\xC5\x91\xF5", "Ĺ‘ő"},
      {"overlong form", "\xC0\xAF", "ŔŻ"},
      {"UTF-16 surrogate", "\xED\xA0\x80", "í\xC2\xA0€"},
      {"truncated sequence", "ab\xC5", "abĹ"},
  };
  for (const Case& c : cases) {
    // Names the failing case in the test output, since all cases share one test.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeFileText(c.bytes), c.text);
  }
}

}  // namespace
