// Whole numbers: TryStrToInt / StrToInt / IntToStr.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <regex>
#include <string>
#include <string_view>

#include "platform/core/Errors.h"
#include "platform/core/SysUtils.h"

namespace {

// The int32 limits that the accepted and rejected decimal and hexadecimal examples sit on either
// side of.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// A test name that spells the text out: ASCII letters and digits as they
// are, other characters by name, other bytes in hexadecimal.
std::string Spelled(std::string_view text) {
  // Parameterized test names may only hold letters, digits and underscores and may not be empty,
  // so the empty text gets a word of its own.
  if (text.empty()) return "Empty";
  std::string name;
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    // The cast and the ASCII check keep isalnum off negative chars and off locale-dependent bytes
    // above 0x7F; "-$10", for example, becomes "MinusDollar10".
    if (byte < 0x80 && std::isalnum(byte)) {
      name += ch;
      continue;
    }
    switch (ch) {
      case '$': name += "Dollar"; break;
      case '-': name += "Minus"; break;
      case '+': name += "Plus"; break;
      case ' ': name += "Space"; break;
      case '\t': name += "Tab"; break;
      case '\n': name += "Newline"; break;
      case '.': name += "Dot"; break;
      case ',': name += "Comma"; break;
      case '_': name += "Underscore"; break;
      default: {
        char hex[8];
        // Eight bytes hold "Byte", two hex digits and the terminating NUL, so the fullwidth seven
        // becomes "ByteEFByteBCByte97".
        std::snprintf(hex, sizeof hex, "Byte%02X", byte);
        name += hex;
      }
    }
  }
  return name;
}

struct Accepted {
  const char* text;
  int32_t value;
};

// Lets gtest print a failing case as its text and expected value, not as raw bytes.
void PrintTo(const Accepted& c, std::ostream* os) {
  *os << '"' << c.text << "\" gives " << c.value;
}

class WholeNumberAccepted : public ::testing::TestWithParam<Accepted> {};

TEST_P(WholeNumberAccepted, TryStrToIntAndStrToInt) {
  const Accepted& c = GetParam();
  // Preset to a value no case expects, so a success that never writes the result still fails the
  // next check.
  int32_t value = 12345;
  EXPECT_TRUE(TryStrToInt(c.text, value)) << '"' << c.text << '"';
  EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  // The raising form must give the same value as the non-raising one.
  EXPECT_EQ(StrToInt(c.text), c.value) << '"' << c.text << '"';
}

// Case is kept in the names, so "$1F" and "$1f" become the distinct tests "Dollar1F" and
// "Dollar1f".
INSTANTIATE_TEST_SUITE_P(
    Examples, WholeNumberAccepted,
    ::testing::Values(
        Accepted{"0", 0}, Accepted{"00", 0}, Accepted{"-0", 0},
        Accepted{"+0", 0}, Accepted{"-5", -5}, Accepted{" 7", 7},
        Accepted{"   7", 7}, Accepted{"+7", 7}, Accepted{"3", 3},
        Accepted{"1", 1}, Accepted{"007", 7}, Accepted{"$1F", 31},
        Accepted{"$1f", 31}, Accepted{"x1f", 31}, Accepted{"X1F", 31},
        Accepted{"0x1F", 31}, Accepted{"0X1F", 31}, Accepted{"0x1f", 31},
        Accepted{"$000000ff", 255}, Accepted{"$000000FF", 255},
        Accepted{"0xFF", 255}, Accepted{"255", 255},
        Accepted{"$FFFFFFFF", -1}, Accepted{"-$FFFFFFFF", 1},
        Accepted{"-$10", -16}, Accepted{"+$10", 16}, Accepted{"-x10", -16},
        Accepted{"-0x10", -16}, Accepted{" -0X10", -16},
        Accepted{"$80000000", kMin}, Accepted{"-$80000000", kMin},
        Accepted{"$7FFFFFFF", kMax}, Accepted{"-$7FFFFFFF", -kMax},
        Accepted{"$0000000000FFFFFFFF", -1},  // leading zeros not significant
        Accepted{"$0", 0}, Accepted{"0x0", 0}, Accepted{"-$0", 0},
        Accepted{"2147483647", kMax}, Accepted{"-2147483648", kMin},
        Accepted{"+2147483647", kMax}, Accepted{"-2147483647", -kMax},
        Accepted{"0000000000002147483647", kMax},
        Accepted{"-0000000000002147483648", kMin},
        Accepted{"1234", 1234}, Accepted{"-1", -1}),
    [](const auto& test) { return Spelled(test.param.text); });

