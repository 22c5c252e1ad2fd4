// Small helpers for tests that paint on a canvas.
#pragma once

#include "platform/qt/Canvas.h"

// Fills the client area white, as the main window clears it, and leaves a
// black pen with a clear brush for the next outline.
inline void ClearToWhite(TCanvas& canvas) {
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(clWhite);
  canvas.Pen().SetColor(clWhite);
  canvas.Rectangle(canvas.ClientRect());
  canvas.Brush().SetStyle(bsClear);
  canvas.Pen().SetColor(clBlack);
}
