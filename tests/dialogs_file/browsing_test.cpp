// What both file dialogs share: every showing turns the cursor back to the
// arrow, a drive picked opens its top folder in the folder list, and a folder
// opened there moves the file list.
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "FileDialogTest.h"
#include "dialogs/RajzBetoltese.h"
#include "dialogs/RajzMentese.h"
#include "platform/qt/Application.h"
#include "platform/qt/FileCtrl.h"
#include "platform/core/FileSystem.h"

namespace {

struct Browser {
  const char* name;
  TForm* form;
  TDriveComboBox* drives;
  TDirectoryListBox* folders;
  TFileListBox* files;
};

class BrowsingTest : public FileDialogTest {
 protected:
  void SetUp() override {
    FileDialogTest::SetUp();
    CreateWindows();
    MakeDir("a");
    MakeDir("a/b");
    WriteFile("a/b/rajz.txt", "x");
    browsers = {
        {"save", Form3, Form3->DriveComboBox1, Form3->DirectoryListBox1, Form3->FileListBox1},
        {"load", Form4, Form4->DriveComboBox1, Form4->DirectoryListBox1, Form4->FileListBox1},
    };
  }
  std::vector<Browser> browsers;
};

// The main window leaves the cross cursor on when the pointer leaves it over
// a shape or in a drag.
TEST_F(BrowsingTest, EveryShowingTurnsTheCrossCursorBackToTheArrow) {
  for (const Browser& b : browsers) {
    SCOPED_TRACE(b.name);
    for (const char* showing : {"first showing", "showing after a close"}) {
      SCOPED_TRACE(showing);
      Screen::SetCursor(crCross);
      ASSERT_EQ(Screen::Cursor(), crCross);
      b.form->Show();
      EXPECT_EQ(Screen::Cursor(), crDefault);
      b.form->Close();
    }
  }
  EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(BrowsingTest, OpeningAFolderMovesTheFileList) {
  for (const Browser& b : browsers) {
    SCOPED_TRACE(b.name);
    b.form->Show();
    // The drive selector's first event named the drive the lists are on.
    EXPECT_EQ(b.folders->Directory(), Dir());
    EXPECT_EQ(b.files->Directory(), Dir());

    DoubleClick(*b.folders, "a");
    EXPECT_EQ(b.files->Directory(), PathOf("a"));
    QTest::keyClick(b.folders, Qt::Key_Down);
    QTest::keyClick(b.folders, Qt::Key_Return);
    EXPECT_EQ(b.folders->Directory(), PathOf("a/b"));
    EXPECT_EQ(b.files->Directory(), PathOf("a/b"));
    EXPECT_EQ(b.files->Items(), std::vector<std::string>{"rajz.txt"});
    EXPECT_EQ(GetCurrentDir(), PathOf("a/b"));
    b.form->Close();
    EXPECT_EQ(GetCurrentDir(), PathOf("a/b"));
  }
  // Each dialog keeps its own folder.
  SetCurrentDir(Dir());
  Form3->Show();
  DoubleClick(*Form3->DirectoryListBox1, StartDirItem());
  Form3->Close();
  Form4->Show();
  EXPECT_EQ(Form4->FileListBox1->Directory(), PathOf("a/b"));
  EXPECT_EQ(GetCurrentDir(), PathOf("a/b"));
  EXPECT_TRUE(dialogs.Messages().empty());
}

// Only the mounts of the machine can be picked; a further entry that names a
// folder stands in for another drive here.
TEST_F(BrowsingTest, PickingAnotherDriveOpensItsTopFolderInBothLists) {
  for (const Browser& b : browsers) {
    SCOPED_TRACE(b.name);
    b.form->Show();
    b.drives->addItem("b", QByteArray::fromStdString(PathOf("a/b")));
    b.drives->setCurrentIndex(b.drives->count() - 2);
    QTest::keyClick(b.drives, Qt::Key_Down);
    EXPECT_EQ(b.drives->Drive(), PathOf("a/b"));
    EXPECT_EQ(b.folders->Directory(), PathOf("a/b"));
    EXPECT_EQ(b.files->Directory(), PathOf("a/b"));
    EXPECT_EQ(GetCurrentDir(), PathOf("a/b"));
    b.form->Close();
  }
  EXPECT_TRUE(dialogs.Messages().empty());
}

}  // namespace
