// What the benchmarks share: the main window in a scratch start directory,
// a picture of mixed shapes, and a Dialogs that only counts.
#pragma once

#include <cstddef>
#include <string>

#include "editor/Shapes.h"

// The drawing area of the main window at its design size.
inline constexpr int kPictureWidth = 1118;
inline constexpr int kPictureHeight = 696;

// `count` shapes spread over the drawing area as a user draws them, the
// kinds mixed in equal parts (in turn: line, rectangle, circle, rhombus),
// sizes of a few to a few hundred pixels, mostly width 3; `percent` scales
// every size. The same arguments always give the same picture.
ShapeLists MixedShapes(std::size_t count, int percent = 100);

// Creates the five windows (once) with a fresh scratch directory as the start
// directory; the picture is empty.
void EnsureWindows();
// The scratch start directory.
const std::string& ScratchDir();

// Message and error boxes shown since the start (none is expected).
std::size_t BoxesShown();
