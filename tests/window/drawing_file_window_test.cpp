// Writing and reading drawing files from the main window, and the state
// files: clearing and restoring the picture.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QImage>

#include <string>
#include <vector>

#include "editor/Skicco.h"
#include "platform/qt/Application.h"
#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"
#include "support/WindowFixture.h"

namespace {

// Each test starts with the windows created in a fresh start directory and with Program_Started
// still true; tests that clear or restore directly set it false themselves.
class PictureFileTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    CreateWindows();
  }
  // The circle's colour 0x00A5FF has no name, so it is saved as $0000A5FF, as kThreeShapes shows.
  void AddThreeShapes() {
    Form1->vonalak.push_back({{10, 20}, {110, 220}, 3, clBlack, 0});
    Form1->korok.push_back({{300, 200}, 57, 5, 0x00A5FF, 0});
    Form1->rombuszok.push_back({{400, 300}, 100, 1, clRed, 0});
  }
  std::vector<std::string> MessageTexts() {
    std::vector<std::string> texts;
    for (const auto& r : dialogs.Messages()) texts.push_back(r.text);
    return texts;
  }
};

// Each record is the kind letter, the coordinates, the size, the colour by name or as $ with eight
// hex digits, and then the width: the circle {{300, 200}, 57, 5, 0x00A5FF} becomes "K 300 200 57
// $0000A5FF 5".
const std::string kThreeShapes =
    "V 10 20 110 220 clBlack 3\r\nK 300 200 57 $0000A5FF 5\r\nR 400 300 100 clRed 1\r\n";

// The relative name resolves against the current directory "other". Afterwards the current
// directory is the start directory again, felh_adatok holds the empty picture's first nine bytes,
// and rajz holds only the shape lines.
TEST_F(PictureFileTest, WriterPutsTheFileInTheCurrentDirectoryAndReturnsHome) {
  AddThreeShapes();
  ASSERT_EQ(::mkdir("other", 0755), 0);
  SetCurrentDir(PathOf("other"));
  Form1->SavePicToFile("kep.txt");
  EXPECT_EQ(ReadFile("other/kep.txt"), kEmptyPicture + kThreeShapes);
  EXPECT_EQ(GetCurrentDir(), Dir());
  EXPECT_EQ(Form1->felh_adatok, "\r\n\r\n\r\n\r\n0");
  EXPECT_EQ(Form1->rajz, kThreeShapes);
}

TEST_F(PictureFileTest, WriterErrorsNameTheFile) {
  try {
    Form1->SavePicToFile("missing/kep.txt");
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot create file \"" + Dir() +
                               "/missing/kep.txt\". No such file or directory");
  }
}

// The file's first six lines, up to the empty one, are user data; the rest are shape records, one
// of them with its colour name in lower case.
TEST_F(PictureFileTest, ReaderReplacesTheListsRedrawsAndAutosaves) {
  WriteFile("kep.txt", "Más Valaki\r\nm@v.hu\r\n2000/01/01\r\nX 1\r\n99\r\n\r\n" +
                           kThreeShapes + "T 1 2 3 4 clred 2\r\n");
  Form1->vonalak.push_back({{1, 1}, {2, 2}, 1, 0, 0});
  ASSERT_EQ(::mkdir("other", 0755), 0);
  SetCurrentDir(PathOf("other"));
  Form1->Rajz_Betolt(PathOf("kep.txt"));
  EXPECT_TRUE(dialogs.Messages().empty());
  ASSERT_EQ(Form1->vonalak.size(), 1u);
  EXPECT_EQ(Form1->vonalak[0].stop, (TPoint{110, 220}));
  ASSERT_EQ(Form1->teglalapok.size(), 1u);
  EXPECT_EQ(Form1->korok.size(), 1u);
  EXPECT_EQ(Form1->rombuszok.size(), 1u);
  // The user data of the file are not taken; the autosave has the current ones.
  EXPECT_EQ(Form1->customer.nev, "");
  // The autosave lists kinds in a fixed order (V, T, K, R), not the file's order, and writes
  // "clred" as "clRed".
  EXPECT_EQ(ReadFile("utolso_allapot.txt"),
            kEmptyPicture + "V 10 20 110 220 clBlack 3\r\nT 1 2 3 4 clRed 2\r\n"
                            "K 300 200 57 $0000A5FF 5\r\nR 400 300 100 clRed 1\r\n");
  EXPECT_EQ(GetCurrentDir(), Dir());
}

