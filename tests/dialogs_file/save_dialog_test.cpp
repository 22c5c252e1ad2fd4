// The save dialog: its window, the layout, the ".txt" rule, the overwrite
// question, the success message, and where a name without folder lands.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "FileDialogTest.h"
#include "dialogs/RajzBetoltese.h"
#include "dialogs/RajzMentese.h"
#include "editor/Skicco.h"
#include "platform/qt/Application.h"
#include "platform/core/FileSystem.h"

namespace {

using Kind = ScriptedDialogs::Kind;
using Message = ScriptedDialogs::Message;

// Every test starts with the windows already created, so Form1's buttons and Form3's controls can
// be used at once.
class SaveDialogTest : public FileDialogTest {
 protected:
  void SetUp() override {
    FileDialogTest::SetUp();
    CreateWindows();
  }

  // Carries the name as typed plus any added ".txt", not a full path: "mappa.x/rajz" gives a
  // message about "mappa.x/rajz.txt", and a save into "sub" still names just "uj.txt".
  static Message Saved(const std::string& name) {
    return {Kind::kMessage, Application->Title(),
            "Rajzát " + name + " fájlnévvel sikeresen mentette."};
  }
  // Takes the full path the save tried to create; the dots-only names pass "" here, so their error
  // shows nothing between the quotes.
  static Message CannotCreate(const std::string& fullPath) {
    return {Kind::kError, Application->Title(),
            "Cannot create file \"" + fullPath + "\". No such file or directory."};
  }

