#include "platform/qt/StdCtrls.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPalette>
#include <limits>

#include "platform/qt/Application.h"
#include "platform/qt/QtColor.h"

TButton::TButton(QWidget* parent) : TControlOf<QPushButton>(parent) {
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] {
    if (OnClick) Guarded(OnClick);
  });
}

std::string TButton::Caption() const { return text().toStdString(); }

void TButton::SetCaption(const std::string& caption) {
  setText(QString::fromStdString(caption));
}

TLabel::TLabel(QWidget* parent) : TControlOf<QLabel>(parent) {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::SetCaption(const std::string& caption) {
  caption_ = caption;
  QString text = QString::fromStdString(caption);
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  setText(text);
  adjustSize();
}

void TLabel::SetFontColor(TColor color) {
  QPalette pal = palette();
  // Only the enabled groups: a disabled label keeps the greyed colour.
  pal.setColor(QPalette::Active, QPalette::WindowText, ToQColor(color));
  pal.setColor(QPalette::Inactive, QPalette::WindowText, ToQColor(color));
  setPalette(pal);
}

// A label takes the mouse events over it, so that they do not reach the
// window's own mouse handlers.
void TLabel::mousePressEvent(QMouseEvent* event) { event->accept(); }
void TLabel::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void TLabel::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void TLabel::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

TEdit::TEdit(QWidget* parent) : TControlOf<QLineEdit>(parent) {
  // An edit field has no length limit of its own: QLineEdit's default of
  // 32,767 characters would cut longer stored texts.
  setMaxLength(std::numeric_limits<int>::max());
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (OnChange) Guarded(OnChange);
  });
}

std::string TEdit::Text() const { return text().toStdString(); }

void TEdit::SetText(const std::string& text) {
  const QString value = QString::fromStdString(text);
  if (value == this->text()) return;
  setText(value);
}

void TEdit::SetColor(TColor color) {
  color_ = color;
  QPalette pal = palette();
  if (color == clWindow) {
    const QPalette system = QApplication::palette(this);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      pal.setBrush(group, QPalette::Base, system.brush(group, QPalette::Base));
    }
  } else {
    pal.setColor(QPalette::Base, ToQColor(color));
  }
  setPalette(pal);
}
