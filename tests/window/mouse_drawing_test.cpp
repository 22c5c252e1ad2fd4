// Mouse drawing on the main window: the live outline, the shape stored at the
// release, the cursor, the context menu and the deferred restore.
#include <gtest/gtest.h>

#include <QImage>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/ProgramForms.h"
#include "editor/Skicco.h"
#include "platform/qt/Application.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SafeWriteTesting.h"
#include "support/MouseDriver.h"
#include "support/ShapeKindPrint.h"
#include "support/WindowFixture.h"

namespace {

class MouseTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    CreateWindows();
    Form1->Show();
    // The restore of the previous run's picture (an empty one here) is done
    // by the first movement; it is tested on its own below.
    AdvanceMs(1000);
    // Two points: a movement to where the pointer already is never arrives.
    MouseDriver mouse(Form1);
    mouse.Move({700, 600});
    mouse.Move({701, 600});
    ASSERT_FALSE(Form1->Program_Started);
  }
  QColor Pixel(int x, int y) { return Form1->Canvas()->Image().pixelColor(x, y); }
  bool White(int x, int y) { return Pixel(x, y) == QColor(Qt::white); }

  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}) {
    MouseDriver mouse(Form1);
    mouse.Move(from, mods);
    mouse.Press(Qt::LeftButton, from, mods);
    mouse.Move((from + to) / 2, mods);
    mouse.Move(to, mods);
    mouse.Release(Qt::LeftButton, to, mods);
  }
};

