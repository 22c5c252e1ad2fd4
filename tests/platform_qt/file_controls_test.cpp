// The browsing controls on their own: what the file list lists and when, its
// selection and full path, the folder list's opening of folders, the drive
// selector, and the current directory that the lists set.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/qt/FileCtrl.h"
#include "platform/core/FileSystem.h"
#include "platform/qt/Forms.h"
#include "support/ListClicks.h"
#include "support/StartDirFixture.h"

namespace {

using Kind = ScriptedDialogs::Kind;
using Names = std::vector<std::string>;

// Each test builds its controls on a fresh form; the form is made after the base fixture's SetUp
// and destroyed before its TearDown, so nothing on it outlives the start directory the base
// provides.
class FileControlsTest : public StartDirTest {
 protected:
  void SetUp() override {
    StartDirTest::SetUp();
    form = std::make_unique<TForm>();
    // The 600 x 400 client area holds both the folder list (x 10..290) and the file list (x
    // 300..550) that the tests place side by side.
    form->SetClientSize(600, 400);
  }
  void TearDown() override {
    form.reset();
    StartDirTest::TearDown();
  }

  // A file list over the start directory that counts its change events.
  TFileListBox* MakeFileList() {
    auto* list = new TFileListBox(form.get());
    list->SetBounds(300, 10, 250, 300);
    // Each change event records FileName at the moment it fires, so a test checks both how many
    // events came and what was selected at each: an entry of "" means a re-read with nothing
    // selected.
    list->OnChange = [this, list] { changes.push_back(list->FileName()); };
    return list;
  }

