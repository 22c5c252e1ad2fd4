// The context menu of a shape: "Szín/Szélesség" and "Törlés".
#include "dialogs/SzinSzelessegModositasa.h"
#include "editor/Skicco.h"

namespace {

// Removes the element at index; an index outside the list removes nothing.
template <class T>
void RemoveAt(std::vector<T>& list, int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
  list.erase(list.begin() + index);
}

}  // namespace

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

void TForm1::PopupItemSetColorWidthClick() { FormColorWidthSet->Show(); }

void TForm1::PopupItemDeleteClick() {
  if (popup_alakzat_tipusa == kVonal) {
    RemoveAt(vonalak, popup_alakzat_i);
  } else if (popup_alakzat_tipusa == kTeglalap) {
    RemoveAt(teglalapok, popup_alakzat_i);
  } else if (popup_alakzat_tipusa == kKor) {
    RemoveAt(korok, popup_alakzat_i);
  } else if (popup_alakzat_tipusa == kRombusz) {
    RemoveAt(rombuszok, popup_alakzat_i);
  }
  CanvasTorol();
  Rajz_Betolt_Strukturabol(true);
}
