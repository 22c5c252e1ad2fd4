// The load dialog: its window, the layout, the labels of the picked file, the
// load, and the re-reading of its list when it is shown and closed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "FileDialogTest.h"
#include "dialogs/RajzBetoltese.h"
#include "editor/Skicco.h"
#include "platform/qt/Application.h"
#include "platform/core/FileSystem.h"

namespace {

using Kind = ScriptedDialogs::Kind;
using Message = ScriptedDialogs::Message;

// The empty picture followed by one red shape line; loading it gives the main window exactly one
// rectangle in teglalapok, and the load copies this text into utolso_allapot.txt.
const std::string kHaz = kEmptyPicture + "T 10 20 30 40 clRed 2\r\n";
// The picked-file label's caption before any pick; a failed load with no pick leaves it in place.
const std::string kNothingPicked = "Még nincs file kiválasztva.";

class LoadDialogTest : public FileDialogTest {
 protected:
  // Creates the windows without showing them, so each test starts with the load dialog's lists on
  // the start directory.
  void SetUp() override {
    FileDialogTest::SetUp();
    CreateWindows();
  }
  // The expected box for a load whose file is missing: the application title and the name. An
  // empty path gives the name "", and a file removed after its pick gives its full path.
  static Message Missing(const std::string& name) {
    return {Kind::kMessage, Application->Title(), "A " + name + " nem létezik."};
  }
};

// Checked before the first showing. The focus order starts from the window itself, so the drive
// selector gets the first Tab.
TEST_F(LoadDialogTest, WindowDescription) {
  EXPECT_EQ(Form4->Caption(), "Rajz Betoltese");
  EXPECT_EQ(Form4->ButtonLoad->Caption(), "Rajz Betöltése (*.txt)");
  EXPECT_EQ(Form4->ButtonExit->Caption(), "Mégse");
  EXPECT_EQ(Form4->LabelSelectedFolderFile->Caption(), "");
  EXPECT_EQ(Form4->LabelSelectedFile->Caption(), kNothingPicked);
  EXPECT_EQ(Form4->LoadFolderAndFileName, "");
  EXPECT_EQ(Form4->FileListBox1->Mask(), "*.txt");
  EXPECT_EQ(Form4->FileListBox1->Directory(), Dir());
  EXPECT_EQ(Form4->DirectoryListBox1->Directory(), Dir());
  EXPECT_EQ(Form4->DriveComboBox1->geometry(), QRect(8, 8, 145, 21));
  EXPECT_EQ(Form4->LabelSelectedFolderFile->pos(), QPoint(159, 8));
  EXPECT_EQ(Form4->DirectoryListBox1->Top(), 35);
  EXPECT_EQ(Form4->FileListBox1->Top(), 35);
  EXPECT_EQ(Form4->LabelSelectedFile->Height(), 15);
  EXPECT_GE(Form4->LabelSelectedFile->Width(), Form4->LabelSelectedFile->sizeHint().width());
  EXPECT_FALSE(Form4->ButtonLoad->isDefault());
  const std::vector<QWidget*> order = {Form4->DriveComboBox1, Form4->DirectoryListBox1,
                                       Form4->FileListBox1, Form4->ButtonLoad,
                                       Form4->ButtonExit};
  EXPECT_EQ(FocusOrder(order), order);
}

// The dialog's outer size is first 1000 by 600 before any showing, so the layout is checked both
// before and after Show.
TEST_F(LoadDialogTest, LayoutFollowsTheOuterSize) {
  struct Row {
    int width, height;
    int fileListLeft, folderWidth, exitLeft, loadLeft, rowTop, labelTop, listHeight;
  };
  // Each column moves by exactly the change in size. Width 1000 to 600 moves the file list from
  // 815 to 415 and the Load button from 628 to 228; height 600 to 300 moves the button row from
  // 515 to 215 and shrinks the lists from 455 to 155. The repeated first row shows the layout
  // growing back after a shrink.
  const std::vector<Row> rows = {
      {1000, 600, 815, 765, 8, 628, 515, 540, 455},
      {600, 300, 415, 365, 8, 228, 215, 240, 155},
      {1000, 600, 815, 765, 8, 628, 515, 540, 455},
      // Smaller than the limits allow: held at 600 by 300.
      {10, 10, 415, 365, 8, 228, 215, 240, 155},
  };
  auto check = [](const Row& r) {
    SCOPED_TRACE(std::to_string(r.width) + " by " + std::to_string(r.height));
    EXPECT_EQ(Form4->FileListBox1->Left(), r.fileListLeft);
    EXPECT_EQ(Form4->DirectoryListBox1->Width(), r.folderWidth);
    EXPECT_EQ(Form4->ButtonExit->Left(), r.exitLeft);
    EXPECT_EQ(Form4->ButtonLoad->Left(), r.loadLeft);
    EXPECT_EQ(Form4->LabelSelectedFile->Left(), r.loadLeft);
    // The Load button's right edge lines up with the folder list's right edge at every size.
    EXPECT_EQ(Form4->ButtonLoad->Left() + Form4->ButtonLoad->Width(),
              Form4->DirectoryListBox1->Left() + Form4->DirectoryListBox1->Width());
    EXPECT_EQ(Form4->ButtonExit->Top(), r.rowTop);
    EXPECT_EQ(Form4->ButtonLoad->Top(), r.rowTop);
    EXPECT_EQ(Form4->LabelSelectedFile->Top(), r.labelTop);
    EXPECT_EQ(Form4->FileListBox1->Height(), r.listHeight);
    EXPECT_EQ(Form4->DirectoryListBox1->Height(), r.listHeight);
    EXPECT_EQ(Form4->FileListBox1->Width(), 145);
  };
  EXPECT_EQ(Form4->Width(), 1000);
  EXPECT_EQ(Form4->Height(), 600);
  check(rows[0]);
  Form4->Show();
  for (const Row& r : rows) {
    Form4->SetWidth(r.width);
    Form4->SetHeight(r.height);
    check(r);
  }
}

TEST_F(LoadDialogTest, FileListRowsAreFifteenPixelsHigh) {
  // Three files, because ExpectRowHeight needs at least three rows.
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) WriteFile(name, "x");
  Form4->Show();
  ExpectRowHeight(*Form4->FileListBox1, 15);
}