  // Types a name and presses "Mentés".
  static void Save(const std::string& typed) {
    Form3->EditFileName->SetText(typed);
    Form3->ButtonSave->click();
  }
};

TEST_F(SaveDialogTest, WindowDescription) {
  EXPECT_EQ(Form3->Caption(), "Rajz Elmentése");
  EXPECT_EQ(Form3->ButtonSave->Caption(), "Mentés");
  EXPECT_EQ(Form3->ButtonExit->Caption(), "Mégse");
  EXPECT_EQ(Form3->EditFileName->Text(), "");
  EXPECT_EQ(Form3->LabelFilePath->Caption(), "");
  EXPECT_EQ(Form3->LabelInstruction->Caption(),
            "Ide írja a fájlnevet. A mentés txt formában történik.");
  // The "*.*" mask lists every file, not only ".txt" ones, which the row-height test relies on
  // with "b.doc" and "c".
  EXPECT_EQ(Form3->FileListBox1->Mask(), "*.*");
  EXPECT_EQ(Form3->FileListBox1->Directory(), Dir());
  EXPECT_EQ(Form3->DirectoryListBox1->Directory(), Dir());
  // Places that the layout leaves alone.
  EXPECT_EQ(Form3->DriveComboBox1->geometry(), QRect(8, 8, 205, 21));
  EXPECT_EQ(Form3->LabelFilePath->pos(), QPoint(227, 8));
  EXPECT_EQ(Form3->EditFileName->Left(), 8);
  EXPECT_EQ(Form3->EditFileName->Height(), 23);
  EXPECT_EQ(Form3->DirectoryListBox1->Left(), 8);
  EXPECT_EQ(Form3->DirectoryListBox1->Top(), 35);
  EXPECT_EQ(Form3->FileListBox1->Top(), 35);
  EXPECT_EQ(Form3->LabelInstruction->Left(), 8);
  EXPECT_EQ(Form3->LabelInstruction->Height(), 15);
  EXPECT_GE(Form3->LabelInstruction->Width(), Form3->LabelInstruction->sizeHint().width());
  EXPECT_FALSE(Form3->ButtonSave->isDefault());
  // Tab order: name field, "Mentés", drives, folders, "Mégse", files.
  const std::vector<QWidget*> order = {Form3->EditFileName,      Form3->ButtonSave,
                                       Form3->DriveComboBox1,    Form3->DirectoryListBox1,
                                       Form3->ButtonExit,        Form3->FileListBox1};
  EXPECT_EQ(FocusOrder(order), order);
}

// The rows follow fixed offsets from the outer size: the file list and "Mentés" sit at width minus
// 245, "Mégse" at width minus 115, the name row at height minus 85, the instruction at height
// minus 60, the lists are height minus 145 high and the folder list width minus 295 wide; 1000 by
// 600 gives 755, 885, 515, 540, 455 and 705.
TEST_F(SaveDialogTest, LayoutFollowsTheOuterSize) {
  struct Row {
    int width, height;
    int fileListLeft, exitLeft, saveLeft, rowTop, instructionTop, listHeight, folderWidth;
  };
  // The last row repeats the first, so the layout must also grow back after being held at the
  // minimum.
  const std::vector<Row> rows = {
      {1000, 600, 755, 885, 755, 515, 540, 455, 705},
      {600, 300, 355, 485, 355, 215, 240, 155, 305},
      // Smaller than the limits allow: held at 600 by 300.
      {500, 200, 355, 485, 355, 215, 240, 155, 305},
      {1000, 600, 755, 885, 755, 515, 540, 455, 705},
  };
  auto check = [](const Row& r) {
    SCOPED_TRACE(std::to_string(r.width) + " by " + std::to_string(r.height));
    EXPECT_EQ(Form3->FileListBox1->Left(), r.fileListLeft);
    EXPECT_EQ(Form3->ButtonExit->Left(), r.exitLeft);
    EXPECT_EQ(Form3->ButtonSave->Left(), r.saveLeft);
    EXPECT_EQ(Form3->ButtonExit->Top(), r.rowTop);
    EXPECT_EQ(Form3->ButtonSave->Top(), r.rowTop);
    EXPECT_EQ(Form3->EditFileName->Top(), r.rowTop);
    EXPECT_EQ(Form3->LabelInstruction->Top(), r.instructionTop);
    EXPECT_EQ(Form3->FileListBox1->Height(), r.listHeight);
    EXPECT_EQ(Form3->DirectoryListBox1->Height(), r.listHeight);
    EXPECT_EQ(Form3->DirectoryListBox1->Width(), r.folderWidth);
    EXPECT_EQ(Form3->EditFileName->Width(), r.folderWidth);
    EXPECT_EQ(Form3->FileListBox1->Width(), 205);
    EXPECT_EQ(Form3->ButtonExit->Width(), 75);
    EXPECT_EQ(Form3->ButtonExit->Height(), 25);
  };
  // As the creation left it, before the first showing.
  EXPECT_EQ(Form3->Width(), 1000);
  EXPECT_EQ(Form3->Height(), 600);
  // The layout already holds before Show, at the size the creation gave.
  check(rows[0]);
  Form3->Show();
  for (const Row& r : rows) {
    Form3->SetWidth(r.width);
    Form3->SetHeight(r.height);
    // The outer size never drops below 600 by 300, so the 500 by 200 row reads back as 600 by 300
    // and must match that row's offsets.
    EXPECT_EQ(Form3->Width(), std::max(r.width, 600));
    EXPECT_EQ(Form3->Height(), std::max(r.height, 300));
    check(r);
  }
}

TEST_F(SaveDialogTest, FileListRowsAreFifteenPixelsHigh) {
  // Three names with different endings, so the list has several rows to measure.
  for (const char* name : {"a.txt", "b.doc", "c"}) WriteFile(name, "x");
  Form3->Show();
  ExpectRowHeight(*Form3->FileListBox1, 15);
}

TEST_F(SaveDialogTest, TxtIsAddedUnlessTheLastDotPieceIsTxt) {
  // The folder gives "mappa.x/rajz" a place to save into whose own dot must not count.
  MakeDir("mappa.x");
  struct Row {
    std::string typed, file;
  };
  // Only an exact lowercase "txt" after the last dot outside an apostrophe stretch stops the
  // append: "rajz.TXT" and "rajz.txt " gain ".txt", "txt" and ".txt" stay, and "a'b.txt" gains
  // ".txt" because its dot lies in the open stretch, while "a'b'.txt" closes the stretch first.
  const std::vector<Row> rows = {
      {"rajz", "rajz.txt"},
      {"rajz.txt", "rajz.txt"},
      {"rajz.TXT", "rajz.TXT.txt"},
      {"rajz.", "rajz..txt"},
      {"rajz..txt", "rajz..txt"},
      {"rajz.b", "rajz.b.txt"},
      {"txt", "txt"},
      {".txt", ".txt"},
      {"mappa.x/rajz", "mappa.x/rajz.txt"},
      {"rajz.txt ", "rajz.txt .txt"},
      {"a'b.txt", "a'b.txt.txt"},
      {"a'b'.txt", "a'b'.txt"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("typed \"" + r.typed + "\"");
    dialogs.ClearMessages();
    // Each row opens the dialog again from the main window, since a successful save hides it.
    Form1->ButtonSave->click();
    ASSERT_TRUE(Form3->Visible());
    Save(r.typed);
    EXPECT_EQ(dialogs.Messages(), std::vector<Message>{Saved(r.file)});
    EXPECT_EQ(ReadFile(r.file), kEmptyPicture);
    EXPECT_FALSE(Form3->Visible());
    // Removing the file keeps later rows that land on the same name, such as "rajz.txt" and
    // "rajz..txt", from meeting the overwrite question.
    ASSERT_EQ(::unlink(PathOf(r.file).c_str()), 0);
  }
}

TEST_F(SaveDialogTest, ANameOfDotsOnlyOrNoneGivesTheCreationErrorAndTheDialogStays) {
  Form3->Show();
  // Each braced literal becomes its own string, so the loop variable is a copy.
  for (const std::string typed : {"", ".", "..."}) {
    SCOPED_TRACE("typed \"" + typed + "\"");
    dialogs.ClearMessages();
    Save(typed);
    EXPECT_EQ(dialogs.Messages(), std::vector<Message>{CannotCreate("")});
    EXPECT_TRUE(Form3->Visible());
    // The typed text stays in the field, so it can be corrected.
    EXPECT_EQ(Form3->EditFileName->Text(), typed);
  }
}

TEST_F(SaveDialogTest, APickedNameIsSavedWithTheTxtRule) {
  struct Row {
    std::string picked, file;
  };
  // Both names exist already, yet the save writes a new file beside each: the picked name goes
  // through the same ".txt" rule, and the picked file keeps "régi".
  const std::vector<Row> rows = {{"Rajz.TXT", "Rajz.TXT.txt"}, {"README", "README.txt"}};
  for (const Row& r : rows) WriteFile(r.picked, "régi");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.picked);
    dialogs.ClearMessages();
    Form3->Show();
    Click(*Form3->FileListBox1, r.picked);
    EXPECT_EQ(Form3->EditFileName->Text(), r.picked);
    // Picking fills the name field with the bare name and the path label with the full path.
    EXPECT_EQ(Form3->LabelFilePath->Caption(), PathOf(r.picked));
    Form3->ButtonSave->click();
    EXPECT_EQ(dialogs.Messages(), std::vector<Message>{Saved(r.file)});
    EXPECT_EQ(ReadFile(r.file), kEmptyPicture);
    EXPECT_EQ(ReadFile(r.picked), "régi");
    EXPECT_FALSE(Form3->Visible());
  }
}

