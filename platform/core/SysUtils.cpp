// Text helpers of the runtime: whole numbers, splitting, replacing, searching.
#include "platform/core/SysUtils.h"

#include <array>
#include <charconv>

#include "platform/core/Errors.h"

namespace {

// Gives 0..15 for a hexadecimal digit of either case and -1 for any other character, which
// TryStrToInt takes as a refusal of the whole text.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

template <typename Int>
std::string IntegerToText(Int value) {
  std::array<char, 24> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                 value);
  (void)ec;  // 24 characters hold every 64-bit value
  return std::string(buffer.data(), end);
}

}  // namespace

// One pass: blanks, sign, prefix, digits; value is written only on the two success returns, so a
// refused text leaves it as it was.
bool TryStrToInt(std::string_view text, int32_t& value) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;

  bool negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }

  bool hex = false;
  if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && text[i] == '0' &&
             (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }

  // "", "  ", "-" and "$" all end here.
  if (i >= n) return false;  // empty, sign alone, prefix alone

  if (hex) {
    uint32_t pattern = 0;
    for (; i < n; ++i) {
      const int digit = HexDigitValue(text[i]);
      if (digit < 0) return false;
      // Leading zeros keep pattern at 0, so "$000000000FF" passes; the check runs before the
      // shift, which would otherwise drop the top bits.
      if (pattern > 0x0FFFFFFFu) return false;  // a 9th significant digit
      pattern = (pattern << 4) | static_cast<uint32_t>(digit);
    }
    // "-$1" gives 0xFFFFFFFF, that is -1; "-$80000000" wraps to 0x80000000, the lowest int32.
    if (negative) pattern = 0u - pattern;  // two's complement, wraps
    value = static_cast<int32_t>(pattern);
    return true;
  }

  // Decimal: the magnitude may reach 2^31 only with the minus sign.
  const uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
  uint32_t magnitude = 0;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<uint32_t>(c - '0');
    // Tests before multiplying, so nothing overflows: with limit 0x7FFFFFFF, magnitude 214748364
    // and digit 8, (limit - 8) / 10 is 214748363, so "2147483648" fails, while "-2147483648" has
    // limit 2^31 and passes.
    if (magnitude > (limit - digit) / 10u) return false;
    magnitude = magnitude * 10u + digit;
  }
  value = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
  return true;
}

void RaiseNotValidInteger(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

std::string IntToStr(int32_t value) { return IntegerToText(value); }

std::string IntToStr(int64_t value) { return IntegerToText(value); }

int ExtractStrings(std::string_view separators, std::string_view whiteSpace,
                   std::string_view content, std::vector<std::string>& strings,
                   std::size_t maxCount) {
  // A cutter is built for each call; readers of many texts keep one StringCutter instead.
  const StringCutter cutter(separators, whiteSpace);
  return static_cast<int>(cutter.Cut(
      content, maxCount,
      [&strings](std::string_view piece) { strings.emplace_back(piece); }));
}

std::string StringReplace(std::string_view text, std::string_view from,
                          std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string result;
  std::size_t start = 0;
  std::size_t found = text.find(from);
  if (found == std::string_view::npos) return std::string(text);
  result.reserve(text.size());
  while (found != std::string_view::npos) {
    result.append(text.substr(start, found - start));
    result.append(to);
    // The search resumes after the replaced match, so matches never overlap: "aaa" with "aa" to
    // "b" gives "ba".
    start = found + from.size();
    found = text.find(from, start);
  }
  result.append(text.substr(start));
  return result;
}

bool AnsiContainsStr(std::string_view text, std::string_view sub) {
  // As the runtime's position search: an empty text to look for is never
  // found.
  if (sub.empty()) return false;
  return text.find(sub) != std::string_view::npos;
}
