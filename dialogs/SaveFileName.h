// The save dialog's file name rule, apart from the window.
#pragma once

#include <string>
#include <string_view>

// The name the typed text is saved under: the text as typed, with ".txt"
// added unless its last dot-separated piece is exactly "txt" (the comparison
// is case-sensitive; empty pieces do not count). A text without any piece
// (empty, or dots only) gives the empty name.
std::string SaveFileNameFor(std::string_view typed);
