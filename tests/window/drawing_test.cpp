// Drawing the shape lists onto the main window's canvas.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/Skicco.h"
#include "platform/qt/Application.h"
#include "platform/qt/StdCtrls.h"
#include "support/WindowFixture.h"

namespace {

class DrawingTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    CreateWindows();
  }
  QColor Pixel(int x, int y) { return Form1->Canvas()->Image().pixelColor(x, y); }
  bool White(int x, int y) { return Pixel(x, y) == QColor(Qt::white); }
  // How many pixels of column x from y0 to y1 are not white.
  int InkInColumn(int x, int y0, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y) n += White(x, y) ? 0 : 1;
    return n;
  }
  bool AllWhite() {
    const QImage& img = Form1->Canvas()->Image();
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixelColor(x, y) != QColor(Qt::white)) return false;
    return true;
  }
};

TEST_F(DrawingTest, KindsAreDrawnInTheirOrderNotInTheOrderMade) {
  Form1->korok.push_back({{100, 100}, 50, 1, clRed, 0});
  Form1->vonalak.push_back({{0, 100}, {300, 100}, 1, 0xFF0000 /* blue */, 0});
  Form1->Rajz_Betolt_Strukturabol(false);
  // The circle's left point lies on the line; the circle is drawn last.
  bool redOnTheLine = false;
  for (int x = 48; x <= 52; ++x) redOnTheLine |= Pixel(x, 100) == QColor(Qt::red);
  EXPECT_TRUE(redOnTheLine);
  EXPECT_EQ(Pixel(250, 100), QColor(Qt::blue));
}

TEST_F(DrawingTest, NegativeWidthsKeepThePenWidthBeforeThem) {
  Form1->vonalak.push_back({{20, 50}, {180, 50}, 7, clRed, 0});
  Form1->vonalak.push_back({{20, 100}, {180, 100}, -5, clRed, 0});
  Form1->vonalak.push_back({{20, 150}, {180, 150}, 2, clRed, 0});
  Form1->Rajz_Betolt_Strukturabol(false);
  EXPECT_EQ(InkInColumn(100, 40, 60), 7);
  EXPECT_EQ(InkInColumn(100, 90, 110), 7);
  EXPECT_EQ(InkInColumn(100, 140, 160), 2);
  EXPECT_EQ(Form1->Canvas()->Pen().Width(), 2);

  // A first shape with a negative width takes the width from before.
  Form1->CanvasTorol();
  Form1->vonalak.clear();
  Form1->Canvas()->Pen().SetWidth(5);
  Form1->vonalak.push_back({{20, 100}, {180, 100}, -5, clRed, 0});
  Form1->Rajz_Betolt_Strukturabol(false);
  EXPECT_EQ(InkInColumn(100, 90, 110), 5);
}

TEST_F(DrawingTest, WidthZeroAndOneDrawOnePixel) {
  Form1->vonalak.push_back({{20, 50}, {180, 50}, 0, clRed, 0});
  Form1->vonalak.push_back({{20, 100}, {180, 100}, 1, clRed, 0});
  Form1->Rajz_Betolt_Strukturabol(false);
  EXPECT_EQ(InkInColumn(100, 40, 60), 1);
  EXPECT_EQ(InkInColumn(100, 90, 110), 1);
}

TEST_F(DrawingTest, ClearingLeavesWhiteAndThePenOfTheColourButton) {
  Form1->ButtonColor->SetSymbolColor(0x00FF00);
  Form1->Canvas()->Pen().SetWidth(9);
  Form1->vonalak.push_back({{20, 50}, {180, 50}, 4, clRed, 0});
  Form1->korok.push_back({{100, 100}, 30, 3, 0xFF0000, 0});
  Form1->Rajz_Betolt_Strukturabol(false);
  ASSERT_FALSE(AllWhite());
  Form1->CanvasTorol();
  EXPECT_TRUE(AllWhite());
  EXPECT_EQ(Form1->Canvas()->Pen().Color(), 0x00FF00);
  EXPECT_EQ(Form1->Canvas()->Pen().Width(), 3);
  EXPECT_EQ(Form1->Canvas()->Brush().Style(), bsClear);
  // The lists are untouched.
  EXPECT_EQ(Form1->vonalak.size(), 1u);
}

TEST_F(DrawingTest, ARectangleDraggedBackwardsCoversTheSamePixels) {
  Form1->CanvasTorol();
  Form1->teglalapok.push_back({{300, 200}, {100, 50}, 1, clRed, 0});
  Form1->Rajz_Betolt_Strukturabol(false);
  const QImage backwards = Form1->Canvas()->Image().copy();
  EXPECT_FALSE(White(100, 50));
  EXPECT_FALSE(White(200, 50));
  EXPECT_TRUE(White(200, 125));  // the inside stays as it was

  Form1->CanvasTorol();
  Form1->teglalapok[0] = {{100, 50}, {300, 200}, 1, clRed, 0};
  Form1->Rajz_Betolt_Strukturabol(false);
  EXPECT_EQ(Form1->Canvas()->Image(), backwards);
}

