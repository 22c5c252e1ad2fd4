#include "BareDrawingFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "platform/core/Colors.h"

namespace {

// Names ordered by length first: most comparisons in a search are then of
// two lengths.
bool ShorterOrBefore(std::string_view a, std::string_view b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The colour names in the file format: for each value its first name in the
// table, sorted by value; and every name, in ShorterOrBefore order. Built
// once.
struct ColorNames {
  std::vector<std::pair<TColor, std::string_view>> byValue;
  std::vector<std::pair<std::string_view, TColor>> byName;
  std::size_t longest = 0;
  ColorNames() {
    for (const TColorName& entry : Colors) {
      const bool seen = std::any_of(byValue.begin(), byValue.end(),
                                    [&](const auto& e) { return e.first == entry.value; });
      if (!seen) byValue.emplace_back(entry.value, entry.name);
      byName.emplace_back(entry.name, entry.value);
      longest = std::max(longest, entry.name.size());
    }
    std::sort(byValue.begin(), byValue.end());
    std::sort(byName.begin(), byName.end(),
              [](const auto& a, const auto& b) { return ShorterOrBefore(a.first, b.first); });
  }
};
const ColorNames& Names() {
  static const ColorNames names;
  return names;
}

// A colour's text in the file, padded so that it can be copied whole.
struct ColorText {
  char bytes[32] = {};
  std::size_t size = 0;
};

// The first table name with this value, else "$" and 8 upper-case hex digits.
ColorText TextOf(TColor color) {
  ColorText text;
  const auto& byValue = Names().byValue;
  const auto it = std::lower_bound(byValue.begin(), byValue.end(), color,
                                   [](const auto& e, TColor c) { return e.first < c; });
  if (it != byValue.end() && it->first == color) {
    std::memcpy(text.bytes, it->second.data(), it->second.size());
    text.size = it->second.size();
    return text;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  auto bits = static_cast<uint32_t>(color);
  text.bytes[0] = '$';
  for (int i = 8; i >= 1; --i) {
    text.bytes[i] = kHex[bits & 0xFu];
    bits >>= 4;
  }
  text.size = 9;
  return text;
}

// Formatting into a buffer large enough for everything written (a colour
// takes 32 bytes of room).
class Writer {
 public:
  explicit Writer(char* p) : p_(p) {}
  char* End() const { return p_; }
  void Char(char c) { *p_++ = c; }
  void Text(std::string_view text) {
    std::memcpy(p_, text.data(), text.size());
    p_ += text.size();
  }
  void CrLf() { Text("\r\n"); }
  void Number(int32_t value) { p_ = std::to_chars(p_, p_ + 11, value).ptr; }
  void Int(int32_t value) {
    *p_++ = ' ';
    Number(value);
  }
  // A colour's text is copied from a small table indexed by the colour's
  // value, and looked up only when the table does not hold it yet.
  void Color(TColor color) {
    *p_++ = ' ';
    Slot& slot = slots_[(static_cast<uint32_t>(color) * 0x9E3779B1u) >> (32 - kSlotBits)];
    if (!slot.used || slot.color != color) slot = Slot{color, true, TextOf(color)};
    std::memcpy(p_, slot.text.bytes, sizeof slot.text.bytes);
    p_ += slot.text.size;
  }

 private:
  struct Slot {
    TColor color = 0;
    bool used = false;
    ColorText text;
  };
  static constexpr int kSlotBits = 6;

  char* p_;
  std::array<Slot, 1 << kSlotBits> slots_{};
};

void LineRecord(Writer& w, char kind, const TVonalTeglalap& s) {
  w.Char(kind);
  w.Int(s.start.x);
  w.Int(s.start.y);
  w.Int(s.stop.x);
  w.Int(s.stop.y);
  w.Color(s.color);
  w.Int(s.width);
  w.CrLf();
}

template <class Shape>
void RoundRecord(Writer& w, char kind, const Shape& s, int32_t size) {
  w.Char(kind);
  w.Int(s.center.x);
  w.Int(s.center.y);
  w.Int(size);
  w.Color(s.color);
  w.Int(s.width);
  w.CrLf();
}

// The fields of one line after its kind letter, each after one space.
class Fields {
 public:
  Fields(const char* p, const char* end) : p_(p), end_(end) {}
  bool Ok() const { return ok_; }
  int32_t Int() {
    if (p_ >= end_) return Missing();
    int32_t value = 0;
    const auto result = std::from_chars(p_ + 1, end_, value);
    ok_ = ok_ && result.ec == std::errc();
    p_ = result.ptr;
    return value;
  }
  TColor Color() {
    if (p_ >= end_) return Missing();
    const char* from = p_ + 1;
    const char* to = std::find(from, end_, ' ');
    p_ = to;
    if (from < to && *from == '$') {
      uint32_t bits = 0;
      const auto result = std::from_chars(from + 1, to, bits, 16);
      ok_ = ok_ && result.ec == std::errc() && result.ptr == to;
      return static_cast<TColor>(bits);
    }
    const std::string_view name(from, static_cast<std::size_t>(to - from));
    const auto& byName = Names().byName;
    const auto it = std::lower_bound(
        byName.begin(), byName.end(), name,
        [](const auto& e, std::string_view n) { return ShorterOrBefore(e.first, n); });
    const bool found = it != byName.end() && it->first == name;
    ok_ = ok_ && found;
    return found ? it->second : 0;
  }

 private:
  int32_t Missing() {
    ok_ = false;
    return 0;
  }

  const char* p_;
  const char* end_;
  bool ok_ = true;
};

void LineRecord(Fields& f, TVonalTeglalap& s) {
  s.start.x = f.Int();
  s.start.y = f.Int();
  s.stop.x = f.Int();
  s.stop.y = f.Int();
  s.color = f.Color();
  s.width = f.Int();
}

}  // namespace

std::string_view FormatDrawingFile(const TCustomer& c, const ShapeLists& lists,
                                   std::vector<char>& buffer) {
  // A kind letter, five numbers and a colour (copied 32 bytes at a time),
  // each after a space, and CR LF.
  Require(Names().longest < 32, "a colour name is too long to be copied whole");
  const std::size_t perShape = 1 + 5 * 12 + 1 + 32 + 2;
  const std::size_t most = c.nev.size() + c.email.size() + c.szuldat.size() + c.cim.size() +
                           4 * 2 + 11 + 2 * 2 + lists.Count() * perShape;
  if (buffer.size() < most) buffer.resize(most);
  Writer w(buffer.data());
  w.Text(c.nev);
  w.CrLf();
  w.Text(c.email);
  w.CrLf();
  w.Text(c.szuldat);
  w.CrLf();
  w.Text(c.cim);
  w.CrLf();
  w.Number(c.irsz);
  w.CrLf();
  w.CrLf();
  for (const auto& s : lists.vonalak) LineRecord(w, 'V', s);
  for (const auto& s : lists.teglalapok) LineRecord(w, 'T', s);
  for (const auto& s : lists.korok) RoundRecord(w, 'K', s, s.r);
  for (const auto& s : lists.rombuszok) RoundRecord(w, 'R', s, s.f_per_2);
  return {buffer.data(), static_cast<std::size_t>(w.End() - buffer.data())};
}

bool ParseDrawingFile(std::string_view bytes, ShapeLists& lists) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  auto nextLine = [end](const char* from) {
    const void* lf = std::memchr(from, '\n', static_cast<std::size_t>(end - from));
    return lf != nullptr ? static_cast<const char*>(lf) : end;
  };
  for (int i = 0; i < 6 && p < end; ++i) {
    const char* lf = nextLine(p);
    p = lf == end ? end : lf + 1;
  }
  bool ok = true;
  while (p < end) {
    const char* lf = nextLine(p);
    const char* stop = lf > p && lf[-1] == '\r' ? lf - 1 : lf;
    Fields f(p + 1, stop);  // the space after the kind letter
    switch (*p) {
      case 'V': LineRecord(f, lists.vonalak.emplace_back()); break;
      case 'T': LineRecord(f, lists.teglalapok.emplace_back()); break;
      case 'K': {
        TKor& s = lists.korok.emplace_back();
        s.center.x = f.Int();
        s.center.y = f.Int();
        s.r = f.Int();
        s.color = f.Color();
        s.width = f.Int();
        break;
      }
      case 'R': {
        TRombusz& s = lists.rombuszok.emplace_back();
        s.center.x = f.Int();
        s.center.y = f.Int();
        s.f_per_2 = f.Int();
        s.color = f.Color();
        s.width = f.Int();
        break;
      }
      default: break;  // no shape line
    }
    ok = ok && f.Ok();
    p = lf == end ? end : lf + 1;
  }
  return ok;
}