  std::unique_ptr<TForm> form;
  // The FileName seen by each change event.
  Names changes;
};

// The cases fix the rules: letter case is ignored for non-ASCII letters too, "*.txt" must match to
// the end of the name, "*.*" and "rajz.*" also match names with no dot, and "?" stands for exactly
// one character.
TEST(MaskTest, WildcardsMatchWithoutLetterCase) {
  struct Case {
    const char* name;
    const char* mask;
    bool matches;
  };
  const std::vector<Case> cases = {
      {"rajz.txt", "*.txt", true},     {"RAJZ.TXT", "*.txt", true},
      {"Ábra.TXT", "ábra.txt", true},  {"rajz.txt.bak", "*.txt", false},
      {"rajztxt", "*.txt", false},     {"README", "*.*", true},
      {"a.b.c", "*.*", true},          {"rajz", "rajz.*", true},
      {"rajz.doc", "rajz.*", true},    {"ab", "a?", true},
      {"a", "a?", false},              {"abc", "a*c*", true},
      {"abd", "a*c*", false},
  };
  for (const Case& c : cases) {
    // Streaming the name and mask makes a failure say which case broke.
    EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
  }
}

// Only visible entries that are files, or links to files, are listed: the folder "mappa.txt", the
// dot file and the dangling link are left out even though they match the mask, and the names sort
// without letter case with "ábra.txt" after "Zebra.txt".
TEST_F(FileControlsTest, FileListListsThePlainVisibleFilesThatMatchSortedWithNoneSelected) {
  for (const char* name : {"b.txt", "A.TXT", "c.Txt", "notes", "a.txt.bak", ".rejtett.txt",
                           "ábra.txt", "Zebra.txt"}) {
    WriteFile(name, "x");
  }
  MakeDir("mappa.txt");
  ASSERT_EQ(::symlink(PathOf("b.txt").c_str(), PathOf("link.txt").c_str()), 0);
  // broken.txt points at a path that is never made, so it must not be listed.
  ASSERT_EQ(::symlink(PathOf("nincs").c_str(), PathOf("broken.txt").c_str()), 0);
  TFileListBox* list = MakeFileList();
  list->SetMask("*.txt");
  form->Show();
  EXPECT_EQ(list->Items(), (Names{"A.TXT", "b.txt", "c.Txt", "link.txt", "Zebra.txt", "ábra.txt"}));
  EXPECT_EQ(Texts(*list), list->Items());
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_EQ(list->FileName(), "");
  // The first showing is the first read, and it fires one change with nothing selected.
  EXPECT_EQ(changes, (Names{""}));

  // A new mask re-reads at once and fires a second change; "*.*" adds "notes" and "a.txt.bak" but
  // still not the folder or the dot file.
  list->SetMask("*.*");
  EXPECT_EQ(list->Items(), (Names{"A.TXT", "a.txt.bak", "b.txt", "c.Txt", "link.txt", "notes",
                                  "Zebra.txt", "ábra.txt"}));
  EXPECT_EQ(changes.size(), 2u);
  // The same mask again re-reads nothing.
  list->SetMask("*.*");
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(FileControlsTest, FileListReadsNothingBeforeItsWindowFirstShows) {
  MakeDir("sub");
  WriteFile("sub/rajz.txt", "x");
  TFileListBox* list = MakeFileList();
  // "sub" is relative to the start directory; the list stores it as a full path without reading it
  // yet.
  list->SetDirectory("sub");
  list->Update();
  EXPECT_EQ(list->Directory(), PathOf("sub"));
  EXPECT_TRUE(list->Items().empty());
  EXPECT_TRUE(changes.empty());
  // Before the first read, the process's current directory is left alone.
  EXPECT_EQ(GetCurrentDir(), Dir());

  form->Show();
  EXPECT_EQ(list->Items(), (Names{"rajz.txt"}));
  EXPECT_EQ(changes, (Names{""}));
  // Reading a folder makes it the process's current directory.
  EXPECT_EQ(GetCurrentDir(), PathOf("sub"));
  // Later showings leave the list to its owner.
  form->Close();
  form->Show();
  // Still one event: the second Show did not re-read.
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(FileControlsTest, FileListSelectionGivesTheFullPathAndEveryReReadClearsIt) {
  WriteFile("egy.txt", "x");
  WriteFile("ketto.txt", "x");
  TFileListBox* list = MakeFileList();
  form->Show();
  changes.clear();

  Click(*list, "ketto.txt");
  // Rows follow the sorted names, so "ketto.txt" is row 1 after "egy.txt".
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(list->FileName(), PathOf("ketto.txt"));
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_EQ(list->FileName(), PathOf("egy.txt"));
  EXPECT_EQ(changes, (Names{PathOf("ketto.txt"), PathOf("egy.txt")}));

  // A re-read lists files made meanwhile and makes the folder current again.
  WriteFile("harom.txt", "x");
  // Moving the current directory away shows that the re-read below sets it back to the listed
  // folder.
  SetCurrentDir("/");
  list->Update();
  EXPECT_EQ(list->Items(), (Names{"egy.txt", "harom.txt", "ketto.txt"}));
  EXPECT_EQ(list->FileName(), "");
  EXPECT_EQ(GetCurrentDir(), Dir());
  // A re-read fires a change whose FileName is empty, since the re-read dropped the selection.
  EXPECT_EQ(changes.back(), "");
}

TEST_F(FileControlsTest, FileNameWriteMovesTheListToAFolderOrSelectsAFile) {
  MakeDir("sub");
  WriteFile("sub/rajz.txt", "x");
  WriteFile("sub/masik.txt", "x");
  TFileListBox* list = MakeFileList();
  form->Show();
  changes.clear();

  // A folder path, relative to the listed folder, with a "/" at the end.
  list->SetFileName("sub/");
  EXPECT_EQ(list->Directory(), PathOf("sub"));
  EXPECT_EQ(GetCurrentDir(), PathOf("sub"));
  EXPECT_EQ(list->Items(), (Names{"masik.txt", "rajz.txt"}));
  // Moving to the folder re-reads it, which fires exactly one change with nothing selected.
  EXPECT_EQ(changes, (Names{""}));
  // Its own folder again: nothing happens.
  list->SetFileName(PathOf("sub"));
  // The same folder, given as a full path without the trailing "/", counts as no move: no event
  // fires.
  EXPECT_EQ(changes.size(), 1u);

  list->SetFileName(PathOf("sub/rajz.txt"));
  EXPECT_EQ(list->FileName(), PathOf("sub/rajz.txt"));
  EXPECT_EQ(changes.back(), PathOf("sub/rajz.txt"));
}

TEST_F(FileControlsTest, FileListOfAFolderThatHasGoneRaisesAndStaysAsItWas) {
  MakeDir("sub");
  WriteFile("sub/rajz.txt", "x");
  TFileListBox* list = MakeFileList();
  list->SetDirectory("sub");
  form->Show();
  changes.clear();
  Click(*list, "rajz.txt");
  ASSERT_EQ(::unlink(PathOf("sub/rajz.txt").c_str()), 0);
  ASSERT_EQ(::rmdir(PathOf("sub").c_str()), 0);
  // Reading "sub" made it current and it has just been removed, so the start directory is made
  // current again to check that the failed Update leaves it there.
  SetCurrentDir(Dir());

  try {
    list->Update();
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& error) {
    // The error text has no final full stop; the folder list's dialog in a later test shows one.
    EXPECT_EQ(error.Message(), "File not found");
  }
  EXPECT_EQ(list->Items(), (Names{"rajz.txt"}));
  EXPECT_EQ(list->FileName(), PathOf("sub/rajz.txt"));
  EXPECT_EQ(GetCurrentDir(), Dir());
  // Moving it to a folder that does not exist keeps its folder.
  EXPECT_THROW(list->SetDirectory(PathOf("nincs")), EInOutError);
  EXPECT_EQ(list->Directory(), PathOf("sub"));
  // The only change event is the click's; neither failure fired one.
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(FileControlsTest, FolderListShowsThePathAndTheVisibleSubfoldersAndOpensOnDoubleClick) {
  MakeDir("b_mappa");
  MakeDir("A_mappa");
  MakeDir(".rejtett");
  MakeDir("A_mappa/belso");
  WriteFile("fajl", "x");
  // The folder list reads the start directory when shown; the hidden folder, the file and the
  // nested "belso" must not appear.
  auto* folders = new TDirectoryListBox(form.get());
  folders->SetBounds(10, 10, 280, 380);
  int opened = 0;
  folders->OnChange = [&opened] { ++opened; };
  form->Show();

  // The root, each folder down to the one shown, then its subfolders.
  Names expected{"/"};
  // Splits Dir() into its parts after the leading "/": for "/tmp/x", at = 1 finds "/" at 4 and
  // pushes "tmp", then at = 5 finds none, end becomes size 6, it pushes "x", and at = 7 ends the
  // loop.
  for (std::size_t at = 1; at < Dir().size();) {
    const std::size_t end = std::min(Dir().find('/', at), Dir().size());
    expected.push_back(Dir().substr(at, end - at));
    at = end + 1;
  }
  const Names path = expected;
  expected.push_back("A_mappa");
  expected.push_back("b_mappa");
  EXPECT_EQ(Texts(*folders), expected);
  // The highlighted row is the listed folder itself, the last part of the path.
  EXPECT_EQ(folders->currentRow(), static_cast<int>(path.size()) - 1);

  // A single click only highlights.
  Click(*folders, "b_mappa");
  EXPECT_EQ(folders->Directory(), Dir());
  EXPECT_EQ(opened, 0);

  // Moving the current directory away shows that opening a folder makes it current.
  SetCurrentDir("/");
  DoubleClick(*folders, "A_mappa");
  EXPECT_EQ(folders->Directory(), PathOf("A_mappa"));
  EXPECT_EQ(GetCurrentDir(), PathOf("A_mappa"));
  EXPECT_EQ(opened, 1);
  // Only an opened folder shows its subfolders, so "belso" now comes last.
  EXPECT_EQ(Texts(*folders).back(), "belso");

  // Enter opens the highlighted item: here the start directory, one up.
  folders->setCurrentRow(static_cast<int>(path.size()) - 1);
  QTest::keyClick(folders, Qt::Key_Return);
  EXPECT_EQ(folders->Directory(), Dir());
  EXPECT_EQ(GetCurrentDir(), Dir());
  EXPECT_EQ(opened, 2);
  // No error dialog came from either opening.
  EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(FileControlsTest, OpeningAFolderThatHasGoneShowsTheErrorAndChangesNothing) {
  MakeDir("eltunik");
  auto* folders = new TDirectoryListBox(form.get());
  folders->SetBounds(10, 10, 280, 380);
  int opened = 0;
  folders->OnChange = [&opened] { ++opened; };
  form->Show();
  const Names before = Texts(*folders);
  ASSERT_EQ(::rmdir(PathOf("eltunik").c_str()), 0);
  SetCurrentDir("/");

  // The folder was removed after the list was read, so its row is still there to double-click.
  DoubleClick(*folders, "eltunik");
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].kind, Kind::kError);
  EXPECT_EQ(dialogs.Messages()[0].text, "File not found.");
  EXPECT_EQ(folders->Directory(), Dir());
  EXPECT_EQ(Texts(*folders), before);
  // A failed opening does not change the current directory either.
  EXPECT_EQ(GetCurrentDir(), "/");
  EXPECT_EQ(opened, 0);

  // The folder list re-reads its folder when it is shown again.
  form->Close();
  form->Show();
  // Unlike the file list, the folder list re-reads on every showing, so the removed folder's row
  // is gone.
  EXPECT_EQ(Texts(*folders).size(), before.size() - 1);
}

TEST_F(FileControlsTest, DriveSelectorListsTheRootFirstAndFiresOnceWhenFirstShown) {
  auto* drives = new TDriveComboBox(form.get());
  drives->SetBounds(10, 10, 200, 21);
  Names fired;
  drives->OnChange = [&fired, drives] { fired.push_back(drives->Drive()); };
  // The drive is known before showing and reading it fires nothing.
  EXPECT_EQ(drives->Drive(), DriveOf(Dir()));
  EXPECT_TRUE(fired.empty());

  form->Show();
  EXPECT_EQ(fired, (Names{DriveOf(Dir())}));
  ASSERT_GE(drives->count(), 1);
  EXPECT_EQ(drives->itemText(0).toStdString(), "/");
  EXPECT_EQ(drives->currentText().toStdString(), DriveOf(Dir()));
  const Names mounted = MountedDrives();
  // The first entry is the root; the rest must be in sorted order.
  EXPECT_TRUE(std::is_sorted(mounted.begin() + 1, mounted.end()));
  form->Close();
  form->Show();
  // A later showing does not fire again.
  EXPECT_EQ(fired.size(), 1u);
}

}  // namespace
