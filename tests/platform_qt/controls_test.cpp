// Edit fields, labels, buttons and the popup menu (the colour button has its
// own file).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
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
  edit->OnChange = [&] {
    trace.push_back("enter " + edit->Text());
    if (edit->Text() != "3") {
      edit->SetText("3");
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
  for (int i = 0; i < 20'000; ++i) text += "ő,";  // 40,000 characters
  edit->SetText(text);
  EXPECT_TRUE(edit->Text() == text) << edit->Text().size() << " bytes";
  EXPECT_TRUE(seen == text) << seen.size() << " bytes";

  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  edit->setFocus();
  edit->end(false);
  QTest::keyClicks(edit, "ab");
  EXPECT_TRUE(edit->Text() == text + "ab") << edit->Text().size() << " bytes";
  EXPECT_TRUE(seen == text + "ab") << seen.size() << " bytes";
}

// Texts the user brings into a single-line field: what is pasted and what
// the field stores (UTF-8). Each line break (CR LF, CR, LF) becomes one blank,
// every other character U+0000-U+001F is left out; DEL and everything above
// stay.
struct Brought {
  std::u16string_view text;
  std::string stored;
};
using namespace std::string_view_literals;
const std::vector<Brought> kBrought = {
    {u"Kiss\r\nJános"sv, "Kiss János"},
    {u"Fő utca 1\n2. emelet"sv, "Fő utca 1 2. emelet"},
    {u"Fő utca 1\r2. emelet"sv, "Fő utca 1 2. emelet"},
    {u"LF\n\rCR"sv, "LF  CR"},            // LF, then CR: two breaks
    {u"két\r\n\r\nsor"sv, "két  sor"},    // two CR LF
    {u"\r\n"sv, " "},
    {u"\tTabulátor\tos"sv, "Tabulátoros"},
    {u"vége\x1A"sv, "vége"},              // Ctrl-Z
    {u"null\0bájt"sv, "nullbájt"},
    {u"\x01\x02\x1B\x1Fvezérlő\x7F"sv, "vezérlő\x7F"},
    {u"egy\x1Fkettő"sv, "egykettő"},  // U+001F alone
    {u"Árvíztűrő 😀\r\ntükörfúrógép"sv, "Árvíztűrő 😀 tükörfúrógép"},
    {u"\x1A"sv, ""},
    {u"\r\n\t\n"sv, "  "},
};

QString Q(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

class SingleLineTest : public ControlsTest {
 protected:
  void SetUp() override {
    edit->OnChange = [this] { seen.push_back(edit->Text()); };
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    edit->setFocus();
  }
  void TearDown() override { QGuiApplication::clipboard()->clear(); }

  // Puts the field at `text` with the cursor at `cursor` and forgets the
  // changes seen so far.
  void Start(const std::string& text, int cursor) {
    edit->SetText(text);
    edit->setCursorPosition(cursor);
    seen.clear();
  }

  TEdit* edit = new TEdit(&form);
  std::vector<std::string> seen;
};

// Pasted with Ctrl+V between two characters: the field takes the cleaned text,
// the cursor stands after it, and the change handler runs once with the clean
// text, or not at all when nothing is left to insert.
TEST_F(SingleLineTest, PastedLineBreaksBecomeBlanksAndControlCharactersGo) {
  for (const auto& c : kBrought) {
    Start("[]", 1);
    QGuiApplication::clipboard()->setText(Q(c.text));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    const std::string expected = "[" + c.stored + "]";
    EXPECT_EQ(edit->Text(), expected) << c.stored;
    EXPECT_EQ(edit->displayText().toStdString(), expected) << c.stored;
    EXPECT_EQ(edit->cursorPosition(), 1 + QString::fromStdString(c.stored).size()) << c.stored;
    EXPECT_EQ(seen, c.stored.empty() ? std::vector<std::string>{}
                                     : std::vector<std::string>{expected})
        << c.stored;
  }
}

// The ways the user brings a text into a field. The pastes and the drop go
// through the cleaning before the text goes in; typed text and an input
// method's are cleaned after.
struct Way {
  const char* name;
  bool pasteOrDrop;
  std::function<void(TEdit*, const QString&)> bring;
};

void Drop(TEdit* edit, const QString& text) {
  // A drop goes to the widget that accepted the drag's entry.
  QMimeData mime;
  mime.setText(text);
  const QPoint end(edit->width() - 2, edit->height() / 2);
  QDragEnterEvent enter(end, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(edit, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(end, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(edit, &drop);
  EXPECT_TRUE(drop.isAccepted());
}

// "Paste" of the field's own context menu, as the user picks it.
void PasteFromContextMenu(TEdit* edit, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  const QPoint at(2, edit->height() / 2);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
  QApplication::sendEvent(edit, &event);
  auto* menu = edit->findChild<QMenu*>(QStringLiteral("qt_edit_menu"));
  ASSERT_NE(menu, nullptr);
  const auto actions = menu->actions();
  const auto paste = std::find_if(actions.begin(), actions.end(), [](QAction* action) {
    return action->text().startsWith(QLineEdit::tr("&Paste") + u'\t');
  });
  ASSERT_NE(paste, actions.end());
  (*paste)->trigger();
  menu->close();
  delete menu;
}

const std::vector<Way> kWays = {
    {"Ctrl+V", true,
     [](TEdit* edit, const QString& text) {
       QGuiApplication::clipboard()->setText(text);
       QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
     }},
    {"Shift+Insert", true,
     [](TEdit* edit, const QString& text) {
       QGuiApplication::clipboard()->setText(text);
       QKeyEvent key(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
       QApplication::sendEvent(edit, &key);
     }},
    {"context menu paste", true, PasteFromContextMenu},
    {"drop", true, Drop},
    {"key with text", false,
     [](TEdit* edit, const QString& text) {
       QKeyEvent key(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, text);
       QApplication::sendEvent(edit, &key);
     }},
    {"input method", false,
     [](TEdit* edit, const QString& text) {
       QInputMethodEvent commit;
       commit.setCommitString(text);
       QApplication::sendEvent(edit, &commit);
     }},
};

// Every way the user brings text in is cleaned alike, also a text whose only
// control character is U+001F.
TEST_F(SingleLineTest, EveryWayInIsCleaned) {
  const std::vector<Brought> brought = {
      {u"Kiss\r\nJános\x1A"sv, "Dr Kiss János"},
      {u"Kiss\x1FJános"sv, "Dr KissJános"},
  };
  for (const auto& b : brought) {
    for (const auto& way : kWays) {
      edit->SetText("");
      QTest::keyClicks(edit, "Dr ");
      seen.clear();
      way.bring(edit, Q(b.text));
      EXPECT_EQ(edit->Text(), b.stored) << way.name;
      EXPECT_EQ(edit->cursorPosition(), QString::fromStdString(b.stored).size()) << way.name;
      EXPECT_EQ(seen, std::vector<std::string>{b.stored}) << way.name;
      if (!way.pasteOrDrop) {
        // Typed text that had to be cleaned starts the field's undo history
        // afresh: undo and redo find nothing to take back, the raw text least
        // of all.
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit->Text(), b.stored) << way.name;
        QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(edit->Text(), b.stored) << way.name;
        EXPECT_EQ(seen, std::vector<std::string>{b.stored}) << way.name;
      }
    }
  }
}

// The texts the field shows through a run of edits and undo keys: "Kiss"
// typed, the text brought, "x" typed, then undo and redo keys, one text after
// each key.
std::vector<std::string> UndoRun(TEdit* edit, const Way& way, const QString& text) {
  edit->SetText("");
  QTest::keyClicks(edit, "Kiss");
  way.bring(edit, text);
  std::vector<std::string> shown{edit->Text()};
  QTest::keyClicks(edit, "x");
  shown.push_back(edit->Text());
  const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
      {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Z, Qt::ControlModifier},
      {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Y, Qt::ControlModifier},
      {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}, {Qt::Key_Y, Qt::ControlModifier},
      {Qt::Key_Z, Qt::ControlModifier}};
  for (const auto& [key, modifiers] : keys) {
    QTest::keyClick(edit, key, modifiers);
    shown.push_back(edit->Text());
  }
  return shown;
}

// A paste or drop that was cleaned is one undo step, exactly as QLineEdit's
// own paste, or the same drop, of the clean text is: undo gives back the text
// from before it, redo brings the cleaned text back, and no raw text ever
// shows.
TEST_F(SingleLineTest, ACleanedPasteOrDropIsOneUndoStep) {
  for (const auto& way : kWays) {
    if (!way.pasteOrDrop) continue;
    const std::vector<std::string> cleaned = UndoRun(edit, way, Q(u" \nJ"sv));
    EXPECT_EQ(cleaned[0], "Kiss  J") << way.name;
    for (const auto& text : cleaned) EXPECT_EQ(text.find('\n'), std::string::npos) << way.name;
    // QLineEdit's own paste of the clean text is the measure for the pastes.
    const Way ownPaste = {"QLineEdit's paste", true, [](TEdit* target, const QString& text) {
                            QGuiApplication::clipboard()->setText(text);
                            target->paste();
                          }};
    const bool isDrop = std::string_view(way.name) == "drop";
    EXPECT_EQ(cleaned, UndoRun(edit, isDrop ? way : ownPaste, Q(u"  J"sv))) << way.name;
  }
  // Right after the paste: the first undo gives back "Kiss", redo the cleaned
  // text.
  edit->SetText("");
  QTest::keyClicks(edit, "Kiss");
  QGuiApplication::clipboard()->setText(Q(u" \nJ"sv));
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(edit->Text(), "Kiss");
  QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(edit->Text(), "Kiss  J");
}

// Where the paste goes: over a selection it replaces, and into a field just
// emptied by deleting a selection. Each time one undo gives back the text
// from before the paste, and the one after it the text from before that.
TEST_F(SingleLineTest, ACleanedPasteOverASelectionOrIntoAnEmptiedFieldIsOneUndoStep) {
  struct Case {
    const char* name;
    std::function<void()> prepare;  // from "Kiss Bela" typed
    std::string beforePaste;
    std::string pasted;
  };
  const std::vector<Case> cases = {
      {"over a selection", [this] { edit->setSelection(5, 4); }, "Kiss Bela", "Kiss J ános"},
      {"into a field emptied by deleting a selection",
       [this] {
         edit->selectAll();
         QTest::keyClick(edit, Qt::Key_Delete);
       },
       "", "J ános"},
  };
  for (const auto& c : cases) {
    for (const auto& way : kWays) {
      if (!way.pasteOrDrop || std::string_view(way.name) == "drop") continue;
      edit->SetText("");
      QTest::keyClicks(edit, "Kiss B");
      QTest::keyClick(edit, Qt::Key_Left);
      QTest::keyClick(edit, Qt::Key_Right);
      QTest::keyClicks(edit, "ela");
      c.prepare();
      way.bring(edit, Q(u"J\r\nános"sv));
      EXPECT_EQ(edit->Text(), c.pasted) << c.name << ", " << way.name;
      QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
      EXPECT_EQ(edit->Text(), c.beforePaste) << c.name << ", " << way.name;
      QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
      EXPECT_EQ(edit->Text(), c.beforePaste.empty() ? "Kiss Bela" : "Kiss B")
          << c.name << ", " << way.name;
    }
  }
}

// What the program writes stays as written, control characters and all, also
// when its change handler writes during a user edit; a user edit beside such
// a text cleans only what it brought.
TEST_F(SingleLineTest, ProgramWritesAreNotChanged) {
  const std::string written = "Kiss\tJános\r\n\x1A" "3";
  edit->SetText(written);
  EXPECT_EQ(edit->Text(), written);
  EXPECT_EQ(seen, std::vector<std::string>{written});

  struct Case {
    int cursor;
    std::u16string_view pasted;
    std::string result;
  };
  const std::vector<Case> cases = {
      {static_cast<int>(QString::fromStdString(written).size()), u"x"sv, written + "x"},
      {4, u"\r\n"sv, "Kiss \tJános\r\n\x1A" "3x"},
      // Right after the written line break, the pasted one is the one cleaned.
      {13, u"\n"sv, "Kiss \tJános\r\n \x1A" "3x"},
  };
  for (const auto& c : cases) {
    seen.clear();
    edit->setCursorPosition(c.cursor);
    QGuiApplication::clipboard()->setText(Q(c.pasted));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), c.result) << c.cursor;
    EXPECT_EQ(seen, std::vector<std::string>{c.result}) << c.cursor;
  }

  // A handler that answers a user edit with a text of its own, as the width
  // field's rule answers with "3".
  edit->OnChange = [this] {
    seen.push_back(edit->Text());
    if (edit->Text() == "?") edit->SetText("Kiss\tJános");
  };
  edit->SetText("");
  seen.clear();
  QTest::keyClicks(edit, "?");
  EXPECT_EQ(edit->Text(), "Kiss\tJános");
  EXPECT_EQ(seen, (std::vector<std::string>{"?", "Kiss\tJános"}));
  // The next user edit is cleaned again.
  QGuiApplication::clipboard()->setText(Q(u"\t!"sv));
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->Text(), "Kiss\tJános!");
}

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
  dialogs.QueueMenuChoice(1);
  menu->Popup(QPoint(640, 480));
  EXPECT_EQ(picked, std::vector<std::string>{"Törlés"});
  EXPECT_EQ(dialogs.MenuRequests(),
            (std::vector<std::vector<std::string>>{{"Szín/Szélesség", "Törlés"}}));
  EXPECT_EQ(dialogs.MenuPositions(), std::vector<QPoint>{QPoint(640, 480)});
}

TEST_F(PopupMenuTest, DismissedMenuRunsNothing) {
  dialogs.QueueMenuChoice(-1);
  menu->Popup(QPoint(10, 10));
  EXPECT_TRUE(picked.empty());
  EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(PopupMenuTest, ItemErrorIsShownAndTheCallerGoesOn) {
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
