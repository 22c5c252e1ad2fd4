// The standard controls of a window: push buttons, labels and edit fields,
// placed by absolute geometry in their window's client area.
#pragma once

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Colors.h"

// Place, size, enabled state and visibility, shared by every control. Mouse
// events over a control stay with it and never reach the window below.
template <class Base>
class TControlOf : public Base {
 public:
  explicit TControlOf(QWidget* parent) : Base(parent) {
    this->setAttribute(Qt::WA_NoMousePropagation);
  }

  void SetBounds(int left, int top, int width, int height) {
    this->setGeometry(left, top, width, height);
  }
  int Left() const { return this->x(); }
  int Top() const { return this->y(); }
  int Width() const { return this->width(); }
  int Height() const { return this->height(); }
  void SetLeft(int left) { this->move(left, this->y()); }
  void SetTop(int top) { this->move(this->x(), top); }
  void SetWidth(int width) { this->resize(width, this->height()); }
  void SetHeight(int height) { this->resize(this->width(), height); }
  bool Enabled() const { return this->isEnabled(); }
  void SetEnabled(bool enabled) { this->setEnabled(enabled); }
  bool Visible() const { return !this->isHidden(); }
  void SetVisible(bool visible) { this->setVisible(visible); }
};

class TButton : public TControlOf<QPushButton> {
 public:
  explicit TButton(QWidget* parent);
  std::string Caption() const;
  void SetCaption(const std::string& caption);

  std::function<void()> OnClick;
};

// A label sizes itself to its text; "\r\n" breaks lines.
class TLabel : public TControlOf<QLabel> {
 public:
  explicit TLabel(QWidget* parent);
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  // The text colour; a disabled label draws greyed all the same.
  void SetFontColor(TColor color);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  std::string caption_;
};

// A single-line edit field. What the user types, pastes or drops into it
// comes in as one line: each line break (CR LF, CR or LF) becomes one blank and
// the other control characters U+0000-U+001F are left out, so that no field
// can break the lines of a file it is written to. The program's own writes
// (SetText) go in unchanged. A paste or a drop is cleaned before it goes in,
// so that it stays one undo step like any other.
class TEdit : public TControlOf<QLineEdit> {
 public:
  explicit TEdit(QWidget* parent);
  std::string Text() const;
  // Writing a different text runs the change handler at once (nested in the
  // caller, guarded on its own); writing the same text runs nothing.
  void SetText(const std::string& text);
  TColor Color() const { return color_; }
  // The background: clWindow is the system's window colour.
  void SetColor(TColor color);

  // Runs on every change of the text, typed or written; a user edit runs it
  // once, with the cleaned text, and not at all when the cleaned text is the
  // text it already had.
  std::function<void()> OnChange;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Pastes the clipboard's text (mode: the clipboard or the selection) as one
  // line, as one undo step.
  void PasteLine(QClipboard::Mode mode);
  // Ends the undo step under way, so that the next edit starts one of its
  // own.
  void EndUndoStep();

  // The validator through which QLineEdit passes every change of the text:
  // it cleans what any other user edit brought in (typed text, an input
  // method's), which starts the field's undo history afresh.
  class UserInput;

  TColor color_ = clWindow;
  // The text the change handler was last run for (or the first text).
  QString reported_;
  // The text SetText is writing, until its validation has let it pass.
  std::optional<QString> written_;
};
