// ExtractStrings against a plain model of its rules, with separator and
// white-space sets taken from the input: pieces end at a separator, CR or LF;
// white space (and CR, LF) at the start of a piece is skipped; a quote opens
// a stretch up to the same quote in which nothing cuts, and stays in the
// piece; empty pieces are dropped; a NUL byte is a character like any other;
// only ASCII set members count. A cut bounded to a most count (taken from
// the input's second byte) gives the first pieces of the unbounded one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "platform/core/SysUtils.h"

namespace {

bool In(std::string_view set, char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x80 && set.find(c) != std::string_view::npos;
}

std::vector<std::string> Model(std::string_view separators, std::string_view white,
                               std::string_view content) {
  std::vector<std::string> pieces;
  std::size_t i = 0;
  while (i < content.size()) {
    while (i < content.size() &&
           (In(white, content[i]) || content[i] == '\r' || content[i] == '\n')) {
      ++i;
    }
    std::string piece;
    char quote = 0;
    while (i < content.size()) {
      const char c = content[i];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '\'' || c == '"') {
        quote = c;
      } else if (In(separators, c) || c == '\r' || c == '\n') {
        break;
      }
      piece += c;
      ++i;
    }
    if (!piece.empty()) pieces.push_back(piece);
    ++i;  // past the separator that ended the piece
  }
  return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t sepCount = data[0] % 4u;
  const std::size_t whiteCount = data[1] % 4u;
  std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  if (rest.size() < sepCount + whiteCount) return 0;
  const std::string_view separators = rest.substr(0, sepCount);
  const std::string_view white = rest.substr(sepCount, whiteCount);
  const std::string_view content = rest.substr(sepCount + whiteCount);

  std::vector<std::string> strings{"kept"};
  const int added = ExtractStrings(separators, white, content, strings);
  const std::vector<std::string> expected = Model(separators, white, content);

  FUZZ_CHECK(added >= 0);
  FUZZ_CHECK(static_cast<std::size_t>(added) == expected.size());
  FUZZ_CHECK(strings.size() == expected.size() + 1);
  FUZZ_CHECK(strings[0] == "kept");
  for (std::size_t i = 0; i < expected.size(); ++i) {
    FUZZ_CHECK(strings[i + 1] == expected[i]);
  }

  const std::size_t most = data[1] / 4u % 8u;
  std::vector<std::string> first;
  const int firstAdded = ExtractStrings(separators, white, content, first, most);
  FUZZ_CHECK(static_cast<std::size_t>(firstAdded) == first.size());
  FUZZ_CHECK(first.size() == std::min(most, expected.size()));
  for (std::size_t i = 0; i < first.size(); ++i) FUZZ_CHECK(first[i] == expected[i]);
  return 0;
}
