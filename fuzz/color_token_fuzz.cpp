// Colour tokens: TryStringToColor against the name table and the whole
// numbers, StringToColor raising exactly where it refuses, and every colour
// value written by ColorToString reading back to itself.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/core/Colors.h"
#include "platform/core/Errors.h"
#include "platform/core/SysUtils.h"

namespace {

// Only ASCII letters are folded: 'A' (65) plus 32 gives 'a' (97), and every other byte, non-ASCII
// included, stays as it is, so name matching ignores case only for A to Z.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// A hex token is "$" followed by exactly eight upper-case hex digits, as in "$00FF8000"; a
// lower-case digit or any other length is refused.
bool IsHexToken(const std::string& s) {
  if (s.size() != 9 || s[0] != '$') return false;
  for (std::size_t i = 1; i < s.size(); ++i) {
    const char c = s[i];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// The loop stops at the first entry holding the value, so a value shared by several names must
// print as the earliest one; a value with no name must print as a hex token, and either text must
// read back to the value itself.
void CheckWritten(TColor color) {
  const std::string token = ColorToString(color);
  bool named = false;
  for (const TColorName& entry : Colors) {
    if (entry.value == color) {
      FUZZ_CHECK(token == entry.name);  // the first entry with the value
      named = true;
      break;
    }
  }
  if (!named) FUZZ_CHECK(IsHexToken(token));
  TColor back = 0;
  FUZZ_CHECK(TryStringToColor(token, back) && back == color);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view token(reinterpret_cast<const char*>(data), size);

  bool expectedOk = false;
  TColor expected = 0;
  for (const TColorName& entry : Colors) {
    if (SameName(token, entry.name)) {
      expectedOk = true;
      expected = entry.value;
      break;
    }
  }
  // A name match wins; only a token matching no name is expected to parse as a whole number, by
  // the same rules TryStrToInt uses.
  if (!expectedOk) expectedOk = TryStrToInt(token, expected);

  TColor color = 0;
  const bool ok = TryStringToColor(token, color);
  FUZZ_CHECK(ok == expectedOk);
  if (ok) FUZZ_CHECK(color == expected);

  try {
    const TColor raised = StringToColor(token);
    // StringToColor may return only where TryStringToColor succeeded, and must return the same
    // value; where it refuses, its error must quote the token in the integer message.
    FUZZ_CHECK(ok && raised == color);
  } catch (const EConvertError& error) {
    FUZZ_CHECK(!ok);
    FUZZ_CHECK(error.Message() ==
               "'" + std::string(token) + "' is not a valid integer value");
  }

  if (ok) CheckWritten(color);
  // The first four raw bytes make an arbitrary colour value, so the write and read-back are also
  // checked for values the token never names.
  if (size >= 4) {
    TColor any = 0;
    std::memcpy(&any, data, sizeof any);
    CheckWritten(any);
  }
  return 0;
}
