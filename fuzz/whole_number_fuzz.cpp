// Whole numbers: TryStrToInt against a plain model of the syntax (blanks,
// one sign, decimal or "$"/"x"/"X"/"0x"/"0X" hexadecimal as a 32-bit
// pattern), StrToInt raising exactly where TryStrToInt refuses, and every
// 32-bit value coming back from its decimal and hexadecimal text.
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/core/Errors.h"
#include "platform/core/SysUtils.h"

namespace {

// Model gives nullopt for text the reader must refuse: only spaces count as leading blanks, one
// sign is allowed, then "0x"/"0X" or one of "$", "x", "X" selects hexadecimal.
std::optional<int32_t> Model(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int base = 10;
  if (s.substr(i, 2) == "0x" || s.substr(i, 2) == "0X") {
    base = 16;
    i += 2;
  } else if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    base = 16;
    i += 1;
  }
  // Nothing left after the blanks, sign or prefix, as in "", "  -" or "0x", is refused.
  if (i == s.size()) return std::nullopt;
  int64_t magnitude = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    // The cap is checked after every digit, so magnitude stays below 0xFFFFFFFF * 16 + 16 and
    // never overflows int64_t; leading zeros keep it at 0 and cost nothing.
    magnitude = magnitude * base + digit;
    // Decimal: at most 2^31 (with the minus sign); hexadecimal: 8 digits.
    if (magnitude > (base == 16 ? int64_t{0xFFFFFFFF} : int64_t{0x80000000})) {
      return std::nullopt;
    }
  }
  if (base == 10) {
    // "2147483648" is refused, while "-2147483648" is allowed by the cap and gives INT32_MIN.
    if (!negative && magnitude > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
  }
  const auto pattern = static_cast<uint32_t>(magnitude);
  // Hexadecimal is a 32-bit pattern: "$FFFFFFFF" gives -1, and "-$FFFFFFFF" gives 0u - 0xFFFFFFFF
  // = 1.
  return static_cast<int32_t>(negative ? 0u - pattern : pattern);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // The sentinel shows that a refused text leaves the output untouched and an accepted one writes
  // exactly the model's value.
  const int32_t untouched = 0x5A5A5A5A;
  int32_t value = untouched;
  const bool ok = TryStrToInt(text, value);
  const std::optional<int32_t> expected = Model(text);
  FUZZ_CHECK(ok == expected.has_value());
  FUZZ_CHECK(value == (ok ? *expected : untouched));

  try {
    const int32_t raised = StrToInt(text);
    FUZZ_CHECK(ok && raised == value);
  } catch (const EConvertError& error) {
    FUZZ_CHECK(!ok);
    FUZZ_CHECK(error.Message() ==
               "'" + std::string(text) + "' is not a valid integer value");
  }

  // Any four raw bytes give a 32-bit value that must read back from its decimal text and from its
  // "$" plus eight hex digit text; the int64_t overload of IntToStr must print the same digits.
  if (size >= 4) {
    int32_t any = 0;
    std::memcpy(&any, data, sizeof any);
    int32_t back = 0;
    FUZZ_CHECK(TryStrToInt(IntToStr(any), back) && back == any);
    char hex[16];
    std::snprintf(hex, sizeof hex, "$%08" PRIX32, static_cast<uint32_t>(any));
    FUZZ_CHECK(TryStrToInt(hex, back) && back == any);
    FUZZ_CHECK(IntToStr(int64_t{any}) == IntToStr(any));
  }
  return 0;
}