TEST_F(LoadDialogTest, OnlyTheTxtFilesAreListedAndNoneIsSelected) {
  MakeDir("sub");
  // Only B.TXT and rajz.txt may be listed. The .doc, the .bak, the dot-started name and the folder
  // mappa.txt are left out, so the mask matches the ending in either case and lists only files.
  for (const char* name : {"rajz.txt", "B.TXT", "kep.doc", "rajz.txt.bak", ".rejtett.txt"}) {
    WriteFile(std::string("sub/") + name, "x");
  }
  MakeDir("sub/mappa.txt");
  Form1->ButtonLoad->click();
  // The start directory already holds the program's own two files.
  EXPECT_EQ(Form4->FileListBox1->Items(),
            (std::vector<std::string>{"torolt_kepernyo.txt", "utolso_allapot.txt"}));
  DoubleClick(*Form4->DirectoryListBox1, "sub");
  EXPECT_EQ(Form4->FileListBox1->Items(), (std::vector<std::string>{"B.TXT", "rajz.txt"}));
  EXPECT_EQ(Form4->FileListBox1->ItemIndex(), -1);
  EXPECT_EQ(Form4->LabelSelectedFolderFile->Caption(), "");
}

TEST_F(LoadDialogTest, APickedFileIsNamedByTheLabelsAndLoaded) {
  struct Row {
    std::string folder, label;
  };
  // The apostrophe opens a quoted stretch that runs to the end of the path.
  const std::vector<Row> rows = {{"rajzok", "haz.txt betöltése."},
                                 {"x'y", "x'y/haz.txt betöltése."}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.folder);
    MakeDir(r.folder);
    WriteFile(r.folder + "/haz.txt", kHaz);
    // Emptied, so that the load's rewrite of the last state can be seen.
    WriteFile("utolso_allapot.txt", "");
    // Cleared, so that only the loaded rectangle is counted.
    Form1->ClearShapes();
    Form1->ButtonLoad->click();
    DoubleClick(*Form4->DirectoryListBox1, r.folder);
    Click(*Form4->FileListBox1, "haz.txt");
    const std::string path = PathOf(r.folder + "/haz.txt");
    EXPECT_EQ(Form4->LoadFolderAndFileName, path);
    EXPECT_EQ(Form4->LabelSelectedFolderFile->Caption(), path);
    EXPECT_EQ(Form4->LabelSelectedFile->Caption(), r.label);

    Form4->ButtonLoad->click();
    EXPECT_TRUE(dialogs.Messages().empty());
    ASSERT_EQ(Form1->teglalapok.size(), 1u);
    EXPECT_EQ(Form1->teglalapok[0].color, clRed);
    EXPECT_EQ(ReadFile("utolso_allapot.txt"), kHaz);
    EXPECT_FALSE(Form4->Visible());
    // Closing re-read the list: its folder is current and nothing is picked,
    // while the label keeps the name.
    EXPECT_EQ(GetCurrentDir(), PathOf(r.folder));
    EXPECT_EQ(Form4->LoadFolderAndFileName, "");
    EXPECT_EQ(Form4->LabelSelectedFolderFile->Caption(), "");
    EXPECT_EQ(Form4->LabelSelectedFile->Caption(), r.label);
    // Back to the start directory for the next row.
    Form1->ButtonLoad->click();
    // The item naming the start directory brings both lists and the current directory back to
    // Dir().
    DoubleClick(*Form4->DirectoryListBox1, StartDirItem());
    Form4->ButtonExit->click();
  }
}

