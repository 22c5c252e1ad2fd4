// A Dialogs for tests: records every message box in order and answers the
// questions, colour picks and menu choices from queued answers. A question
// with no answer queued, or an answer left over at the end, fails the test.
#pragma once

#include <QPoint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/Dialogs.h"

class ScriptedDialogs : public Dialogs {
 public:
  enum class Kind { kMessage, kError, kConfirm };
  struct Message {
    Kind kind;
    std::string caption;
    std::string text;
    friend bool operator==(const Message&, const Message&) = default;
  };

  // Installs itself for its lifetime and puts back what was installed before.
  ScriptedDialogs();
  ~ScriptedDialogs() override;
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  void QueueConfirm(bool yes) { confirms_.push_back(yes); }
  // nullopt: the user cancels the colour dialog.
  void QueueColor(std::optional<TColor> color) { colors_.push_back(color); }
  // -1: the user dismisses the menu.
  void QueueMenuChoice(int index) { menuChoices_.push_back(index); }

  // Runs `act` while each box is open: inside the call that shows it, after
  // it is recorded. A box shown from within `act` is only recorded.
  void WhileOpen(std::function<void()> act) { whileOpen_ = std::move(act); }

  // Every box shown so far (messages, errors and confirmation questions).
  const std::vector<Message>& Messages() const { return messages_; }
  void ClearMessages() { messages_.clear(); }

  // What the colour dialog was preset to, and the menus' captions and
  // positions, per call.
  const std::vector<TColor>& ColorRequests() const { return colorRequests_; }
  const std::vector<std::vector<std::string>>& MenuRequests() const { return menuRequests_; }
  const std::vector<QPoint>& MenuPositions() const { return menuPositions_; }

  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& caption, const std::string& text) override;
  bool Confirm(const std::string& text) override;
  bool PickColor(TColor initial, TColor& chosen) override;
  int PopupMenu(const std::vector<std::string>& captions, QPoint screenPos) override;

 private:
  // Runs the WhileOpen action, unless it is already running.
  void BoxOpen();

  std::vector<Message> messages_;
  std::deque<bool> confirms_;
  std::deque<std::optional<TColor>> colors_;
  std::deque<int> menuChoices_;
  std::vector<TColor> colorRequests_;
  std::vector<std::vector<std::string>> menuRequests_;
  std::vector<QPoint> menuPositions_;
  std::function<void()> whileOpen_;
  bool inWhileOpen_ = false;
  Dialogs* previous_;
};

// Readable failure output.
std::ostream& operator<<(std::ostream& out, const ScriptedDialogs::Message& message);
