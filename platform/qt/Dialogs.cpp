#include "platform/qt/Dialogs.h"

#include <QAction>
#include <QColorDialog>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <string>

#include "platform/qt/Application.h"
#include "platform/qt/MessageText.h"
#include "platform/qt/QtColor.h"

namespace {

// Message texts use CR LF line breaks; Qt wants LF: each CR LF, and each CR
// on its own, becomes one LF. Done in one pass over the text, where
// QString::replace would move the rest of the text once for every thousand
// line breaks, which a text of millions of lines would feel.
QString DisplayText(const std::string& text) {
  std::string lines;
  lines.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t cr = text.find('\r'); cr != std::string::npos; cr = text.find('\r', from)) {
    lines.append(text, from, cr - from);
    lines += '\n';
    from = cr + 1;
    if (from < text.size() && text[from] == '\n') ++from;
  }
  lines.append(text, from);
  return QString::fromStdString(lines);
}

QScreen* ScreenOfBox() {
  QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
  return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

// A message box that stays on the screen: QMessageBox wraps a long text and
// grows with it, so a text too long for the screen is cut to what fits, "…"
// standing for the rest. A parentless box is centred on the screen.
class ScreenBoundBox final : public QMessageBox {
 public:
  ScreenBoundBox(const std::string& caption, const std::string& text)
      : text_(DisplayText(text)) {
    setWindowTitle(QString::fromStdString(caption));
    setTextFormat(Qt::PlainText);
    // A first cut by counting characters, generous enough never to cut a
    // text the box can show (rows of the narrowest characters as wide as the
    // screen), keeps a huge text from being laid out at all.
    const QFontMetrics metrics(font());
    int narrowest = metrics.averageCharWidth();
    for (const QChar c : QStringLiteral("il.,:;'|! ")) {
      narrowest = std::min(narrowest, metrics.horizontalAdvance(c));
    }
    const QRect area = Area();
    columns_ = area.width() / std::max(1, narrowest);
    rows_ = area.height() / std::max(1, metrics.lineSpacing());
    setText(CutMessageText(text_, columns_, rows_));
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);  // sizes the box for its text, centres it
    if (FitToArea()) adjustPosition(nullptr);
  }

  // A layout request makes the box size itself anew.
  bool event(QEvent* event) override {
    const bool done = QMessageBox::event(event);
    if (event->type() == QEvent::LayoutRequest && isVisible()) FitToArea();
    return done;
  }

 private:
  // Now that the box is visible, each text given to it sizes it: cuts the
  // text further until the box is low enough, and narrows a box that is too
  // wide (a word longer than a line makes it as wide as the screen). True
  // when the box changed.
  bool FitToArea() {
    const QRect area = Area();
    bool changed = false;
    for (int round = 0;; ++round) {
      if (width() > area.width()) {
        const int w = area.width();
        setFixedSize(w, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(w)
                                                      : height());
        changed = true;
      }
      if (height() <= area.height() || rows_ == 1 || round == 16) return changed;
      rows_ = std::max<qsizetype>(1, rows_ * area.height() / height() - 1);
      setText(CutMessageText(text_, columns_, rows_));
      changed = true;
    }
  }

  // Where the box may be: the screen's free area less a title bar and frame.
  QRect Area() const {
    const QRect free = ScreenOfBox()->availableGeometry();
    const int frame = 2 * style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return free.adjusted(0, 0, -frame, -frame);
  }

  QString text_;  // the whole text
  qsizetype columns_ = 1;
  qsizetype rows_ = 1;
};

class QtDialogs final : public Dialogs {
 public:
  void ShowMessage(const std::string& text) override {
    ScreenBoundBox box(Application->Title(), text);
    box.setIcon(QMessageBox::NoIcon);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
  }

  void ShowError(const std::string& caption, const std::string& text) override {
    ScreenBoundBox box(caption, text);
    box.setIcon(QMessageBox::Critical);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
  }

  bool Confirm(const std::string& text) override {
    ScreenBoundBox box("Confirm", text);
    box.setIcon(QMessageBox::Question);
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
  }

  bool PickColor(TColor initial, TColor& chosen) override {
    // Qt keeps the custom colours of the colour dialog for the whole process,
    // so every colour button offers the ones left by the last use.
    QColorDialog dialog(ToQColor(initial));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QColor c = dialog.selectedColor();
    chosen = static_cast<TColor>(static_cast<uint32_t>(c.red()) |
                                 (static_cast<uint32_t>(c.green()) << 8) |
                                 (static_cast<uint32_t>(c.blue()) << 16));
    return true;
  }

  int PopupMenu(const std::vector<std::string>& captions, QPoint screenPos) override {
    QMenu menu;
    std::vector<QAction*> actions;
    actions.reserve(captions.size());
    for (const std::string& caption : captions) {
      actions.push_back(menu.addAction(QString::fromStdString(caption)));
    }
    QAction* picked = menu.exec(screenPos);
    for (size_t i = 0; i < actions.size(); ++i) {
      if (actions[i] == picked) return static_cast<int>(i);
    }
    return -1;
  }
};

QtDialogs realDialogs;
Dialogs* installed = nullptr;

}  // namespace

Dialogs& GetDialogs() { return installed != nullptr ? *installed : realDialogs; }

void SetDialogs(Dialogs* dialogs) { installed = dialogs; }

void ShowMessage(const std::string& text) { GetDialogs().ShowMessage(text); }

void ShowMessagePos(const std::string& text, int /*x*/, int /*y*/) {
  GetDialogs().ShowMessage(text);
}