// The apostrophe opens a quoted stretch that runs to the end of the path, so
// the name field gets the folder's name too, which the save then looks for
// below the folder shown.
TEST_F(SaveDialogTest, APickInAFolderWithAnApostropheTakesTheFolderIntoTheName) {
  MakeDir("x'y");
  WriteFile("x'y/rajz.txt", "régi");
  Form3->Show();
  // The double-click also makes the folder current, which is why the save looks beneath it and why
  // GetCurrentDir ends at "x'y".
  DoubleClick(*Form3->DirectoryListBox1, "x'y");
  Click(*Form3->FileListBox1, "rajz.txt");
  EXPECT_EQ(Form3->LabelFilePath->Caption(), PathOf("x'y/rajz.txt"));
  EXPECT_EQ(Form3->EditFileName->Text(), "x'y/rajz.txt");

  Form3->ButtonSave->click();
  EXPECT_EQ(dialogs.Messages(),
            std::vector<Message>{CannotCreate(PathOf("x'y/x'y/rajz.txt.txt"))});
  EXPECT_TRUE(Form3->Visible());
  EXPECT_EQ(GetCurrentDir(), PathOf("x'y"));
  EXPECT_EQ(ReadFile("x'y/rajz.txt"), "régi");
}

TEST_F(SaveDialogTest, AnExistingFileIsOverwrittenOnlyOnYes) {
  WriteFile("rajz.txt", "régi");
  // The question carries "Confirm" as its caption, not the application title.
  const Message question{Kind::kConfirm, "Confirm", "A rajz.txt létezik. Felülírja ?"};
  Form3->Show();
  Click(*Form3->FileListBox1, "rajz.txt");

  // Each answer is queued before the click whose question takes it.
  dialogs.QueueConfirm(false);
  Form3->ButtonSave->click();
  EXPECT_EQ(dialogs.Messages(), std::vector<Message>{question});
  EXPECT_EQ(ReadFile("rajz.txt"), "régi");
  EXPECT_TRUE(Form3->Visible());
  // A "no" leaves both the file and the name in place.
  EXPECT_EQ(Form3->EditFileName->Text(), "rajz.txt");

  dialogs.QueueConfirm(true);
  Form3->ButtonSave->click();
  // No success message after the question.
  EXPECT_EQ(dialogs.Messages(), (std::vector<Message>{question, question}));
  EXPECT_EQ(ReadFile("rajz.txt"), kEmptyPicture);
  EXPECT_FALSE(Form3->Visible());
}