TEST_F(MouseTest, EachToolStoresItsShapeAtTheRelease) {
  struct Case {
    void (TForm1::*tool)();
    QPoint from, to;
    std::string line;
  };
  const std::vector<Case> cases = {
      {&TForm1::ButtonVonalClick, {100, 200}, {300, 250}, "V 100 200 300 250 clBlack 3"},
      {&TForm1::ButtonTeglalapClick, {300, 400}, {100, 150}, "T 300 400 100 150 clBlack 3"},
      {&TForm1::ButtonKorClick, {400, 300}, {403, 304}, "K 400 300 5 clBlack 3"},
      {&TForm1::ButtonRombuszClick, {500, 300}, {600, 600}, "R 500 300 100 clBlack 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Form1->ClearShapes();
    (Form1->*c.tool)();
    Drag(c.from, c.to);
    EXPECT_EQ(Form1->shapes.Count(), 1u);
    EXPECT_EQ(ReadFile("utolso_allapot.txt"), kEmptyPicture + c.line + "\r\n");
  }
}

TEST_F(MouseTest, WidthAndColourAreReadAtTheRelease) {
  Form1->ButtonColor->SetSymbolColor(clRed);
  Form1->EditLineWidth->SetText("-5");
  Drag({100, 200}, {300, 200});
  ASSERT_EQ(Form1->vonalak.size(), 1u);
  EXPECT_EQ(Form1->vonalak[0].width, -5);
  EXPECT_EQ(Form1->vonalak[0].color, clRed);
  // The outline was drawn with the width the pen had before: 3.
  int ink = 0;
  for (int y = 190; y <= 210; ++y) ink += White(200, y) ? 0 : 1;
  EXPECT_EQ(ink, 3);
}

TEST_F(MouseTest, TheLiveOutlineFollowsTheMouseAndIsPaintedOver) {
  MouseDriver mouse(Form1);
  mouse.Move({100, 300});
  mouse.Press(Qt::LeftButton, {100, 300});
  mouse.Move({200, 300});
  EXPECT_FALSE(White(150, 300));
  EXPECT_EQ(Screen::Cursor(), crCross);
  mouse.Move({200, 400});
  // The first outline is gone, the second is there.
  EXPECT_TRUE(White(190, 300));
  EXPECT_FALSE(White(150, 350));
  mouse.Release(Qt::LeftButton, {200, 400});
  EXPECT_EQ(Form1->vonalak.size(), 1u);
}

TEST_F(MouseTest, ModifierKeysStopThePreviewButNotTheShape) {
  Drag({100, 300}, {300, 300}, Qt::ShiftModifier);
  // The midpoint outline was never painted; the redraw after the release
  // painted the stored line.
  ASSERT_EQ(Form1->vonalak.size(), 1u);
  EXPECT_FALSE(White(200, 300));
  Form1->CanvasTorol();
  MouseDriver mouse(Form1);
  mouse.Move({100, 500});
  mouse.Press(Qt::LeftButton, {100, 500}, Qt::ControlModifier);
  mouse.Move({200, 500}, Qt::ControlModifier);
  EXPECT_TRUE(White(150, 500));
  EXPECT_EQ(Screen::Cursor(), crDefault);
  mouse.Release(Qt::LeftButton, {200, 500}, Qt::ControlModifier);
}

TEST_F(MouseTest, ClicksStoreShapesOfZeroSize) {
  Form1->ButtonKorClick();
  MouseDriver mouse(Form1);
  mouse.Move({400, 300});
  mouse.Press(Qt::LeftButton, {400, 300});
  mouse.Release(Qt::LeftButton, {400, 300});
  mouse.DoubleClick(Qt::LeftButton, {500, 300});
  ASSERT_EQ(Form1->korok.size(), 3u);
  EXPECT_EQ(Form1->korok[0].r, 0);
  EXPECT_EQ(ReadFile("utolso_allapot.txt"),
            kEmptyPicture + "K 400 300 0 clBlack 3\r\nK 500 300 0 clBlack 3\r\n"
                            "K 500 300 0 clBlack 3\r\n");
}

TEST_F(MouseTest, WithoutAToolNothingIsStoredButTheAutosaveIsWritten) {
  Form1->aktiv_button = ShapeKind::None;
  WriteFile("utolso_allapot.txt", "before");
  Drag({100, 300}, {300, 300});
  EXPECT_EQ(Form1->shapes.Count(), 0u);
  EXPECT_EQ(ReadFile("utolso_allapot.txt"), kEmptyPicture);
}

TEST_F(MouseTest, ADragReleasedOutsideTheWindowKeepsItsCoordinates) {
  Drag({100, 300}, {-50, -20});
  ASSERT_EQ(Form1->vonalak.size(), 1u);
  EXPECT_EQ(Form1->vonalak[0].stop, (TPoint{-50, -20}));
  EXPECT_EQ(ReadFile("utolso_allapot.txt"), kEmptyPicture + "V 100 300 -50 -20 clBlack 3\r\n");
}

TEST_F(MouseTest, TheCursorIsTheCrossOverShapes) {
  Form1->vonalak.push_back({{100, 300}, {300, 300}, 3, clBlack, 0});
  MouseDriver mouse(Form1);
  mouse.Move({200, 301});
  EXPECT_EQ(Screen::Cursor(), crCross);
  mouse.Move({200, 350});
  EXPECT_EQ(Screen::Cursor(), crDefault);
}

TEST_F(MouseTest, ARightPressOnAShapeOpensTheMenuAndDeletesTheTopShape) {
  Form1->vonalak.push_back({{100, 300}, {300, 300}, 3, clBlack, 0});
  Form1->korok.push_back({{200, 350}, 50, 3, clRed, 0});
  Form1->korok.push_back({{600, 300}, 20, 3, clRed, 0});
  MouseDriver mouse(Form1);

  // Empty surface: no menu, the selection keeps its value.
  mouse.Move({700, 500});
  mouse.Press(Qt::RightButton, {700, 500});
  mouse.Release(Qt::RightButton, {700, 500});
  EXPECT_TRUE(dialogs.MenuRequests().empty());
  EXPECT_EQ(Form1->popup_alakzat_tipusa, ShapeKind::None);

  // The line and the first circle meet at (200, 300): the circle wins.
  dialogs.QueueMenuChoice(1);
  mouse.Move({200, 300});
  mouse.Press(Qt::RightButton, {200, 300});
  mouse.Release(Qt::RightButton, {200, 300});
  ASSERT_EQ(dialogs.MenuRequests().size(), 1u);
  EXPECT_EQ(dialogs.MenuRequests()[0],
            (std::vector<std::string>{"Szín/Szélesség", "Törlés"}));
  EXPECT_EQ(Form1->popup_alakzat_tipusa, ShapeKind::Kor);
  EXPECT_EQ(Form1->popup_alakzat_i, 0);
  ASSERT_EQ(Form1->korok.size(), 1u);
  EXPECT_EQ(Form1->korok[0].center, (TPoint{600, 300}));
  EXPECT_EQ(Form1->vonalak.size(), 1u);
  EXPECT_EQ(ReadFile("utolso_allapot.txt"),
            kEmptyPicture + "V 100 300 300 300 clBlack 3\r\nK 600 300 20 clRed 3\r\n");
  // The selection still names the same kind and index.
  EXPECT_EQ(Form1->popup_alakzat_tipusa, ShapeKind::Kor);
  EXPECT_EQ(Form1->popup_alakzat_i, 0);
}

TEST_F(MouseTest, DeletingKeepsTheOrderAndIgnoresIndicesOutsideTheList) {
  for (int i = 0; i < 3; ++i) {
    Form1->teglalapok.push_back({{10 * i, 0}, {10 * i + 5, 5}, 1, clBlack, 0});
  }
  Form1->popup_alakzat_tipusa = ShapeKind::Teglalap;
  Form1->popup_alakzat_i = 1;
  Form1->PopupItemDeleteClick();
  ASSERT_EQ(Form1->teglalapok.size(), 2u);
  EXPECT_EQ(Form1->teglalapok[0].start.x, 0);
  EXPECT_EQ(Form1->teglalapok[1].start.x, 20);
  EXPECT_EQ(ReadFile("utolso_allapot.txt"),
            kEmptyPicture + "T 0 0 5 5 clBlack 1\r\nT 20 0 25 5 clBlack 1\r\n");

  struct Case {
    ShapeKind kind;
    int32_t index;
  };
  for (const Case c : std::vector<Case>{{ShapeKind::Teglalap, 2},
                                        {ShapeKind::Teglalap, -1},
                                        {ShapeKind::Kor, 0},
                                        {ShapeKind::None, 0}}) {
    SCOPED_TRACE(testing::Message() << KindName(c.kind) << " " << c.index);
    WriteFile("utolso_allapot.txt", "before");
    Form1->popup_alakzat_tipusa = c.kind;
    Form1->popup_alakzat_i = c.index;
    Form1->PopupItemDeleteClick();
    EXPECT_EQ(Form1->teglalapok.size(), 2u);
    EXPECT_EQ(ReadFile("utolso_allapot.txt"),
              kEmptyPicture + "T 0 0 5 5 clBlack 1\r\nT 20 0 25 5 clBlack 1\r\n");
  }
  EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(MouseTest, TheHitTestPrefersTheShapePaintedLast) {
  Form1->vonalak.push_back({{0, 100}, {400, 100}, 3, clBlack, 0});
  Form1->vonalak.push_back({{200, 0}, {200, 400}, 3, clBlack, 0});
  EXPECT_TRUE(Form1->Eger_Alakzaton_Rajta_Van(200, 100));
  EXPECT_EQ(Form1->aktiv_alakzat_tipusa, ShapeKind::Vonal);
  EXPECT_EQ(Form1->aktiv_alakzat_i, 1);
  EXPECT_NE(Form1->vonalak[0].active, 0);
  EXPECT_NE(Form1->vonalak[1].active, 0);

  Form1->teglalapok.push_back({{150, 100}, {250, 200}, 1, clBlack, 0});
  Form1->korok.push_back({{200, 150}, 50, 1, clBlack, 0});
  EXPECT_TRUE(Form1->Eger_Alakzaton_Rajta_Van(200, 100));
  EXPECT_EQ(Form1->aktiv_alakzat_tipusa, ShapeKind::Kor);
  EXPECT_EQ(Form1->aktiv_alakzat_i, 0);

  // A miss leaves the last hit, and rewrites every flag.
  EXPECT_FALSE(Form1->Eger_Alakzaton_Rajta_Van(390, 390));
  EXPECT_EQ(Form1->aktiv_alakzat_tipusa, ShapeKind::Kor);
  EXPECT_EQ(Form1->vonalak[0].active, 0);
  EXPECT_EQ(Form1->korok[0].active, 0);

  // Only the line is under (10, 100).
  EXPECT_TRUE(Form1->Eger_Alakzaton_Rajta_Van(10, 100));
  EXPECT_NE(Form1->vonalak[0].active, 0);
  EXPECT_EQ(Form1->vonalak[1].active, 0);
  EXPECT_EQ(Form1->teglalapok[0].active, 0);
  EXPECT_EQ(Form1->korok[0].active, 0);
}

// Shapes whose hit test leaves the 32-bit range are never under the mouse:
// a line drawn with the widest width the field takes, and circles from a
// hand-edited file. Movements and right clicks show no box, and the shapes
// that can be tested behave as always.
TEST_F(MouseTest, AShapeWhoseHitTestCannotBeComputedIsNotUnderTheMouse) {
  Form1->EditLineWidth->SetText("2147483647");
  Drag({100, 200}, {300, 200});
  Form1->EditLineWidth->SetText("3");
  Drag({100, 400}, {300, 400});
  ASSERT_EQ(Form1->vonalak.size(), 2u);
  Form1->korok.push_back({{INT32_MIN, 300}, 5, 3, clBlack, -1});
  Form1->korok.push_back({{2147483000, 10}, 900, 3, clRed, -1});
  dialogs.ClearMessages();

  MouseDriver mouse(Form1);
  mouse.Move({200, 200});
  EXPECT_EQ(Screen::Cursor(), crDefault);
  mouse.Move({200, 401});
  EXPECT_EQ(Screen::Cursor(), crCross);
  EXPECT_EQ(Form1->aktiv_alakzat_tipusa, ShapeKind::Vonal);
  EXPECT_EQ(Form1->aktiv_alakzat_i, 1);
  EXPECT_EQ(Form1->vonalak[0].active, 0);
  EXPECT_NE(Form1->vonalak[1].active, 0);
  EXPECT_EQ(Form1->korok[0].active, 0);
  EXPECT_EQ(Form1->korok[1].active, 0);

  // A right click on the wide line opens nothing; on the other line the menu.
  mouse.Move({200, 201});
  mouse.Press(Qt::RightButton, {200, 201});
  mouse.Release(Qt::RightButton, {200, 201});
  EXPECT_TRUE(dialogs.MenuRequests().empty());
  dialogs.QueueMenuChoice(-1);
  mouse.Move({200, 400});
  mouse.Press(Qt::RightButton, {200, 400});
  mouse.Release(Qt::RightButton, {200, 400});
  EXPECT_EQ(dialogs.MenuRequests().size(), 1u);
  EXPECT_EQ(Form1->popup_alakzat_i, 1);
  EXPECT_TRUE(dialogs.Messages().empty());
}

class DeferredRestoreTest : public WindowTest {
 protected:
  void TearDown() override {
    safe_write_testing::SetWriteFailHook(nullptr);
    if (fifoReader_ >= 0) ::close(fifoReader_);
    WindowTest::TearDown();
  }
  const std::string previous = kEmptyPicture + "V 100 300 300 300 clRed 3\r\n";
  void Start() {
    WriteFile("utolso_allapot.txt", previous);
    CreateWindows();
    Form1->Show();
  }
  // A FIFO in place of the autosave file: it exists, but reading it is
  // refused. The test holds its reading end open, so an autosave is written
  // through the FIFO to the test.
  void MakeAutosaveUnreadable() {
    ::unlink(PathOf("utolso_allapot.txt").c_str());
    ASSERT_EQ(::mkfifo(PathOf("utolso_allapot.txt").c_str(), 0644), 0);
    fifoReader_ = ::open(PathOf("utolso_allapot.txt").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fifoReader_, 0);
  }
  // The autosave file's bytes; from the FIFO, what was written through it
  // (it must still be the FIFO).
  std::string Autosave() const {
    struct stat st;
    if (::stat(PathOf("utolso_allapot.txt").c_str(), &st) != 0) return "(no file)";
    if (fifoReader_ < 0) {
      return S_ISREG(st.st_mode) ? ReadFile("utolso_allapot.txt") : "(no regular file)";
    }
    if (!S_ISFIFO(st.st_mode)) return "(the FIFO was replaced)";
    std::string bytes;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fifoReader_, buffer, sizeof buffer)) > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
  }
  int fifoReader_ = -1;
  static ScriptedDialogs::Message AccessDenied() {
    return {ScriptedDialogs::Kind::kError, Application->Title(), "File access denied."};
  }
};

