// Text helpers of the runtime: whole numbers, splitting, replacing, searching.
// Strings are UTF-8.
#pragma once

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
// The same; raises EConvertError "'<text>' is not a valid integer value".
int32_t StrToInt(std::string_view text);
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

// Replaces every occurrence of from by to (from empty: text unchanged).
std::string StringReplace(std::string_view text, std::string_view from,
                          std::string_view to);
// Case-sensitive substring test; an empty sub is never found (false).
bool AnsiContainsStr(std::string_view text, std::string_view sub);
