// The colour name table, colour tokens and the drawn RGB value of a colour.
#include "platform/core/Colors.h"

#include "platform/core/Errors.h"
#include "platform/core/SysUtils.h"

namespace {

constexpr TColor Sys(uint32_t index) {
  return static_cast<TColor>(0xFF000000u | index);
}

// Compares with the letters A to Z taken without case; every other byte
// (UTF-8 sequences included) must match exactly.
bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Default system colours (COLOR_SCROLLBAR = 0 ... COLOR_MENUBAR = 30) as
// 0x00RRGGBB, the values of a default Windows 10 desktop. Index 25 has no
// system colour and is black.
constexpr std::array<uint32_t, 31> kSystemColors = {
    0xC8C8C8,  //  0 scroll bar
    0x000000,  //  1 background (desktop)
    0x99B4D1,  //  2 active caption
    0xBFCDDB,  //  3 inactive caption
    0xF0F0F0,  //  4 menu
    0xFFFFFF,  //  5 window
    0x646464,  //  6 window frame
    0x000000,  //  7 menu text
    0x000000,  //  8 window text
    0x000000,  //  9 caption text
    0xB4B4B4,  // 10 active border
    0xF4F7FC,  // 11 inactive border
    0xABABAB,  // 12 application work space
    0x0078D7,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xF0F0F0,  // 15 button face
    0xA0A0A0,  // 16 button shadow
    0x6D6D6D,  // 17 grey text
    0x000000,  // 18 button text
    0x000000,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x696969,  // 21 3D dark shadow
    0xE3E3E3,  // 22 3D light
    0x000000,  // 23 info text
    0xFFFFE1,  // 24 info background
    0x000000,  // 25 (none)
    0x0066CC,  // 26 hot light
    0xB9D1EA,  // 27 gradient active caption
    0xD7E4F2,  // 28 gradient inactive caption
    0x3399FF,  // 29 menu highlight
    0xF0F0F0,  // 30 menu bar
};

}  // namespace

constexpr std::array<TColorName, 52> Colors = {{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clActiveBorder", Sys(0x0A)},
    {"clActiveCaption", Sys(0x02)},
    {"clAppWorkSpace", Sys(0x0C)},
    {"clBackground", Sys(0x01)},
    {"clBtnFace", Sys(0x0F)},
    {"clBtnHighlight", Sys(0x14)},
    {"clBtnShadow", Sys(0x10)},
    {"clBtnText", Sys(0x12)},
    {"clCaptionText", Sys(0x09)},
    {"clDefault", 0x20000000},
    {"clGradientActiveCaption", Sys(0x1B)},
    {"clGradientInactiveCaption", Sys(0x1C)},
    {"clGrayText", Sys(0x11)},
    {"clHighlight", Sys(0x0D)},
    {"clHighlightText", Sys(0x0E)},
    {"clHotLight", Sys(0x1A)},
    {"clInactiveBorder", Sys(0x0B)},
    {"clInactiveCaption", Sys(0x03)},
    {"clInactiveCaptionText", Sys(0x13)},
    {"clInfoBk", Sys(0x18)},
    {"clInfoText", Sys(0x17)},
    {"clMenu", Sys(0x04)},
    {"clMenuBar", Sys(0x1E)},
    {"clMenuHighlight", Sys(0x1D)},
    {"clMenuText", Sys(0x07)},
    {"clNone", 0x1FFFFFFF},
    {"clScrollBar", Sys(0x00)},
    {"cl3DDkShadow", Sys(0x15)},
    {"cl3DLight", Sys(0x16)},
    {"clWindow", Sys(0x05)},
    {"clWindowFrame", Sys(0x06)},
    {"clWindowText", Sys(0x08)},
}};

// TryStringToColor passes over the table for tokens without this start.
static_assert([] {
  for (const TColorName& entry : Colors) {
    if (!entry.name.starts_with("cl")) return false;
  }
  return true;
}());

std::string ColorToString(TColor color) {
  for (const TColorName& entry : Colors) {
    if (entry.value == color) return std::string(entry.name);
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  auto bits = static_cast<uint32_t>(color);
  std::string text(9, '$');
  for (int i = 8; i >= 1; --i) {
    text[static_cast<std::size_t>(i)] = kHex[bits & 0xFu];
    bits >>= 4;
  }
  return text;
}

bool TryStringToColor(std::string_view token, TColor& color) {
  // Every name starts with "cl": a token that does not is no name, and goes
  // straight to the number.
  if (token.size() >= 2 && SameTextAscii(token.substr(0, 2), "cl")) {
    for (const TColorName& entry : Colors) {
      if (SameTextAscii(token, entry.name)) {
        color = entry.value;
        return true;
      }
    }
  }
  int32_t value = 0;
  if (!TryStrToInt(token, value)) return false;
  color = value;
  return true;
}

TColor StringToColor(std::string_view token) {
  TColor color = 0;
  if (TryStringToColor(token, color)) return color;
  // The text of the raising integer conversion.
  return StrToInt(token);
}

uint32_t ColorToRGB(TColor color) {
  if (color < 0) {
    const uint32_t index = static_cast<uint32_t>(color) & 0xFFu;
    if (index >= kSystemColors.size()) return 0;  // no such system colour
    return kSystemColors[index];
  }
  const uint32_t bgr = static_cast<uint32_t>(color) & 0x00FFFFFFu;
  return ((bgr & 0xFFu) << 16) | (bgr & 0x00FF00u) | ((bgr >> 16) & 0xFFu);
}
