// Windows: showing and closing, sizes and limits, and the window's own mouse
// events.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <ostream>
#include <string>
#include <vector>

#include "support/MouseDriver.h"
#include "platform/core/Errors.h"
#include "platform/qt/Forms.h"
#include "platform/qt/StdCtrls.h"
#include "support/ScriptedDialogs.h"

namespace {

using Kind = ScriptedDialogs::Kind;

class FormTest : public ::testing::Test {
 protected:
  FormTest() {
    form.SetClientSize(400, 300);
    form.OnShow = [this] { events.push_back("show"); };
    form.OnClose = [this] { events.push_back("close"); };
  }
  ScriptedDialogs dialogs;
  TForm form;
  std::vector<std::string> events;
};

TEST_F(FormTest, ShowRunsTheShowHandlerOnlyWhenTheWindowWasHidden) {
  form.Show();
  EXPECT_TRUE(form.isVisible());
  form.Show();
  form.Show();
  EXPECT_EQ(events, (std::vector<std::string>{"show"}));
  form.Close();
  form.Show();
  EXPECT_EQ(events, (std::vector<std::string>{"show", "close", "show"}));
  EXPECT_TRUE(form.isVisible());
}

TEST_F(FormTest, WindowIsShownWhenItsShowHandlerFails) {
  form.OnShow = [] { throw EConvertError("'x' is not a valid integer value"); };
  form.Show();
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].kind, Kind::kError);
  EXPECT_EQ(dialogs.Messages()[0].text, "'x' is not a valid integer value.");
}

TEST_F(FormTest, CloseRunsTheCloseHandlerAndHides) {
  form.Show();
  form.Close();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(events, (std::vector<std::string>{"show", "close"}));
}

TEST_F(FormTest, CloseHandlerErrorIsShownAndKeepsTheWindowOpen) {
  form.OnClose = [] { throw EInOutError(kIoAccessDenied); };
  form.Show();
  form.Close();
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, "File access denied.");
}

TEST_F(FormTest, CaptionAndClientSize) {
  form.SetCaption("Skicco - Aktív: Kör rajzolás");
  EXPECT_EQ(form.Caption(), "Skicco - Aktív: Kör rajzolás");
  EXPECT_EQ(form.ClientWidth(), 400);
  EXPECT_EQ(form.ClientHeight(), 300);
  EXPECT_EQ(form.ClientRect(), (TRect{0, 0, 400, 300}));
  // The outer size adds the standard frame, whatever the window system draws.
  EXPECT_EQ(form.Width(), 416);
  EXPECT_EQ(form.Height(), 339);
  form.SetWidth(1000);
  form.SetHeight(600);
  EXPECT_EQ(form.ClientWidth(), 984);
  EXPECT_EQ(form.ClientHeight(), 561);
}

TEST_F(FormTest, SizeLimitsHoldForTheOuterSize) {
  form.SetClientSize(400, 250);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const int frameW = form.Width() - form.ClientWidth();
  EXPECT_EQ(frameW, 16);
  EXPECT_EQ(form.Height() - form.ClientHeight(), 39);
  form.SetMinWidth(700);
  form.SetMinHeight(300);
  // A window below the minimum grows to it.
  EXPECT_EQ(form.Width(), 700);
  EXPECT_EQ(form.Height(), 300);
  EXPECT_EQ(form.ClientWidth(), 700 - frameW);
  form.resize(100, 100);
  EXPECT_EQ(form.Width(), 700);
  EXPECT_EQ(form.Height(), 300);
  form.SetMaxWidth(800);
  form.SetMaxHeight(600);
  form.resize(1200, 1000);
  EXPECT_EQ(form.Width(), 800);
  EXPECT_EQ(form.Height(), 600);
}

// An outer size set before the window was first shown holds once the window
// system has framed it.
TEST_F(FormTest, OuterSizeSetWhileHiddenHoldsAfterShowing) {
  form.SetWidth(1000);
  form.SetHeight(600);
  form.SetMinWidth(500);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.Width(), 1000);
  EXPECT_EQ(form.Height(), 600);
  EXPECT_LT(form.ClientWidth(), 1000);
  form.resize(10, 10);
  EXPECT_EQ(form.Width(), 500);
}

TEST_F(FormTest, ResizeHandlerRunsOnEveryResize) {
  int resizes = 0;
  form.OnResize = [&] { ++resizes; };
  form.Show();
  const int afterShow = resizes;
  form.resize(500, 350);
  form.resize(520, 350);
  EXPECT_EQ(resizes, afterShow + 2);
}

// The window with a button and a label; every mouse event that reaches the
// window's handlers is recorded.
class FormMouseTest : public FormTest {
 protected:
  struct Event {
    std::string kind;
    TMouseButton button;
    TShiftState shift;
    int x, y;
    friend bool operator==(const Event&, const Event&) = default;
    friend void PrintTo(const Event& e, std::ostream* out) {
      static const char* const kItems[] = {"Shift", "Alt", "Ctrl", "Left", "Right",
                                           "Middle", "Double", "Touch", "Pen"};
      *out << e.kind << "(button " << e.button << ", {";
      for (int i = 0; i <= ssPen; ++i) {
        if (e.shift.Contains(static_cast<TShiftStateItem>(i))) *out << kItems[i] << " ";
      }
      *out << "}, " << e.x << ", " << e.y << ")";
    }
  };

