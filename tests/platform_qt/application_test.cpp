// The guard around event handlers, window creation and the screen cursor.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/qt/Application.h"
#include "platform/core/Errors.h"
#include "platform/qt/Forms.h"
#include "platform/qt/StdCtrls.h"
#include "support/ScriptedDialogs.h"

namespace {

using Kind = ScriptedDialogs::Kind;

// The test program's file name gives the application title.
const std::string kTitle = "skicco_platform_qt_tests";

struct GuardCase {
  const char* name;
  std::function<void()> handler;
  std::string shown;
};

void PrintTo(const GuardCase& c, std::ostream* os) {
  *os << c.name << " (shows \"" << c.shown << "\")";
}

class GuardTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(GuardTest, ShowsTheErrorInTheDefaultErrorBox) {
  ScriptedDialogs dialogs;
  Guarded(GetParam().handler);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0],
            (ScriptedDialogs::Message{Kind::kError, kTitle, GetParam().shown}));
}

INSTANTIATE_TEST_SUITE_P(
    Errors, GuardTest,
    ::testing::Values(
        GuardCase{"RuntimeError", [] { throw EIntOverflow(); }, "Integer overflow."},
        GuardCase{"IoError", [] { throw EInOutError(kIoFileNotFound); }, "File not found."},
        GuardCase{"TextEndingInFullStop", [] { throw Exception("Done."); }, "Done."},
        GuardCase{"StandardException", [] { throw std::runtime_error("bad thing"); },
                  "bad thing."},
        GuardCase{"NonStandardException", [] { throw 42; }, "Unknown error."},
        GuardCase{"OutOfMemory", [] { throw std::bad_alloc(); }, "Out of memory."},
        GuardCase{"ArrayTooLong", [] { throw std::bad_array_new_length(); },
                  "Out of memory."}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Guard, HandlerWithoutErrorShowsNothing) {
  ScriptedDialogs dialogs;
  bool ran = false;
  Guarded([&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(dialogs.Messages().empty());
}

// A change handler that a text write starts is guarded on its own: its error
// is shown when it ends and the writing handler goes on.
TEST(Guard, NestedHandlerErrorIsShownAndTheOuterHandlerGoesOn) {
  ScriptedDialogs dialogs;
  TForm form;
  auto* edit = new TEdit(&form);
  edit->OnChange = [] { throw ERangeError(); };
  std::vector<std::string> steps;
  Guarded([&] {
    steps.push_back("before");
    edit->SetText("7");
    steps.push_back("after");
    throw EIntOverflow();
  });
  EXPECT_EQ(steps, (std::vector<std::string>{"before", "after"}));
  EXPECT_EQ(dialogs.Messages(),
            (std::vector<ScriptedDialogs::Message>{
                {Kind::kError, kTitle, "Range check error."},
                {Kind::kError, kTitle, "Integer overflow."}}));
}

// Windows made through CreateForm. Each creation handler notes whether its
// global already pointed at it; the first one fails half-way.
class FirstForm;
class SecondForm;
FirstForm* gFirst = nullptr;
SecondForm* gSecond = nullptr;

class FirstForm : public TForm {
 public:
  FirstForm() {
    OnCreate = [this] {
      sawItself = gFirst == this;
      throw Exception("Invalid numeric input");
      stepAfterError = true;  // never reached
    };
  }
  bool sawItself = false;
  bool stepAfterError = false;
};

class SecondForm : public TForm {
 public:
  SecondForm() {
    OnCreate = [this] { sawItself = gSecond == this; };
  }
  bool sawItself = false;
};

TEST(CreateForm, AssignsTheGlobalBeforeTheCreationHandlerAndGoesOnAfterItsError) {
  ScriptedDialogs dialogs;
  ASSERT_EQ(Application->MainForm(), nullptr);
  Application->CreateForm(gFirst);
  Application->CreateForm(gSecond);

  ASSERT_NE(gFirst, nullptr);
  ASSERT_NE(gSecond, nullptr);
  EXPECT_TRUE(gFirst->sawItself);
  EXPECT_FALSE(gFirst->stepAfterError);
  EXPECT_TRUE(gSecond->sawItself);
  EXPECT_EQ(dialogs.Messages(), (std::vector<ScriptedDialogs::Message>{
                                    {Kind::kError, kTitle, "Invalid numeric input."}}));
  // The first window made is the main window, also when its handler failed.
  EXPECT_EQ(Application->MainForm(), gFirst);
  EXPECT_FALSE(gFirst->isVisible());
  EXPECT_FALSE(gSecond->isVisible());

  Application->DestroyForms();
  EXPECT_EQ(gFirst, nullptr);
  EXPECT_EQ(gSecond, nullptr);
  EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST(ScreenCursor, CrossIsAnOverrideCursorAndDefaultRemovesIt) {
  ASSERT_EQ(Screen::Cursor(), crDefault);
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  Screen::SetCursor(crCross);
  // Setting the value already held changes nothing: one default undoes it.
  Screen::SetCursor(crCross);
  EXPECT_EQ(Screen::Cursor(), crCross);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
  Screen::SetCursor(crDefault);
  EXPECT_EQ(Screen::Cursor(), crDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  Screen::SetCursor(crDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
