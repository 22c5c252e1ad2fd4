// Turning the bytes of a text file into UTF-8 text: valid UTF-8 stays as it
// is, anything else is read as Windows-1250 (files made on Hungarian systems).
#pragma once

#include <string>
#include <string_view>

// The text of file bytes, decoded as described above.
std::string DecodeFileText(std::string_view bytes);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// Every byte as the Windows-1250 character it stands for, in UTF-8.
std::string DecodeCp1250(std::string_view bytes);