  FormMouseTest() {
    button = new TButton(&form);
    button->SetBounds(100, 100, 75, 25);
    button->SetCaption("Vonal");
    button->OnClick = [this] { ++buttonClicks; };
    label = new TLabel(&form);
    label->SetBounds(200, 50, 60, 15);
    label->SetCaption("Szélesség:");
    form.OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) {
      received.push_back({"down", b, s, x, y});
    };
    form.OnMouseMove = [this](TShiftState s, int x, int y) {
      received.push_back({"move", mbLeft, s, x, y});
    };
    form.OnMouseUp = [this](TMouseButton b, TShiftState s, int x, int y) {
      received.push_back({"up", b, s, x, y});
    };
    form.Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
  }

  TButton* button;
  TLabel* label;
  int buttonClicks = 0;
  std::vector<Event> received;
};

// A left drag that starts on the window keeps the mouse: over a button and
// outside the window its moves and its release still reach the window, with
// coordinates as they are.
TEST_F(FormMouseTest, LeftDragKeepsTheMouseOverControlsAndOutsideTheWindow) {
  {
    MouseDriver mouse(&form);
    mouse.Move({20, 30});
    received.clear();
    mouse.Press(Qt::LeftButton, {20, 30});
    mouse.Move({137, 112});   // over the button
    mouse.Move({230, 55});    // over the label
    mouse.Move({-40, 520});   // left of and below the window
    mouse.Move({5000, -7});
    mouse.Release(Qt::LeftButton, {5000, -7});
  }
  const TShiftState left{ssLeft};
  EXPECT_EQ(received, (std::vector<Event>{{"down", mbLeft, left, 20, 30},
                                          {"move", mbLeft, left, 137, 112},
                                          {"move", mbLeft, left, 230, 55},
                                          {"move", mbLeft, left, -40, 520},
                                          {"move", mbLeft, left, 5000, -7},
                                          {"up", mbLeft, {}, 5000, -7}}));
  EXPECT_EQ(buttonClicks, 0);
}

TEST_F(FormMouseTest, EventsOverControlsDoNotReachTheWindow) {
  {
    MouseDriver mouse(&form);
    mouse.Move({230, 55});  // hovering the label
    mouse.Press(Qt::LeftButton, {230, 55});
    mouse.Release(Qt::LeftButton, {230, 55});
    mouse.Press(Qt::RightButton, {230, 55});
    mouse.Release(Qt::RightButton, {230, 55});
    mouse.Move({137, 112});  // hovering the button
    mouse.Press(Qt::LeftButton, {137, 112});
    mouse.Move({20, 30});  // the button keeps the mouse now
    mouse.Release(Qt::LeftButton, {20, 30});
  }
  EXPECT_TRUE(received.empty());
  // Released away from the button: no click either.
  EXPECT_EQ(buttonClicks, 0);
}

TEST_F(FormMouseTest, HoverOverTheWindowReportsMovesWithoutButtons) {
  {
    MouseDriver mouse(&form);
    mouse.Move({10, 10});
    mouse.Move({11, 290});
  }
  EXPECT_EQ(received, (std::vector<Event>{{"move", mbLeft, {}, 10, 10},
                                          {"move", mbLeft, {}, 11, 290}}));
}

// Before a press at a place where it has not seen the pointer, Qt makes up a
// movement with the press's time and place. The window does not report it:
// the pointer did not move. A release there keeps its movement (the drag's
// last step), and real movements are reported as they come.
TEST_F(FormMouseTest, AMovementMadeUpForAPressIsNotReported) {
  {
    MouseDriver mouse(&form);
    mouse.Move({20, 30});
    received.clear();
    mouse.Press(Qt::LeftButton, {40, 50});
    mouse.Release(Qt::LeftButton, {60, 70});
    mouse.Move({61, 70});
    mouse.Press(Qt::RightButton, {61, 70});
    mouse.Release(Qt::RightButton, {61, 70});
    mouse.Press(Qt::RightButton, {80, 20});
    mouse.Release(Qt::RightButton, {80, 20});
  }
  EXPECT_EQ(received, (std::vector<Event>{{"down", mbLeft, {ssLeft}, 40, 50},
                                          {"move", mbLeft, {ssLeft}, 60, 70},
                                          {"up", mbLeft, {}, 60, 70},
                                          {"move", mbLeft, {}, 61, 70},
                                          {"down", mbRight, {ssRight}, 61, 70},
                                          {"up", mbRight, {}, 61, 70},
                                          {"down", mbRight, {ssRight}, 80, 20},
                                          {"up", mbRight, {}, 80, 20}}));
}

