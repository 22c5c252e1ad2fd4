// Safe writing of text files, and the clean-up of what interrupted writes
// left behind.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/SafeWrite.h"
#include "platform/SafeWriteTesting.h"

namespace {

using safe_write_testing::WriteStep;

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

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  return st.st_ino;
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// The failure a test injects: the step, the errno, and for writes the number
// of bytes after which the write fails.
struct Injection {
  WriteStep step = WriteStep::Write;
  int err = 0;
  std::size_t afterBytes = 0;
};
Injection g_injection;

int InjectFailure(WriteStep step, std::size_t written) {
  if (step != g_injection.step) return 0;
  if (step == WriteStep::Write && written < g_injection.afterBytes) return 0;
  return g_injection.err;
}

class WriteTextFileTest : public TempDirTest {
 protected:
  void TearDown() override {
    safe_write_testing::SetWriteFailHook(nullptr);
    TempDirTest::TearDown();
  }

  void Inject(WriteStep step, int err, std::size_t afterBytes = 0) {
    g_injection = {step, err, afterBytes};
    safe_write_testing::SetWriteFailHook(&InjectFailure);
  }

  // Expects the write to fail with the given code and text.
  static void ExpectWriteError(const std::string& path, const std::string& text,
                               int code, const std::string& message) {
    try {
      WriteTextFile(path, text);
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode(), code);
      EXPECT_EQ(e.Message(), message);
    }
  }
};

TEST_F(WriteTextFileTest, CreatesANewFileWithTheUsualPermissions) {
  const std::string text = "Kiss Anna\r\n\r\nV 1 2 3 4 clRed 3\r\n";
  WriteTextFile("new.txt", text);
  EXPECT_EQ(ReadBytes("new.txt"), text);
  EXPECT_EQ(ModeOf("new.txt"), 0666 & ~CurrentUmask());
  EXPECT_EQ(FolderEntries(root_), std::set<std::string>{"new.txt"});
}

// The temporary file is made private; a new file still ends up with what
// the umask leaves of 0666, whatever the umask is at the time, and a
// replaced file with its own mode.
TEST_F(WriteTextFileTest, NewFilesFollowTheUmaskReplacedOnesKeepTheirMode) {
  struct RestoreUmask {
    const mode_t saved = ::umask(022);
    ~RestoreUmask() { ::umask(saved); }
  } restore;
  for (const mode_t mask : {0000, 0002, 0022, 0027, 0077, 0237}) {
    SCOPED_TRACE(::testing::Message() << std::oct << mask);
    WriteBytes("old.txt", "old");
    ASSERT_EQ(::chmod("old.txt", 0664), 0);
    ::umask(mask);
    WriteTextFile("new.txt", "text");
    WriteTextFile("old.txt", "text");
    ::umask(022);
    EXPECT_EQ(ModeOf("new.txt"), 0666 & ~mask);
    EXPECT_EQ(ModeOf("old.txt"), 0664u);
    ASSERT_EQ(::unlink("new.txt"), 0);
    ASSERT_EQ(::unlink("old.txt"), 0);
  }
}

TEST_F(WriteTextFileTest, ReplacesTheWholeContentAndKeepsThePermissions) {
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
  ASSERT_GT(::readlink("links/first", target, sizeof target - 1), 0);
  EXPECT_STREQ(target, "second");
  // The temporary file was made beside the real file, and is gone.
  EXPECT_EQ(FolderEntries(Path("real")), std::set<std::string>{"pic.txt"});
  EXPECT_EQ(FolderEntries(Path("links")), (std::set<std::string>{"first", "second"}));
}

