// Text helpers of the runtime: whole numbers, splitting, replacing, searching.
// Strings are UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Whole number syntax: blanks (space only), at most one sign, then decimal
// digits or a hexadecimal prefix ($, x, X, 0x, 0X) with hexadecimal digits,
// nothing after. Decimal must fit in int32; hexadecimal may have up to 8
// significant digits and is a 32-bit two's-complement pattern, the sign
// applied afterwards. Leading zeros are no significant digits. On failure
// value is left unchanged.
bool TryStrToInt(std::string_view text, int32_t& value);
// Raises EConvertError "'<text>' is not a valid integer value".
[[noreturn]] void RaiseNotValidInteger(std::string_view text);
// TryStrToInt that raises RaiseNotValidInteger's error where it refuses.
// Inline: readers call it for every field of every line.
inline int32_t StrToInt(std::string_view text) {
  int32_t value = 0;
  if (!TryStrToInt(text, value)) RaiseNotValidInteger(text);
  return value;
}
std::string IntToStr(int32_t value);
std::string IntToStr(int64_t value);

// Cuts content into pieces, appending them to strings; returns how many were
// added. A piece ends at any character of separators, at CR, at LF and at the
// end of the text; white-space characters at the start of a piece are
// skipped, as are CR and LF; an apostrophe or double quote opens a quoted
// stretch that runs to the next same quote character (or the end), in which
// nothing cuts; quote characters stay in the piece. Empty pieces are dropped.
// Every byte is a character, NUL included: nothing ends the content before
// its end. Only ASCII characters of separators and whiteSpace take part.
// At most maxCount pieces are added; the content after the last of them is
// not looked at, so a caller that needs only the first few pieces of a long
// text pays for those alone.
int ExtractStrings(std::string_view separators, std::string_view whiteSpace,
                   std::string_view content, std::vector<std::string>& strings,
                   std::size_t maxCount = SIZE_MAX);

// ExtractStrings' cut for one set of separators and white space, made once
// and used for many texts: the pieces come out as views into the text, so a
// reader that cuts every line of a file copies and allocates nothing.
class StringCutter {
 public:
  constexpr StringCutter(std::string_view separators,
                         std::string_view whiteSpace) {
    // Only ASCII set members take part, so a UTF-8 sequence is never cut
    // inside.
    for (const char c : separators) {
      const auto u = static_cast<unsigned char>(c);
      if (u < 0x80) cls_[u] |= kSep;
    }
    for (const char c : whiteSpace) {
      const auto u = static_cast<unsigned char>(c);
      if (u < 0x80) cls_[u] |= kWhite;
    }
    cls_['\r'] |= kSep | kWhite;
    cls_['\n'] |= kSep | kWhite;
    cls_['\''] |= kSep;
    cls_['"'] |= kSep;
  }

  // Calls piece(view) for each piece of content, in order, as ExtractStrings
  // cuts it, at most maxCount times; returns how many pieces there were.
  template <class Piece>
  std::size_t Cut(std::string_view content, std::size_t maxCount,
                  Piece&& piece) const {
    const auto* const p = reinterpret_cast<const unsigned char*>(content.data());
    const std::size_t end = content.size();
    if (end == 0 || maxCount == 0) return 0;
    const unsigned char* const cls = cls_.data();

    std::size_t cut = 0;
    std::size_t tail = 0;
    unsigned char quote = 0;  // the quote of an open quoted stretch, or 0
    for (;;) {
      while (tail < end && (cls[p[tail]] & kWhite) != 0) ++tail;
      const std::size_t head = tail;
      for (;;) {
        if (quote != 0) {
          while (tail < end && p[tail] != quote) ++tail;
        } else {
          while (tail < end && (cls[p[tail]] & kSep) == 0) ++tail;
        }
        if (tail < end && (p[tail] == '\'' || p[tail] == '"')) {
          if (quote == 0) {
            quote = p[tail];
          } else if (quote == p[tail]) {
            quote = 0;
          }
          ++tail;
        } else {
          break;
        }
      }
      const bool endOfText = tail >= end;
      if (tail != head) {
        piece(std::string_view(content.data() + head, tail - head));
        if (++cut == maxCount) break;
      }
      if (endOfText) break;
      ++tail;  // past the separator (or CR / LF)
    }
    return cut;
  }

 private:
  // Character classes: bit 0 separator, bit 1 white space.
  static constexpr unsigned char kSep = 1;
  static constexpr unsigned char kWhite = 2;
  std::array<unsigned char, 256> cls_{};
};

// Replaces every occurrence of from by to (from empty: text unchanged).
std::string StringReplace(std::string_view text, std::string_view from,
                          std::string_view to);
// Case-sensitive substring test; an empty sub is never found (false).
bool AnsiContainsStr(std::string_view text, std::string_view sub);
