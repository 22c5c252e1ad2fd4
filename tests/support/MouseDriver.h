// Sends mouse events the way the window system does, so that Qt routes them
// as real ones: to the widget under the pointer, or to the widget that holds
// the mouse while a button is down. Positions may lie outside the window.
#pragma once

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

class MouseDriver {
 public:
  explicit MouseDriver(QWidget* window) : window_(window->windowHandle()) {}
  MouseDriver(const MouseDriver&) = delete;
  MouseDriver& operator=(const MouseDriver&) = delete;
  // Buttons left down would confuse the next test.
  ~MouseDriver() {
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
      if (held_ & b) Release(b, last_);
    }
  }

  void Press(Qt::MouseButton button, QPoint pos, Qt::KeyboardModifiers mods = {}) {
    held_ |= button;
    Send(QEvent::MouseButtonPress, button, pos, mods);
  }
  void Move(QPoint pos, Qt::KeyboardModifiers mods = {}) {
    Send(QEvent::MouseMove, Qt::NoButton, pos, mods);
  }
  void Release(Qt::MouseButton button, QPoint pos, Qt::KeyboardModifiers mods = {}) {
    held_ &= ~Qt::MouseButtons(button);
    Send(QEvent::MouseButtonRelease, button, pos, mods);
    // Far apart in time from the next click: no double click by accident.
    timestamp_ += 10000;
  }
  // Whether the event loop runs after each event (it does unless told): a
  // program busy elsewhere gets several events of the window system in one go.
  void RunEventLoopBetweenEvents(bool run) { runEventLoop_ = run; }
  // Two clicks in quick succession at one place.
  void DoubleClick(Qt::MouseButton button, QPoint pos) {
    held_ |= button;
    Send(QEvent::MouseButtonPress, button, pos, {});
    held_ &= ~Qt::MouseButtons(button);
    Send(QEvent::MouseButtonRelease, button, pos, {});
    Press(button, pos);
    Release(button, pos);
  }

 private:
  void Send(QEvent::Type type, Qt::MouseButton button, QPoint pos,
            Qt::KeyboardModifiers mods) {
    last_ = pos;
    timestamp_ += 10;
    qt_handleMouseEvent(window_, QPointF(pos), window_->mapToGlobal(QPointF(pos)), held_,
                        button, type, mods, timestamp_);
    if (runEventLoop_) QCoreApplication::processEvents();
  }

  QWindow* window_;
  Qt::MouseButtons held_;
  QPoint last_;
  bool runEventLoop_ = true;
  static inline int timestamp_ = 1000000;
};