TEST_F(SaveDialogTest, ANewNameIsConfirmedAndTheNextShowingKeepsNameAndFolder) {
  MakeDir("sub");
  Form3->Show();
  DoubleClick(*Form3->DirectoryListBox1, "sub");
  Save("uj");
  EXPECT_EQ(dialogs.Messages(), std::vector<Message>{Saved("uj.txt")});
  EXPECT_FALSE(Form3->Visible());
  EXPECT_EQ(ReadFile("sub/uj.txt"), kEmptyPicture);

  Form1->ButtonSave->click();
  // The name field keeps the text as typed, "uj", without the added ".txt", while the path label
  // is emptied and nothing in the list is selected though it shows "uj.txt".
  EXPECT_EQ(Form3->EditFileName->Text(), "uj");
  EXPECT_EQ(Form3->LabelFilePath->Caption(), "");
  EXPECT_EQ(Form3->FileListBox1->Directory(), PathOf("sub"));
  EXPECT_EQ(Form3->FileListBox1->Items(), std::vector<std::string>{"uj.txt"});
  EXPECT_EQ(Form3->FileListBox1->ItemIndex(), -1);
}

// A name without folder goes to the current directory: the folder shown,
// unless the main window or the load dialog changed it since.
TEST_F(SaveDialogTest, ANameWithoutFolderLandsWhereTheCurrentDirectoryWasLeft) {
  MakeDir("sub");
  MakeDir("other");
  ShowMainWindow();
  Form1->ButtonSave->click();
  // Showing the dialog leaves the start directory current; only the double-click changes it.
  EXPECT_EQ(GetCurrentDir(), Dir());
  DoubleClick(*Form3->DirectoryListBox1, "sub");
  EXPECT_EQ(GetCurrentDir(), PathOf("sub"));
  EXPECT_EQ(Form3->FileListBox1->Directory(), PathOf("sub"));

  // The folder shown.
  Save("a");
  EXPECT_EQ(ReadFile("sub/a.txt"), kEmptyPicture);
  EXPECT_EQ(GetCurrentDir(), PathOf("sub"));

  // A shape drawn meanwhile: its autosave made the start directory current.
  Form1->ButtonSave->click();
  EXPECT_EQ(GetCurrentDir(), PathOf("sub"));
  DrawLine();
  EXPECT_EQ(GetCurrentDir(), Dir());
  Save("b");
  // The line drawn meanwhile is in the file, so the save writes the picture as it is at saving.
  EXPECT_EQ(ReadFile("b.txt"), kEmptyPicture + kDrawnLine);
  EXPECT_FALSE(Exists("sub/b.txt"));
  // Closing made the folder shown current again.
  EXPECT_EQ(GetCurrentDir(), PathOf("sub"));

  // The load dialog closed meanwhile: its folder is current.
  Form1->ButtonSave->click();
  // The load dialog is opened while the save dialog is still shown, and only the load dialog is
  // closed.
  Form1->ButtonLoad->click();
  DoubleClick(*Form4->DirectoryListBox1, "other");
  Form4->ButtonExit->click();
  EXPECT_EQ(GetCurrentDir(), PathOf("other"));
  Save("c");
  EXPECT_EQ(ReadFile("other/c.txt"), kEmptyPicture + kDrawnLine);
  // Closing after the save makes the save dialog's own folder current again, whatever was current
  // before.
  EXPECT_EQ(GetCurrentDir(), PathOf("sub"));
  EXPECT_EQ(dialogs.Messages(),
            (std::vector<Message>{Saved("a.txt"), Saved("b.txt"), Saved("c.txt")}));
}

