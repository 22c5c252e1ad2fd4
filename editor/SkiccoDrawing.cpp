// Drawing the shapes onto the main window's canvas.
#include <exception>
#include <type_traits>

#include "editor/Skicco.h"
#include "model/Geometry.h"
#include "model/Shapes.h"
#include "model/StateFiles.h"
#include "platform/qt/Application.h"
#include "platform/qt/Canvas.h"
#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Types.h"

namespace {

void DrawCircle(TCanvas& canvas, TPoint center, int32_t r) {
  const TRect box = CircleBounds(center, r);
  canvas.Ellipse(box.Left, box.Top, box.Right, box.Bottom);
}

// Draws one shape of a redraw. A shape whose geometry leaves the 32-bit range
// (possible only from a hand-edited drawing file) is skipped, and the first
// such error of the redraw is kept to be reported when it is done.
template <typename Draw>
void DrawOrSkip(std::exception_ptr& firstError, Draw draw) {
  try {
    draw();
  } catch (const EIntOverflow&) {
    if (!firstError) firstError = std::current_exception();
  } catch (const ERangeError&) {
    if (!firstError) firstError = std::current_exception();
  }
}

}  // namespace

void TForm1::DrawRhombus(TPoint center) {
  e_per_2 = RhombusE(f_per_2);
  const auto v = RhombusVertices(center, f_per_2);
  A = v[0];
  B = v[1];
  C = v[2];
  D = v[3];
  Canvas()->Polygon({A, B, C, D});
}

void TForm1::Alakzat_Rajzolasa(int32_t X, int32_t Y) {
  TCanvas& canvas = *Canvas();
  switch (aktiv_button) {
    case ShapeKind::Vonal:
      canvas.MoveTo(Start.x, Start.y);
      canvas.LineTo(X, Y);
      break;
    case ShapeKind::Teglalap:
      canvas.Rectangle(Start.x, Start.y, X, Y);
      break;
    case ShapeKind::Kor:
      Radius = CircleRadius(Start, X, Y);
      DrawCircle(canvas, Center, Radius);
      break;
    case ShapeKind::Rombusz:
      f_per_2 = CheckedAbs(CheckedSub(X, Start.x));
      DrawRhombus(Center);
      break;
    case ShapeKind::None:
      break;
  }
}

// A shape that cannot be drawn never blocks the others or the autosave: the
// redraw draws every shape it can, with the same pens as if it had drawn them
// all. A redraw that autosaves writes the autosave with every stored shape and
// only then shows the first failure in the error box; a redraw that only
// repaints (a resize, a colour tried out) skips the shape silently, so that a
// stream of resize events never becomes a stream of boxes.
void TForm1::Rajz_Betolt_Strukturabol(bool SaveIt) {
  TCanvas& canvas = *Canvas();
  TPen& pen = canvas.Pen();
  std::exception_ptr firstError;
  ForEachKind(shapes, [&](ShapeKind kind, const auto& list) {
    for (const auto& s : list) {
      pen.SetColor(s.color);
      pen.SetWidth(s.width);
      DrawOrSkip(firstError, [&] {
        using Record = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<Record, TVonalTeglalap>) {
          if (kind == ShapeKind::Vonal) {
            canvas.MoveTo(s.start.x, s.start.y);
            canvas.LineTo(s.stop.x, s.stop.y);
          } else {
            canvas.Rectangle(s.start.x, s.start.y, s.stop.x, s.stop.y);
          }
        } else if constexpr (std::is_same_v<Record, TKor>) {
          DrawCircle(canvas, s.center, s.r);
        } else {
          f_per_2 = s.f_per_2;
          DrawRhombus(s.center);
        }
      });
    }
  });
  if (!SaveIt) return;
  SetCurrentDir(Exe_Dir);
  SavePicToFile(kAutosaveFile);
  // Shown here rather than passed on, so that the handler that asked for the
  // redraw still finishes its work (the colour dialog's autosave and close).
  // The box is modal and runs its own event loop, in which further redraws
  // can run: while it is open, no other redraw opens one.
  if (firstError && !redrawBoxOpen_) {
    redrawBoxOpen_ = true;
    try {
      std::rethrow_exception(firstError);
    } catch (const std::exception& error) {
      Application->ShowException(error);
    }
    redrawBoxOpen_ = false;
  }
}

void TForm1::CanvasTorol() {
  TCanvas& canvas = *Canvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(clWhite);
  canvas.Pen().SetColor(clWhite);
  canvas.Rectangle(canvas.ClientRect());
  canvas.Pen().SetColor(ButtonColor->SymbolColor());
  canvas.Brush().SetStyle(bsClear);
}
