// The shape records, the user record and the four shape lists of a picture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Colors.h"
#include "platform/Types.h"

// One line or one rectangle. The corners stay as dragged; never normalised.
struct TVonalTeglalap {
  TPoint start;
  TPoint stop;
  int32_t width = 0;
  TColor color = 0;
  int32_t active = 0;  // 32-bit boolean set by the hit test; -1 means true
};

struct TKor {
  TPoint center;
  int32_t r = 0;
  int32_t width = 0;
  TColor color = 0;
  int32_t active = 0;
};

struct TRombusz {
  TPoint center;
  int32_t f_per_2 = 0;  // horizontal half-diagonal
  int32_t width = 0;
  TColor color = 0;
  int32_t active = 0;
};

struct TCustomer {
  std::string nev;
  std::string email;
  std::string szuldat;
  std::string cim;
  int32_t irsz = 0;
};

// The four lists, in the kind order every redraw, write and hit test uses.
struct ShapeLists {
  std::vector<TVonalTeglalap> vonalak;
  std::vector<TVonalTeglalap> teglalapok;
  std::vector<TKor> korok;
  std::vector<TRombusz> rombuszok;

  void Clear() {
    vonalak.clear();
    teglalapok.clear();
    korok.clear();
    rombuszok.clear();
  }
  std::size_t Count() const {
    return vonalak.size() + teglalapok.size() + korok.size() + rombuszok.size();
  }
};

// Kind names: the active tool, the last hit and the shape selection.
inline constexpr std::string_view kVonal = "Vonal";
inline constexpr std::string_view kTeglalap = "Téglalap";
inline constexpr std::string_view kKor = "Kör";
inline constexpr std::string_view kRombusz = "Rombusz";
