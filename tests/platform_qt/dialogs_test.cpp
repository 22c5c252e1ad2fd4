// The real message boxes: captions, button texts, answers, and a size that
// keeps to the screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/qt/Application.h"
#include "platform/qt/Dialogs.h"
#include "support/MessageBoxWatch.h"
#include "support/Timing.h"

namespace {

// Sorted so that comparisons do not depend on the order in which the platform style lays out the
// buttons.
QStringList ButtonTexts(const QMessageBox* box) {
  QStringList texts;
  for (const QAbstractButton* b : box->buttons()) texts << b->text();
  texts.sort();
  return texts;
}

class RealDialogsTest : public ::testing::Test {
 protected:
  // Null is put into the dialogs slot for the test's life, which these tests use to reach the real
  // message boxes, and the destructor puts back the previous object so later tests see what was in
  // place before.
  RealDialogsTest() : previous_(&GetDialogs()) { SetDialogs(nullptr); }
  ~RealDialogsTest() override { SetDialogs(previous_); }

 private:
  Dialogs* previous_;
};

struct ConfirmCase {
  const char* name;
  std::function<void(QMessageBox*)> answer;
  bool expected;
};

// Lets gtest print a case by its name and expected answer in test names and failure messages
// instead of as raw bytes.
void PrintTo(const ConfirmCase& c, std::ostream* os) {
  *os << c.name << " (answers " << (c.expected ? "yes" : "no") << ")";
}

class ConfirmTest : public RealDialogsTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmTest, AsksWithYesAndNoAndYesAsDefault) {
  QString caption, text, defaultButton;
  QStringList buttons;
  // The handler reads the open box and then answers it, which closes the box so Confirm can
  // return; the CR LF in the question is expected to show as a single LF.
  WhenBoxOpens([&](QMessageBox* box) {
    caption = box->windowTitle();
    text = box->text();
    buttons = ButtonTexts(box);
    // A box without a default button leaves an empty text, which fails the comparison with &Yes
    // instead of dereferencing null.
    defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
    GetParam().answer(box);
  });
  EXPECT_EQ(GetDialogs().Confirm("A fájl már létezik.\r\nFelülírja?"), GetParam().expected);
  EXPECT_EQ(caption.toStdString(), "Confirm");
  EXPECT_EQ(text.toStdString(), "A fájl már létezik.\nFelülírja?");
  EXPECT_EQ(buttons, (QStringList{"&No", "&Yes"}));
  EXPECT_EQ(defaultButton.toStdString(), "&Yes");
}

// Returns null when no button carries the text exactly, the ampersand of the mnemonic included.
QAbstractButton* ButtonWithText(QMessageBox* box, const char* text) {
  for (QAbstractButton* b : box->buttons()) {
    if (b->text() == QLatin1String(text)) return b;
  }
  return nullptr;
}

