// The shape records, the user record and the four shape lists of a picture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Colors.h"
#include "platform/core/Types.h"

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

// The four kinds of shape, in the kind order: redraws, drawing files and the
// hit test take the lists in this order. None stands for no kind: no active
// tool, no hit yet, no selection.
enum class ShapeKind : uint8_t { None, Vonal, Teglalap, Kor, Rombusz };

// The kind's name, as captions show it ("Vonal", "Téglalap", "Kör",
// "Rombusz"); the empty text for None.
constexpr std::string_view KindName(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Vonal: return "Vonal";
    case ShapeKind::Teglalap: return "Téglalap";
    case ShapeKind::Kor: return "Kör";
    case ShapeKind::Rombusz: return "Rombusz";
    case ShapeKind::None: break;
  }
  return "";
}

// The letter that starts the kind's shape lines: 'V', 'T', 'K', 'R'.
constexpr char KindLetter(ShapeKind kind) {
  return KindName(kind).empty() ? '\0' : KindName(kind).front();
}

// The kind whose shape lines start with letter (case-sensitive), or None.
constexpr ShapeKind KindOfLetter(char letter) {
  for (ShapeKind kind : {ShapeKind::Vonal, ShapeKind::Teglalap, ShapeKind::Kor,
                         ShapeKind::Rombusz}) {
    if (KindLetter(kind) == letter) return kind;
  }
  return ShapeKind::None;
}

// Calls f(kind, list) for each of the four lists, in the kind order.
template <class Lists, class F>
void ForEachKind(Lists& lists, F&& f) {
  f(ShapeKind::Vonal, lists.vonalak);
  f(ShapeKind::Teglalap, lists.teglalapok);
  f(ShapeKind::Kor, lists.korok);
  f(ShapeKind::Rombusz, lists.rombuszok);
}

// Calls f(list) with the list of kind; false, and no call, for None.
template <class Lists, class F>
bool WithKindList(Lists& lists, ShapeKind kind, F&& f) {
  bool found = false;
  ForEachKind(lists, [&](ShapeKind k, auto& list) {
    if (k == kind) {
      f(list);
      found = true;
    }
  });
  return found;
}

// The pen width and colour of one stored shape.
struct ShapeStyle {
  int32_t& width;
  TColor& color;
};

// The style of element index of kind's list; raises ERangeError when the
// index lies outside that list or kind is None.
ShapeStyle StyleAt(ShapeLists& lists, ShapeKind kind, int32_t index);

// Removes element index of kind's list, the later ones moving down; an index
// outside the list, or None, removes nothing. True when a shape was removed.
bool RemoveShape(ShapeLists& lists, ShapeKind kind, int32_t index);
