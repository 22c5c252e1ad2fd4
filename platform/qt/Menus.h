// Popup menus: items with a caption and a click handler, shown at a screen
// point.
#pragma once

#include <QObject>
#include <QPoint>
#include <functional>
#include <string>
#include <vector>

class TMenuItem : public QObject {
 public:
  explicit TMenuItem(QObject* owner = nullptr) : QObject(owner) {}
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption) { caption_ = caption; }

  std::function<void()> OnClick;

 private:
  std::string caption_;
};

class TPopupMenu : public QObject {
 public:
  explicit TPopupMenu(QObject* owner = nullptr) : QObject(owner) {}
  // Appends the item; the menu owns it from then on.
  void Add(TMenuItem* item);
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Item(int index) const { return items_.at(static_cast<size_t>(index)); }
  // Opens the menu at the screen point and runs the picked item's click
  // handler; a dismissed menu runs nothing.
  void Popup(QPoint screenPos);

 private:
  std::vector<TMenuItem*> items_;
};
