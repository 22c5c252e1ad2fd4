// Acting on a real message box from inside its own event loop.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QRect>
#include <QString>
#include <QTimer>
#include <functional>

// Runs `act` on the message box once it is open and visible.
inline void WhenBoxOpens(std::function<void(QMessageBox*)> act) {
  auto* timer = new QTimer();
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(box);
  });
  timer->start(10);
}

// Where an open box stands and what it shows: its frame and its first
// button in screen coordinates, and its text as displayed.
struct OpenBox {
  QRect frame;
  QRect button;
  QString text;
};

inline OpenBox Observe(QMessageBox* box) {
  QAbstractButton* first = box->buttons().front();
  return {box->frameGeometry(), QRect(first->mapToGlobal(QPoint(0, 0)), first->size()),
          box->text()};
}