// Enter takes the default Yes and Escape counts as No; the last argument names each instance after
// its case.
INSTANTIATE_TEST_SUITE_P(
    Answers, ConfirmTest,
    ::testing::Values(
        ConfirmCase{"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); },
                    true},
        ConfirmCase{"Yes", [](QMessageBox* box) { ButtonWithText(box, "&Yes")->click(); },
                    true},
        ConfirmCase{"No", [](QMessageBox* box) { ButtonWithText(box, "&No")->click(); },
                    false},
        ConfirmCase{"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); },
                    false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(RealDialogsTest, MessageAndErrorBoxesCarryTheirCaptionAndOneOkButton) {
  struct Seen {
    QString caption, text;
    QStringList buttons;
    QMessageBox::Icon icon;
  };
  Seen message, error;
  // Returns a handler that fills the given Seen and presses Return, which the single OK button of
  // these boxes answers.
  auto record = [](Seen& seen) {
    return [&seen](QMessageBox* box) {
      seen = {box->windowTitle(), box->text(), ButtonTexts(box), box->icon()};
      QTest::keyClick(box, Qt::Key_Return);
    };
  };
  // Each handler is registered right before the call that opens its box, so each record goes to
  // the right Seen.
  WhenBoxOpens(record(message));
  ShowMessagePos("Aktuális Felhasználó:\r\n\r\nKiss Anna", -1, -1);
  WhenBoxOpens(record(error));
  GetDialogs().ShowError(Application->Title(), "Integer overflow.");

  EXPECT_EQ(message.caption.toStdString(), Application->Title());
  EXPECT_EQ(message.text.toStdString(), "Aktuális Felhasználó:\n\nKiss Anna");
  EXPECT_EQ(message.buttons, QStringList{"OK"});
  EXPECT_EQ(message.icon, QMessageBox::NoIcon);
  EXPECT_EQ(error.caption.toStdString(), Application->Title());
  EXPECT_EQ(error.text.toStdString(), "Integer overflow.");
  EXPECT_EQ(error.buttons, QStringList{"OK"});
  EXPECT_EQ(error.icon, QMessageBox::Critical);
}

// Message texts break their lines with CR LF; the box shows each line break
// as one LF, and a CR on its own breaks a line too.
TEST_F(RealDialogsTest, EachLineBreakIsShownAsOne) {
  struct Case {
    const char* text;
    const char* shown;
  };
  // A CR directly followed by LF is one break; any other CR or LF is a break of its own, so CR CR
  // LF and LF CR both give two, and an empty text stays empty.
  const std::vector<Case> cases = {
      {"a\r\nb", "a\nb"},     {"a\rb", "a\nb"},     {"a\nb", "a\nb"},
      {"a\r\r\nb", "a\n\nb"}, {"a\n\rb", "a\n\nb"}, {"a\r\n\r\nb", "a\n\nb"},
      {"\r\na\r", "\na\n"},  {"\r", "\n"},          {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QString shown;
    // Registered anew for each case, the handler records the shown text and closes the box with
    // Return.
    WhenBoxOpens([&shown](QMessageBox* b) {
      shown = b->text();
      QTest::keyClick(b, Qt::Key_Return);
    });
    ShowMessage(c.text);
    EXPECT_EQ(shown.toStdString(), c.shown);
  }
}

// A text too long for the screen is cut to what fits, "…" standing for the
// rest: the box, its button included, stays on the screen, and a text of
// 10 MB opens it as fast as one of 100 kB. Laying out the whole text would
// take tens of times as long. A text that fits is shown whole.
TEST_F(RealDialogsTest, ABoxNeverGrowsBeyondTheScreen) {
  // Texts of each kind, of at least `size` bytes.
  auto words = [](std::size_t size) {
    // Grows the text by whole "Kiss Anna " words, with blanks to break at, until it holds at least
    // size bytes.
    std::string text;
    while (text.size() < size) text += "Kiss Anna ";
    return text;
  };
  auto lines = [](std::size_t size) {
    // Grows the text by whole CR LF-ended lines until it holds at least size bytes.
    std::string text;
    while (text.size() < size) {
      text += "Kiss Anna, 1234 Budapest, Fő utca 1., kiss.anna@posta.hu\r\n";
    }
    return text;
  };
  // One run of size characters with no blank to break at.
  auto noBlank = [](std::size_t size) { return std::string(size, 'x'); };
  struct Case {
    const char* name;
    std::function<std::string(std::size_t size)> text;
    std::function<void(const std::string& text)> show;
  };
  const std::vector<Case> cases = {
      {"a line of words", words,
       [](const std::string& text) { ShowMessage("Aktuális Felhasználó:\r\n\r\n" + text); }},
      {"a line without a blank", noBlank,
       [](const std::string& text) { GetDialogs().ShowError(Application->Title(), text); }},
      {"many lines", lines, [](const std::string& text) { ShowMessage(text); }},
      {"a question", words, [](const std::string& text) { GetDialogs().Confirm(text); }},
  };
  // The available geometry leaves out areas the platform reserves, such as task bars, so the box
  // must fit within what windows may use.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Shows the box and answers it once it is open; returns what it showed.
  auto open = [](const std::function<void()>& show) {
    // The handler fills seen through Observe and closes the box with Return, so the show call
    // returns and open can hand seen back.
    OpenBox seen;
    WhenBoxOpens([&seen](QMessageBox* b) {
      seen = Observe(b);
      QTest::keyClick(b, Qt::Key_Return);
    });
    show();
    return seen;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string small = c.text(100'000);
    const std::string huge = c.text(10'000'000);
    OpenBox seen;
    // BestOf gets a count of 3 and the two shows; its first time is for the 100 kB text, its
    // second for the 10 MB one, and seen ends up holding the view of a huge box.
    const BestTimes best = BestOf(
        3, [&] { open([&] { c.show(small); }); },
        [&] { seen = open([&] { c.show(huge); }); });
    // A text a hundred times larger may take at most ten times as long, e.g. 0.05 s for 100 kB
    // allows under 0.5 s for 10 MB.
    EXPECT_LT(best.second, 10 * best.first)
        << "100 kB " << best.first << " s, 10 MB " << best.second << " s";
    EXPECT_TRUE(screen.contains(seen.frame))
        << "box " << seen.frame.x() << "," << seen.frame.y() << " " << seen.frame.width() << "x"
        << seen.frame.height();
    EXPECT_TRUE(screen.contains(seen.button));
    // The cut text ends in U+2026 and has fewer than 100,000 characters, fewer than even the small
    // text held.
    EXPECT_TRUE(seen.text.endsWith(QChar(0x2026)));
    EXPECT_LT(seen.text.size(), 100'000);
  }

  // The path holds a 300-character run of k with no blank inside it, yet it fits on the screen, so
  // it must be shown whole and not cut.
  const std::string path = "A /home/felhasznalo/" + std::string(300, 'k') +
                           "/rajz.txt a programmal nem kompatibilis .";
  const OpenBox seen = open([&path] { ShowMessage(path); });
  EXPECT_EQ(seen.text.toStdString(), path);
  EXPECT_TRUE(screen.contains(seen.frame));
  EXPECT_TRUE(screen.contains(seen.button));
}

}  // namespace
