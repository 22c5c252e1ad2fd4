/*
 * Draws a frameless window's title strip and turns mouse input on it into window actions. The
 * constructor watches the owning form, so the strip follows the form's width and repaints when the
 * form's title, activation or window state changes. Painting and hit testing both use PartRect,
 * which lays the three buttons out leftward from the strip's right edge. A left press starts a
 * form edge resize, arms a caption drag, or records a pressed button. Moves then resize, move the
 * window or update hover and cursor, and a release fires a button only over the part it was
 * pressed on.
 */
#include "platform/qt/TitleBar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "platform/qt/Forms.h"
#include "platform/qt/QtColor.h"

namespace {
// Each button's width; the three together take the rightmost 138 pixels.
constexpr int kButtonWidth = 46;
constexpr int kCaptionIndent = 8;
constexpr int kGlyphSize = 10;
}  // namespace

TTitleBarPanel::TTitleBarPanel(TForm* form) : TControlOf<QWidget>(form), form_(form) {
  setMouseTracking(true);
  // Without this filter eventFilter never sees the form's resizes or title, activation and state
  // changes.
  form_->installEventFilter(this);
}

void TTitleBarPanel::SetBackgroundColor(TColor color) {
  background_ = color;
  update();
}
void TTitleBarPanel::SetInactiveBackgroundColor(TColor color) {
  inactiveBackground_ = color;
  update();
}
void TTitleBarPanel::SetButtonBackgroundColor(TColor color) {
  buttonBackground_ = color;
  update();
}
void TTitleBarPanel::SetButtonHoverBackgroundColor(TColor color) {
  buttonHover_ = color;
  update();
}
void TTitleBarPanel::SetButtonInactiveBackgroundColor(TColor color) {
  buttonInactive_ = color;
  update();
}

bool TTitleBarPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == form_) {
    switch (event->type()) {
      // The strip keeps its own height and takes the form's width, which PartRect's layout depends
      // on.
      case QEvent::Resize: resize(form_->width(), height()); break;
      case QEvent::WindowTitleChange:
      case QEvent::ActivationChange:
      case QEvent::WindowStateChange: update(); break;
      default: break;
    }
  }
  // Returning false lets the form go on handling every event itself.
  return false;
}

QRect TTitleBarPanel::PartRect(Part part) const {
  int fromRight = 0;
  switch (part) {
    case Part::kClose: fromRight = 1; break;
    case Part::kMaximize: fromRight = 2; break;
    case Part::kMinimize: fromRight = 3; break;
    case Part::kNone: return QRect();
  }
  // Example: at width 500, kMaximize gives x = 500 - 2 * 46 = 408, so the rectangle spans x 408 to
  // 453 at full height.
  return QRect(width() - fromRight * kButtonWidth, 0, kButtonWidth, height());
}

TTitleBarPanel::Part TTitleBarPanel::PartAt(QPoint pos) const {
  // The three rectangles do not overlap, so the order of this list does not change the result.
  for (Part part : {Part::kMinimize, Part::kMaximize, Part::kClose}) {
    if (PartRect(part).contains(pos)) return part;
  }
  return Part::kNone;
}

void TTitleBarPanel::SetHovered(Part part) {
  // Skipping an unchanged part avoids a repaint on every move within one button.
  if (part == hovered_) return;
  hovered_ = part;
  update();
}

void TTitleBarPanel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const bool active = form_->isActiveWindow();
  painter.fillRect(rect(), ToQColor(active ? background_ : inactiveBackground_));

  const QColor ink = active ? palette().color(QPalette::Active, QPalette::WindowText)
                            : palette().color(QPalette::Disabled, QPalette::WindowText);
  const int buttonsLeft = PartRect(Part::kMinimize).left();
  // This leaves 8 pixels before the buttons. At width 500, buttonsLeft is 362 and the caption gets
  // 346 pixels, clamped at 0 on a very narrow strip.
  const QRect captionRect(kCaptionIndent, 0, std::max(0, buttonsLeft - 2 * kCaptionIndent),
                          height());
  painter.setPen(ink);
  painter.setFont(font());
  const QString caption = fontMetrics().elidedText(form_->windowTitle(), Qt::ElideRight,
                                                    captionRect.width());
  painter.drawText(captionRect, Qt::AlignLeft | Qt::AlignVCenter, caption);

  for (Part part : {Part::kMinimize, Part::kMaximize, Part::kClose}) {
    const QRect r = PartRect(part);
    TColor fill = active ? buttonBackground_ : buttonInactive_;
    // Hover overrides both the active and the inactive button colour.
    if (part == hovered_) fill = buttonHover_;
    painter.fillRect(r, ToQColor(fill));
    const QRect glyph(r.center().x() - kGlyphSize / 2, r.center().y() - kGlyphSize / 2,
                      kGlyphSize, kGlyphSize);
    painter.setPen(QPen(ink, 1));
    painter.setBrush(Qt::NoBrush);
    switch (part) {
      case Part::kMinimize:
        painter.drawLine(glyph.left(), glyph.center().y(), glyph.right(), glyph.center().y());
        break;
      case Part::kMaximize:
        // The restore glyph is a lower-left square plus the top and right edges of a square behind
        // it.
        if (form_->Maximized()) {
          painter.drawRect(glyph.adjusted(0, 2, -3, -1));
          painter.drawLine(glyph.left() + 2, glyph.top(), glyph.right() - 1, glyph.top());
          painter.drawLine(glyph.right() - 1, glyph.top(), glyph.right() - 1,
                           glyph.bottom() - 3);
        } else {
          painter.drawRect(glyph.adjusted(0, 0, -1, -1));
        }
        break;
      case Part::kClose:
        painter.drawLine(glyph.topLeft(), glyph.bottomRight());
        painter.drawLine(glyph.topRight(), glyph.bottomLeft());
        break;
      case Part::kNone: break;
    }
  }
}

void TTitleBarPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint pos = event->position().toPoint();
  // Edges are tested in form coordinates and before the buttons, so the strip's border still
  // resizes the form.
  const Qt::Edges edges = form_->ResizeEdgesAt(mapTo(form_, pos));
  if (edges) {
    form_->BeginEdgeResize(edges, event->globalPosition().toPoint());
    return;
  }
  pressed_ = PartAt(pos);
  // A drag is armed only over the caption and only for a window that is not maximized.
  if (pressed_ == Part::kNone && !form_->Maximized()) {
    dragArmed_ = true;
    pressGlobal_ = event->globalPosition().toPoint();
  }
}

void TTitleBarPanel::mouseMoveEvent(QMouseEvent* event) {
  const QPoint global = event->globalPosition().toPoint();
  const bool leftHeld = (event->buttons() & Qt::LeftButton) != 0;
  // While an edge resize runs, it takes every move. A move arriving with the button already up
  // ends the resize.
  if (form_->EdgeResizeActive()) {
    if (leftHeld) {
      form_->EdgeResizeMove(global);
    } else {
      form_->EndEdgeResize();
    }
    return;
  }
  if (manualMove_) {
    // The button went up where we could not see it: stop following.
    if (!leftHeld) {
      EndDrag();
      return;
    }
    form_->move(global - moveOffset_);
    return;
  }
  if (dragArmed_) {
    if (!leftHeld) {
      EndDrag();
    } else if ((global - pressGlobal_).manhattanLength() >= QApplication::startDragDistance()) {
      dragArmed_ = false;
      QWindow* window = form_->windowHandle();
      if (window == nullptr || !window->startSystemMove()) {
        manualMove_ = true;
        moveOffset_ = pressGlobal_ - form_->pos();
        form_->move(global - moveOffset_);
      }
    }
    return;
  }
  const QPoint pos = event->position().toPoint();
  SetHovered(PartAt(pos));
  // The resize cursor is chosen only while no button is held.
  if (event->buttons() == Qt::NoButton) {
    const Qt::Edges edges = form_->ResizeEdgesAt(mapTo(form_, pos));
    if (edges & (Qt::LeftEdge | Qt::RightEdge) && edges & Qt::TopEdge) {
      setCursor(edges & Qt::LeftEdge ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    } else if (edges & Qt::TopEdge) {
      setCursor(Qt::SizeVerCursor);
    } else if (edges) {
      setCursor(Qt::SizeHorCursor);
    } else {
      unsetCursor();
    }
  }
}

void TTitleBarPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (form_->EdgeResizeActive()) {
    form_->EndEdgeResize();
    return;
  }
  // EndDrag clears pressed_, so the part is copied first.
  const Part pressed = pressed_;
  EndDrag();
  // A release outside the pressed part cancels the click.
  if (pressed == Part::kNone || PartAt(event->position().toPoint()) != pressed) return;
  switch (pressed) {
    case Part::kMinimize: form_->showMinimized(); break;
    case Part::kMaximize: form_->ToggleMaximized(); break;
    case Part::kClose: form_->Close(); break;
    case Part::kNone: break;
  }
}

void TTitleBarPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (PartAt(event->position().toPoint()) != Part::kNone) {
    // A quick second click on a button counts as a click of its own.
    mousePressEvent(event);
    return;
  }
  // Clears any armed drag or pressed part, so a following move does not start moving the toggled
  // window.
  EndDrag();
  form_->ToggleMaximized();
}

// Leaving the strip removes the hover highlight.
void TTitleBarPanel::leaveEvent(QEvent* /*event*/) { SetHovered(Part::kNone); }

// Resets all press state. It runs on release, on a caption double click, and when a move finds the
// left button already up.
void TTitleBarPanel::EndDrag() {
  dragArmed_ = false;
  manualMove_ = false;
  pressed_ = Part::kNone;
}