class WholeNumberRejected : public ::testing::TestWithParam<std::string> {};

TEST_P(WholeNumberRejected, TryStrToIntFailsAndStrToIntRaises) {
  const std::string text = GetParam();
  int32_t value = 12345;
  EXPECT_FALSE(TryStrToInt(text, value)) << '"' << text << '"';
  // A failed parse must leave the output exactly as it was, with no partial value.
  EXPECT_EQ(value, 12345) << "value untouched on failure";
  try {
    StrToInt(text);
    ADD_FAILURE() << "no error for \"" << text << '"';
  } catch (const EConvertError& e) {
    // The message quotes the text as given, and what() returns the same string.
    EXPECT_EQ(e.Message(), "'" + text + "' is not a valid integer value");
    EXPECT_STREQ(e.what(), e.Message().c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, WholeNumberRejected,
    ::testing::Values("abc", "-", "+", "7 ", "", " ", "   ", "2147483648",
                      "-2147483649", "4294967296", "99999999999999999999",
                      "\t7", "7\t", "\n7", "$", "x", "X", "0x", "0X", "-$",
                      "-0x", "+x", "$1FFFFFFFF", "$100000000", "-$100000000",
                      "$G", "$1G", "0x1G", "1a", "12ab", "--5", "+-5", "-+5",
                      "- 5", "+ 5", "$ 1F", "$-1", "$+1", "0x-1", "00x1",
                      "0$1", "1e3", "1.0", "1,000", "1_000", "0b101", "٣",
                      "\xEF\xBC\x97" /* fullwidth 7 */, "7\xC2\xA0",
                      "\xC2\xA0" "7" /* no-break space */, "clRed"),
    [](const auto& test) { return Spelled(test.param); });

TEST(WholeNumber, EmbeddedNulIsNotAllowed) {
  int32_t value = 0;
  // The length argument keeps the NUL inside the string; a plain C string would end at it and
  // parse as "7".
  EXPECT_FALSE(TryStrToInt(std::string("7\0", 2), value));
  EXPECT_FALSE(TryStrToInt(std::string("\0" "7", 2), value));
}

TEST(WholeNumber, HugeInputsDoNotCrash) {
  int32_t value = 0;
  // The 100,000 nines must be rejected without overflow, while all-zero digits and leading spaces
  // of any length are still accepted.
  EXPECT_FALSE(TryStrToInt(std::string(100000, '9'), value));
  EXPECT_TRUE(TryStrToInt(std::string(100000, '0'), value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(TryStrToInt(std::string(100000, ' ') + "42", value));
  EXPECT_EQ(value, 42);
  // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about
  // "$" + std::string(...).
  std::string zeros = "$";
  // The dollar sign, 100,000 zeros and a final 1 parse as 1, since leading zeros do not count.
  zeros.append(100000, '0').append("1");
  EXPECT_TRUE(TryStrToInt(zeros, value));
  EXPECT_EQ(value, 1);
  std::string effs = "$";
  effs.append(100000, 'F');
  EXPECT_FALSE(TryStrToInt(effs, value));
}

TEST(WholeNumber, EveryDecimalBoundaryAroundTheLimits) {
  // Counting in int64 lets the loop pass kMax without overflow; for example 2147483648 is rejected
  // and 2147483647 accepted.
  for (int64_t v = int64_t{kMax} - 20; v <= int64_t{kMax} + 20; ++v) {
    int32_t value = 0;
    EXPECT_EQ(TryStrToInt(std::to_string(v), value), v <= kMax) << v;
    if (v <= kMax) {
      EXPECT_EQ(value, v);
    }
  }
  for (int64_t v = int64_t{kMin} - 20; v <= int64_t{kMin} + 20; ++v) {
    int32_t value = 0;
    EXPECT_EQ(TryStrToInt(std::to_string(v), value), v >= kMin) << v;
    if (v >= kMin) {
      EXPECT_EQ(value, v);
    }
  }
}

// An independent reading of the whole-number syntax, for random texts.
std::optional<int32_t> Reference(const std::string& text) {
  // Optional spaces, an optional sign, then either decimal digits or a hex prefix with hex digits,
  // matched against the whole text, so tabs and trailing spaces fail.
  static const std::regex syntax(
      "^ *([+-]?)(?:([0-9]+)|(?:\\$|x|X|0x|0X)([0-9a-fA-F]+))$");
  std::smatch m;
  if (!std::regex_match(text, m, syntax)) return std::nullopt;
  const bool negative = m[1] == "-";
  if (m[2].matched) {
    std::string digits = m[2].str();
    // The min keeps npos out when every digit is zero: the whole string is erased, and an empty
    // result stands for 0.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    // More than ten significant decimal digits cannot fit in int32, and this bound also keeps
    // stoll within range.
    if (digits.size() > 10) return std::nullopt;
    const long long magnitude = digits.empty() ? 0 : std::stoll(digits);
    const long long v = negative ? -magnitude : magnitude;
    // "-2147483648" has a magnitude one above kMax, but once negated it fits.
    if (v < kMin || v > kMax) return std::nullopt;
    return static_cast<int32_t>(v);
  }
  std::string digits = m[3].str();
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  // More than eight significant hex digits exceed 32 bits, as with "$100000000".
  if (digits.size() > 8) return std::nullopt;
  uint32_t pattern =
      digits.empty() ? 0u : static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
  // A hex value is a bit pattern, and negating it wraps modulo 2^32: "-$FFFFFFFF" gives 0 -
  // 0xFFFFFFFF = 1.
  if (negative) pattern = 0u - pattern;
  return static_cast<int32_t>(pattern);
}

TEST(WholeNumber, RandomTextsAgreeWithTheSyntax) {
  // The alphabet mixes every piece of the syntax with characters it never allows, so both outcomes
  // turn up often.
  const std::string alphabet = " +-$xX0x19afAFg\t.";
  // A fixed seed makes every run produce the same texts, so a failure can be reproduced.
  std::mt19937 random(20240601u);
  std::uniform_int_distribution<std::size_t> length(0, 14);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  int accepted = 0;
  for (int round = 0; round < 200000; ++round) {
    std::string text;
    const std::size_t n = length(random);
    for (std::size_t k = 0; k < n; ++k) text += alphabet[pick(random)];
    const std::optional<int32_t> expected = Reference(text);
    int32_t value = 0;
    // ASSERT stops at the first disagreement instead of reporting up to 200,000 of them.
    ASSERT_EQ(TryStrToInt(text, value), expected.has_value()) << '"' << text << '"';
    if (expected) {
      ++accepted;
      ASSERT_EQ(value, *expected) << '"' << text << '"';
    }
  }
  // Agreement would show little if nearly every random text were rejected.
  EXPECT_GT(accepted, 1000);
}

TEST(WholeNumber, IntToStrRoundTrips) {
  EXPECT_EQ(IntToStr(int32_t{0}), "0");
  EXPECT_EQ(IntToStr(int32_t{-5}), "-5");
  EXPECT_EQ(IntToStr(int32_t{1234}), "1234");
  EXPECT_EQ(IntToStr(kMax), "2147483647");
  EXPECT_EQ(IntToStr(kMin), "-2147483648");
  EXPECT_EQ(IntToStr(int64_t{0}), "0");
  // The int64 minimum has no positive counterpart, yet its text must still be exact.
  EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()),
            "-9223372036854775808");
  EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::max()),
            "9223372036854775807");
  // The values on both sides of each limit and of each digit-count change must survive IntToStr
  // followed by StrToInt unchanged.
  for (int32_t v : {kMin, kMin + 1, -1000000, -1, 0, 1, 99, 100, kMax - 1, kMax}) {
    EXPECT_EQ(StrToInt(IntToStr(v)), v);
  }
}

}  // namespace
