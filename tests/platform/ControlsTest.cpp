// Edit fields, labels, buttons and the popup menu (the colour button has its
// own file).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "platform/qt/Application.h"
#include "platform/core/Errors.h"
#include "platform/qt/Forms.h"
#include "platform/qt/Menus.h"
#include "platform/qt/StdCtrls.h"
#include "support/ScriptedDialogs.h"

namespace {

using Kind = ScriptedDialogs::Kind;

class ControlsTest : public ::testing::Test {
 protected:
  ScriptedDialogs dialogs;
  TForm form;
};

// Writing the text the field already holds fires no OnChange: five SetText calls give three
// entries, and the empty string after "Kör" still counts as a change.
TEST_F(ControlsTest, EditFiresChangeOnlyForADifferentText) {
  auto* edit = new TEdit(&form);
  std::vector<std::string> seen;
  edit->OnChange = [&] { seen.push_back(edit->Text()); };
  edit->SetText("3");
  edit->SetText("3");
  edit->SetText("Kör");
  edit->SetText("Kör");
  edit->SetText("");
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "Kör", ""}));
}

// Typing needs the form shown and exposed and the field focused. Each key and the backspace then
// fire OnChange once, giving "1", "12", "1".
TEST_F(ControlsTest, TypingFiresChangeForEveryKey) {
  auto* edit = new TEdit(&form);
  std::vector<std::string> seen;
  edit->OnChange = [&] { seen.push_back(edit->Text()); };
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  edit->setFocus();
  QTest::keyClicks(edit, "12");
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "12", "1"}));
}

// The width field's rule: a text that is no number becomes "3" on red. The
// write inside the change handler runs the handler again, nested.
TEST_F(ControlsTest, ChangeHandlerThatRewritesTheTextRunsNested) {
  auto* edit = new TEdit(&form);
  std::vector<std::string> trace;
  // Trace of the nested run: the outer call enters with "abc" and writes "3". The inner call sees
  // "3", sets clWindow and leaves, and then the outer call leaves. That gives the four entries
  // checked below.
  edit->OnChange = [&] {
    trace.push_back("enter " + edit->Text());
    if (edit->Text() != "3") {
      edit->SetText("3");
      // This runs after the nested call has already set clWindow, so it is this later SetColor
      // that leaves the field red.
      edit->SetColor(clRed);
    } else {
      edit->SetColor(clWindow);
    }
    trace.push_back("leave " + edit->Text());
  };
  edit->SetText("abc");
  EXPECT_EQ(edit->Text(), "3");
  EXPECT_EQ(edit->Color(), clRed);
  EXPECT_EQ(trace, (std::vector<std::string>{"enter abc", "enter 3", "leave 3", "leave 3"}));
  // SetColor shows up as the palette's Base role. Going back to clWindow restores the
  // application's own Base colour for the field.
  EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(Qt::red));
  edit->SetColor(clWindow);
  EXPECT_EQ(edit->palette().color(QPalette::Base),
            QApplication::palette(edit).color(QPalette::Base));
}

