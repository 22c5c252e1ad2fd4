#include "platform/qt/StdCtrls.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QValidator>
#include <algorithm>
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

namespace {

// `text` as one line: each line break (CR LF, CR or LF) becomes one blank, the
// other characters U+0000-U+001F are left out.
QString SingleLine(QStringView text) {
  QString line;
  line.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c == u'\r' || c == u'\n') {
      line += u' ';
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else if (c >= 0x20) {
      line += text[i];
    }
  }
  return line;
}

// Makes one line of what an edit of `before` brought into `text`, leaving the
// rest as it was (a text the program wrote may hold control characters). The
// changed stretch is what lies between the unchanged head and tail; the tail
// is taken no longer than the text after the cursor, because an insertion
// leaves the cursor at its end. `cursor` keeps its place in the text.
void CleanChange(const QString& before, QString& text, int& cursor) {
  const qsizetype size = text.size();
  const qsizetype maxTail = std::min(before.size(), size - cursor);
  qsizetype tail = 0;
  while (tail < maxTail && text[size - 1 - tail] == before[before.size() - 1 - tail]) ++tail;
  const qsizetype maxHead = std::min(before.size(), size) - tail;
  qsizetype head = 0;
  while (head < maxHead && text[head] == before[head]) ++head;

  const QStringView changed = QStringView(text).sliced(head, size - tail - head);
  if (std::none_of(changed.begin(), changed.end(), [](QChar c) { return c.unicode() < 0x20; })) {
    return;
  }
  const QString line = SingleLine(changed);
  if (cursor >= size - tail) {
    cursor -= static_cast<int>(changed.size() - line.size());
  } else if (cursor > head) {
    cursor = static_cast<int>(head + SingleLine(QStringView(text).sliced(head, cursor - head)).size());
  }
  text.replace(head, changed.size(), line);
}

}  // namespace

class TEdit::UserInput : public QValidator {
 public:
  explicit UserInput(TEdit* edit) : QValidator(edit), edit_(edit) {}

  // QLineEdit validates every change, its own setText included, before it
  // reports the change; a text changed here replaces the edited one, and only
  // that is reported.
  State validate(QString& text, int& cursor) const override {
    if (edit_->written_ && text == *edit_->written_) {
      edit_->written_.reset();
    } else {
      CleanChange(edit_->reported_, text, cursor);
    }
    return Acceptable;
  }

 private:
  TEdit* edit_;
};

TEdit::TEdit(QWidget* parent) : TControlOf<QLineEdit>(parent) {
  // An edit field has no length limit of its own: QLineEdit's default of
  // 32,767 characters would cut longer stored texts.
  setMaxLength(std::numeric_limits<int>::max());
  setValidator(new UserInput(this));
  connect(this, &QLineEdit::textChanged, this, [this] {
    // A user edit that left nothing to take in (a pasted Ctrl-Z alone) still
    // reports the cleaned text, which is the text the handler has seen.
    if (text() == reported_) return;
    reported_ = text();
    if (OnChange) Guarded(OnChange);
  });
}

std::string TEdit::Text() const { return text().toStdString(); }

void TEdit::SetText(const std::string& text) {
  const QString value = QString::fromStdString(text);
  if (value == this->text()) return;
  // Only this text passes the validator unchanged: the change handler that
  // the write runs is free to write again, and the user's edits stay checked.
  written_ = value;
  setText(value);
  written_.reset();
}

// The ways a paste comes in (the paste keys, the context menu's "Paste", the
// middle button) all go through PasteLine instead of QLineEdit's own paste.
void TEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
    PasteLine(QClipboard::Clipboard);
    event->accept();
    return;
  }
  TControlOf<QLineEdit>::keyPressEvent(event);
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && !isReadOnly() &&
      QGuiApplication::clipboard()->supportsSelection()) {
    deselect();
    PasteLine(QClipboard::Selection);
    event->accept();
    return;
  }
  TControlOf<QLineEdit>::mouseReleaseEvent(event);
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  // The menu's "Paste" is known by its text (before its shortcut).
  const QString pasteText = QLineEdit::tr("&Paste");
  for (QAction* action : menu->actions()) {
    if (action->text().section(u'\t', 0, 0) != pasteText) continue;
    disconnect(action, &QAction::triggered, nullptr, nullptr);
    connect(action, &QAction::triggered, this, [this] { PasteLine(QClipboard::Clipboard); });
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

// A drop of a text that needs cleaning is handed on as a drop of the cleaned
// text, so that QLineEdit places and records it as any drop.
void TEdit::dropEvent(QDropEvent* event) {
  const QString text = event->mimeData()->text();
  const QString line = SingleLine(text);
  if (line == text) {
    TControlOf<QLineEdit>::dropEvent(event);
    return;
  }
  QMimeData cleaned;
  cleaned.setText(line);
  QDropEvent drop(event->position(), event->possibleActions(), &cleaned, event->buttons(),
                  event->modifiers(), event->type());
  drop.setDropAction(event->dropAction());
  drop.setAccepted(false);
  TControlOf<QLineEdit>::dropEvent(&drop);
  event->setDropAction(drop.dropAction());
  event->setAccepted(drop.isAccepted());
}

void TEdit::PasteLine(QClipboard::Mode mode) {
  const QString line = SingleLine(QGuiApplication::clipboard()->text(mode));
  // Nothing left to insert and nothing to replace: the paste does nothing.
  if (line.isEmpty() && !hasSelectedText()) return;
  EndUndoStep();
  insert(line);
  EndUndoStep();
}

// QLineEdit ends the undo step under way when the cursor moves, or when an
// empty field is cleared; the selection, which a paste replaces, ends it by
// itself.
void TEdit::EndUndoStep() {
  if (hasSelectedText()) return;
  if (text().isEmpty()) {
    clear();
    return;
  }
  const int cursor = cursorPosition();
  setCursorPosition(cursor > 0 ? cursor - 1 : cursor + 1);
  setCursorPosition(cursor);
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
