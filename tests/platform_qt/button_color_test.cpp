// The colour button: the swatch, what a click takes from the colour dialog,
// and the custom colours that every colour button shares.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QImage>
#include <QWidget>
#include <deque>
#include <optional>
#include <vector>

#include "platform/qt/ButtonColor.h"
#include "platform/qt/QtColor.h"
#include "support/ScriptedDialogs.h"

namespace {

// Two colour buttons in a window, each counting its click events and noting
// the colour it showed when the event came.
class ButtonColorTest : public ::testing::Test {
 protected:
  ButtonColorTest() {
    for (TButtonColor* button : {a, b}) {
      button->resize(121, 25);
      button->SetCaption("Színválasztás");
    }
    a->OnClick = [this] { clicksA.push_back(a->SymbolColor()); };
    b->OnClick = [this] { clicksB.push_back(b->SymbolColor()); };
  }

  QWidget window;
  TButtonColor* a = new TButtonColor(&window);
  TButtonColor* b = new TButtonColor(&window);
  std::vector<TColor> clicksA, clicksB;
};

int PixelsOf(const QImage& image, QColor color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == color ? 1 : 0;
  }
  return n;
}

TEST_F(ButtonColorTest, AClickTakesOnlyAConfirmedDifferentColour) {
  ScriptedDialogs dialogs;
  EXPECT_EQ(a->SymbolColor(), clBlack);
  a->SetSymbolColor(clRed);  // fires nothing
  struct Case {
    const char* name;
    std::optional<TColor> answer;  // nullopt: cancelled
    TColor after;
    std::vector<TColor> clicks;
  };
  const std::vector<Case> cases = {
      {"cancelled", std::nullopt, clRed, {}},
      {"the button's own colour", clRed, clRed, {}},
      {"a different colour", 0x00FFFF, 0x00FFFF, {0x00FFFF}},
      {"back to red", clRed, clRed, {0x00FFFF, clRed}},
  };
  std::vector<TColor> presets;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    presets.push_back(a->SymbolColor());
    dialogs.QueueColor(c.answer);
    a->click();
    EXPECT_EQ(a->SymbolColor(), c.after);
    // The click event sees the new colour already.
    EXPECT_EQ(clicksA, c.clicks);
  }
  // Each time the dialog was preset to the button's colour.
  EXPECT_EQ(dialogs.ColorRequests(), presets);
  EXPECT_TRUE(clicksB.empty());
  EXPECT_TRUE(dialogs.Messages().empty());
}

// The colour as the dialog answers it: a plain 0x00BBGGRR value.
TColor AsDrawn(TColor color) {
  const uint32_t rgb = ColorToRGB(color);  // 0x00RRGGBB
  return static_cast<TColor>(((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu));
}

TEST_F(ButtonColorTest, ConfirmingHowASystemColourIsDrawnIsNoChange) {
  ScriptedDialogs dialogs;
  for (const TColor colour : {clBtnFace, clWindow, clDefault, clNone}) {
    SCOPED_TRACE(colour);
    a->SetSymbolColor(colour);
    dialogs.QueueColor(AsDrawn(colour));
    a->click();
    EXPECT_EQ(a->SymbolColor(), colour);
  }
  EXPECT_TRUE(clicksA.empty());
  // A visibly different colour is taken.
  dialogs.QueueColor(clRed);
  a->click();
  EXPECT_EQ(a->SymbolColor(), clRed);
  EXPECT_EQ(clicksA, std::vector<TColor>{clRed});
}

TEST_F(ButtonColorTest, TheSwatchShowsTheColourAndNoneForNoColour) {
  for (const TColor colour : {TColor{0x12AB34}, clRed}) {
    SCOPED_TRACE(colour);
    const QColor shown = ToQColor(colour);
    a->SetSymbolColor(colour);
    EXPECT_GT(PixelsOf(a->grab().toImage(), shown), 50);
    a->SetSymbolColor(clNone);
    EXPECT_EQ(PixelsOf(a->grab().toImage(), shown), 0);
  }
  EXPECT_TRUE(clicksA.empty());
}

// Stands in for the user at the colour dialog: notes the custom colours the
// dialog offers, adds one, then confirms a colour or cancels.
class UserAtColourDialog : public Dialogs {
 public:
  struct Step {
    int slot;
    QRgb added;
    std::optional<TColor> confirmed;
  };
  UserAtColourDialog() : previous_(&GetDialogs()) { SetDialogs(this); }
  ~UserAtColourDialog() override {
    SetDialogs(previous_);
    EXPECT_TRUE(steps.empty());
  }
  UserAtColourDialog(const UserAtColourDialog&) = delete;
  UserAtColourDialog& operator=(const UserAtColourDialog&) = delete;

  std::deque<Step> steps;
  std::vector<std::vector<QRgb>> offered;

  bool PickColor(TColor /*initial*/, TColor& chosen) override {
    std::vector<QRgb> custom;
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
      custom.push_back(QColorDialog::customColor(i).rgb());
    }
    offered.push_back(custom);
    if (steps.empty()) {
      ADD_FAILURE() << "unexpected colour dialog";
      return false;
    }
    const Step step = steps.front();
    steps.pop_front();
    QColorDialog::setCustomColor(step.slot, QColor::fromRgb(step.added));
    if (!step.confirmed) return false;
    chosen = *step.confirmed;
    return true;
  }
  void ShowMessage(const std::string& text) override { ADD_FAILURE() << text; }
  void ShowError(const std::string&, const std::string& text) override { ADD_FAILURE() << text; }
  bool Confirm(const std::string& text) override {
    ADD_FAILURE() << text;
    return false;
  }
  int PopupMenu(const std::vector<std::string>&, QPoint) override {
    ADD_FAILURE() << "unexpected menu";
    return -1;
  }

 private:
  Dialogs* previous_;
};

TEST_F(ButtonColorTest, CustomColoursComeFromTheLastConfirmedPickOfAnyButton) {
  const QRgb x = qRgb(1, 2, 3);
  const QRgb y = qRgb(4, 5, 6);
  const QRgb z = qRgb(7, 8, 9);
  UserAtColourDialog user;
  user.steps = {
      {0, x, clRed},         // a: adds x, confirms red
      {1, y, std::nullopt},  // b: adds y, cancels
      {1, z, clRed},         // a: adds z, confirms its own colour
      {2, y, std::nullopt},  // b: looks and cancels
  };
  a->click();
  b->click();
  const QRgb slot1Before = user.offered[1][1];
  ASSERT_NE(slot1Before, y);
  a->click();
  b->click();
  ASSERT_EQ(user.offered.size(), 4u);
  // Shared between the buttons.
  EXPECT_EQ(user.offered[1][0], x);
  // What a cancelled pick added is gone again.
  EXPECT_EQ(user.offered[2][0], x);
  EXPECT_EQ(user.offered[2][1], slot1Before);
  // A confirmed pick keeps its additions, even without a new colour.
  EXPECT_EQ(user.offered[3][1], z);
  EXPECT_EQ(clicksA, std::vector<TColor>{clRed});
  EXPECT_TRUE(clicksB.empty());
}

}  // namespace
