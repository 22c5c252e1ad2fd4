// Drawing the shapes onto the main window's canvas.
#include <exception>

#include "editor/Geometry.h"
#include "editor/Skicco.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

namespace skicco_unit {
TPoint Start;
TPoint Center;
TPoint Stop;
int32_t Radius = 0;
int32_t f_per_2 = 0;
int32_t e_per_2 = 0;
TPoint A, B, C, D;
int32_t elozo_X = 0;
int32_t elozo_Y = 0;

void Reset() {
  Start = Center = Stop = A = B = C = D = TPoint{};
  Radius = f_per_2 = e_per_2 = elozo_X = elozo_Y = 0;
}
}  // namespace skicco_unit

using namespace skicco_unit;

namespace {

// The rhombus around center with the half-diagonal in f_per_2: sets the
// unit's e_per_2 and A to D, then draws the polygon through them.
void DrawRhombus(TCanvas& canvas, TPoint center) {
  e_per_2 = RhombusE(f_per_2);
  const auto v = RhombusVertices(center, f_per_2);
  A = v[0];
  B = v[1];
  C = v[2];
  D = v[3];
  canvas.Polygon({A, B, C, D});
}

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

void TForm1::Alakzat_Rajzolasa(int32_t X, int32_t Y) {
  TCanvas& canvas = *Canvas();
  if (aktiv_button == kVonal) {
    canvas.MoveTo(Start.x, Start.y);
    canvas.LineTo(X, Y);
  } else if (aktiv_button == kTeglalap) {
    canvas.Rectangle(Start.x, Start.y, X, Y);
  } else if (aktiv_button == kKor) {
    Radius = CircleRadius(Start, X, Y);
    DrawCircle(canvas, Center, Radius);
  } else if (aktiv_button == kRombusz) {
    f_per_2 = CheckedAbs(CheckedSub(X, Start.x));
    DrawRhombus(canvas, Center);
  }
}

// A shape that cannot be drawn never blocks the others or the autosave: the
// redraw draws every shape it can, with the same pens as if it had drawn them
// all, writes the autosave with every stored shape, and only then reports the
// first failure.
void TForm1::Rajz_Betolt_Strukturabol(bool SaveIt) {
  TCanvas& canvas = *Canvas();
  TPen& pen = canvas.Pen();
  std::exception_ptr firstError;
  for (const auto& s : vonalak) {
    pen.SetColor(s.color);
    pen.SetWidth(s.width);
    canvas.MoveTo(s.start.x, s.start.y);
    canvas.LineTo(s.stop.x, s.stop.y);
  }
  for (const auto& s : teglalapok) {
    pen.SetColor(s.color);
    pen.SetWidth(s.width);
    canvas.Rectangle(s.start.x, s.start.y, s.stop.x, s.stop.y);
  }
  for (const auto& s : korok) {
    pen.SetColor(s.color);
    pen.SetWidth(s.width);
    DrawOrSkip(firstError, [&] { DrawCircle(canvas, s.center, s.r); });
  }
  for (const auto& s : rombuszok) {
    pen.SetColor(s.color);
    pen.SetWidth(s.width);
    f_per_2 = s.f_per_2;
    DrawOrSkip(firstError, [&] { DrawRhombus(canvas, s.center); });
  }
  if (SaveIt) {
    SetCurrentDir(Exe_Dir);
    SavePicToFile("utolso_allapot.txt");
  }
  if (firstError) std::rethrow_exception(firstError);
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
