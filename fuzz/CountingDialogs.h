// A Dialogs for fuzz targets: message and error boxes are counted (the last
// error text kept), questions are answered No, colour picks and menus are
// dismissed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/qt/Dialogs.h"

class CountingDialogs final : public Dialogs {
 public:
  void ShowMessage(const std::string&) override { ++messages; }
  void ShowError(const std::string&, const std::string& text) override {
    ++errors;
    lastError = text;
  }
  bool Confirm(const std::string&) override { return false; }
  bool PickColor(TColor, TColor&) override { return false; }
  int PopupMenu(const std::vector<std::string>&, QPoint) override { return -1; }

  void Reset() {
    messages = 0;
    errors = 0;
    lastError.clear();
  }

  std::size_t messages = 0;
  std::size_t errors = 0;
  std::string lastError;
};