// An edit field takes texts of any length, written or typed, where a bare
// QLineEdit stops at 32,767 characters.
TEST_F(ControlsTest, EditKeepsTextsOfAnyLength) {
  auto* edit = new TEdit(&form);
  std::string seen;
  edit->OnChange = [&] { seen = edit->Text(); };
  std::string text;
  // The 40,000 characters are past the 32,767 limit. The checks use EXPECT_TRUE on == so that a
  // failure prints only the size, not the whole text.
  for (int i = 0; i < 20'000; ++i) text += "ő,";  // 40,000 characters
  edit->SetText(text);
  EXPECT_TRUE(edit->Text() == text) << edit->Text().size() << " bytes";
  EXPECT_TRUE(seen == text) << seen.size() << " bytes";

  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  edit->setFocus();
  // end(false) moves the cursor to the end without selecting anything, so the typed "ab" is
  // appended rather than replacing or prefixing the text.
  edit->end(false);
  QTest::keyClicks(edit, "ab");
  EXPECT_TRUE(edit->Text() == text + "ab") << edit->Text().size() << " bytes";
  EXPECT_TRUE(seen == text + "ab") << seen.size() << " bytes";
}

// The exception thrown by OnClick does not leave click(). It shows up as a single error box with
// the application title and the exception's text, and the button keeps its bounds and caption.
TEST_F(ControlsTest, ButtonClickRunsItsHandlerGuarded) {
  auto* button = new TButton(&form);
  button->SetBounds(17, 48, 75, 25);
  button->SetCaption("Vonal");
  int clicks = 0;
  button->OnClick = [&] {
    ++clicks;
    throw EInOutError(kIoFileNotFound);
  };
  button->click();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(dialogs.Messages(),
            (std::vector<ScriptedDialogs::Message>{
                {Kind::kError, Application->Title(), "File not found."}}));
  EXPECT_EQ(button->Left(), 17);
  EXPECT_EQ(button->Top(), 48);
  EXPECT_EQ(button->Width(), 75);
  EXPECT_EQ(button->Height(), 25);
  EXPECT_EQ(button->Caption(), "Vonal");
}

// Caption keeps "\r\n" as written, while the Qt text holds "\n". Two lines must be taller than one
// and a half single lines, and the label must be at least as wide as its size hint.
TEST_F(ControlsTest, LabelSizesItselfToItsText) {
  auto* label = new TLabel(&form);
  label->SetCaption("Szélesség:");
  const int oneLineWidth = label->Width();
  const int oneLineHeight = label->Height();
  EXPECT_GT(oneLineWidth, 20);
  EXPECT_GE(label->width(), label->sizeHint().width());
  label->SetCaption("Szélesség: Szélesség:");
  EXPECT_GT(label->Width(), oneLineWidth);
  label->SetCaption("Név:\r\nCím:");
  EXPECT_EQ(label->Caption(), "Név:\r\nCím:");
  EXPECT_GT(label->Height(), oneLineHeight * 3 / 2);
  EXPECT_EQ(label->text().toStdString(), "Név:\nCím:");
}

// The menu is created by its member initialiser before the constructor body runs, which the Add
// calls depend on. The items are added in order, so choice index 0 is setColorWidth and index 1 is
// deleteItem.
class PopupMenuTest : public ControlsTest {
 protected:
  PopupMenuTest() {
    setColorWidth = new TMenuItem();
    setColorWidth->SetCaption("Szín/Szélesség");
    setColorWidth->OnClick = [this] { picked.push_back("Szín/Szélesség"); };
    menu->Add(setColorWidth);
    deleteItem = new TMenuItem();
    deleteItem->SetCaption("Törlés");
    deleteItem->OnClick = [this] { picked.push_back("Törlés"); };
    menu->Add(deleteItem);
  }
  TPopupMenu* menu = new TPopupMenu(&form);
  TMenuItem* setColorWidth;
  TMenuItem* deleteItem;
  std::vector<std::string> picked;
};

TEST_F(PopupMenuTest, RunsThePickedItemAtTheGivenPoint) {
  // The queued choice 1 picks the second item. The test then checks that the item captions, in
  // order, and the point given to Popup are both passed to the dialogs.
  dialogs.QueueMenuChoice(1);
  menu->Popup(QPoint(640, 480));
  EXPECT_EQ(picked, std::vector<std::string>{"Törlés"});
  EXPECT_EQ(dialogs.MenuRequests(),
            (std::vector<std::vector<std::string>>{{"Szín/Szélesség", "Törlés"}}));
  EXPECT_EQ(dialogs.MenuPositions(), std::vector<QPoint>{QPoint(640, 480)});
}

TEST_F(PopupMenuTest, DismissedMenuRunsNothing) {
  // Choice -1 dismisses the menu: no handler runs and no message appears.
  dialogs.QueueMenuChoice(-1);
  menu->Popup(QPoint(10, 10));
  EXPECT_TRUE(picked.empty());
  EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(PopupMenuTest, ItemErrorIsShownAndTheCallerGoesOn) {
  // Popup itself shows the item's error, so the code after it in Guarded still runs, and exactly
  // one message is recorded.
  deleteItem->OnClick = [] { throw ERangeError(); };
  dialogs.QueueMenuChoice(1);
  bool after = false;
  Guarded([&] {
    menu->Popup(QPoint(10, 10));
    after = true;
  });
  EXPECT_TRUE(after);
  EXPECT_EQ(dialogs.Messages(),
            (std::vector<ScriptedDialogs::Message>{
                {Kind::kError, Application->Title(), "Range check error."}}));
}

}  // namespace