TEST_F(DeferredRestoreTest, TheFirstMovementAfterHalfASecondRestoresOnce) {
  Start();
  MouseDriver mouse(Form1);
  AdvanceMs(500);  // exactly 500 ms does not count
  mouse.Move({500, 500});
  EXPECT_TRUE(Form1->Program_Started);
  EXPECT_EQ(Form1->shapes.Count(), 0u);
  AdvanceMs(1);
  mouse.Move({501, 500});
  EXPECT_FALSE(Form1->Program_Started);
  ASSERT_EQ(Form1->vonalak.size(), 1u);
  EXPECT_NE(Form1->Canvas()->Image().pixelColor(200, 300), QColor(Qt::white));
  // Later movements do not load again.
  WriteFile("utolso_allapot.txt", kEmptyPicture);
  mouse.Move({502, 500});
  EXPECT_EQ(Form1->vonalak.size(), 1u);
}

TEST_F(DeferredRestoreTest, AMissingAutosaveIsReportedOnce) {
  CreateWindows();
  Form1->Show();
  ::unlink(PathOf("utolso_allapot.txt").c_str());
  MouseDriver mouse(Form1);
  AdvanceMs(600);
  mouse.Move({500, 500});
  mouse.Move({501, 500});
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, "A utolso_allapot.txt nem létezik.");
  EXPECT_FALSE(Form1->Program_Started);
}

