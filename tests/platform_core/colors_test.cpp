// Colour name table and colour tokens, ColorToRGB.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/Colors.h"
#include "platform/core/Errors.h"

namespace {

// Sets the high byte to 0xFF with the index in the low bits; Sys(5) is 0xFF000005, which is
// clWindow in the table below.
TColor Sys(uint32_t index) { return static_cast<TColor>(0xFF000000u | index); }

// Names and values are checked position by position, and all 52 values must differ so that each
// value writes back to exactly one name.
TEST(ColorTable, ExactOrderAndValues) {
  struct Entry {
    const char* name;
    uint32_t value;
  };
  const Entry expected[52] = {
      {"clBlack", 0x00000000},        {"clMaroon", 0x00000080},
      {"clGreen", 0x00008000},        {"clOlive", 0x00008080},
      {"clNavy", 0x00800000},         {"clPurple", 0x00800080},
      {"clTeal", 0x00808000},         {"clGray", 0x00808080},
      {"clSilver", 0x00C0C0C0},       {"clRed", 0x000000FF},
      {"clLime", 0x0000FF00},         {"clYellow", 0x0000FFFF},
      {"clBlue", 0x00FF0000},         {"clFuchsia", 0x00FF00FF},
      {"clAqua", 0x00FFFF00},         {"clWhite", 0x00FFFFFF},
      {"clMoneyGreen", 0x00C0DCC0},   {"clSkyBlue", 0x00F0CAA6},
      {"clCream", 0x00F0FBFF},        {"clMedGray", 0x00A4A0A0},
      {"clActiveBorder", 0xFF00000A}, {"clActiveCaption", 0xFF000002},
      {"clAppWorkSpace", 0xFF00000C}, {"clBackground", 0xFF000001},
      {"clBtnFace", 0xFF00000F},      {"clBtnHighlight", 0xFF000014},
      {"clBtnShadow", 0xFF000010},    {"clBtnText", 0xFF000012},
      {"clCaptionText", 0xFF000009},  {"clDefault", 0x20000000},
      {"clGradientActiveCaption", 0xFF00001B},
      {"clGradientInactiveCaption", 0xFF00001C},
      {"clGrayText", 0xFF000011},     {"clHighlight", 0xFF00000D},
      {"clHighlightText", 0xFF00000E}, {"clHotLight", 0xFF00001A},
      {"clInactiveBorder", 0xFF00000B}, {"clInactiveCaption", 0xFF000003},
      {"clInactiveCaptionText", 0xFF000013}, {"clInfoBk", 0xFF000018},
      {"clInfoText", 0xFF000017},     {"clMenu", 0xFF000004},
      {"clMenuBar", 0xFF00001E},      {"clMenuHighlight", 0xFF00001D},
      {"clMenuText", 0xFF000007},     {"clNone", 0x1FFFFFFF},
      {"clScrollBar", 0xFF000000},    {"cl3DDkShadow", 0xFF000015},
      {"cl3DLight", 0xFF000016},      {"clWindow", 0xFF000005},
      {"clWindowFrame", 0xFF000006},  {"clWindowText", 0xFF000008},
  };
  ASSERT_EQ(Colors.size(), 52u);
  std::set<TColor> values;
  for (std::size_t i = 0; i < 52; ++i) {
    EXPECT_EQ(Colors[i].name, expected[i].name) << i;
    EXPECT_EQ(static_cast<uint32_t>(Colors[i].value), expected[i].value) << i;
    values.insert(Colors[i].value);
  }
  EXPECT_EQ(values.size(), 52u) << "all values differ";
  EXPECT_EQ(clRed, Colors[9].value);
  EXPECT_EQ(clWindow, Colors[49].value);
  EXPECT_EQ(clBtnFace, Colors[24].value);
  EXPECT_EQ(clNone, Colors[45].value);
  EXPECT_EQ(clDefault, Colors[29].value);
}

// Every table entry must round-trip name to value to name.
TEST(ColorToString, EveryTableValueWritesItsOwnName) {
  for (const TColorName& entry : Colors) {
    EXPECT_EQ(ColorToString(entry.value), entry.name);
    EXPECT_EQ(StringToColor(ColorToString(entry.value)), entry.value);
  }
}

// Values not in the table print as "$" and eight upper-case hex digits covering all 32 bits, so -1
// gives "$FFFFFFFF".
TEST(ColorToString, OtherValuesAreHex) {
  EXPECT_EQ(ColorToString(0x00A5FF), "$0000A5FF");  // orange
  EXPECT_EQ(ColorToString(-1), "$FFFFFFFF");
  EXPECT_EQ(ColorToString(Sys(25)), "$FF000019");  // the one unnamed system colour
  EXPECT_EQ(ColorToString(0x000001), "$00000001");
  EXPECT_EQ(ColorToString(0x00ABCDEF), "$00ABCDEF");
  EXPECT_EQ(ColorToString(static_cast<TColor>(0x80000000u)), "$80000000");
  EXPECT_EQ(ColorToString(Sys(31)), "$FF00001F");
}

// A name is recognised by a first character other than '$'. Of the indices 0 to 30, only 25 is
// expected to fall back to hex.
TEST(ColorToString, SystemIndicesZeroToThirtyAllNamedButTwentyFive) {
  for (uint32_t i = 0; i <= 30; ++i) {
    const std::string text = ColorToString(Sys(i));
    if (i == 25) {
      EXPECT_EQ(text, "$FF000019");
    } else {
      EXPECT_NE(text[0], '$') << i;
    }
  }
}

// A name in any ASCII case, "$" hex, "0x" hex, "x" hex and decimal all give 0xFF.
TEST(StringToColor, RedFiveWays) {
  for (const char* token : {"clred", "CLRED", "clRed", "ClReD", "$000000ff",
                            "$000000FF", "0xFF", "255", "xff", "$FF"}) {
    TColor color = 0;
    EXPECT_TRUE(TryStringToColor(token, color)) << token;
    EXPECT_EQ(color, clRed) << token;
    EXPECT_EQ(StringToColor(token), clRed) << token;
  }
}

TEST(StringToColor, NumbersAndHexRoundTrip) {
  EXPECT_EQ(StringToColor("-1"), -1);
  EXPECT_EQ(StringToColor("$FFFFFFFF"), -1);
  EXPECT_EQ(StringToColor("$0000A5FF"), 0x00A5FF);
  EXPECT_EQ(StringToColor("$FF000019"), Sys(25));
  EXPECT_EQ(StringToColor("CLWINDOW"), clWindow);
  EXPECT_EQ(StringToColor("cl3ddkshadow"), Sys(0x15));
  // The round trip also holds for Sys(255) and Sys(25), which have no name, and for the sign-bit
  // value 0x80000000.
  for (TColor c : {0, 1, -1, 0x00A5FF, static_cast<TColor>(0x80000000u),
                   0x7FFFFFFF, Sys(25), Sys(255), 0x12345678}) {
    EXPECT_EQ(StringToColor(ColorToString(c)), c) << c;
  }
}

TEST(StringToColor, BadTokensFail) {
  for (const char* token :
       {"clBogus", "", "cl", "clRed ", " clRed", "clRed\t", "'clRed'", "red",
        "$1FFFFFFFF", "0x", "-", "clRe", "clRedd",
        // Non-ASCII case differences never match: dotless i, Kelvin sign,
        // long s, fullwidth letters.
        "clWh\xC4\xB1te", "clWHI\xC4\xB0TE", "clBlac\xE2\x84\xAA",
        "clFuch\xC5\xBFia", "\xEF\xBD\x83lRed"}) {
    // The 12345 sentinel shows that a failed TryStringToColor leaves its output unchanged, while
    // StringToColor throws EConvertError quoting the token.
    TColor color = 12345;
    EXPECT_FALSE(TryStringToColor(token, color)) << token;
    EXPECT_EQ(color, 12345) << token;
    try {
      StringToColor(token);
      ADD_FAILURE() << "no error for " << token;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(),
                std::string("'") + token + "' is not a valid integer value");
    }
  }
}