// Four lines fail, so there are four messages: the short line, the comment, the unknown colour and
// the line with a tab. The empty last line gives none.
TEST_F(PictureFileTest, ReaderShowsOneMessagePerFailingLine) {
  WriteFile("rossz.txt", kEmptyPicture +
                             "V 1 2 3\r\n"
                             "# comment\r\n"
                             "K 1 2 3 clBogus 5\r\n"
                             "V\t1 2 3 4 0 1\r\n"
                             "V 5 6 7 8 0 1\r\n"
                             "\r\n");
  Form1->Rajz_Betolt("rossz.txt");
  const std::string message = "A rossz.txt a programmal nem kompatibilis .";
  EXPECT_EQ(MessageTexts(),
            (std::vector<std::string>{message, message, message, message}));
  // Failing records still yield shapes. "V 1 2 3" gets zeros for its missing fields, so its stop
  // is (3, 0). The tab joins "V" and "1" into one field, so 2 3 4 0 1 become start (2, 3), stop
  // (4, 0) and colour 1.
  ASSERT_EQ(Form1->vonalak.size(), 3u);
  EXPECT_EQ(Form1->vonalak[0].stop, (TPoint{3, 0}));
  EXPECT_EQ(Form1->vonalak[2].start, (TPoint{5, 6}));
  ASSERT_EQ(Form1->korok.size(), 1u);
  EXPECT_EQ(Form1->korok[0].r, 3);
  // The partial records are drawn and autosaved like any other.
  EXPECT_EQ(ReadFile("utolso_allapot.txt"),
            kEmptyPicture + "V 1 2 3 0 clBlack 0\r\nV 2 3 4 0 $00000001 0\r\n"
                            "V 5 6 7 8 clBlack 1\r\nK 1 2 3 clBlack 0\r\n");
}

TEST_F(PictureFileTest, MissingFilesOnlyGiveTheirMessage) {
  AddThreeShapes();
  WriteFile("utolso_allapot.txt", "before");
  ASSERT_EQ(::mkdir("mappa.txt", 0755), 0);
  // A missing name, an empty name and a directory all count as not existing; the message quotes
  // the name as given, so the empty one leaves two spaces.
  for (const std::string name : {"nincs.txt", "", "mappa.txt"}) {
    Form1->Rajz_Betolt(name);
  }
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"A nincs.txt nem létezik.",
                                                      "A  nem létezik.",
                                                      "A mappa.txt nem létezik."}));
  EXPECT_EQ(Form1->vonalak.size(), 1u);
  EXPECT_EQ(ReadFile("utolso_allapot.txt"), "before");
}

TEST_F(PictureFileTest, AFileThatCannotBeReadLeavesThePictureAsItWas) {
  AddThreeShapes();
  WriteFile("utolso_allapot.txt", "before");
  // A FIFO exists but is not a regular file; reading it gives exactly one error message and
  // changes neither the lists nor the autosave.
  ASSERT_EQ(::mkfifo("cso.txt", 0644), 0);
  Guarded([] { Form1->Rajz_Betolt("cso.txt"); });
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, "File access denied.");
  EXPECT_EQ(Form1->vonalak.size(), 1u);
  EXPECT_EQ(Form1->korok.size(), 1u);
  EXPECT_EQ(Form1->rombuszok.size(), 1u);
  EXPECT_EQ(ReadFile("utolso_allapot.txt"), "before");
}

