// The context menu of a shape: "Szín/Szélesség" and "Törlés".
#include "dialogs/SzinSzelessegModositasa.h"
#include "editor/Skicco.h"
#include "platform/qt/Menus.h"

// Both handlers act on popup_alakzat_tipusa and popup_alakzat_i, which FormOnMouseDown copies from
// the hit shape just before it opens this menu, so the menu only appears over a shape.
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
  // The shape leaves the lists before the canvas is cleared and redrawn from them.
  RemoveShape(popup_alakzat_tipusa, popup_alakzat_i);
  CanvasTorol();
  Rajz_Betolt_Strukturabol(true);
}
