// The context menu of a shape: "Szín/Szélesség" and "Törlés".
#include "dialogs/SzinSzelessegModositasa.h"
#include "editor/Skicco.h"

namespace {

// Removes the element at index; an index outside the list removes nothing.
// True when an element was removed.
template <class T>
bool RemoveAt(std::vector<T>& list, int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return false;
  list.erase(list.begin() + index);
  return true;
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

void TForm1::PopupItemSetColorWidthClick() { FormColorWidthSet->ShowForSelection(); }

void TForm1::PopupItemDeleteClick() {
  bool removed = false;
  if (popup_alakzat_tipusa == kVonal) {
    removed = RemoveAt(vonalak, popup_alakzat_i);
  } else if (popup_alakzat_tipusa == kTeglalap) {
    removed = RemoveAt(teglalapok, popup_alakzat_i);
  } else if (popup_alakzat_tipusa == kKor) {
    removed = RemoveAt(korok, popup_alakzat_i);
  } else if (popup_alakzat_tipusa == kRombusz) {
    removed = RemoveAt(rombuszok, popup_alakzat_i);
  }
  // An open colour and width dialog stays on its shape, or closes when that
  // shape was the one removed.
  if (removed && FormColorWidthSet != nullptr) {
    FormColorWidthSet->ShapeRemoved(popup_alakzat_tipusa, popup_alakzat_i);
  }
  CanvasTorol();
  Rajz_Betolt_Strukturabol(true);
}
