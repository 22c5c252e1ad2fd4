// Mouse drawing with the live outline, the cursor, the right-press menu and
// the deferred restore of the previous run's picture.
#include <cmath>
#include <type_traits>

#include "editor/Skicco.h"
#include "model/Geometry.h"
#include "model/HitTest.h"
#include "model/Shapes.h"
#include "model/StateFiles.h"
#include "platform/qt/Application.h"
#include "platform/core/Colors.h"
#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"
#include "platform/qt/Forms.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Types.h"

namespace {

constexpr double kMillisecondsPerDay = 86400000.0;

bool LeftButtonAlone(TShiftState shift) { return shift == TShiftState{ssLeft}; }

}  // namespace

bool TForm1::Eger_Alakzaton_Rajta_Van(int32_t X, int32_t Y) {
  bool result = false;
  ForEachList([&](ShapeKind kind, auto& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      auto& s = list[i];
      if constexpr (std::is_same_v<std::decay_t<decltype(s)>, TRombusz>) {
        f_per_2 = s.f_per_2;
      }
      if (ShapeHit(kind, s, X, Y)) {
        result = true;
        aktiv_alakzat_tipusa = kind;
        aktiv_alakzat_i = static_cast<int32_t>(i);
        s.active = -1;
      } else {
        s.active = 0;
      }
    }
  });
  return result;
}

// The restore is tried once. A picture that cannot be read, or a restored
// picture whose autosave cannot be written, is reported, and the program goes
// on with the lists as the load left them.
void TForm1::RestorePreviousPicture() {
  Program_Started = false;
  try {
    SetCurrentDir(Exe_Dir);
    Rajz_Betolt(kAutosaveFile);
  } catch (const std::exception& error) {
    Application->ShowException(error);
  }
  Canvas()->Refresh();
}

void TForm1::RestoreBeforeFirstChange() {
  if (Program_Started) RestorePreviousPicture();
}

void TForm1::FormOnMouseDown(TMouseButton Button, TShiftState /*Shift*/,
                             int32_t X, int32_t Y) {
  if (Button == mbLeft) {
    Canvas()->Pen().SetColor(ButtonColor->SymbolColor());
    Canvas()->Pen().SetWidth(StrToInt(EditLineWidth->Text()));
    Start = TPoint{X, Y};
    Center = TPoint{X, Y};
    elozo_X = X;
    elozo_Y = Y;
  } else if (Button == mbRight) {
    if (Eger_Alakzaton_Rajta_Van(X, Y)) {
      popup_alakzat_tipusa = aktiv_alakzat_tipusa;
      popup_alakzat_i = aktiv_alakzat_i;
      PopupMenu1->Popup(Mouse::CursorPos());
    }
  }
}

void TForm1::FormMouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (Program_Started) {
    // Whole milliseconds: a day fraction cannot hold 500 ms exactly, and
    // exactly 500 must not count.
    const long long elapsed =
        std::llround((Now() - program_start_time) * kMillisecondsPerDay);
    if (elapsed > 500) RestorePreviousPicture();
  }

  if (LeftButtonAlone(Shift)) {
    Canvas()->Pen().SetColor(clWhite);
    Alakzat_Rajzolasa(elozo_X, elozo_Y);
    Canvas()->Pen().SetColor(ButtonColor->SymbolColor());
    Alakzat_Rajzolasa(X, Y);
    elozo_X = X;
    elozo_Y = Y;
  }

  if (Eger_Alakzaton_Rajta_Van(X, Y) || LeftButtonAlone(Shift)) {
    Screen::SetCursor(crCross);
  } else {
    Screen::SetCursor(crDefault);
  }
}

void TForm1::FormOnMouseUp(TMouseButton Button, TShiftState /*Shift*/,
                           int32_t X, int32_t Y) {
  if (Button != mbLeft) return;
  // A shape finished before the previous run's picture came back would
  // otherwise replace that picture in the autosave file. The final outline
  // keeps the pen of the press, not the one the restore's redraw left.
  if (Program_Started) {
    const TColor penColor = Canvas()->Pen().Color();
    const int32_t penWidth = Canvas()->Pen().Width();
    RestorePreviousPicture();
    Canvas()->Pen().SetColor(penColor);
    Canvas()->Pen().SetWidth(penWidth);
  }

  Stop = TPoint{X, Y};
  Alakzat_Rajzolasa(Stop.x, Stop.y);

  // The new record goes to the end of the active tool's list; its width and
  // colour are read now, not at the press.
  const auto fill = [this](auto& s) {
    s.width = StrToInt(EditLineWidth->Text());
    s.color = ButtonColor->SymbolColor();
    s.active = 0;
  };
  switch (aktiv_button) {
    case ShapeKind::Vonal:
    case ShapeKind::Teglalap: {
      auto& list = aktiv_button == ShapeKind::Vonal ? vonalak : teglalapok;
      TVonalTeglalap& s = list.emplace_back();
      s.start = Start;
      s.stop = Stop;
      fill(s);
      break;
    }
    case ShapeKind::Kor: {
      Radius = CircleRadius(Start, Stop.x, Stop.y);
      TKor& s = korok.emplace_back();
      s.center = Center;
      s.r = Radius;
      fill(s);
      break;
    }
    case ShapeKind::Rombusz: {
      f_per_2 = CheckedAbs(CheckedSub(Stop.x, Start.x));
      TRombusz& s = rombuszok.emplace_back();
      s.center = Center;
      s.f_per_2 = f_per_2;
      fill(s);
      break;
    }
    case ShapeKind::None:
      break;
  }

  Rajz_Betolt_Strukturabol(true);
}