TEST_F(PictureFileTest, ClearingKeepsABackupAndEmptiesTheAutosave) {
  AddThreeShapes();
  // With Program_Started false, the clear button does not first bring back the previous run's
  // picture.
  Form1->Program_Started = false;
  Form1->ButtonKepTorles->click();
  // The backup gets the whole picture before the autosave and the lists are emptied.
  EXPECT_EQ(ReadFile("torolt_kepernyo.txt"), kEmptyPicture + kThreeShapes);
  EXPECT_EQ(ReadFile("utolso_allapot.txt"), kEmptyPicture);
  EXPECT_EQ(Form1->shapes.Count(), 0u);

  // A second clearing overwrites the backup with the empty picture.
  Form1->ButtonKepTorles->click();
  EXPECT_EQ(ReadFile("torolt_kepernyo.txt"), kEmptyPicture);
  Form1->ButtonVisszaRajzol->click();
  EXPECT_EQ(Form1->shapes.Count(), 0u);
}

TEST_F(PictureFileTest, RestoreBringsBackThePictureBeforeTheClearing) {
  AddThreeShapes();
  Form1->Program_Started = false;
  Form1->ButtonKepTorles->click();
  Form1->teglalapok.push_back({{1, 2}, {3, 4}, 1, 0, 0});
  Form1->teglalapok.push_back({{5, 6}, {7, 8}, 1, 0, 0});
  for (int run = 0; run < 2; ++run) {
    Form1->ButtonVisszaRajzol->click();
    EXPECT_EQ(Form1->vonalak.size(), 1u);
    EXPECT_TRUE(Form1->teglalapok.empty());
    EXPECT_EQ(ReadFile("utolso_allapot.txt"), kEmptyPicture + kThreeShapes);
    EXPECT_EQ(ReadFile("torolt_kepernyo.txt"), kEmptyPicture + kThreeShapes);
  }
  EXPECT_TRUE(dialogs.Messages().empty());
}

// An empty autosave file is no error; the restore shows nothing and rewrites the autosave as the
// 13-byte empty picture.
TEST_F(PictureFileTest, RestoreAtTheFirstStartGivesTheEmptyPicture) {
  Form1->Program_Started = false;
  WriteFile("utolso_allapot.txt", "");
  Form1->ButtonVisszaRajzol->click();
  EXPECT_TRUE(dialogs.Messages().empty());
  EXPECT_EQ(ReadFile("utolso_allapot.txt"), kEmptyPicture);
}

TEST_F(PictureFileTest, MissingBackupOnlyGivesItsMessage) {
  AddThreeShapes();
  ::unlink(PathOf("torolt_kepernyo.txt").c_str());
  Form1->ButtonVisszaRajzol->click();
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].text, "A torolt_kepernyo.txt nem létezik.");
  EXPECT_EQ(Form1->shapes.Count(), 3u);
}

// Both buttons use the state files in the start directory whatever the current directory is, and
// both set the current directory back to it.
TEST_F(PictureFileTest, StateFilesStayInTheStartDirectory) {
  AddThreeShapes();
  Form1->Program_Started = false;
  ASSERT_EQ(::mkdir("other", 0755), 0);
  SetCurrentDir(PathOf("other"));
  Form1->ButtonKepTorles->click();
  EXPECT_EQ(ReadFile("torolt_kepernyo.txt"), kEmptyPicture + kThreeShapes);
  EXPECT_FALSE(Exists("other/torolt_kepernyo.txt"));
  EXPECT_EQ(GetCurrentDir(), Dir());
  SetCurrentDir(PathOf("other"));
  Form1->ButtonVisszaRajzol->click();
  EXPECT_EQ(Form1->shapes.Count(), 3u);
  EXPECT_FALSE(Exists("other/utolso_allapot.txt"));
  EXPECT_EQ(GetCurrentDir(), Dir());
}