// Shapes whose bounds leave the 32-bit range (from hand-edited files) are
// skipped; the shapes after them are drawn, the autosave holds every stored
// shape, and each redraw reports its first error once, when the autosave has
// already been written.
TEST_F(DrawingTest, ARedrawSkipsShapesItCannotDrawAndAutosavesThemAll) {
  constexpr TColor kBlue = 0xFF0000;
  const TRombusz tooWide{{100, 100}, 2000000000, 1, clRed, 0};
  const std::string tooWideLine = "R 100 100 2000000000 clRed 1\r\n";
  struct Case {
    const char* what;
    std::vector<TKor> circles;
    std::vector<TRombusz> rhombuses;  // drawn before a blue one that can be drawn
    std::string shapeLines;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"two circles and a rhombus fail",
       {{{INT32_MIN, 300}, 5, 3, clBlack, 0}, {{2147483000, 10}, 900, 3, clRed, 0}},
       {tooWide},
       "K -2147483648 300 5 clBlack 3\r\nK 2147483000 10 900 clRed 3\r\n" + tooWideLine,
       "Integer overflow."},
      {"only the rhombus fails", {}, {tooWide}, tooWideLine, "Range check error."},
      {"a range error before an overflow",
       {},
       {tooWide, {{2147483647, 0}, 1, 1, clRed, 0}},
       tooWideLine + "R 2147483647 0 1 clRed 1\r\n",
       "Range check error."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form1->CanvasTorol();
    dialogs.ClearMessages();
    Form1->ClearShapes();
    Form1->korok = c.circles;
    Form1->rombuszok = c.rhombuses;
    Form1->rombuszok.push_back({{300, 300}, 50, 1, kBlue, 0});
    const std::string autosave = kEmptyPicture + c.shapeLines + "R 300 300 50 clBlue 1\r\n";
    std::vector<std::string> autosaveWhileBoxOpen;
    dialogs.WhileOpen([&] { autosaveWhileBoxOpen.push_back(ReadFile("utolso_allapot.txt")); });
    for (int run = 0; run < 2; ++run) {
      WriteFile("utolso_allapot.txt", "before");
      Guarded([] { Form1->Rajz_Betolt_Strukturabol(true); });
    }
    const ScriptedDialogs::Message box{ScriptedDialogs::Kind::kError, Application->Title(),
                                       c.error};
    EXPECT_EQ(dialogs.Messages(), (std::vector{box, box}));
    EXPECT_EQ(autosaveWhileBoxOpen, (std::vector{autosave, autosave}));
    EXPECT_EQ(ReadFile("utolso_allapot.txt"), autosave);
    // The rhombus after the failing ones is drawn: its right vertex.
    EXPECT_EQ(Pixel(350, 300), QColor(Qt::blue));
  }
}

