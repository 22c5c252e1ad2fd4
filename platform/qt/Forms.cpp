#include "platform/qt/Forms.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/qt/Application.h"
#include "platform/qt/Canvas.h"
#include "platform/qt/QtColor.h"
#include "platform/qt/UiFont.h"

namespace {

// Width of the band along the edges of a frameless window that resizes it.
constexpr int kResizeBand = 5;

std::optional<TMouseButton> MouseButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return mbLeft;
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return std::nullopt;
  }
}

// Event positions are reported unclamped: during a drag they may lie far
// outside the window.
int Coordinate(double value) {
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  return static_cast<int>(std::clamp(std::floor(value), kMin, kMax));
}

}  // namespace

TShiftState ShiftStateOf(const QMouseEvent& event) {
  TShiftState shift;
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (modifiers & Qt::ShiftModifier) shift.Include(ssShift);
  if (modifiers & Qt::ControlModifier) shift.Include(ssCtrl);
  if (modifiers & Qt::AltModifier) shift.Include(ssAlt);
  const Qt::MouseButtons buttons = event.buttons();
  if (buttons & Qt::LeftButton) shift.Include(ssLeft);
  if (buttons & Qt::RightButton) shift.Include(ssRight);
  if (buttons & Qt::MiddleButton) shift.Include(ssMiddle);
  if (const QInputDevice* device = event.device()) {
    switch (device->type()) {
      case QInputDevice::DeviceType::Stylus:
      case QInputDevice::DeviceType::Airbrush: shift.Include(ssPen); break;
      case QInputDevice::DeviceType::TouchScreen:
      case QInputDevice::DeviceType::TouchPad: shift.Include(ssTouch); break;
      default: break;
    }
  }
  const QPointingDevice::PointerType pointer = event.pointerType();
  if (pointer == QPointingDevice::PointerType::Pen ||
      pointer == QPointingDevice::PointerType::Eraser) {
    shift.Include(ssPen);
  }
  return shift;
}

TForm::TForm() : QWidget(nullptr) {
  setMouseTracking(true);
  setFont(DesignFont());
  setAutoFillBackground(true);
  SetColor(clBtnFace);
}

TForm::~TForm() { Application->FormDestroyed(this); }

void TForm::DoCreate() {
  if (OnCreate) Guarded(OnCreate);
}

// The outer size of a window is its client area plus a standard frame: 8
// pixels at the sides and the bottom, 31 at the top with the caption. The
// windows' layout rules and size limits are written against that frame, so
// it is the same under every window manager, and under none. A window with
// its own title bar has no frame around its client area.
QMargins TForm::FrameMargins() const {
  if (titleBar_ != nullptr) return QMargins();
  return QMargins(8, 31, 8, 8);
}

void TForm::SetClientSize(int width, int height) { resize(width, height); }

int TForm::Width() const {
  const QMargins m = FrameMargins();
  return width() + m.left() + m.right();
}
int TForm::Height() const {
  const QMargins m = FrameMargins();
  return height() + m.top() + m.bottom();
}

void TForm::SetOuterSize(std::optional<int> outerWidth, std::optional<int> outerHeight) {
  const QMargins m = FrameMargins();
  const int w = outerWidth ? *outerWidth - m.left() - m.right() : width();
  const int h = outerHeight ? *outerHeight - m.top() - m.bottom() : height();
  resize(std::max(0, w), std::max(0, h));
}

void TForm::SetWidth(int width) { SetOuterSize(width, std::nullopt); }
void TForm::SetHeight(int height) { SetOuterSize(std::nullopt, height); }

void TForm::SetMinWidth(int width) {
  minWidth_ = width;
  ApplySizeLimits();
}
void TForm::SetMinHeight(int height) {
  minHeight_ = height;
  ApplySizeLimits();
}
void TForm::SetMaxWidth(int width) {
  maxWidth_ = width;
  ApplySizeLimits();
}
void TForm::SetMaxHeight(int height) {
  maxHeight_ = height;
  ApplySizeLimits();
}

// The limits are on the outer size; Qt's are on the client area.
void TForm::ApplySizeLimits() {
  const QMargins m = FrameMargins();
  const int frameW = m.left() + m.right();
  const int frameH = m.top() + m.bottom();
  const int minW = minWidth_ > 0 ? std::max(0, minWidth_ - frameW) : 0;
  const int minH = minHeight_ > 0 ? std::max(0, minHeight_ - frameH) : 0;
  const int maxW = maxWidth_ > 0 ? std::max(minW, maxWidth_ - frameW) : QWIDGETSIZE_MAX;
  const int maxH = maxHeight_ > 0 ? std::max(minH, maxHeight_ - frameH) : QWIDGETSIZE_MAX;
  if (minimumSize() != QSize(minW, minH)) setMinimumSize(minW, minH);
  if (maximumSize() != QSize(maxW, maxH)) setMaximumSize(maxW, maxH);
}

