// Colour values (0x00BBGGRR, system colours 0xFF0000nn), the colour name
// table and the colour tokens of drawing files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

using TColor = int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clWindow = static_cast<TColor>(0xFF000005u);
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000Fu);
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

struct TColorName {
  std::string_view name;
  TColor value;
};
// The 52 named colours, in table order.
extern const std::array<TColorName, 52> Colors;

// The first table name with this value, else "$" and 8 upper-case hex digits.
std::string ColorToString(TColor color);
// A table name (letters A-Z compared without case), else a whole number;
// raises EConvertError for anything else.
TColor StringToColor(std::string_view token);
bool TryStringToColor(std::string_view token, TColor& color);

// The red-green-blue value a colour is drawn in, as 0x00RRGGBB: negative
// values (the system colours 0xFF0000nn, and as in the runtime any other value
// with the top bit set) are system colours, the low byte indexing a fixed
// table of the 31 classic system colours (a default Windows 10 desktop:
// window white, button face F0F0F0, highlight 0078D7...; an index above 30
// gives black); for any other value the high byte is ignored (low 24 bits).
uint32_t ColorToRGB(TColor color);
