/*
 * Implements the test Dialogs declared in the header. The constructor saves whatever Dialogs was
 * installed and installs this one, and the destructor puts the saved one back. Each message, error
 * or question is first recorded in messages_ and then handed to BoxOpen. Confirmations, colours
 * and menu choices are taken from their queues first in, first out. An empty queue adds a test
 * failure and gives the cancel answer.
 */
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/qt/Application.h"

// previous_ is read before SetDialogs(this) replaces it, so the destructor can restore it.
ScriptedDialogs::ScriptedDialogs() : previous_(&GetDialogs()) { SetDialogs(this); }

ScriptedDialogs::~ScriptedDialogs() {
  SetDialogs(previous_);
  EXPECT_TRUE(confirms_.empty()) << confirms_.size() << " confirmation answer(s) not used";
  EXPECT_TRUE(colors_.empty()) << colors_.size() << " colour answer(s) not used";
  EXPECT_TRUE(menuChoices_.empty()) << menuChoices_.size() << " menu choice(s) not used";
}

void ScriptedDialogs::ShowMessage(const std::string& text) {
  messages_.push_back({Kind::kMessage, Application->Title(), text});
  BoxOpen();
}

void ScriptedDialogs::ShowError(const std::string& caption, const std::string& text) {
  messages_.push_back({Kind::kError, caption, text});
  BoxOpen();
}

bool ScriptedDialogs::Confirm(const std::string& text) {
  messages_.push_back({Kind::kConfirm, "Confirm", text});
  BoxOpen();
  // With nothing queued, the question still counts as shown and is answered no.
  if (confirms_.empty()) {
    ADD_FAILURE() << "unexpected confirmation question: " << text;
    return false;
  }
  const bool answer = confirms_.front();
  confirms_.pop_front();
  return answer;
}

void ScriptedDialogs::BoxOpen() {
  // The guard stops recursion: a box shown from inside the action is recorded but does not run the
  // action again.
  if (!whileOpen_ || inWhileOpen_) return;
  inWhileOpen_ = true;
  whileOpen_();
  inWhileOpen_ = false;
}

bool ScriptedDialogs::PickColor(TColor initial, TColor& chosen) {
  colorRequests_.push_back(initial);
  if (colors_.empty()) {
    ADD_FAILURE() << "unexpected colour dialog";
    return false;
  }
  const std::optional<TColor> answer = colors_.front();
  colors_.pop_front();
  // A queued nullopt leaves chosen untouched and reports a cancelled dialog.
  if (!answer) return false;
  chosen = *answer;
  return true;
}

int ScriptedDialogs::PopupMenu(const std::vector<std::string>& captions, QPoint screenPos) {
  menuRequests_.push_back(captions);
  menuPositions_.push_back(screenPos);
  if (menuChoices_.empty()) {
    ADD_FAILURE() << "unexpected popup menu";
    // Returns -1, the same value a queued dismissal gives.
    return -1;
  }
  const int answer = menuChoices_.front();
  menuChoices_.pop_front();
  return answer;
}

std::ostream& operator<<(std::ostream& out, const ScriptedDialogs::Message& message) {
  // Any kind other than kMessage or kError prints as confirm.
  const char* kind = message.kind == ScriptedDialogs::Kind::kMessage ? "message"
                     : message.kind == ScriptedDialogs::Kind::kError ? "error"
                                                                     : "confirm";
  return out << kind << " [" << message.caption << "] \"" << message.text << "\"";
}
