/*
 * Qt message boxes, a yes/no confirmation, a colour picker and a popup menu behind the Dialogs
 * interface. GetDialogs returns the object given to SetDialogs when there is one, else the
 * built-in Qt object, and the free ShowMessage functions go through it, so an installed
 * replacement receives every message.
 */
#include "platform/Dialogs.h"

#include <QAction>
#include <QColorDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include "platform/Application.h"
#include "platform/QtColor.h"

namespace {

// Message texts use CR LF line breaks; Qt wants LF.
QString DisplayText(const std::string& text) {
  QString s = QString::fromStdString(text);
  // CR LF is replaced first so it becomes one LF; a lone CR left over becomes LF too.
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

// A parentless box is centred on the screen.
void PrepareBox(QMessageBox& box, const std::string& caption, const std::string& text) {
  box.setWindowTitle(QString::fromStdString(caption));
  // Plain text, so any markup characters in a message show as typed.
  box.setTextFormat(Qt::PlainText);
  box.setText(DisplayText(text));
}

class QtDialogs final : public Dialogs {
 public:
  void ShowMessage(const std::string& text) override {
    QMessageBox box;
    PrepareBox(box, Application->Title(), text);
    box.setIcon(QMessageBox::NoIcon);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // Escape and closing the window count as OK.
    box.setEscapeButton(ok);
    box.exec();
  }

  void ShowError(const std::string& caption, const std::string& text) override {
    QMessageBox box;
    PrepareBox(box, caption, text);
    box.setIcon(QMessageBox::Critical);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
  }

  bool Confirm(const std::string& text) override {
    QMessageBox box;
    PrepareBox(box, "Confirm", text);
    box.setIcon(QMessageBox::Question);
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Escape or closing the window counts as No, since only the Yes button returns true.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
  }

  bool PickColor(TColor initial, TColor& chosen) override {
    // Qt keeps the custom colours of the colour dialog for the whole process,
    // so every colour button offers the ones left by the last use.
    QColorDialog dialog(ToQColor(initial));
    // Qt's own dialog, so the custom colours it keeps are the ones offered.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QColor c = dialog.selectedColor();
    // Red goes in the low byte, green in the next, blue in the third; pure red (255, 0, 0) gives
    // 255.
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
    // A dismissed menu returns null, which matches no action, so the result is -1.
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

// With nothing installed, the built-in Qt dialogs answer.
Dialogs& GetDialogs() { return installed != nullptr ? *installed : realDialogs; }

// Passing null returns to the built-in Qt dialogs.
void SetDialogs(Dialogs* dialogs) { installed = dialogs; }

void ShowMessage(const std::string& text) { GetDialogs().ShowMessage(text); }

// The position is ignored; the box is placed as ShowMessage places it.
void ShowMessagePos(const std::string& text, int /*x*/, int /*y*/) {
  GetDialogs().ShowMessage(text);
}