// A redraw that only repaints (a resize; the colour dialog's tries) skips a
// shape it cannot draw without a box, draws the rest and writes nothing.
TEST_F(DrawingTest, ARedrawThatOnlyRepaintsSkipsSilently) {
  Form1->Show();
  Form1->Program_Started = false;
  Form1->korok.push_back({{2147483000, 10}, 900, 3, clRed, 0});
  Form1->rombuszok.push_back({{300, 300}, 50, 1, 0xFF0000, 0});
  struct Case {
    const char* what;
    void (*redraw)();
  };
  const Case cases[] = {
      {"resize", [] { Form1->SetWidth(Form1->Width() + 40); }},
      {"redraw without autosave", [] { Form1->Rajz_Betolt_Strukturabol(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form1->CanvasTorol();
    WriteFile("utolso_allapot.txt", "before");
    Guarded(c.redraw);
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(Pixel(350, 300), QColor(Qt::blue));
    EXPECT_EQ(ReadFile("utolso_allapot.txt"), "before");
  }
}

// The error box is modal and runs an event loop: while a redraw's box is
// open, the redraws that run (resizes, one that autosaves) open no box of
// their own, though they still draw and autosave. Once it is closed, the next
// redraw reports again.
TEST_F(DrawingTest, NoRedrawOpensABoxWhileAnotherRedrawsBoxIsOpen) {
  Form1->Show();
  Form1->Program_Started = false;
  Form1->korok.push_back({{2147483000, 10}, 900, 3, clRed, 0});
  Form1->vonalak.push_back({{100, 150}, {300, 190}, 3, clBlack, 0});
  const std::string autosave =
      kEmptyPicture + "V 100 150 300 190 clBlack 3\r\nK 2147483000 10 900 clRed 3\r\n";
  bool nestedDone = false;
  dialogs.WhileOpen([&] {
    for (int i = 1; i <= 8; ++i) Form1->SetWidth(Form1->Width() + 10);
    WriteFile("utolso_allapot.txt", "before");
    Form1->CanvasTorol();
    Guarded([] { Form1->Rajz_Betolt_Strukturabol(true); });
    EXPECT_EQ(ReadFile("utolso_allapot.txt"), autosave);
    EXPECT_FALSE(White(200, 170));
    nestedDone = true;
  });
  Guarded([] { Form1->Rajz_Betolt_Strukturabol(true); });
  EXPECT_TRUE(nestedDone);
  const ScriptedDialogs::Message overflow{ScriptedDialogs::Kind::kError, Application->Title(),
                                          "Integer overflow."};
  EXPECT_EQ(dialogs.Messages(), std::vector{overflow});

  dialogs.WhileOpen({});
  Guarded([] { Form1->Rajz_Betolt_Strukturabol(true); });
  EXPECT_EQ(dialogs.Messages(), (std::vector{overflow, overflow}));
}

// A skipped shape still sets the pen as it would have been set: the picture
// is the one drawn when the failing shapes lie, drawable, off the canvas.
TEST_F(DrawingTest, ASkippedShapeLeavesThePenAsIfItHadBeenDrawn) {
  Form1->vonalak.push_back({{20, 50}, {180, 50}, 2, clRed, 0});
  // Width 11 for the circle after it, whose width is negative.
  Form1->korok.push_back({{INT32_MIN, 300}, 5, 11, 0x00FF00, 0});
  Form1->korok.push_back({{300, 300}, 50, -1, 0xFF0000, 0});
  Form1->rombuszok.push_back({{600, 300}, 2000000000, 7, clMaroon, 0});
  Form1->CanvasTorol();
  Guarded([] { Form1->Rajz_Betolt_Strukturabol(false); });
  EXPECT_TRUE(dialogs.Messages().empty());
  EXPECT_EQ(Form1->Canvas()->Pen().Width(), 7);
  EXPECT_EQ(Form1->Canvas()->Pen().Color(), clMaroon);
  const QImage skipped = Form1->Canvas()->Image().copy();

  Form1->korok[0].center = {-1000, -1000};
  Form1->rombuszok[0] = {{-1000, -1000}, 5, 7, clMaroon, 0};
  Form1->CanvasTorol();
  Form1->Canvas()->Pen().SetWidth(3);
  Form1->Rajz_Betolt_Strukturabol(false);
  EXPECT_EQ(Form1->Canvas()->Image(), skipped);
  EXPECT_EQ(InkInColumn(300, 240, 260), 11);
}

TEST_F(DrawingTest, EmptyListsDrawNothingButStillAutosave) {
  WriteFile("utolso_allapot.txt", "before");
  Form1->Rajz_Betolt_Strukturabol(true);
  EXPECT_EQ(ReadFile("utolso_allapot.txt"), kEmptyPicture);
}

TEST_F(DrawingTest, ToolOutlinesFollowTheDragRules) {
  Form1->Start = Form1->Center = TPoint{100, 100};
  Form1->aktiv_button = ShapeKind::Kor;
  Form1->Alakzat_Rajzolasa(103, 104);
  EXPECT_EQ(Form1->Radius, 5);

  Form1->aktiv_button = ShapeKind::Rombusz;
  Form1->Alakzat_Rajzolasa(200, 400);
  EXPECT_EQ(Form1->f_per_2, 100);
  EXPECT_EQ(Form1->e_per_2, 200);
  EXPECT_EQ(Form1->A, (TPoint{100, -100}));
  EXPECT_EQ(Form1->B, (TPoint{200, 100}));
  EXPECT_EQ(Form1->C, (TPoint{100, 300}));
  EXPECT_EQ(Form1->D, (TPoint{0, 100}));
  Form1->Alakzat_Rajzolasa(200, 100);  // the same x: the same rhombus
  EXPECT_EQ(Form1->A, (TPoint{100, -100}));
  EXPECT_EQ(Form1->C, (TPoint{100, 300}));
  Form1->Alakzat_Rajzolasa(100, 400);  // straight down: all on the press point
  EXPECT_EQ(Form1->A, (TPoint{100, 100}));
  EXPECT_EQ(Form1->D, (TPoint{100, 100}));

  // No tool: nothing is drawn.
  Form1->CanvasTorol();
  Form1->aktiv_button = ShapeKind::None;
  Form1->Alakzat_Rajzolasa(300, 300);
  EXPECT_TRUE(AllWhite());
}

}  // namespace