// Every re-read empties the path: a showing, a change of folder, a close.
TEST_F(LoadDialogTest, WithoutAPickSinceTheLastReReadTheLoadFindsNoFile) {
  MakeDir("masik");
  WriteFile("haz.txt", kHaz);
  // Emptied, so that a failed load can be shown to leave it untouched.
  WriteFile("utolso_allapot.txt", "");
  struct Row {
    std::string what;
    std::function<void()> act;
  };
  // Each act ends just after a re-read: none, a folder change, or a close and a new showing.
  const std::vector<Row> rows = {
      {"no pick", [] {}},
      {"another folder opened",
       [this] {
         Click(*Form4->FileListBox1, "haz.txt");
         DoubleClick(*Form4->DirectoryListBox1, "masik");
       }},
      {"closed and shown again",
       [] {
         Click(*Form4->FileListBox1, "haz.txt");
         Form4->ButtonExit->click();
         Form1->ButtonLoad->click();
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Cleared, so that each row counts only its own box.
    dialogs.ClearMessages();
    Form1->ButtonLoad->click();
    r.act();
    EXPECT_EQ(Form4->LoadFolderAndFileName, "");
    Form4->ButtonLoad->click();
    EXPECT_EQ(dialogs.Messages(), std::vector<Message>{Missing("")});
    EXPECT_FALSE(Form4->Visible());
    EXPECT_EQ(Form1->shapes.Count(), 0u);
    EXPECT_EQ(ReadFile("utolso_allapot.txt"), "");
    // A pick sets the label, and later re-reads leave it set even though they empty the path.
    EXPECT_EQ(Form4->LabelSelectedFile->Caption(),
              r.what == "no pick" ? kNothingPicked : "haz.txt betöltése.");
    // Only the folder-change row leaves the dialog in masik.
    if (Form4->DirectoryListBox1->Directory() != Dir()) {
      Form1->ButtonLoad->click();
      DoubleClick(*Form4->DirectoryListBox1, StartDirItem());
      Form4->ButtonExit->click();
    }
  }
}

TEST_F(LoadDialogTest, APickedFileThatHasGoneOnlyGivesTheMessage) {
  WriteFile("haz.txt", kHaz);
  Form1->ButtonLoad->click();
  Click(*Form4->FileListBox1, "haz.txt");
  // unlink returns 0 once the file is removed, so the pick now names a file that no longer exists.
  ASSERT_EQ(::unlink(PathOf("haz.txt").c_str()), 0);
  Form4->ButtonLoad->click();
  EXPECT_EQ(dialogs.Messages(), std::vector<Message>{Missing(PathOf("haz.txt"))});
  EXPECT_FALSE(Form4->Visible());
  EXPECT_EQ(Form1->shapes.Count(), 0u);
}

TEST_F(LoadDialogTest, ShowingAnOpenDialogOnlyBringsItToTheFront) {
  WriteFile("haz.txt", kHaz);
  Form1->ButtonLoad->click();
  Click(*Form4->FileListBox1, "haz.txt");
  // A re-read would make the list's folder current again, so a "/" that survives shows that no
  // re-read happened.
  SetCurrentDir("/");
  Form1->ButtonLoad->click();
  EXPECT_EQ(Form4->LoadFolderAndFileName, PathOf("haz.txt"));
  EXPECT_EQ(GetCurrentDir(), "/");
}

}  // namespace