TEST_F(SaveDialogTest, ShowingAnOpenDialogOnlyBringsItToTheFront) {
  WriteFile("rajz.txt", "régi");
  Form1->ButtonSave->click();
  Click(*Form3->FileListBox1, "rajz.txt");
  // Moving the current directory between the two clicks shows that the second one neither reloads
  // the list nor sets the current directory.
  SetCurrentDir("/");
  Form1->ButtonSave->click();
  EXPECT_EQ(Form3->FileListBox1->FileName(), PathOf("rajz.txt"));
  EXPECT_EQ(Form3->LabelFilePath->Caption(), PathOf("rajz.txt"));
  EXPECT_EQ(GetCurrentDir(), "/");
}

TEST_F(SaveDialogTest, AFolderThatHasGoneIsReportedOnShowAndKeepsTheDialogOpenOnClose) {
  MakeDir("sub");
  WriteFile("sub/rajz.txt", "x");
  Form3->Show();
  DoubleClick(*Form3->DirectoryListBox1, "sub");
  Form3->ButtonExit->click();
  ASSERT_FALSE(Form3->Visible());
  // The start directory is made current before "sub" is removed, leaving the dialog's remembered
  // folder as the only thing pointing at it.
  SetCurrentDir(Dir());
  ASSERT_EQ(::unlink(PathOf("sub/rajz.txt").c_str()), 0);
  ASSERT_EQ(::rmdir(PathOf("sub").c_str()), 0);
  const Message gone{Kind::kError, Application->Title(), "File not found."};

  // Shown all the same, with the list as it was.
  Form1->ButtonSave->click();
  EXPECT_EQ(dialogs.Messages(), std::vector<Message>{gone});
  EXPECT_TRUE(Form3->Visible());
  EXPECT_EQ(Form3->FileListBox1->Items(), std::vector<std::string>{"rajz.txt"});
  EXPECT_EQ(GetCurrentDir(), Dir());

  // Neither "Mégse" nor the close box can close it.
  Form3->ButtonExit->click();
  Form3->close();
  // The show, the "Mégse" click and the close box each report the error once.
  EXPECT_EQ(dialogs.Messages(), (std::vector<Message>{gone, gone, gone}));
  EXPECT_TRUE(Form3->Visible());

  // Opening a folder that exists recovers.
  DoubleClick(*Form3->DirectoryListBox1, StartDirItem());
  EXPECT_EQ(Form3->FileListBox1->Directory(), Dir());
  Form3->ButtonExit->click();
  EXPECT_FALSE(Form3->Visible());
  EXPECT_EQ(dialogs.Messages().size(), 3u);
}

}  // namespace
