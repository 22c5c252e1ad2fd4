// The lower bounds of writing and reading a drawing file: the same bytes
// formatted with std::to_chars, the same lists filled with std::from_chars,
// nothing else (no token lists, no checked conversions, no decoding).
#pragma once

#include <string_view>
#include <vector>

#include "model/Shapes.h"

// The whole file the main window writes for this user and picture: the five
// user data lines, an empty line, one line per shape, CR LF line ends. The
// text is written into `buffer`, which only ever grows (kept between calls,
// it is neither allocated nor cleared again); the view shows the part used.
std::string_view FormatDrawingFile(const TCustomer& customer, const ShapeLists& lists,
                                   std::vector<char>& buffer);

// Appends the shapes of a file as the main window writes it (the six header
// lines are skipped); false when a number or colour could not be read.
bool ParseDrawingFile(std::string_view bytes, ShapeLists& lists);
