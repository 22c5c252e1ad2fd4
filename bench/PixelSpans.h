// The pixel spans a redraw writes, taken from the program's own canvas: the
// lower bound of a redraw is writing just these pixels into an image of the
// same size.
#pragma once

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/Shapes.h"

// `length` pixels of one colour from `offset` pixels after the first pixel of
// the image (rows `stride` pixels apart).
struct PixelSpan {
  uint32_t offset = 0;
  uint32_t length = 0;
  uint32_t pixel = 0;
};

// The pixels each shape covers when the main window draws it, shape by shape
// in drawing order, as runs of one colour along the image rows. Written in
// this order over an image, they leave what the main window's redraw leaves:
// every pixel takes the colour of the last shape that covers it. Needs the
// windows (EnsureWindows); leaves the main window's picture empty and its
// canvas cleared.
std::vector<PixelSpan> ShapeSpans(const ShapeLists& lists);

// An image of the size and format of the main window's canvas.
QImage CanvasSizedImage();

// Writes the spans into the image (of the size CanvasSizedImage gives).
inline void WriteSpans(uint32_t* bits, const std::vector<PixelSpan>& spans) {
  for (const PixelSpan& span : spans) {
    std::fill_n(bits + span.offset, span.length, span.pixel);
  }
}

inline uint32_t* Pixels(QImage& image) { return reinterpret_cast<uint32_t*>(image.bits()); }
