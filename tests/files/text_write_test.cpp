// Safe writing of text files and the file system calls.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "platform/TextFileTesting.h"

namespace {

using text_file_testing::WriteStep;

// Collects every name in the folder except "." and "..", so tests can check that no temporary file
// was left. A set makes the comparison ignore the order readdir returns. A folder that cannot be
// opened gives an empty set, the same as an empty folder.
std::set<std::string> FolderEntries(const std::string& dir) {
  std::set<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return names;
  while (const dirent* entry = ::readdir(d)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.insert(name);
  }
  ::closedir(d);
  return names;
}

// Tests compare the inode before and after a write: the same number means the file was rewritten
// in place, and a new one means it was replaced by another file. If stat fails, a test failure is
// recorded and the zeroed field is returned.
ino_t InodeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  return st.st_ino;
}

// The umask can only be read by setting it, so this sets 0 and at once puts the old mask back. For
// example, a mask of 022 gives new files 0666 & ~022 = 0644.
mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// The failure a test injects: the step, the errno, and for writes the number
// of bytes after which the write fails.
struct Injection {
  // The step that should fail; hook calls for any other step pass.
  WriteStep step = WriteStep::Write;
  int err = 0;
  // Only used for the Write step; 0 makes the first write fail.
  std::size_t afterBytes = 0;
};
// Global because the hook is a plain function pointer and cannot capture test state.
Injection g_injection;

// Returning 0 lets the step go on, and a nonzero errno makes it fail. For example, with step Write
// and afterBytes equal to one chunk, calls with written below the chunk size return 0, so the
// first chunk goes out, and later calls return the injected ENOSPC.
int InjectFailure(WriteStep step, std::size_t written) {
  if (step != g_injection.step) return 0;
  if (step == WriteStep::Write && written < g_injection.afterBytes) return 0;
  return g_injection.err;
}

class WriteTextFileTest : public TempDirTest {
 protected:
  // The hook is cleared before the base class restores the directory, so a hook set by one test
  // cannot fail writes in the next.
  void TearDown() override {
    text_file_testing::SetWriteFailHook(nullptr);
    TempDirTest::TearDown();
  }

  // The global is filled before the hook is installed, so the hook never reads the previous test's
  // values.
  void Inject(WriteStep step, int err, std::size_t afterBytes = 0) {
    g_injection = {step, err, afterBytes};
    text_file_testing::SetWriteFailHook(&InjectFailure);
  }

  // Expects the write to fail with the given code and text.
  static void ExpectWriteError(const std::string& path, const std::string& text,
                               int code, const std::string& message) {
    // A missing exception is recorded as a failure. An exception of another type escapes and fails
    // the test.
    try {
      WriteTextFile(path, text);
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode(), code);
      EXPECT_EQ(e.Message(), message);
    }
  }
};

// A new file must get 0666 masked by the current umask, and the folder must hold only that file
// afterwards.
TEST_F(WriteTextFileTest, CreatesANewFileWithTheUsualPermissions) {
  const std::string text = "Kiss Anna\r\n\r\nV 1 2 3 4 clRed 3\r\n";
  WriteTextFile("new.txt", text);
  EXPECT_EQ(ReadBytes("new.txt"), text);
  EXPECT_EQ(ModeOf("new.txt"), 0666 & ~CurrentUmask());
  EXPECT_EQ(FolderEntries(root_), std::set<std::string>{"new.txt"});
}

TEST_F(WriteTextFileTest, ReplacesTheWholeContentAndKeepsThePermissions) {
  // Each mode starts from a fresh file of 5002 bytes, so a shorter text must replace it entirely
  // with no old tail left, and the mode must stay.
  for (const mode_t mode : {0600, 0640, 0604, 0755}) {
    SCOPED_TRACE(mode);
    WriteBytes("pic.txt", std::string(5000, 'o') + "\r\n");
    ASSERT_EQ(::chmod("pic.txt", mode), 0);
    WriteTextFile("pic.txt", "short\r\n");
    EXPECT_EQ(ReadBytes("pic.txt"), "short\r\n");
    EXPECT_EQ(ModeOf("pic.txt"), mode);
    EXPECT_EQ(FolderEntries(root_), std::set<std::string>{"pic.txt"});
  }
}