// Program_Started is left true here. The first clearing brings back the previous run's autosave
// first, then clears the picture, then clears the flag.
TEST_F(PictureFileTest, ClearingBeforeTheRestoreKeepsThePreviousPicture) {
  WriteFile("utolso_allapot.txt", kEmptyPicture + kThreeShapes);
  ASSERT_TRUE(Form1->Program_Started);
  Form1->ButtonKepTorles->click();
  // The previous run's picture was brought back first, so the backup has it.
  EXPECT_EQ(ReadFile("torolt_kepernyo.txt"), kEmptyPicture + kThreeShapes);
  EXPECT_EQ(ReadFile("utolso_allapot.txt"), kEmptyPicture);
  EXPECT_FALSE(Form1->Program_Started);
}

TEST_F(PictureFileTest, ClearingStopsWhenTheBackupCannotBeWritten) {
  AddThreeShapes();
  Form1->Program_Started = false;
  // The autosaving redraw comes first, so the autosave and the canvas have a known state to
  // compare against after the failed clearing.
  Form1->Rajz_Betolt_Strukturabol(true);
  const std::string autosave = ReadFile("utolso_allapot.txt");
  const QImage before = Form1->Canvas()->Image().copy();
  ::unlink(PathOf("torolt_kepernyo.txt").c_str());
  ASSERT_EQ(::mkdir("torolt_kepernyo.txt", 0755), 0);
  Form1->ButtonKepTorles->click();
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].kind, ScriptedDialogs::Kind::kError);
  EXPECT_EQ(dialogs.Messages()[0].text.rfind("Cannot create file \"" + Dir() +
                                                 "/torolt_kepernyo.txt\". ",
                                             0),
            0u);
  // The failure stops the clearing before anything else changes: the lists, the autosave and the
  // canvas are as before.
  EXPECT_EQ(Form1->shapes.Count(), 3u);
  EXPECT_EQ(ReadFile("utolso_allapot.txt"), autosave);
  EXPECT_EQ(Form1->Canvas()->Image(), before);
}

TEST_F(PictureFileTest, AStartDirectoryThatHasGoneStopsBothButtons) {
  AddThreeShapes();
  Form1->Program_Started = false;
  // Exe_Dir decides where the state files are found. Pointing it at a directory that does not
  // exist makes each button fail with "File not found."
  const std::string start = Form1->Exe_Dir;
  SetCurrentDir("/");
  Form1->Exe_Dir = start + "/gone";
  Form1->ButtonKepTorles->click();
  Form1->ButtonVisszaRajzol->click();
  ASSERT_EQ(dialogs.Messages().size(), 2u);
  for (const auto& m : dialogs.Messages()) {
    EXPECT_EQ(m.kind, ScriptedDialogs::Kind::kError);
    EXPECT_EQ(m.text, "File not found.");
  }
  EXPECT_EQ(Form1->shapes.Count(), 3u);
  Form1->Exe_Dir = start;
}

TEST_F(PictureFileTest, ClearingLeavesAWhiteWindow) {
  AddThreeShapes();
  Form1->Program_Started = false;
  Form1->Rajz_Betolt_Strukturabol(false);
  Form1->ButtonKepTorles->click();
  const QImage& image = Form1->Canvas()->Image();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
    }
  }
}

TEST_F(PictureFileTest, AResizeRedrawsWithoutClearingOrAutosave) {
  Form1->Show();
  Form1->Program_Started = false;
  WriteFile("utolso_allapot.txt", "before");
  // A mark that a clearing would remove.
  Form1->Canvas()->Pen().SetColor(clRed);
  Form1->Canvas()->MoveTo(5, 200);
  Form1->Canvas()->LineTo(50, 200);
  AddThreeShapes();
  // A resize redraws the stored shapes without clearing first. The red mark from x 5 to 50 at y
  // 200 stays, and the line from (10, 20) to (110, 220) passes through (60, 120), halfway in both
  // x and y.
  Form1->SetWidth(Form1->Width() + 40);
  EXPECT_EQ(Form1->Canvas()->Image().pixelColor(20, 200), QColor(Qt::red));
  // The stored line from (10, 20) to (110, 220) was drawn.
  EXPECT_EQ(Form1->Canvas()->Image().pixelColor(60, 120), QColor(Qt::black));
  EXPECT_EQ(ReadFile("utolso_allapot.txt"), "before");
}

}  // namespace
