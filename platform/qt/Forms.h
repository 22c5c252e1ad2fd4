// Top-level windows: size and place, caption, colour, size limits, showing
// and closing, the creation/show/resize/close handlers, the window's own
// mouse events and its canvas.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Colors.h"
#include "platform/core/Types.h"

class TCanvas;
class TTitleBarPanel;
class QMouseEvent;
class QWindow;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftStateItem : uint16_t {
  ssShift,
  ssAlt,
  ssCtrl,
  ssLeft,
  ssRight,
  ssMiddle,
  ssDouble,
  ssTouch,
  ssPen,
};

// The held keys and buttons of a mouse event, and where it came from.
class TShiftState {
 public:
  constexpr TShiftState() = default;
  constexpr TShiftState(std::initializer_list<TShiftStateItem> items) {
    for (TShiftStateItem item : items) bits_ |= Bit(item);
  }
  constexpr bool Contains(TShiftStateItem item) const { return (bits_ & Bit(item)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr TShiftState& Include(TShiftStateItem item) {
    bits_ |= Bit(item);
    return *this;
  }
  constexpr TShiftState& Exclude(TShiftStateItem item) {
    bits_ &= static_cast<uint16_t>(~Bit(item));
    return *this;
  }
  friend constexpr bool operator==(const TShiftState&, const TShiftState&) = default;

 private:
  static constexpr uint16_t Bit(TShiftStateItem item) {
    return static_cast<uint16_t>(1u << item);
  }
  uint16_t bits_ = 0;
};

class TForm : public QWidget {
 public:
  TForm();
  ~TForm() override;

  // Client area (inside the frame).
  void SetClientSize(int width, int height);
  int ClientWidth() const { return width(); }
  int ClientHeight() const { return height(); }
  void SetClientWidth(int width) { SetClientSize(width, height()); }
  void SetClientHeight(int height) { SetClientSize(width(), height); }
  TRect ClientRect() const { return TRect{0, 0, width(), height()}; }

  // Outer size: the client area plus the standard frame (8 pixels at the
  // sides and the bottom, 31 at the top), whatever the window manager draws;
  // the same as the client area for a window with its own title bar.
  int Width() const;
  int Height() const;
  void SetWidth(int width);
  void SetHeight(int height);
  int Left() const { return frameGeometry().x(); }
  int Top() const { return frameGeometry().y(); }

  // Limits of the outer size; 0 means no limit.
  void SetMinWidth(int width);
  void SetMinHeight(int height);
  void SetMaxWidth(int width);
  void SetMaxHeight(int height);

  std::string Caption() const;
  void SetCaption(const std::string& caption);

  TColor Color() const { return color_; }
  // The background. A change repaints the whole window: the canvas is filled
  // with the new colour too.
  void SetColor(TColor color);

  bool Visible() const { return isVisible(); }
  // A hidden window is shown and its show handler runs; a visible one is
  // only brought to the front.
  void Show();
  // Runs the close handler, then hides the window; a close handler that
  // raises an error keeps the window open. Closing the main window ends the
  // event loop.
  void Close();

  // The drawing surface of the client area, made on first use.
  TCanvas* Canvas();

  // Makes the window frameless with `panel` as its title bar; the window's
  // edges and corners then resize it.
  void EnableCustomTitleBar(TTitleBarPanel* panel);
  bool HasCustomTitleBar() const { return titleBar_ != nullptr; }
  // Maximising a frameless window: it takes the screen's available area,
  // which works with and without a window manager.
  bool Maximized() const { return maximized_; }
  void ToggleMaximized();

  // Runs the creation handler under the guard (TApplication::CreateForm).
  void DoCreate();

  // For the title bar: which edges of a frameless window lie under a client
  // point, and starting a resize from them.
  Qt::Edges ResizeEdgesAt(QPoint clientPos) const;
  void BeginEdgeResize(Qt::Edges edges, QPoint globalPos);
  // A resize that follows the pointer where the window system offers none.
  bool EdgeResizeActive() const { return manualEdges_ != Qt::Edges(); }
  void EdgeResizeMove(QPoint globalPos);
  void EndEdgeResize();

  std::function<void()> OnCreate;
  std::function<void()> OnShow;
  std::function<void()> OnResize;
  std::function<void()> OnClose;
  std::function<void(TMouseButton button, TShiftState shift, int x, int y)> OnMouseDown;
  std::function<void(TShiftState shift, int x, int y)> OnMouseMove;
  std::function<void(TMouseButton button, TShiftState shift, int x, int y)> OnMouseUp;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A movement waiting to be reported to OnMouseMove. Before a press at a
  // place where it has not seen the pointer (it stood still since the window
  // appeared under it), Qt makes up a movement with the press's time and
  // place. The user did not move, so that movement is not reported: each
  // movement waits for the next event of the window, and is dropped when
  // that is a press at the same time and place; otherwise it is reported
  // before that event is handled, or when the event loop next runs.
  struct HeldMove {
    TShiftState shift;
    int x = 0;
    int y = 0;
    QPointF globalPos;
    quint64 timestamp = 0;
  };
  void HoldMove(const HeldMove& move);
  void ReportHeldMove();

  QMargins FrameMargins() const;
  void ApplySizeLimits();
  void SetOuterSize(std::optional<int> width, std::optional<int> height);
  void Press(QMouseEvent* event, bool doubleClick);
  void UpdateEdgeCursor(QPoint clientPos);

  TColor color_ = clBtnFace;
  std::unique_ptr<TCanvas> canvas_;
  TTitleBarPanel* titleBar_ = nullptr;
  int minWidth_ = 0, minHeight_ = 0, maxWidth_ = 0, maxHeight_ = 0;
  // A resize from the edges of a frameless window that the window system
  // does not carry out itself.
  Qt::Edges manualEdges_;
  QPoint manualStartPos_;
  QRect manualStartGeometry_;
  bool edgeCursorSet_ = false;
  bool reshowing_ = false;
  bool maximized_ = false;
  QRect normalGeometry_;
  std::optional<HeldMove> heldMove_;
  QPointer<QWindow> watchedWindow_;  // where the next event is looked for
};

// The shift state of a Qt mouse event.
TShiftState ShiftStateOf(const QMouseEvent& event);
