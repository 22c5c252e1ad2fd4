// Drawing files that are no readable files at all: a folder, a symbolic link
// loop, a named pipe, a device, a file without read permission. Each ends in
// its one message or error box, and the picture, the canvas and the state
// files stay as they were.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "HostileFixture.h"
#include "platform/core/FileSystem.h"

namespace {

class UnreadableSourceTest : public HostileFileTest {};

TEST_F(UnreadableSourceTest, EndsInItsOneBoxAndLeavesThePictureAlone) {
  struct Case {
    const char* what;
    std::function<std::string(const std::string& dir)> make;  // gives the path
    bool missing;  // "nem létezik" message rather than the error box
  };
  const std::vector<Case> cases = {
      {"a folder",
       [](const std::string& dir) {
         EXPECT_EQ(::mkdir((dir + "/mappa.txt").c_str(), 0755), 0);
         return (dir + "/mappa.txt");
       },
       true},
      {"a symbolic link loop",
       [](const std::string& dir) {
         EXPECT_EQ(::symlink("hurok2.txt", (dir + "/hurok1.txt").c_str()), 0);
         EXPECT_EQ(::symlink("hurok1.txt", (dir + "/hurok2.txt").c_str()), 0);
         return (dir + "/hurok1.txt");
       },
       true},
      {"a symbolic link to itself",
       [](const std::string& dir) {
         EXPECT_EQ(::symlink("onmaga.txt", (dir + "/onmaga.txt").c_str()), 0);
         return (dir + "/onmaga.txt");
       },
       true},
      {"a named pipe with no writer",
       [](const std::string& dir) {
         EXPECT_EQ(::mkfifo((dir + "/cso.txt").c_str(), 0644), 0);
         return (dir + "/cso.txt");
       },
       false},
      {"an endless device", [](const std::string&) { return std::string("/dev/zero"); },
       false},
      {"a link to a device",
       [](const std::string& dir) {
         EXPECT_EQ(::symlink("/dev/urandom", (dir + "/zaj.txt").c_str()), 0);
         return (dir + "/zaj.txt");
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = c.make(Dir());
    Load(path);
    EXPECT_EQ(Boxes(), std::vector{c.missing ? Message("A " + path + " nem létezik.")
                                             : Error("File access denied.")});
    ExpectPreviousState();
    EXPECT_EQ(GetCurrentDir(), Dir());
  }
}

TEST_F(UnreadableSourceTest, AFileWithoutReadPermissionGivesAccessDenied) {
  WriteFile("titkos.txt", kEmptyPicture + "V 1 2 3 4 clRed 3\r\n");
  ASSERT_EQ(::chmod(PathOf("titkos.txt").c_str(), 0), 0);
  if (::access(PathOf("titkos.txt").c_str(), R_OK) == 0) {
    GTEST_SKIP() << "this user reads files without read permission (root)";
  }
  Load(PathOf("titkos.txt"));
  EXPECT_EQ(Boxes(), std::vector{Error("File access denied.")});
  ExpectPreviousState();
}

// The autosave file replaced by something hostile: the next change cannot
// write it and says so, and the backup stays; the lists keep the change.
TEST_F(UnreadableSourceTest, AnAutosaveThatCannotBeWrittenIsReported) {
  struct Case {
    const char* what;
    std::function<void(const std::string& dir)> make;
    std::string error;
  };
  const std::string autosave = PathOf("utolso_allapot.txt");
  const std::vector<Case> cases = {
      {"a folder",
       [&autosave](const std::string&) { EXPECT_EQ(::mkdir(autosave.c_str(), 0755), 0); },
       "Cannot create file \"" + autosave + "\". Is a directory"},
      {"a symbolic link loop",
       [&autosave](const std::string& dir) {
         EXPECT_EQ(::symlink("hurok.txt", autosave.c_str()), 0);
         EXPECT_EQ(::symlink("utolso_allapot.txt", (dir + "/hurok.txt").c_str()), 0);
       },
       "Cannot create file \"" + autosave + "\". Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(::unlink(autosave.c_str()), 0);
    c.make(Dir());
    dialogs.ClearMessages();
    Guarded([] {
      Form1->FormOnMouseDown(mbLeft, TShiftState{ssLeft}, 20, 300);
      Form1->FormOnMouseUp(mbLeft, TShiftState{}, 220, 320);
    });
    EXPECT_EQ(Boxes(), std::vector{Error(c.error + ".")});
    EXPECT_EQ(Form1->vonalak.size(), 2u);
    EXPECT_EQ(ReadFile("torolt_kepernyo.txt"), kBackup);
    // Put things back for the next case.
    Form1->vonalak.pop_back();
    ::unlink(PathOf("hurok.txt").c_str());
    ::rmdir(autosave.c_str());
    ::unlink(autosave.c_str());
    WriteFile("utolso_allapot.txt", kEmptyPicture + kPreviousShapes);
  }
}

}  // namespace
