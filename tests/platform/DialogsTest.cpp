// The real message boxes: captions, button texts and answers.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <ostream>
#include <string>

#include "platform/Application.h"
#include "platform/Dialogs.h"

namespace {

// Runs `act` on the message box once it is open, from inside its event loop.
void WhenBoxOpens(std::function<void(QMessageBox*)> act) {
  // The timer has no parent and polls every 10 ms from inside the box's modal loop, skipping ticks
  // where no visible QMessageBox is the active modal widget. It stops and schedules its own
  // deletion before acting. act is captured by value because WhenBoxOpens returns before the box
  // opens.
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

// Sorting makes the comparison independent of the order the buttons are laid out in.
QStringList ButtonTexts(const QMessageBox* box) {
  QStringList texts;
  for (const QAbstractButton* b : box->buttons()) texts << b->text();
  texts.sort();
  return texts;
}

class RealDialogsTest : public ::testing::Test {
 protected:
  // With nullptr installed, GetDialogs() opens real QMessageBox windows, and the destructor puts
  // the previous Dialogs back for later tests.
  RealDialogsTest() : previous_(&GetDialogs()) { SetDialogs(nullptr); }
  ~RealDialogsTest() override { SetDialogs(previous_); }

 private:
  Dialogs* previous_;
};

// name serves both as the instantiated test's suffix and in PrintTo. answer acts on the open box,
// and expected is what Confirm must return.
struct ConfirmCase {
  const char* name;
  std::function<void(QMessageBox*)> answer;
  bool expected;
};

// Found by argument-dependent lookup, so gtest prints the parameter by name instead of raw bytes.
void PrintTo(const ConfirmCase& c, std::ostream* os) {
  *os << c.name << " (answers " << (c.expected ? "yes" : "no") << ")";
}

class ConfirmTest : public RealDialogsTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmTest, AsksWithYesAndNoAndYesAsDefault) {
  QString caption, text, defaultButton;
  QStringList buttons;
  WhenBoxOpens([&](QMessageBox* box) {
    caption = box->windowTitle();
    text = box->text();
    buttons = ButtonTexts(box);
    defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
    GetParam().answer(box);
  });
  // Confirm turns "\r\n" into "\n". Because Yes is the default button, Return answers true, while
  // Escape answers false.
  EXPECT_EQ(GetDialogs().Confirm("A fájl már létezik.\r\nFelülírja?"), GetParam().expected);
  EXPECT_EQ(caption.toStdString(), "Confirm");
  EXPECT_EQ(text.toStdString(), "A fájl már létezik.\nFelülírja?");
  EXPECT_EQ(buttons, (QStringList{"&No", "&Yes"}));
  EXPECT_EQ(defaultButton.toStdString(), "&Yes");
}

// Matches the exact text including the '&' mnemonic and gives nullptr when no button matches. The
// answers below call click() on the result directly.
QAbstractButton* ButtonWithText(QMessageBox* box, const char* text) {
  for (QAbstractButton* b : box->buttons()) {
    if (b->text() == QLatin1String(text)) return b;
  }
  return nullptr;
}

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
  // Each returned lambda captures its Seen by reference. This is sound because each box call
  // blocks until the box is closed, and message and error live until the end of the test.
  auto record = [](Seen& seen) {
    return [&seen](QMessageBox* box) {
      seen = {box->windowTitle(), box->text(), ButtonTexts(box), box->icon()};
      QTest::keyClick(box, Qt::Key_Return);
    };
  };
  // Each WhenBoxOpens is armed just before its blocking call, so each timer finds its own box.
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

}  // namespace