// A real movement with a press right after it at the same place, both taken
// in before the event loop runs again (as when the program was busy): the
// press comes at another time than the movement, so the pointer did move,
// and the movement is reported before the press.
TEST_F(FormMouseTest, AMovementBeforeAPressAtTheSamePlaceButAnotherTimeIsReported) {
  {
    MouseDriver mouse(&form);
    mouse.Move({20, 30});
    received.clear();
    mouse.RunEventLoopBetweenEvents(false);
    mouse.Move({40, 50});
    mouse.Press(Qt::LeftButton, {40, 50});
    mouse.Release(Qt::LeftButton, {40, 50});
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(received, (std::vector<Event>{{"move", mbLeft, {}, 40, 50},
                                          {"down", mbLeft, {ssLeft}, 40, 50},
                                          {"up", mbLeft, {}, 40, 50}}));
}

struct ShiftCase {
  const char* name;
  Qt::MouseButton button;
  Qt::KeyboardModifiers mods;
  TMouseButton expectedButton;
  TShiftState expectedShift;
};

void PrintTo(const ShiftCase& c, std::ostream* os) { *os << c.name; }

class FormShiftTest : public FormMouseTest, public ::testing::WithParamInterface<ShiftCase> {
};

TEST_P(FormShiftTest, HeldKeysAndButtonsAppearInTheShiftState) {
  const ShiftCase& c = GetParam();
  {
    MouseDriver mouse(&form);
    mouse.Move({50, 60});
    received.clear();
    mouse.Press(c.button, {50, 60}, c.mods);
    mouse.Move({52, 61}, c.mods);
    mouse.Release(c.button, {52, 61}, c.mods);
  }
  TShiftState released = c.expectedShift;
  released.Exclude(ssLeft).Exclude(ssRight).Exclude(ssMiddle);
  EXPECT_EQ(received, (std::vector<Event>{{"down", c.expectedButton, c.expectedShift, 50, 60},
                                          {"move", mbLeft, c.expectedShift, 52, 61},
                                          {"up", c.expectedButton, released, 52, 61}}));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, FormShiftTest,
    ::testing::Values(
        ShiftCase{"Left", Qt::LeftButton, {}, mbLeft, {ssLeft}},
        ShiftCase{"Right", Qt::RightButton, {}, mbRight, {ssRight}},
        ShiftCase{"Middle", Qt::MiddleButton, {}, mbMiddle, {ssMiddle}},
        ShiftCase{"ShiftLeft", Qt::LeftButton, Qt::ShiftModifier, mbLeft, {ssShift, ssLeft}},
        ShiftCase{"CtrlLeft", Qt::LeftButton, Qt::ControlModifier, mbLeft, {ssCtrl, ssLeft}},
        ShiftCase{"AltLeft", Qt::LeftButton, Qt::AltModifier, mbLeft, {ssAlt, ssLeft}},
        ShiftCase{"ShiftCtrlAltRight", Qt::RightButton,
                  Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, mbRight,
                  {ssShift, ssCtrl, ssAlt, ssRight}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(FormMouseTest, SecondPressOfADoubleClickCarriesDouble) {
  {
    MouseDriver mouse(&form);
    mouse.DoubleClick(Qt::LeftButton, {40, 40});
  }
  std::vector<Event> downs;
  for (const Event& e : received) {
    if (e.kind == "down") downs.push_back(e);
  }
  EXPECT_EQ(downs, (std::vector<Event>{{"down", mbLeft, {ssLeft}, 40, 40},
                                       {"down", mbLeft, {ssLeft, ssDouble}, 40, 40}}));
}

TEST_F(FormMouseTest, MouseHandlerErrorIsShownAndLaterEventsStillArrive) {
  form.OnMouseDown = [](TMouseButton, TShiftState, int, int) { throw EIntOverflow(); };
  {
    MouseDriver mouse(&form);
    mouse.Move({20, 30});
    received.clear();
    mouse.Press(Qt::LeftButton, {20, 30});
    mouse.Release(Qt::LeftButton, {20, 30});
  }
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, "Integer overflow.");
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].kind, "up");
}

struct DeviceCase {
  const char* name;
  QInputDevice::DeviceType type;
  QPointingDevice::PointerType pointer;
  TShiftState expected;
};

void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }

class DeviceShiftTest : public ::testing::TestWithParam<DeviceCase> {};

// Movements from a pen or a touch screen say so in the shift state.
TEST_P(DeviceShiftTest, PenAndTouchAppearInTheShiftState) {
  const DeviceCase& c = GetParam();
  const QPointingDevice device(QStringLiteral("test device"), 4711, c.type, c.pointer,
                               QInputDevice::Capability::Position, 1, 3);
  const QMouseEvent event(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier, &device);
  EXPECT_EQ(ShiftStateOf(event), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceShiftTest,
    ::testing::Values(DeviceCase{"Mouse", QInputDevice::DeviceType::Mouse,
                                 QPointingDevice::PointerType::Generic, {ssLeft}},
                      DeviceCase{"Pen", QInputDevice::DeviceType::Stylus,
                                 QPointingDevice::PointerType::Pen, {ssLeft, ssPen}},
                      DeviceCase{"Touch", QInputDevice::DeviceType::TouchScreen,
                                 QPointingDevice::PointerType::Finger, {ssLeft, ssTouch}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