TEST(StringToColor, LeadingBlanksOfANumberAreAllowed) {
  // Leading blanks are accepted for numbers only; " clRed" is among the bad tokens above.
  EXPECT_EQ(StringToColor(" 255"), clRed);
}

// The low and high bytes of the 24 bits swap places: 0x00123456 becomes 0x563412.
TEST(ColorToRGB, PlainColoursSwapToRgb) {
  EXPECT_EQ(ColorToRGB(clRed), 0xFF0000u);
  EXPECT_EQ(ColorToRGB(0xFF0000), 0x0000FFu);  // clBlue
  EXPECT_EQ(ColorToRGB(0x00A5FF), 0xFFA500u);  // orange
  EXPECT_EQ(ColorToRGB(clBlack), 0x000000u);
  EXPECT_EQ(ColorToRGB(clWhite), 0xFFFFFFu);
  EXPECT_EQ(ColorToRGB(0x00123456), 0x563412u);
}

// For non-negative values the high byte is dropped before the swap: 0x7F0000FF gives 0xFF0000.
TEST(ColorToRGB, OtherHighBytesAreIgnored) {
  EXPECT_EQ(ColorToRGB(clNone), 0xFFFFFFu);     // 0x1FFFFFFF
  EXPECT_EQ(ColorToRGB(clDefault), 0x000000u);  // 0x20000000
  EXPECT_EQ(ColorToRGB(0x01123456), 0x563412u);
  EXPECT_EQ(ColorToRGB(0x7F0000FF), 0xFF0000u);
}

TEST(ColorToRGB, SystemColours) {
  EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFFu);
  EXPECT_EQ(ColorToRGB(clBtnFace), 0xF0F0F0u);
  EXPECT_EQ(ColorToRGB(Sys(8)), 0x000000u);   // window text
  EXPECT_EQ(ColorToRGB(Sys(13)), 0x0078D7u);  // highlight
  EXPECT_EQ(ColorToRGB(Sys(14)), 0xFFFFFFu);  // highlight text
  EXPECT_EQ(ColorToRGB(Sys(17)), 0x6D6D6Du);  // grey text
  EXPECT_EQ(ColorToRGB(Sys(25)), 0x000000u);
  EXPECT_EQ(ColorToRGB(Sys(30)), 0xF0F0F0u);  // menu bar
  EXPECT_EQ(ColorToRGB(Sys(31)), 0x000000u);
  EXPECT_EQ(ColorToRGB(Sys(255)), 0x000000u);
  EXPECT_EQ(ColorToRGB(-1), 0x000000u);  // index 255
  // The runtime takes every negative value as a system colour (low byte).
  EXPECT_EQ(ColorToRGB(static_cast<TColor>(0x80000005u)), 0xFFFFFFu);
  // The low byte 0x0F is clBtnFace's index, so this value gives 0xF0F0F0 just as clBtnFace does.
  EXPECT_EQ(ColorToRGB(static_cast<TColor>(0xFF12340Fu)), 0xF0F0F0u);
  // Whatever the index, including 25, 31 and 255, which give black, the result never has high-byte
  // bits set.
  for (uint32_t i = 0; i < 256; ++i) {
    EXPECT_EQ(ColorToRGB(Sys(i)) & 0xFF000000u, 0u);
  }
}

}  // namespace
