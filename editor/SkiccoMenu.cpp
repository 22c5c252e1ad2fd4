// The context menu of a shape: "Szín/Szélesség" and "Törlés".
#include "dialogs/SzinSzelessegModositasa.h"
#include "editor/Skicco.h"

void TForm1::BuildPopupMenu() {
  SetColorWidthItem = new TMenuItem(PopupMenu1);
  SetColorWidthItem->SetCaption("Szín/Szélesség");
  SetColorWidthItem->OnClick = [this] { PopupItemSetColorWidthClick(); };
  PopupMenu1->Add(SetColorWidthItem);

  DeleteItem = new TMenuItem(PopupMenu1);
  DeleteItem->SetCaption("Törlés");
  DeleteItem->OnClick = [this] { PopupItemDeleteClick(); };
  PopupMenu1->Add(DeleteItem);
}

void TForm1::PopupItemSetColorWidthClick() { FormColorWidthSet->ShowForSelection(); }

void TForm1::PopupItemDeleteClick() {
  const bool removed = RemoveShape(shapes, popup_alakzat_tipusa, popup_alakzat_i);
  // An open colour and width dialog stays on its shape, or closes when that
  // shape was the one removed.
  if (removed && FormColorWidthSet != nullptr) {
    FormColorWidthSet->ShapeRemoved(popup_alakzat_tipusa, popup_alakzat_i);
  }
  CanvasTorol();
  Rajz_Betolt_Strukturabol(true);
}
