// Drawing the shapes onto the main window's canvas.
#include <type_traits>

#include "model/Geometry.h"
#include "editor/Skicco.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

namespace {

void DrawCircle(TCanvas& canvas, TPoint center, int32_t r) {
  const TRect box = CircleBounds(center, r);
  canvas.Ellipse(box.Left, box.Top, box.Right, box.Bottom);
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

void TForm1::Rajz_Betolt_Strukturabol(bool SaveIt) {
  TCanvas& canvas = *Canvas();
  TPen& pen = canvas.Pen();
  ForEachKind(shapes, [&](ShapeKind kind, const auto& list) {
    for (const auto& s : list) {
      pen.SetColor(s.color);
      pen.SetWidth(s.width);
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
    }
  });
  if (SaveIt) {
    SetCurrentDir(Exe_Dir);
    SavePicToFile("utolso_allapot.txt");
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
