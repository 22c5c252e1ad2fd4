// The user's ways of browsing a list control: the texts of its items, and
// clicks and double clicks on an item.
#pragma once

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPoint>
#include <QRect>
#include <QString>
#include <string>
#include <vector>

#include "support/MouseDriver.h"

// The texts of a list's items, in order.
inline std::vector<std::string> Texts(const QListWidget& list) {
  std::vector<std::string> texts;
  for (int row = 0; row < list.count(); ++row) {
    texts.push_back(list.item(row)->text().toStdString());
  }
  return texts;
}

// The window point at the middle of the last item with the given text.
inline QPoint ItemPoint(QListWidget& list, const std::string& text) {
  const QList<QListWidgetItem*> found =
      list.findItems(QString::fromStdString(text), Qt::MatchExactly);
  EXPECT_FALSE(found.isEmpty()) << "no item " << text;
  if (found.isEmpty()) return {};
  list.scrollToItem(found.back());
  const QRect rect = list.visualItemRect(found.back());
  return list.viewport()->mapTo(list.window(), rect.center());
}

inline void Click(QListWidget& list, const std::string& text) {
  const QPoint at = ItemPoint(list, text);
  MouseDriver mouse(list.window());
  mouse.Press(Qt::LeftButton, at);
  mouse.Release(Qt::LeftButton, at);
}

inline void DoubleClick(QListWidget& list, const std::string& text) {
  const QPoint at = ItemPoint(list, text);
  MouseDriver mouse(list.window());
  mouse.DoubleClick(Qt::LeftButton, at);
}
