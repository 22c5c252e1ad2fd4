// A push button with a swatch of its colour left of the caption. A click
// opens the colour dialog; only a confirmed, different colour is taken,
// shown and reported by the click handler. The dialog offers the custom
// colours that the last confirmed pick of any colour button left.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Colors.h"
#include "platform/qt/StdCtrls.h"

class TButtonColor : public TControlOf<QPushButton> {
 public:
  explicit TButtonColor(QWidget* parent);
  std::string Caption() const;
  void SetCaption(const std::string& caption);

  TColor SymbolColor() const { return symbolColor_; }
  // Fires nothing; repaints only for a changed value. clNone shows no swatch.
  void SetSymbolColor(TColor color);

  // Runs after the button has taken a new colour from the dialog.
  std::function<void()> OnClick;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void PickColor();

  TColor symbolColor_ = clBlack;
};
