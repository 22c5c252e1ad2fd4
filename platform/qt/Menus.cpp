/*
 * Shows the items' captions, in order, through the dialogs' popup menu and runs the click handler
 * of the item at the returned index under the guard.
 */
#include "platform/qt/Menus.h"

#include "platform/qt/Application.h"
#include "platform/qt/Dialogs.h"

void TPopupMenu::Add(TMenuItem* item) {
  item->setParent(this);
  items_.push_back(item);
}

void TPopupMenu::Popup(QPoint screenPos) {
  std::vector<std::string> captions;
  captions.reserve(items_.size());
  for (const TMenuItem* item : items_) captions.push_back(item->Caption());
  const int picked = GetDialogs().PopupMenu(captions, screenPos);
  // An index outside 0 to Count() - 1 runs nothing.
  if (picked < 0 || picked >= Count()) return;
  TMenuItem* item = items_[static_cast<size_t>(picked)];
  if (item->OnClick) Guarded(item->OnClick);
}
