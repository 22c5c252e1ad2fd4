#include "platform/qt/ButtonColor.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <vector>

#include "platform/qt/Application.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/QtColor.h"

namespace {
// The design height of the button.
constexpr int kDefaultHeight = 25;
constexpr int kSwatchMargin = 4;

// The custom colours of the colour dialog, shared by every colour button of
// the program: those the last confirmed pick left, white before the first.
// The dialog itself keeps what was added in a cancelled pick too, and starts
// from what earlier runs left; it is set from here before every pick.
std::vector<QRgb>& SharedCustomColors() {
  static std::vector<QRgb> colors(static_cast<std::size_t>(QColorDialog::customCount()),
                                  qRgb(255, 255, 255));
  return colors;
}
}  // namespace

TButtonColor::TButtonColor(QWidget* parent) : TControlOf<QPushButton>(parent) {
  setAutoDefault(false);
  resize(width(), kDefaultHeight);
  connect(this, &QPushButton::clicked, this, [this] { Guarded([this] { PickColor(); }); });
}

std::string TButtonColor::Caption() const { return text().toStdString(); }

void TButtonColor::SetCaption(const std::string& caption) {
  setText(QString::fromStdString(caption));
}

void TButtonColor::SetSymbolColor(TColor color) {
  if (color == symbolColor_) return;
  symbolColor_ = color;
  update();
}

void TButtonColor::PickColor() {
  std::vector<QRgb>& custom = SharedCustomColors();
  for (std::size_t i = 0; i < custom.size(); ++i) {
    QColorDialog::setCustomColor(static_cast<int>(i), QColor::fromRgb(custom[i]));
  }
  TColor chosen = symbolColor_;
  if (!GetDialogs().PickColor(symbolColor_, chosen)) return;
  for (std::size_t i = 0; i < custom.size(); ++i) {
    custom[i] = QColorDialog::customColor(static_cast<int>(i)).rgb();
  }
  // The dialog is preset with the colour as it is drawn and answers a plain
  // colour: confirming that preset unchanged is no change, also for a system
  // colour or a value with a high byte.
  if (chosen == symbolColor_ || ColorToRGB(chosen) == ColorToRGB(symbolColor_)) return;
  SetSymbolColor(chosen);
  if (OnClick) OnClick();
}

void TButtonColor::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  painter.drawControl(QStyle::CE_PushButtonBevel, option);

  QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  if (symbolColor_ != clNone) {
    // A small rectangle in the button's colour, left of the caption.
    const int side = std::max(4, content.height() - 2 * kSwatchMargin);
    const QRect swatch(content.left() + kSwatchMargin,
                       content.top() + (content.height() - side) / 2, side * 3 / 2, side);
    painter.fillRect(swatch, ToQColor(symbolColor_));
    painter.setPen(option.palette.color(QPalette::Dark));
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    content.setLeft(swatch.right() + 1);
  }
  option.rect = content;
  option.icon = QIcon();
  painter.drawControl(QStyle::CE_PushButtonLabel, option);
}