std::string TForm::Caption() const { return windowTitle().toStdString(); }

void TForm::SetCaption(const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
}

void TForm::SetColor(TColor color) {
  color_ = color;
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ToQColor(color));
  setPalette(pal);
  if (canvas_) canvas_->Fill(ToQColor(color));
  update();
}

void TForm::Show() {
  if (isVisible()) {
    if (windowState() & Qt::WindowMinimized) {
      setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
    activateWindow();
    return;
  }
  show();
}

void TForm::Close() { close(); }

TCanvas* TForm::Canvas() {
  if (!canvas_) {
    canvas_ = std::make_unique<TCanvas>(this, ToQColor(color_));
    // The image covers the whole client area: no background pass needed.
    setAttribute(Qt::WA_OpaquePaintEvent);
  } else if (canvas_->ClientSize() != size()) {
    // A hidden window gets its resize event only when it is shown.
    canvas_->Resize(size(), ToQColor(color_));
  }
  return canvas_.get();
}

void TForm::EnableCustomTitleBar(TTitleBarPanel* panel) {
  titleBar_ = panel;
  ApplySizeLimits();  // the frame is gone
  const bool wasVisible = isVisible();
  setWindowFlag(Qt::FramelessWindowHint, true);
  if (wasVisible) {
    // Changing the flags hid the window; showing it again is no new showing.
    reshowing_ = true;
    show();
    reshowing_ = false;
  }
}

void TForm::ToggleMaximized() {
  if (maximized_) {
    maximized_ = false;
    setGeometry(normalGeometry_);
    return;
  }
  const QScreen* where = screen();
  if (where == nullptr) return;
  normalGeometry_ = geometry();
  maximized_ = true;
  setGeometry(where->availableGeometry());
}

void TForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system (a minimised window
  // restored); the show handler runs only when the program shows the window.
  if (!event->spontaneous() && !reshowing_ && OnShow) Guarded(OnShow);
}

// A close handler that fails keeps the window open: its error is shown, and
// the window stays as it was.
void TForm::closeEvent(QCloseEvent* event) {
  bool failed = false;
  if (OnClose) {
    Guarded([this, &failed] {
      try {
        OnClose();
      } catch (...) {
        failed = true;
        throw;
      }
    });
  }
  if (failed) {
    event->ignore();
    return;
  }
  event->accept();
  if (Application->MainForm() == this) QCoreApplication::exit(0);
}

void TForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (canvas_) canvas_->Resize(event->size(), ToQColor(color_));
  if (OnResize) Guarded(OnResize);
}

void TForm::paintEvent(QPaintEvent* event) {
  if (!canvas_) {
    QWidget::paintEvent(event);
    return;
  }
  QPainter painter(this);
  canvas_->PaintOn(painter, event->rect());
}

void TForm::Press(QMouseEvent* event, bool doubleClick) {
  if (event->button() == Qt::LeftButton) {
    const Qt::Edges edges = ResizeEdgesAt(event->position().toPoint());
    if (edges) {
      BeginEdgeResize(edges, event->globalPosition().toPoint());
      return;
    }
  }
  const std::optional<TMouseButton> button = MouseButtonOf(event->button());
  if (!button || !OnMouseDown) return;
  TShiftState shift = ShiftStateOf(*event);
  if (doubleClick) shift.Include(ssDouble);
  const int x = Coordinate(event->position().x());
  const int y = Coordinate(event->position().y());
  Guarded([&] { OnMouseDown(*button, shift, x, y); });
}

void TForm::mousePressEvent(QMouseEvent* event) { Press(event, false); }

// The second press of a double click is a press with ssDouble.
void TForm::mouseDoubleClickEvent(QMouseEvent* event) { Press(event, true); }

void TForm::mouseMoveEvent(QMouseEvent* event) {
  if (EdgeResizeActive()) {
    if (event->buttons() & Qt::LeftButton) {
      EdgeResizeMove(event->globalPosition().toPoint());
    } else {
      EndEdgeResize();
    }
    return;
  }
  if (event->buttons() == Qt::NoButton) UpdateEdgeCursor(event->position().toPoint());
  if (!OnMouseMove) return;
  HoldMove({ShiftStateOf(*event), Coordinate(event->position().x()),
            Coordinate(event->position().y()), event->globalPosition(), event->timestamp()});
}

void TForm::HoldMove(const HeldMove& move) {
  ReportHeldMove();
  QWindow* window = windowHandle();
  if (window != watchedWindow_) {
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = window;
    if (window != nullptr) window->installEventFilter(this);
  }
  heldMove_ = move;
  // Nothing else may happen for a while: then the event loop reports it.
  QMetaObject::invokeMethod(this, [this] { ReportHeldMove(); }, Qt::QueuedConnection);
}

