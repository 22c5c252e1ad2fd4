// What the benchmarks share: the main window in a scratch start directory,
// a picture of mixed shapes, and a Dialogs that only counts.
#pragma once

#include <cstddef>
#include <string>

#include "model/Shapes.h"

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

// Every record of both pictures alike, field by field (the hit flags too).
bool SameShapes(const ShapeLists& a, const ShapeLists& b);

// Stops the run with a message when a bound's result differs from the
// program's: a bound that computes something else bounds nothing.
void Require(bool same, const char* what);

// The whole content of a file; stops the run when it cannot be read.
std::string FileBytes(const std::string& path);