// An autosave file that cannot be read is tried once, at the first movement
// after half a second: its error box comes once, that movement's preview and
// cursor steps still run, and the shape of the drag is stored and autosaved.
TEST_F(DeferredRestoreTest, AnUnreadableAutosaveIsReportedOnceAndTheDrawingGoesOn) {
  CreateWindows();
  Form1->Show();
  MakeAutosaveUnreadable();
  MouseDriver mouse(Form1);
  mouse.Move({100, 300});
  mouse.Press(Qt::LeftButton, {100, 300});
  AdvanceMs(600);
  mouse.Move({200, 300});
  EXPECT_EQ(dialogs.Messages(), std::vector{AccessDenied()});
  EXPECT_FALSE(Form1->Program_Started);
  EXPECT_NE(Form1->Canvas()->Image().pixelColor(150, 300), QColor(Qt::white));
  EXPECT_EQ(Screen::Cursor(), crCross);
  mouse.Move({300, 300});
  mouse.Release(Qt::LeftButton, {300, 300});
  mouse.Move({320, 300});
  EXPECT_EQ(dialogs.Messages(), std::vector{AccessDenied()});
  EXPECT_EQ(Form1->vonalak.size(), 1u);
  EXPECT_EQ(Autosave(), kEmptyPicture + "V 100 300 300 300 clBlack 3\r\n");
}

