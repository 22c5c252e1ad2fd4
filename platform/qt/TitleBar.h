// The title bar strip of a frameless window: its caption at the left, the
// minimise, maximise/restore and close buttons at the right. Dragging it
// moves the window, a double click maximises or restores it.
#pragma once

#include <QPoint>
#include <QWidget>

#include "platform/core/Colors.h"
#include "platform/qt/StdCtrls.h"

class TForm;

class TTitleBarPanel : public TControlOf<QWidget> {
 public:
  // `form` is the window whose title bar this is; the strip spans its width.
  explicit TTitleBarPanel(TForm* form);

  void SetBackgroundColor(TColor color);
  void SetInactiveBackgroundColor(TColor color);
  void SetButtonBackgroundColor(TColor color);
  void SetButtonHoverBackgroundColor(TColor color);
  void SetButtonInactiveBackgroundColor(TColor color);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  enum class Part { kNone, kMinimize, kMaximize, kClose };
  QRect PartRect(Part part) const;
  Part PartAt(QPoint pos) const;
  void SetHovered(Part part);
  void EndDrag();

  TForm* form_;
  TColor background_ = 0xF0F0F0;
  TColor inactiveBackground_ = 0xF0F0F0;
  TColor buttonBackground_ = 0xF0F0F0;
  TColor buttonHover_ = 0xC0C0C0;
  TColor buttonInactive_ = 0xF0F0F0;
  Part hovered_ = Part::kNone;
  Part pressed_ = Part::kNone;
  // A press on the caption area starts a move once the pointer travels.
  bool dragArmed_ = false;
  QPoint pressGlobal_;
  // The move follows the pointer here when the window system does not move
  // the window itself.
  bool manualMove_ = false;
  QPoint moveOffset_;
};