void TForm::ReportHeldMove() {
  if (!heldMove_) return;
  const HeldMove move = *heldMove_;
  heldMove_.reset();
  if (OnMouseMove) Guarded([&] { OnMouseMove(move.shift, move.x, move.y); });
}

// Every event of the window passes here before it is handled; the movement
// made up for a press comes right before that press.
bool TForm::eventFilter(QObject* watched, QEvent* event) {
  if (heldMove_ && watched == watchedWindow_) {
    const bool madeUpForThisPress =
        event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->timestamp() == heldMove_->timestamp &&
        static_cast<QMouseEvent*>(event)->globalPosition() == heldMove_->globalPos;
    if (madeUpForThisPress) {
      heldMove_.reset();
    } else {
      ReportHeldMove();
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TForm::mouseReleaseEvent(QMouseEvent* event) {
  if (EdgeResizeActive()) {
    if (event->button() == Qt::LeftButton) EndEdgeResize();
    return;
  }
  const std::optional<TMouseButton> button = MouseButtonOf(event->button());
  if (!button || !OnMouseUp) return;
  const TShiftState shift = ShiftStateOf(*event);
  const int x = Coordinate(event->position().x());
  const int y = Coordinate(event->position().y());
  Guarded([&] { OnMouseUp(*button, shift, x, y); });
}

Qt::Edges TForm::ResizeEdgesAt(QPoint clientPos) const {
  Qt::Edges edges;
  if (titleBar_ == nullptr || maximized_ || isMaximized() || isFullScreen()) return edges;
  if (clientPos.x() < kResizeBand) edges |= Qt::LeftEdge;
  if (clientPos.x() >= width() - kResizeBand) edges |= Qt::RightEdge;
  if (clientPos.y() < kResizeBand) edges |= Qt::TopEdge;
  if (clientPos.y() >= height() - kResizeBand) edges |= Qt::BottomEdge;
  if (minimumWidth() == maximumWidth()) edges &= ~(Qt::LeftEdge | Qt::RightEdge);
  if (minimumHeight() == maximumHeight()) edges &= ~(Qt::TopEdge | Qt::BottomEdge);
  return edges;
}

void TForm::BeginEdgeResize(Qt::Edges edges, QPoint globalPos) {
  QWindow* window = windowHandle();
  if (window != nullptr && window->startSystemResize(edges)) return;
  // No window manager to do it: follow the pointer until the button goes up.
  manualEdges_ = edges;
  manualStartPos_ = globalPos;
  manualStartGeometry_ = geometry();
}

void TForm::EdgeResizeMove(QPoint globalPos) {
  if (!manualEdges_) return;
  const QPoint delta = globalPos - manualStartPos_;
  QRect g = manualStartGeometry_;
  auto fit = [](int size, int lo, int hi) { return std::clamp(size, lo, std::max(lo, hi)); };
  if (manualEdges_ & Qt::LeftEdge) {
    const int w = fit(g.width() - delta.x(), minimumWidth(), maximumWidth());
    g.setLeft(g.right() + 1 - w);
  } else if (manualEdges_ & Qt::RightEdge) {
    g.setWidth(fit(g.width() + delta.x(), minimumWidth(), maximumWidth()));
  }
  if (manualEdges_ & Qt::TopEdge) {
    const int h = fit(g.height() - delta.y(), minimumHeight(), maximumHeight());
    g.setTop(g.bottom() + 1 - h);
  } else if (manualEdges_ & Qt::BottomEdge) {
    g.setHeight(fit(g.height() + delta.y(), minimumHeight(), maximumHeight()));
  }
  setGeometry(g);
}

void TForm::EndEdgeResize() { manualEdges_ = {}; }

void TForm::UpdateEdgeCursor(QPoint clientPos) {
  const Qt::Edges edges = ResizeEdgesAt(clientPos);
  const bool left = edges & Qt::LeftEdge;
  const bool right = edges & Qt::RightEdge;
  const bool top = edges & Qt::TopEdge;
  const bool bottom = edges & Qt::BottomEdge;
  std::optional<Qt::CursorShape> shape;
  if ((left && top) || (right && bottom)) {
    shape = Qt::SizeFDiagCursor;
  } else if ((right && top) || (left && bottom)) {
    shape = Qt::SizeBDiagCursor;
  } else if (left || right) {
    shape = Qt::SizeHorCursor;
  } else if (top || bottom) {
    shape = Qt::SizeVerCursor;
  }
  if (shape) {
    setCursor(*shape);
    edgeCursorSet_ = true;
  } else if (edgeCursorSet_) {
    unsetCursor();
    edgeCursorSet_ = false;
  }
}