TEST_F(WriteTextFileTest, WritesTheFileALinkNamesAndKeepsTheLink) {
  ASSERT_EQ(::mkdir("real", 0755), 0);
  ASSERT_EQ(::mkdir("links", 0755), 0);
  WriteBytes("real/pic.txt", "old");
  ASSERT_EQ(::chmod("real/pic.txt", 0640), 0);
  // A chain: links/first -> second -> ../real/pic.txt
  ASSERT_EQ(::symlink("../real/pic.txt", "links/second"), 0);
  ASSERT_EQ(::symlink("second", "links/first"), 0);

  // Writing goes through two links; the real file and both links must survive unchanged in kind.
  WriteTextFile("links/first", "new");

  EXPECT_EQ(ReadBytes("real/pic.txt"), "new");
  EXPECT_EQ(ModeOf("real/pic.txt"), 0640u);
  for (const char* link : {"links/first", "links/second"}) {
    SCOPED_TRACE(link);
    struct stat st {};
    ASSERT_EQ(::lstat(link, &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
  }
  char target[256] = {};
  // readlink does not add a terminating zero; the zeroed buffer and the size minus one keep one.
  ASSERT_GT(::readlink("links/first", target, sizeof target - 1), 0);
  EXPECT_STREQ(target, "second");
  // The temporary file was made beside the real file, and is gone.
  EXPECT_EQ(FolderEntries(Path("real")), std::set<std::string>{"pic.txt"});
  EXPECT_EQ(FolderEntries(Path("links")), (std::set<std::string>{"first", "second"}));
}

TEST_F(WriteTextFileTest, ALinkToAMissingFileCreatesThatFile) {
  // The link points at a name that does not exist yet.
  ASSERT_EQ(::symlink("target.txt", "link.txt"), 0);
  WriteTextFile("link.txt", "text");
  EXPECT_EQ(ReadBytes("target.txt"), "text");
  struct stat st {};
  ASSERT_EQ(::lstat("link.txt", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(WriteTextFileTest, ReadOnlyFileIsAccessDeniedAndUntouched) {
  WriteBytes("pic.txt", "old content");
  ASSERT_EQ(::chmod("pic.txt", 0444), 0);
  // Skipped when access reports the file writable anyway, for example when running as root.
  if (::access("pic.txt", W_OK) == 0) {
    GTEST_SKIP() << "this user writes read-only files";
  }
  ExpectWriteError("pic.txt", "new", kIoAccessDenied, "File access denied");
  EXPECT_EQ(ReadBytes("pic.txt"), "old content");
  EXPECT_EQ(FolderEntries(root_), std::set<std::string>{"pic.txt"});
}

TEST_F(WriteTextFileTest, FolderWithoutWritePermissionWritesTheFileInPlace) {
  ASSERT_EQ(::mkdir("locked", 0755), 0);
  WriteBytes("locked/pic.txt", "old content");
  ASSERT_EQ(::chmod("locked", 0555), 0);
  // When the user may still write into a 0555 folder, nothing is tested.
  const bool denied = ::access("locked", W_OK) != 0;
  if (denied) {
    WriteTextFile("locked/pic.txt", "new");
    EXPECT_EQ(ReadBytes("locked/pic.txt"), "new");
    // No new file can be made there.
    ExpectWriteError("locked/other.txt", "x", kIoAccessDenied, "File access denied");
  }
  // The folder is made writable again before any skip, so the temporary folder can be removed.
  ASSERT_EQ(::chmod("locked", 0755), 0);
  if (!denied) GTEST_SKIP() << "this user writes into read-only folders";
}

// The same path forced by a temporary file that cannot be created; it also
// runs where the test user may write everywhere.
TEST_F(WriteTextFileTest, NoTemporaryFileMeansWritingInPlace) {
  WriteBytes("pic.txt", std::string(300, 'o'));
  ASSERT_EQ(::chmod("pic.txt", 0640), 0);
  const ino_t before = InodeOf("pic.txt");
  // A temporary file that cannot be created forces writing in place, so the inode and the mode
  // 0640 must both stay.
  Inject(WriteStep::CreateTemp, EACCES);
  WriteTextFile("pic.txt", "new\r\n");
  EXPECT_EQ(ReadBytes("pic.txt"), "new\r\n");
  EXPECT_EQ(InodeOf("pic.txt"), before);
  EXPECT_EQ(ModeOf("pic.txt"), 0640u);

  // A file that does not exist yet cannot be written in place.
  ExpectWriteError("missing.txt", "x", kIoAccessDenied, "File access denied");
  EXPECT_FALSE(FileExists("missing.txt"));
}

// Each case injects one failure and expects the old content to remain and no temporary file to be
// left. ENOSPC maps to kIoDiskFull with "Disk full", while other errno values are passed through
// with "I/O error " and the number.
TEST_F(WriteTextFileTest, AFailedWriteLeavesThePreviousContent) {
  const std::size_t chunk = text_file_testing::kWriteChunkSize;
  struct Case {
    const char* name;
    WriteStep step;
    int err;
    std::size_t afterBytes;
    int code;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"disk full midway", WriteStep::Write, ENOSPC, chunk, kIoDiskFull, "Disk full"},
      {"disk full at once", WriteStep::Write, ENOSPC, 0, kIoDiskFull, "Disk full"},
      {"flush fails", WriteStep::Sync, EIO, 0, EIO, "I/O error " + std::to_string(EIO)},
      {"rename fails", WriteStep::Rename, EBUSY, 0, EBUSY,
       "I/O error " + std::to_string(EBUSY)},
      {"no room for the temporary file", WriteStep::CreateTemp, ENOSPC, 0,
       kIoDiskFull, "Disk full"},
  };
  const std::string previous = "Kiss Anna\r\n\r\nK 1 2 3 clRed 1\r\n";
  // Three chunks plus 17 bytes, so "disk full midway" fails after the first chunk, with most of
  // the text still unwritten.
  const std::string next(3 * chunk + 17, 'n');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("pic.txt", previous);
    // Each Inject replaces the previous case's injection.
    Inject(c.step, c.err, c.afterBytes);
    ExpectWriteError("pic.txt", next, c.code, c.message);
    EXPECT_EQ(ReadBytes("pic.txt"), previous);
    EXPECT_EQ(FolderEntries(root_), std::set<std::string>{"pic.txt"});
  }
  // With the hook cleared, the same large text then writes fully, so the failures left nothing
  // that blocks later writes.
  text_file_testing::SetWriteFailHook(nullptr);
  WriteTextFile("pic.txt", next);
  EXPECT_EQ(ReadBytes("pic.txt"), next);
}

// A missing folder, a file used as a folder, and a folder used as the target each give their own
// error code and message. EISDIR is passed through unmapped.
TEST_F(WriteTextFileTest, RaisesForPathsThatCannotHoldAFile) {
  ASSERT_EQ(::mkdir("folder", 0755), 0);
  WriteBytes("plain.txt", "x");
  ExpectWriteError("nowhere/pic.txt", "x", kIoFileNotFound, "File not found");
  ExpectWriteError("plain.txt/pic.txt", "x", kIoInvalidFilename, "Invalid filename");
  ExpectWriteError("folder", "x", EISDIR, "I/O error " + std::to_string(EISDIR));
  EXPECT_EQ(FolderEntries(root_), (std::set<std::string>{"folder", "plain.txt"}));
}

class FileSystemTest : public TempDirTest {};

// Only regular files count, following links: folders, links to folders, dangling links, missing
// names and the empty path all give false.
TEST_F(FileSystemTest, FileExistsOnlyForFiles) {
  ASSERT_EQ(::mkdir("folder", 0755), 0);
  WriteBytes("file.txt", "");
  ASSERT_EQ(::symlink("file.txt", "to-file"), 0);
  ASSERT_EQ(::symlink("folder", "to-folder"), 0);
  ASSERT_EQ(::symlink("gone.txt", "dangling"), 0);
  struct Case {
    const char* path;
    bool exists;
  };
  for (const Case& c : std::vector<Case>{{"file.txt", true},
                                         {"to-file", true},
                                         {"folder", false},
                                         {"to-folder", false},
                                         {"dangling", false},
                                         {"missing.txt", false},
                                         {"", false}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileExists(c.path), c.exists);
  }
}

// Called on an existing file, it empties the file rather than failing.
TEST_F(FileSystemTest, CreateEmptyFileCreatesOrEmpties) {
  CreateEmptyFile("state.txt");
  EXPECT_TRUE(FileExists("state.txt"));
  EXPECT_EQ(ReadBytes("state.txt"), "");
  WriteBytes("state.txt", "content");
  CreateEmptyFile("state.txt");
  EXPECT_EQ(ReadBytes("state.txt"), "");
}

// The message names the lexically expanded full path: "./sub/../nodir" becomes root_/nodir even
// though sub does not exist. An empty path stays empty in the message.
TEST_F(FileSystemTest, CreateEmptyFileNamesTheFullPathAndTheReason) {
  WriteBytes("plain.txt", "x");
  struct Case {
    std::string path;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"nodir/x.txt",
       "Cannot create file \"" + root_ + "/nodir/x.txt\". No such file or directory"},
      {"./sub/../nodir/x.txt",
       "Cannot create file \"" + root_ + "/nodir/x.txt\". No such file or directory"},
      {root_ + "/plain.txt/x.txt",
       "Cannot create file \"" + root_ + "/plain.txt/x.txt\". Not a directory"},
      {"", "Cannot create file \"\". No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      CreateEmptyFile(c.path);
      ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

// Relative and absolute paths are both accepted.
TEST_F(FileSystemTest, CurrentDirectory) {
  ASSERT_EQ(::mkdir("sub", 0755), 0);
  WriteBytes("plain.txt", "x");
  SetCurrentDir("sub");
  EXPECT_EQ(GetCurrentDir(), root_ + "/sub");
  SetCurrentDir(root_);
  EXPECT_EQ(GetCurrentDir(), root_);

  struct Case {
    std::string dir;
    int code;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {"missing", kIoFileNotFound, "File not found"},
           {"", kIoFileNotFound, "File not found"},
           {"plain.txt", kIoInvalidFilename, "Invalid filename"},
       }) {
    SCOPED_TRACE(c.dir);
    try {
      SetCurrentDir(c.dir);
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode(), c.code);
      EXPECT_EQ(e.Message(), c.message);
    }
    // A failed change must leave the current directory where it was.
    EXPECT_EQ(GetCurrentDir(), root_);
  }
}

// ".." removes the previous component without following links. Doubled slashes and "." parts are
// dropped, "/../.." stays "/", a trailing slash is kept, and the empty path stays empty.
TEST_F(FileSystemTest, ExpandFileNameIsLexical) {
  ASSERT_EQ(::symlink("/usr", "link"), 0);
  struct Case {
    std::string path;
    std::string full;
  };
  for (const Case& c : std::vector<Case>{
           {"a.txt", root_ + "/a.txt"},
           {"./x/../b.txt", root_ + "/b.txt"},
           {"sub/", root_ + "/sub/"},
           {".", root_},
           {"link/../c.txt", root_ + "/c.txt"},  // links are not followed
           {"/x//y/./z", "/x/y/z"},
           {"/../..", "/"},
           {"/", "/"},
           {"", ""},
       }) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExpandFileName(c.path), c.full);
  }
}

}  // namespace