// A release before any movement runs the restore first; when that fails, the
// shape is stored and autosaved all the same.
TEST_F(DeferredRestoreTest, AReleaseAfterAFailedRestoreKeepsItsShape) {
  CreateWindows();
  Form1->Show();
  MakeAutosaveUnreadable();
  MouseDriver mouse(Form1);
  mouse.Move({100, 300});
  mouse.Press(Qt::LeftButton, {100, 300});
  mouse.Release(Qt::LeftButton, {100, 300});
  EXPECT_EQ(dialogs.Messages(), std::vector{AccessDenied()});
  EXPECT_FALSE(Form1->Program_Started);
  EXPECT_EQ(Autosave(), kEmptyPicture + "V 100 300 100 300 clBlack 3\r\n");
}

// A previous picture that loads but whose autosave cannot be written (a full
// disk): the error comes once, the picture stays loaded, and a shape drawn
// afterwards stays in the picture though its autosave fails too.
TEST_F(DeferredRestoreTest, ARestoreWhoseAutosaveFailsIsNotRepeated) {
  Start();
  safe_write_testing::SetWriteFailHook(
      [](safe_write_testing::WriteStep step, std::size_t) {
        return step == safe_write_testing::WriteStep::Write ? ENOSPC : 0;
      });
  const ScriptedDialogs::Message diskFull{ScriptedDialogs::Kind::kError, Application->Title(),
                                          "Disk full."};
  MouseDriver mouse(Form1);
  AdvanceMs(600);
  mouse.Move({500, 500});
  mouse.Move({501, 500});
  EXPECT_EQ(dialogs.Messages(), std::vector{diskFull});
  EXPECT_FALSE(Form1->Program_Started);
  EXPECT_EQ(Form1->vonalak.size(), 1u);

  mouse.Press(Qt::LeftButton, {501, 500});
  mouse.Release(Qt::LeftButton, {600, 550});
  safe_write_testing::SetWriteFailHook(nullptr);
  EXPECT_EQ(dialogs.Messages(), (std::vector{diskFull, diskFull}));
  EXPECT_EQ(Form1->vonalak.size(), 2u);
  EXPECT_EQ(ReadFile("utolso_allapot.txt"), previous);
}