TEST_F(WriteTextFileTest, ALinkToAMissingFileCreatesThatFile) {
  ASSERT_EQ(::symlink("target.txt", "link.txt"), 0);
  WriteTextFile("link.txt", "text");
  EXPECT_EQ(ReadBytes("target.txt"), "text");
  struct stat st {};
  ASSERT_EQ(::lstat("link.txt", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// Decided by the file's mode, so also a user who may write any file (root)
// is refused.
TEST_F(WriteTextFileTest, ReadOnlyFileIsAccessDeniedAndUntouched) {
  for (const mode_t mode : {0444, 0400, 0555, 0000}) {
    SCOPED_TRACE(::testing::Message() << std::oct << mode);
    WriteBytes("pic.txt", "old content");
    ASSERT_EQ(::chmod("pic.txt", mode), 0);
    const ino_t before = InodeOf("pic.txt");
    ExpectWriteError("pic.txt", "new", kIoAccessDenied, "File access denied");
    EXPECT_EQ(InodeOf("pic.txt"), before);
    EXPECT_EQ(ModeOf("pic.txt"), mode);
    EXPECT_EQ(FolderEntries(root_), std::set<std::string>{"pic.txt"});
    // Readable again for the check also when the tests do not run as root.
    ASSERT_EQ(::chmod("pic.txt", 0644), 0);
    EXPECT_EQ(ReadBytes("pic.txt"), "old content");
  }
}

// A file with a second name is rewritten as the same file, so both names
// show the new picture.
TEST_F(WriteTextFileTest, AFileWithSeveralLinksStaysOneFile) {
  ASSERT_EQ(::mkdir("other", 0755), 0);
  WriteBytes("pic.txt", std::string(5000, 'o'));
  ASSERT_EQ(::chmod("pic.txt", 0640), 0);
  ASSERT_EQ(::link("pic.txt", "other/copy.txt"), 0);
  const ino_t before = InodeOf("pic.txt");

  WriteTextFile("pic.txt", "new\r\n");
  WriteTextFile("other/copy.txt", "newer\r\n");

  for (const char* name : {"pic.txt", "other/copy.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadBytes(name), "newer\r\n");
    EXPECT_EQ(InodeOf(name), before);
    EXPECT_EQ(ModeOf(name), 0640u);
  }
  EXPECT_EQ(FolderEntries(root_), (std::set<std::string>{"other", "pic.txt"}));
  EXPECT_EQ(FolderEntries(Path("other")), std::set<std::string>{"copy.txt"});
}

struct Owner {
  uid_t uid;
  gid_t gid;
};

Owner OwnerOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return {st.st_uid, st.st_gid};
}

// Saving over another user's file leaves it that user's file: replaced when
// the new file can be handed over (root), rewritten as the same file when not.
TEST_F(WriteTextFileTest, OverwritingKeepsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
  constexpr uid_t kOther = 65534;
  for (const bool handOverFails : {false, true}) {
    SCOPED_TRACE(handOverFails ? "owner cannot be kept" : "owner kept");
    WriteBytes("pic.txt", std::string(5000, 'o'));
    ASSERT_EQ(::chown("pic.txt", kOther, kOther), 0);
    ASSERT_EQ(::chmod("pic.txt", 0604), 0);
    const ino_t before = InodeOf("pic.txt");
    if (handOverFails) Inject(WriteStep::Chown, EPERM);

    WriteTextFile("pic.txt", "new\r\n");

    EXPECT_EQ(ReadBytes("pic.txt"), "new\r\n");
    EXPECT_EQ(OwnerOf("pic.txt").uid, kOther);
    EXPECT_EQ(OwnerOf("pic.txt").gid, kOther);
    EXPECT_EQ(ModeOf("pic.txt"), 0604u);
    if (handOverFails) {
      EXPECT_EQ(InodeOf("pic.txt"), before);
    }
    EXPECT_EQ(FolderEntries(root_), std::set<std::string>{"pic.txt"});
    safe_write_testing::SetWriteFailHook(nullptr);
  }
}

// A file of this process's own user and group needs no hand-over, so the
// hook that would refuse it is never asked and the file is replaced.
TEST_F(WriteTextFileTest, OwnFilesAreReplacedWithoutHandOver) {
  WriteBytes("pic.txt", "old");
  const ino_t before = InodeOf("pic.txt");
  Inject(WriteStep::Chown, EPERM);
  WriteTextFile("pic.txt", "new");
  EXPECT_EQ(ReadBytes("pic.txt"), "new");
  EXPECT_NE(InodeOf("pic.txt"), before);
}

TEST_F(WriteTextFileTest, FolderWithoutWritePermissionWritesTheFileInPlace) {
  ASSERT_EQ(::mkdir("locked", 0755), 0);
  WriteBytes("locked/pic.txt", "old content");
  ASSERT_EQ(::chmod("locked", 0555), 0);
  const bool denied = ::access("locked", W_OK) != 0;
  if (denied) {
    WriteTextFile("locked/pic.txt", "new");
    EXPECT_EQ(ReadBytes("locked/pic.txt"), "new");
    // No new file can be made there.
    ExpectWriteError("locked/other.txt", "x", kIoAccessDenied, "File access denied");
  }
  ASSERT_EQ(::chmod("locked", 0755), 0);
  if (!denied) GTEST_SKIP() << "this user writes into read-only folders";
}

// The same path forced by a temporary file that cannot be created; it also
// runs where the test user may write everywhere.
TEST_F(WriteTextFileTest, NoTemporaryFileMeansWritingInPlace) {
  WriteBytes("pic.txt", std::string(300, 'o'));
  ASSERT_EQ(::chmod("pic.txt", 0640), 0);
  const ino_t before = InodeOf("pic.txt");
  Inject(WriteStep::CreateTemp, EACCES);
  WriteTextFile("pic.txt", "new\r\n");
  EXPECT_EQ(ReadBytes("pic.txt"), "new\r\n");
  EXPECT_EQ(InodeOf("pic.txt"), before);
  EXPECT_EQ(ModeOf("pic.txt"), 0640u);

  // A file that does not exist yet cannot be written in place.
  ExpectWriteError("missing.txt", "x", kIoAccessDenied, "File access denied");
  EXPECT_FALSE(FileExists("missing.txt"));
}

TEST_F(WriteTextFileTest, AFailedWriteLeavesThePreviousContent) {
  const std::size_t chunk = safe_write_testing::kWriteChunkSize;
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
  const std::string next(3 * chunk + 17, 'n');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("pic.txt", previous);
    Inject(c.step, c.err, c.afterBytes);
    ExpectWriteError("pic.txt", next, c.code, c.message);
    EXPECT_EQ(ReadBytes("pic.txt"), previous);
    EXPECT_EQ(FolderEntries(root_), std::set<std::string>{"pic.txt"});
  }
  safe_write_testing::SetWriteFailHook(nullptr);
  WriteTextFile("pic.txt", next);
  EXPECT_EQ(ReadBytes("pic.txt"), next);
}

// Every way out of a write, the failed ones included, closes the files and
// folders it opened.
TEST_F(WriteTextFileTest, LeavesNoDescriptorOpen) {
  const std::string text(2 * safe_write_testing::kWriteChunkSize + 5, 'n');
  struct Case {
    const char* name;
    mode_t mode;  // of the existing file; 0: no file
    bool secondName;
    WriteStep step;
    int err;  // 0: nothing injected
    bool fails;
  };
  const std::vector<Case> cases = {
      {"new file", 0, false, WriteStep::Write, 0, false},
      {"replaced file", 0644, false, WriteStep::Write, 0, false},
      {"read-only file", 0444, false, WriteStep::Write, 0, true},
      {"no temporary file: written in place", 0644, false, WriteStep::CreateTemp,
       EACCES, false},
      {"no temporary file, no file", 0, false, WriteStep::CreateTemp, ENOSPC, true},
      {"write fails", 0644, false, WriteStep::Write, ENOSPC, true},
      {"flush fails", 0644, false, WriteStep::Sync, EIO, true},
      {"rename fails", 0644, false, WriteStep::Rename, EBUSY, true},
      {"rename refused: written in place", 0644, false, WriteStep::Rename, EPERM,
       false},
      {"second name: written in place", 0644, true, WriteStep::Write, 0, false},
      {"in-place write fails", 0644, true, WriteStep::Write, ENOSPC, true},
      {"in-place flush fails", 0644, true, WriteStep::Sync, EIO, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.mode != 0) {
      WriteBytes("pic.txt", "old");
      ASSERT_EQ(::chmod("pic.txt", c.mode), 0);
      if (c.secondName) {
        ASSERT_EQ(::link("pic.txt", "copy.txt"), 0);
      }
    }
    if (c.err != 0) Inject(c.step, c.err, safe_write_testing::kWriteChunkSize);
    const std::set<int> before = OpenDescriptors();
    bool failed = false;
    try {
      WriteTextFile("pic.txt", text);
    } catch (const EInOutError&) {
      failed = true;
    }
    safe_write_testing::SetWriteFailHook(nullptr);
    EXPECT_EQ(failed, c.fails);
    EXPECT_EQ(OpenDescriptors(), before);
    ::chmod("pic.txt", 0644);
    ::unlink("pic.txt");
    ::unlink("copy.txt");
    EXPECT_EQ(FolderEntries(root_), std::set<std::string>{});
  }
}

TEST_F(WriteTextFileTest, RaisesForPathsThatCannotHoldAFile) {
  ASSERT_EQ(::mkdir("folder", 0755), 0);
  WriteBytes("plain.txt", "x");
  ExpectWriteError("nowhere/pic.txt", "x", kIoFileNotFound, "File not found");
  ExpectWriteError("plain.txt/pic.txt", "x", kIoInvalidFilename, "Invalid filename");
  ExpectWriteError("folder", "x", EISDIR, "I/O error " + std::to_string(EISDIR));
  EXPECT_EQ(FolderEntries(root_), (std::set<std::string>{"folder", "plain.txt"}));
}

// ---------------------------------------------------------------------------
// Leftovers of interrupted writes

// The id of a process that has ended (and been reaped).
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  EXPECT_GT(child, 0);
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  return child;
}

std::string TempName(long pid, const std::string& random = "0123456789ab") {
  return ".skicco-" + std::to_string(pid) + "-" + random + ".tmp";
}

class StaleTempFilesTest : public WriteTextFileTest {};

TEST_F(StaleTempFilesTest, RemovesOnlyLeftoversOfEndedWriters) {
  const pid_t ended = EndedProcess();
  const std::string endedText = std::to_string(ended);
  const std::vector<std::string> removed = {
      TempName(ended, "aZ09xY"),          // as the writer names them now
      TempName(ended, "ABCDEF"),
      TempName(ended),                    // earlier versions' names
      TempName(INT_MAX, "ffffffffffff"),  // above any pid the system gives
      ".skicco-0123456789ab.tmp",
  };
  const std::vector<std::string> kept = {
      TempName(::getpid()),  // a running writer's
      TempName(::getpid(), "aZ09xY"),
      TempName(1),           // alive, and of another user unless we are root
      TempName(ended, "aZ09x"),
      TempName(ended, "aZ09xYz"),
      TempName(ended, "aZ_9xY"),
      TempName(ended, "aZ-9xY"),
      ".skicco-aZ09xY.tmp",
      ".skicco-" + endedText + "-aZ09xY.TMP",
      TempName(ended, "0123456789AB"),
      TempName(ended, "0123456789a"),
      TempName(ended, "0123456789abc"),
      TempName(ended) + ".bak",
      TempName(ended).substr(1),
      ".skicco-0" + endedText + "-0123456789ab.tmp",
      ".skicco-0-0123456789ab.tmp",
      ".skicco--" + endedText + "-0123456789ab.tmp",
      ".skicco-+" + endedText + "-0123456789ab.tmp",
      ".skicco-" + endedText + "0123456789ab.tmp",
      ".skicco-" + endedText + "--0123456789ab.tmp",
      ".skicco-99999999999-0123456789ab.tmp",
      ".skicco-" + std::to_string(4294967296LL + ended) + "-0123456789ab.tmp",
      ".skicco-.tmp",
      ".skicco-0123456789ab.TMP",
      "pic.txt",
  };
  for (const std::string& name : removed) WriteBytes(name, "partial");
  for (const std::string& name : kept) WriteBytes(name, "keep");
  // A folder and links with the temporary files' name are no leftovers.
  const std::string folder = TempName(ended, "111111111111");
  const std::string link = TempName(ended, "222222222222");
  const std::string dangling = TempName(ended, "333333333333");
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(::symlink("pic.txt", link.c_str()), 0);
  ASSERT_EQ(::symlink("gone.txt", dangling.c_str()), 0);

  RemoveStaleTempFiles(root_);

  std::set<std::string> expected(kept.begin(), kept.end());
  expected.insert({folder, link, dangling});
  EXPECT_EQ(FolderEntries(root_), expected);
  EXPECT_EQ(ReadBytes("pic.txt"), "keep");
}

TEST_F(StaleTempFilesTest, AMissingOrUnreadableFolderIsNoError) {
  RemoveStaleTempFiles(Path("missing"));
  RemoveStaleTempFiles("");
  WriteBytes("plain.txt", "x");
  RemoveStaleTempFiles(Path("plain.txt"));
  EXPECT_EQ(FolderEntries(root_), std::set<std::string>{"plain.txt"});
}

// The clean-up run while a write is under way (here: from inside the
// write) leaves that write's temporary file alone.
std::set<std::string> g_seenDuringWrite;

int CleanUpDuringWrite(WriteStep step, std::size_t /*written*/) {
  if (step == WriteStep::Sync) {
    RemoveStaleTempFiles(".");
    g_seenDuringWrite = FolderEntries(".");
  }
  return 0;
}

TEST_F(StaleTempFilesTest, KeepsTheTemporaryFileOfARunningWrite) {
  WriteBytes("pic.txt", "old");
  g_seenDuringWrite.clear();
  safe_write_testing::SetWriteFailHook(&CleanUpDuringWrite);
  WriteTextFile("pic.txt", "new");
  EXPECT_EQ(ReadBytes("pic.txt"), "new");
  ASSERT_EQ(g_seenDuringWrite.size(), 2u);
  const std::string temp = *g_seenDuringWrite.begin();  // '.' sorts first
  // ".skicco-<pid>-" and six letters or digits, then ".tmp".
  const std::string prefix = ".skicco-" + std::to_string(::getpid()) + "-";
  EXPECT_EQ(temp.substr(0, prefix.size()), prefix) << temp;
  ASSERT_EQ(temp.size(), prefix.size() + 6 + 4) << temp;
  EXPECT_EQ(temp.substr(prefix.size() + 6), ".tmp") << temp;
  for (const char c : temp.substr(prefix.size(), 6)) {
    EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << temp;
  }
  EXPECT_EQ(FolderEntries(root_), std::set<std::string>{"pic.txt"});
}

// A writer killed in the middle of a write leaves its temporary file; the
// clean-up removes it once that process is gone, and the picture it was
// replacing is intact.
TEST_F(StaleTempFilesTest, RemovesTheFileOfAKilledWriter) {
  WriteBytes("pic.txt", "old");
  const pid_t child = ::fork();
  if (child == 0) {
    safe_write_testing::SetWriteFailHook(
        [](WriteStep step, std::size_t) -> int {
          if (step == WriteStep::Sync) ::_exit(0);
          return 0;
        });
    try {
      WriteTextFile("pic.txt", std::string(3 * safe_write_testing::kWriteChunkSize, 'n'));
    } catch (...) {
    }
    ::_exit(1);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::set<std::string> left = FolderEntries(root_);
  ASSERT_EQ(left.size(), 2u);
  const std::string prefix = ".skicco-" + std::to_string(child) + "-";
  EXPECT_EQ(left.begin()->substr(0, prefix.size()), prefix) << *left.begin();

  RemoveStaleTempFiles(root_);

  EXPECT_EQ(FolderEntries(root_), std::set<std::string>{"pic.txt"});
  EXPECT_EQ(ReadBytes("pic.txt"), "old");
}

}  // namespace