TEST_F(DeferredRestoreTest, AShapeFinishedBeforeTheRestoreKeepsThePreviousPicture) {
  Start();
  Form1->ButtonKorClick();
  MouseDriver mouse(Form1);
  mouse.Move({400, 400});  // within the first 500 ms: no restore yet
  mouse.Press(Qt::LeftButton, {400, 400});
  mouse.Release(Qt::LeftButton, {400, 400});
  EXPECT_FALSE(Form1->Program_Started);
  EXPECT_EQ(ReadFile("utolso_allapot.txt"), previous + "K 400 400 0 clBlack 3\r\n");
}

TEST_F(DeferredRestoreTest, AReleaseBeforeTheRestoreKeepsThePenOfThePress) {
  WriteFile("utolso_allapot.txt", kEmptyPicture + "V 100 300 300 300 clRed 15\r\n");
  CreateWindows();
  Form1->Show();
  Form1->ButtonKorClick();
  MouseDriver mouse(Form1);
  mouse.Move({400, 400});
  mouse.Press(Qt::LeftButton, {400, 400});
  mouse.Release(Qt::LeftButton, {400, 400});
  // The circle of radius 0 is a dot of the press's width 3 in black; the
  // restored line's red 15-pixel pen drew no outline around it.
  const QImage& image = Form1->Canvas()->Image();
  EXPECT_EQ(image.pixelColor(400, 400), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(406, 400), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(400, 406), QColor(Qt::white));
}

// Qt reports a movement before a press at a place where it has not seen the
// pointer. That is no movement of the user's: a right click with the pointer
// still since the start neither restores the picture nor opens a menu on it.
TEST_F(DeferredRestoreTest, APressWithoutAMovementDoesNotStartTheRestore) {
  Start();
  MouseDriver mouse(Form1);
  mouse.Move({700, 600});  // within the first 500 ms: no restore
  AdvanceMs(1000);
  mouse.Press(Qt::RightButton, {200, 300});
  mouse.Release(Qt::RightButton, {200, 300});
  EXPECT_TRUE(Form1->Program_Started);
  EXPECT_EQ(Form1->shapes.Count(), 0u);
  EXPECT_TRUE(dialogs.MenuRequests().empty());
  EXPECT_EQ(ReadFile("utolso_allapot.txt"), previous);
  // The next real movement restores.
  mouse.Move({201, 300});
  EXPECT_FALSE(Form1->Program_Started);
  EXPECT_EQ(Form1->vonalak.size(), 1u);
}

TEST(DeferredRestoreTiming, ExactlyHalfASecondNeverCounts) {
  // Start times a millisecond apart: as day fractions some of them make an
  // exact 500 ms come out a little more.
  for (int ms = 0; ms < 40; ++ms) {
    SCOPED_TRACE(ms);
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const std::string previous = GetCurrentDir();
    SetCurrentDir(dir.path().toStdString());
    const TDateTime start = 46000.0 + (37 * 3600000.0 + 123457.0 * ms) / 86400000.0;
    TDateTime now = start;
    SetClock([&now] { return now; });
    CreateProgramForms();
    Form1->Show();
    now = start + 500.0 / 86400000.0;
    Form1->FormMouseMove(TShiftState{}, 500, 500);
    EXPECT_TRUE(Form1->Program_Started);
    now = start + 501.0 / 86400000.0;
    Form1->FormMouseMove(TShiftState{}, 500, 500);
    EXPECT_FALSE(Form1->Program_Started);
    Application->DestroyForms();
    SetClock({});
    SetCurrentDir(previous);
  }
}

}  // namespace
