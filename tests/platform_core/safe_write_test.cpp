// Safe writing of text files, and the clean-up of what interrupted writes
// left behind.
#include <dirent.h>
#include <sched.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cctype>
#include <cstring>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDirFixture.h"
#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SafeWrite.h"
#include "platform/core/SafeWriteTesting.h"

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

// Whether the file holds exactly the bytes; tells its size and where it
// first differs rather than printing both.
::testing::AssertionResult Holds(const std::string& path, const std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  const std::string seen(std::istreambuf_iterator<char>(in), {});
  if (seen == bytes) return ::testing::AssertionSuccess();
  const auto diff = std::mismatch(seen.begin(), seen.end(), bytes.begin(), bytes.end());
  return ::testing::AssertionFailure()
         << path << " holds " << seen.size() << " bytes, not " << bytes.size()
         << "; they differ from byte " << (diff.first - seen.begin());
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// A failure a test injects: the step, the errno, and for writes the number
// of bytes after which the write fails. One write may meet several, each at
// its own step.
struct Injection {
  WriteStep step = WriteStep::Write;
  int err = 0;
  std::size_t afterBytes = 0;
};
std::vector<Injection> g_injections;

int InjectFailures(WriteStep step, std::size_t written) {
  for (const Injection& injection : g_injections) {
    if (step != injection.step) continue;
    if (step == WriteStep::Write && written < injection.afterBytes) continue;
    return injection.err;
  }
  return 0;
}

class WriteTextFileTest : public TempDirTest {
 protected:
  void TearDown() override {
    safe_write_testing::SetWriteFailHook(nullptr);
    TempDirTest::TearDown();
  }

  void Inject(WriteStep step, int err, std::size_t afterBytes = 0) {
    Inject({{step, err, afterBytes}});
  }
  void Inject(std::vector<Injection> injections) {
    g_injections = std::move(injections);
    safe_write_testing::SetWriteFailHook(&InjectFailures);
  }

  // A file with a second name, "copy.txt", so that a write rewrites it in
  // place; its inode.
  static ino_t LinkedFile(const std::string& content) {
    WriteBytes("pic.txt", content);
    EXPECT_EQ(::link("pic.txt", "copy.txt"), 0);
    return InodeOf("pic.txt");
  }
  // Expects both names to show content as the same file, with nothing else
  // left in the folder, then removes them.
  void ExpectLinkedFileHolds(const std::string& content, ino_t inode) {
    for (const char* name : {"pic.txt", "copy.txt"}) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(Holds(name, content));
      EXPECT_EQ(InodeOf(name), inode);
    }
    EXPECT_EQ(FolderEntries(root_), (std::set<std::string>{"copy.txt", "pic.txt"}));
    EXPECT_EQ(::unlink("pic.txt"), 0);
    EXPECT_EQ(::unlink("copy.txt"), 0);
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

// How the test's file system answers the reservation of room for an
// in-place rewrite: the errno, and whether it grows the file partly before
// it gives up, as a file system that runs out midway may.
struct Reservation {
  int err = 0;
  bool growsFirst = false;
};
Reservation g_reservation;

int AnswerTheReservation(WriteStep step, std::size_t /*written*/) {
  if (step != WriteStep::Reserve) return 0;
  if (g_reservation.growsFirst && ::truncate("pic.txt", 100000) != 0) {
    ADD_FAILURE() << "could not grow pic.txt: " << std::strerror(errno);
  }
  return g_reservation.err;
}

// An in-place rewrite first reserves the room for the new text: without
// it nothing is overwritten, and the file keeps every byte and its size;
// a file system that cannot reserve room is written without.
TEST_F(WriteTextFileTest, AnInPlaceRewriteFirstReservesTheRoom) {
  struct Case {
    const char* name;
    Reservation reservation;
    bool written;
  };
  const std::vector<Case> cases = {
      {"disk full", {ENOSPC, false}, false},
      {"disk full after growing the file partly", {ENOSPC, true}, false},
      {"quota exceeded", {EDQUOT, false}, false},
      {"no reservation on this file system", {EOPNOTSUPP, false}, true},
      {"no reservation in this kernel", {ENOSYS, false}, true},
  };
  const std::string previous = "Kiss Anna\r\n\r\n" + std::string(5000, 'o');
  const std::string next(2 * safe_write_testing::kWriteChunkSize + 17, 'n');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ino_t before = LinkedFile(previous);
    g_reservation = c.reservation;
    safe_write_testing::SetWriteFailHook(&AnswerTheReservation);
    if (c.written) {
      WriteTextFile("pic.txt", next);
    } else {
      ExpectWriteError("pic.txt", next, kIoDiskFull, "Disk full");
    }
    safe_write_testing::SetWriteFailHook(nullptr);
    ExpectLinkedFileHolds(c.written ? next : previous, before);
  }
}

// A file rewritten in place (here: one with a second name) takes every new
// text, shorter, of exactly its length, or longer, as the same file under
// both names; a text of its own length needs no room beyond its end.
TEST_F(WriteTextFileTest, AnInPlaceRewriteTakesTextsOfAnyLength) {
  const std::string previous = "Kiss Anna\r\n\r\n" + std::string(5000, 'o') + "\r\n";
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"shorter", "new\r\n"},
      {"of exactly the old length", std::string(previous.size(), 'n')},
      {"one byte longer", std::string(previous.size() + 1, 'n')},
      {"longer by more than a chunk",
       std::string(previous.size() + safe_write_testing::kWriteChunkSize + 3, 'n')},
      {"empty", ""},
  };
  for (const auto& [name, next] : cases) {
    SCOPED_TRACE(name);
    const ino_t before = LinkedFile(previous);
    WriteTextFile("pic.txt", next);
    ExpectLinkedFileHolds(next, before);
  }
}

// No old byte of a file rewritten in place is touched before the whole new
// text surely fits: the file system must report free room for all of it,
// and where the room beyond the old end cannot be reserved, that part of
// the new text is written (and flushed) first; a failure up to there leaves
// the file byte for byte as it was, its size too.
TEST_F(WriteTextFileTest, AnInPlaceRewriteTouchesNoOldByteBeforeTheTextFits) {
  const std::size_t chunk = safe_write_testing::kWriteChunkSize;
  struct Case {
    const char* name;
    std::vector<Injection> injections;
    int err;  // 0: written
  };
  const std::vector<Case> cases = {
      {"too little free room reported", {{WriteStep::CheckRoom, ENOSPC}}, ENOSPC},
      {"no reservation: the new end first, then the rest",
       {{WriteStep::Reserve, EOPNOTSUPP}},
       0},
      {"no reservation in this kernel", {{WriteStep::Reserve, ENOSYS}}, 0},
      {"no reservation, disk full within the new end",
       {{WriteStep::Reserve, EOPNOTSUPP}, {WriteStep::Write, ENOSPC, chunk}},
       ENOSPC},
      {"no reservation, the new end cannot be flushed",
       {{WriteStep::Reserve, EOPNOTSUPP}, {WriteStep::Sync, EIO}},
       EIO},
  };
  const std::string previous = "Kiss Anna\r\n\r\n" + std::string(5000, 'o');
  // The part beyond the old end is more than one chunk, so that a write can
  // fail within it.
  std::string next;
  for (int i = 0; next.size() < previous.size() + 2 * chunk; ++i) {
    next += "K " + std::to_string(i) + " 2 3 clRed 1\r\n";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ino_t before = LinkedFile(previous);
    Inject(c.injections);
    if (c.err == 0) {
      WriteTextFile("pic.txt", next);
    } else {
      ExpectWriteError("pic.txt", next, IOCodeFromErrno(c.err), IOErrorTextFromErrno(c.err));
    }
    safe_write_testing::SetWriteFailHook(nullptr);
    ExpectLinkedFileHolds(c.err == 0 ? next : previous, before);
  }
}

// Where the file system refuses to give a file a mode (one without modes,
// such as FAT through FUSE: not implemented, not supported, not permitted),
// a new file keeps the mode it was made with, and an existing file, which a
// replacement of another mode could not stand in for, is rewritten in
// place with its own. Any other failure of that step is an error that
// leaves the folder as it was.
TEST_F(WriteTextFileTest, AFileSystemThatRefusesModesStillTakesTheSave) {
  struct RestoreUmask {
    const mode_t saved = ::umask(022);
    ~RestoreUmask() { ::umask(saved); }
  } restore;
  struct Case {
    int err;
    bool exists;
    bool written;
  };
  const std::vector<Case> cases = {
      {ENOSYS, false, true}, {EOPNOTSUPP, false, true}, {EPERM, false, true},
      {EIO, false, false},   {ENOSYS, true, true},      {EOPNOTSUPP, true, true},
      {EPERM, true, true},   {EIO, true, false},
  };
  const std::string previous(3000, 'o');
  const std::string next = "Kiss Anna\r\n\r\nV 1 2 3 4 clRed 3\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::strerror(c.err)
                                      << (c.exists ? ", existing file" : ", new file"));
    ino_t before = 0;
    if (c.exists) {
      WriteBytes("pic.txt", previous);
      ASSERT_EQ(::chmod("pic.txt", 0640), 0);
      before = InodeOf("pic.txt");
    }
    Inject(WriteStep::Chmod, c.err);
    if (c.written) {
      WriteTextFile("pic.txt", next);
    } else {
      ExpectWriteError("pic.txt", next, IOCodeFromErrno(c.err), IOErrorTextFromErrno(c.err));
    }
    safe_write_testing::SetWriteFailHook(nullptr);

    if (c.exists || c.written) {
      EXPECT_TRUE(Holds("pic.txt", c.written ? next : previous));
      EXPECT_EQ(FolderEntries(root_), std::set<std::string>{"pic.txt"});
    } else {
      EXPECT_EQ(FolderEntries(root_), std::set<std::string>{});
    }
    if (c.exists) {
      EXPECT_EQ(InodeOf("pic.txt"), before);
      EXPECT_EQ(ModeOf("pic.txt"), 0640u);
    } else if (c.written) {
      EXPECT_EQ(ModeOf("pic.txt"), 0600u);  // as the temporary file was made
    }
    ::unlink("pic.txt");
  }
}

// A file that cannot be renamed over is rewritten in place: a single file
// bound over it (EBUSY, or EXDEV), another user's file in a sticky folder
// (EPERM, EACCES). A file that is not there yet is an error.
TEST_F(WriteTextFileTest, AFileThatCannotBeRenamedOverIsWrittenInPlace) {
  for (const int err : {EBUSY, EXDEV, EPERM, EACCES}) {
    SCOPED_TRACE(std::strerror(err));
    WriteBytes("pic.txt", std::string(300, 'o'));
    ASSERT_EQ(::chmod("pic.txt", 0640), 0);
    const ino_t before = InodeOf("pic.txt");
    Inject(WriteStep::Rename, err);

    WriteTextFile("pic.txt", "new\r\n");

    EXPECT_EQ(ReadBytes("pic.txt"), "new\r\n");
    EXPECT_EQ(InodeOf("pic.txt"), before);
    EXPECT_EQ(ModeOf("pic.txt"), 0640u);
    EXPECT_EQ(FolderEntries(root_), std::set<std::string>{"pic.txt"});
    ExpectWriteError("missing.txt", "x", IOCodeFromErrno(err), IOErrorTextFromErrno(err));
    EXPECT_EQ(FolderEntries(root_), std::set<std::string>{"pic.txt"});
    safe_write_testing::SetWriteFailHook(nullptr);
    ASSERT_EQ(::unlink("pic.txt"), 0);
  }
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
      {"rename fails", WriteStep::Rename, EIO, 0, EIO,
       "I/O error " + std::to_string(EIO)},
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
      {"rename fails", 0644, false, WriteStep::Rename, EIO, true},
      {"cannot be renamed over: written in place", 0644, false, WriteStep::Rename,
       EBUSY, false},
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

// A file of this user but of another group keeps that group: the
// replacement is handed to it (root may give any group; another user one of
// its own groups).
TEST_F(WriteTextFileTest, AFileOfAnotherGroupKeepsItsGroup) {
  gid_t other = 65534;
  if (::geteuid() != 0) {
    std::vector<gid_t> groups(static_cast<std::size_t>(NGROUPS_MAX));
    const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    ASSERT_GE(count, 0);
    groups.resize(static_cast<std::size_t>(count));
    other = ::getegid();
    for (const gid_t g : groups) {
      if (g != ::getegid()) other = g;
    }
    if (other == ::getegid()) {
      GTEST_SKIP() << "this user is in one group only (the run as root covers it)";
    }
  }
  WriteBytes("pic.txt", "old");
  ASSERT_EQ(::chown("pic.txt", static_cast<uid_t>(-1), other), 0);
  ASSERT_EQ(::chmod("pic.txt", 0664), 0);
  const ino_t before = InodeOf("pic.txt");

  WriteTextFile("pic.txt", "new\r\n");

  EXPECT_EQ(ReadBytes("pic.txt"), "new\r\n");
  EXPECT_EQ(OwnerOf("pic.txt").uid, ::geteuid());
  EXPECT_EQ(OwnerOf("pic.txt").gid, other);
  EXPECT_EQ(ModeOf("pic.txt"), 0664u);
  EXPECT_NE(InodeOf("pic.txt"), before);  // replaced, not rewritten in place
  EXPECT_EQ(FolderEntries(root_), std::set<std::string>{"pic.txt"});
}

// Any one write bit makes a file writable for root, who may write whatever
// the bits say; another user writes only through the owner's bit of its own
// file. A file without any write bit is read-only for both.
TEST_F(WriteTextFileTest, OneWriteBitDecidesWhetherAFileIsReadOnly) {
  const bool root = ::geteuid() == 0;
  for (const mode_t mode : {0644, 0200, 0020, 0002, 0464, 0446, 0444, 0000}) {
    SCOPED_TRACE(::testing::Message() << std::oct << mode);
    const bool writable = root ? (mode & 0222) != 0 : (mode & 0200) != 0;
    WriteBytes("pic.txt", "old");
    ASSERT_EQ(::chmod("pic.txt", mode), 0);
    if (writable) {
      WriteTextFile("pic.txt", "new");
    } else {
      ExpectWriteError("pic.txt", "new", kIoAccessDenied, "File access denied");
    }
    EXPECT_EQ(ModeOf("pic.txt"), mode);
    ASSERT_EQ(::chmod("pic.txt", 0644), 0);
    EXPECT_EQ(ReadBytes("pic.txt"), writable ? "new" : "old");
    EXPECT_EQ(FolderEntries(root_), std::set<std::string>{"pic.txt"});
  }
}

// ---------------------------------------------------------------------------
// Extended attributes and ACLs

using Attributes = std::map<std::string, std::string>;

// Every extended attribute of a file, name to value.
Attributes AttributesOf(const std::string& path) {
  Attributes result;
  std::vector<char> names(64 * 1024);
  const ssize_t size = ::listxattr(path.c_str(), names.data(), names.size());
  EXPECT_GE(size, 0) << path << ": " << std::strerror(errno);
  for (ssize_t at = 0; at < size;) {
    const std::string name = names.data() + at;
    at += static_cast<ssize_t>(name.size()) + 1;
    std::vector<char> value(64 * 1024);
    const ssize_t length = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
    EXPECT_GE(length, 0) << name;
    result[name] = std::string(value.data(), static_cast<std::size_t>(std::max<ssize_t>(length, 0)));
  }
  return result;
}

// The bytes of a POSIX access ACL as the system keeps it in the
// system.posix_acl_access attribute (little endian): the version, then
// (tag, permissions, id) per entry in the order of the tags.
std::string AclBytes(std::uint32_t otherUser) {
  std::string bytes;
  const auto put = [&bytes](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
  };
  constexpr std::uint32_t kNoId = 0xffffffff;
  put(2, 4);  // version
  const struct {
    std::uint16_t tag, perm;
    std::uint32_t id;
  } entries[] = {
      {0x01, 6, kNoId},      // owner rw-
      {0x02, 6, otherUser},  // a named user rw-
      {0x04, 4, kNoId},      // owning group r--
      {0x10, 6, kNoId},      // mask rw-
      {0x20, 0, kNoId},      // others ---
  };
  for (const auto& e : entries) {
    put(e.tag, 2);
    put(e.perm, 2);
    put(e.id, 4);
  }
  return bytes;
}

class ExtendedAttributesTest : public WriteTextFileTest {
 protected:
  // pic.txt with two user attributes (one empty) and an ACL granting
  // another user read and write.
  void MakeFileWithAttributes() {
    WriteBytes("pic.txt", std::string(3000, 'o'));
    ASSERT_EQ(::chmod("pic.txt", 0640), 0);
    if (::setxattr("pic.txt", "user.skicco.note", "kollega", 7, 0) != 0) {
      FAIL() << "this file system keeps no user attributes: " << std::strerror(errno);
    }
    ASSERT_EQ(::setxattr("pic.txt", "user.empty", "", 0, 0), 0) << std::strerror(errno);
    const std::string acl = AclBytes(1234);
    ASSERT_EQ(::setxattr("pic.txt", "system.posix_acl_access", acl.data(), acl.size(), 0), 0)
        << "no ACLs here: " << std::strerror(errno);
  }
};

TEST_F(ExtendedAttributesTest, TheReplacementKeepsEveryAttributeAndTheAcl) {
  MakeFileWithAttributes();
  const Attributes before = AttributesOf("pic.txt");
  ASSERT_EQ(before.size(), 3u);
  ASSERT_EQ(before.count("system.posix_acl_access"), 1u);
  const mode_t mode = ModeOf("pic.txt");
  const ino_t inode = InodeOf("pic.txt");

  WriteTextFile("pic.txt", "new\r\n");

  EXPECT_EQ(ReadBytes("pic.txt"), "new\r\n");
  EXPECT_NE(InodeOf("pic.txt"), inode);  // still the protected way
  EXPECT_EQ(AttributesOf("pic.txt"), before);
  EXPECT_EQ(ModeOf("pic.txt"), mode);
  EXPECT_EQ(FolderEntries(root_), std::set<std::string>{"pic.txt"});
}

// An attribute that cannot be given to the new file (not supported there,
// not permitted), or attributes that cannot be listed, keep the file: it is
// rewritten in place. A file system without attributes, or a file without
// any, goes the usual way.
TEST_F(ExtendedAttributesTest, AttributesThatCannotBeCopiedKeepTheFile) {
  struct Case {
    const char* name;
    WriteStep step;
    int err;
    bool withAttributes;
    bool inPlace;
  };
  const std::vector<Case> cases = {
      {"copy not supported", WriteStep::CopyAttribute, ENOTSUP, true, true},
      {"copy not permitted", WriteStep::CopyAttribute, EPERM, true, true},
      {"copy refused", WriteStep::CopyAttribute, EACCES, true, true},
      {"list fails", WriteStep::ListAttributes, EIO, true, true},
      {"no attributes on this file system", WriteStep::ListAttributes, ENOTSUP, true, false},
      {"a file without attributes", WriteStep::CopyAttribute, EPERM, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.withAttributes) {
      MakeFileWithAttributes();
    } else {
      WriteBytes("pic.txt", "old");
      ASSERT_EQ(::chmod("pic.txt", 0640), 0);
    }
    const Attributes before = AttributesOf("pic.txt");
    const mode_t mode = ModeOf("pic.txt");
    const ino_t inode = InodeOf("pic.txt");
    Inject(c.step, c.err);
    WriteTextFile("pic.txt", "new\r\n");
    safe_write_testing::SetWriteFailHook(nullptr);

    EXPECT_EQ(ReadBytes("pic.txt"), "new\r\n");
    EXPECT_EQ(InodeOf("pic.txt") == inode, c.inPlace);
    if (c.inPlace) {
      EXPECT_EQ(AttributesOf("pic.txt"), before);
    }
    EXPECT_EQ(ModeOf("pic.txt"), mode);
    EXPECT_EQ(FolderEntries(root_), std::set<std::string>{"pic.txt"});
    ASSERT_EQ(::unlink("pic.txt"), 0);
  }
}

// A file capability (security.capability) is given only by a privileged
// process: an ordinary user saving over its own file that carries one
// cannot give it to a new file, and the system refuses that attribute for
// real. The file is rewritten in place: the same file, its owner and its
// other attributes kept. (The system takes the capability itself away on
// that write, as on any write to a file that carries one.)
TEST_F(ExtendedAttributesTest, AnAttributeTheSystemRefusesKeepsTheFile) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only root gives a file a capability and becomes another user";
  }
  constexpr uid_t kNobody = 65534;
  ASSERT_EQ(::mkdir("shared", 0755), 0);
  ASSERT_EQ(::chown("shared", kNobody, kNobody), 0);  // the user may make files there
  WriteBytes("shared/pic.txt", std::string(3000, 'o'));
  ASSERT_EQ(::chown("shared/pic.txt", kNobody, kNobody), 0);
  ASSERT_EQ(::chmod("shared/pic.txt", 0644), 0);
  ASSERT_EQ(::setxattr("shared/pic.txt", "user.skicco.note", "kollega", 7, 0), 0)
      << std::strerror(errno);
  // Version 2 of the format: cap_net_raw (13), permitted and effective.
  std::string capability;
  for (const std::uint32_t word : {0x02000001u, 1u << 13, 0u, 0u, 0u}) {
    for (int i = 0; i < 4; ++i) capability += static_cast<char>((word >> (8 * i)) & 0xff);
  }
  ASSERT_EQ(::setxattr("shared/pic.txt", "security.capability", capability.data(),
                       capability.size(), 0),
            0)
      << std::strerror(errno);
  ASSERT_EQ(AttributesOf("shared/pic.txt").count("security.capability"), 1u);
  const ino_t inode = InodeOf("shared/pic.txt");
  ASSERT_EQ(::chmod(root_.c_str(), 0711), 0);  // the user may pass through

  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0) {
      ::_exit(2);
    }
    try {
      WriteTextFile("shared/pic.txt", "new\r\n");
    } catch (...) {
      ::_exit(3);
    }
    ::_exit(0);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_EQ(::chmod(root_.c_str(), 0700), 0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  ASSERT_EQ(WEXITSTATUS(status), 0) << "2: could not become an ordinary user, 3: the write failed";

  EXPECT_EQ(ReadBytes("shared/pic.txt"), "new\r\n");
  EXPECT_EQ(InodeOf("shared/pic.txt"), inode);
  EXPECT_EQ(OwnerOf("shared/pic.txt").uid, kNobody);
  EXPECT_EQ(AttributesOf("shared/pic.txt").count("user.skicco.note"), 1u);
  EXPECT_EQ(FolderEntries(Path("shared")), std::set<std::string>{"pic.txt"});
}

// ---------------------------------------------------------------------------
// Mounts of the test's own: a small full disk, a file bound over another

// The pipe on which a child below tells why it skips.
int g_skipReport = -1;

// Ends the child of RunWithOwnMounts: the test is skipped for this reason.
[[noreturn]] void SkipInChild(const std::string& why) {
  if (::write(g_skipReport, why.data(), why.size()) < 0) ::_exit(3);
  ::_exit(77);
}

// Runs body in a child process that has a mount namespace of its own, so
// that what it mounts is seen by that child alone and goes away with it.
// The body checks with the usual macros, whose reports are printed as they
// come, and calls SkipInChild where it cannot make its mounts. Returns why
// the test is to be skipped, or nothing.
std::string RunWithOwnMounts(const std::function<void()>& body) {
  if (::geteuid() != 0) return "only root mounts file systems";
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe: " << std::strerror(errno);
    return "";
  }
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    g_skipReport = report[1];
    if (::unshare(CLONE_NEWNS) != 0) {
      SkipInChild(std::string("no mount namespace of its own: ") + std::strerror(errno));
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      SkipInChild(std::string("the mounts cannot be made private: ") + std::strerror(errno));
    }
    try {
      body();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "unexpected exception: " << e.what();
    }
    std::fflush(stdout);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  ::close(report[1]);
  std::string why;
  char buffer[256];
  for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    why.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(report[0]);
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  EXPECT_TRUE(code == 0 || (code == 77 && !why.empty()))
      << "the child ended with status " << status << " (its checks are above)";
  return code == 77 ? why : "";
}

// Writes into path until the disk it lies on is full.
void FillUp(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  EXPECT_EQ(errno, ENOSPC);
  ::close(fd);
}

class OwnMountTest : public WriteTextFileTest {};

// A file with a second name is rewritten in place; on a disk without room
// for its new text, the error comes before a byte of it is overwritten.
TEST_F(OwnMountTest, AFullDiskLeavesAFileRewrittenInPlaceUnchanged) {
  ASSERT_EQ(::mkdir("disk", 0755), 0);
  const std::string why = RunWithOwnMounts([this] {
    if (::mount("skicco-test", "disk", "tmpfs", 0, "size=256k") != 0) {
      SkipInChild(std::string("no tmpfs can be mounted: ") + std::strerror(errno));
    }
    const std::string previous = "Kiss Anna\r\n\r\n" + std::string(1000, 'o');
    WriteBytes("disk/pic.txt", previous);
    ASSERT_EQ(::link("disk/pic.txt", "disk/copy.txt"), 0);
    FillUp("disk/filler");
    const std::string next(safe_write_testing::kWriteChunkSize + 17, 'n');

    ExpectWriteError("disk/pic.txt", next, kIoDiskFull, "Disk full");

    for (const char* name : {"disk/pic.txt", "disk/copy.txt"}) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(Holds(name, previous));
    }
    EXPECT_EQ(FolderEntries(Path("disk")),
              (std::set<std::string>{"copy.txt", "filler", "pic.txt"}));
    // With room made, the same write goes through.
    ASSERT_EQ(::unlink("disk/filler"), 0);
    WriteTextFile("disk/pic.txt", next);
    EXPECT_TRUE(Holds("disk/copy.txt", next));
  });
  if (!why.empty()) GTEST_SKIP() << why;
}

// A single file bound over the target (as container set-ups bind a state
// file) cannot be renamed over: the file bound there is rewritten in place.
TEST_F(OwnMountTest, AFileBoundOverTheTargetIsWrittenInPlace) {
  ASSERT_EQ(::mkdir("outside", 0755), 0);
  ASSERT_EQ(::mkdir("start", 0755), 0);
  WriteBytes("outside/state.txt", "old\r\n");
  WriteBytes("start/utolso_allapot.txt", "under the mount");
  const std::string next = "Kiss Anna\r\n\r\nV 1 2 3 4 clRed 3\r\n";
  const std::string why = RunWithOwnMounts([this, &next] {
    if (::mount("outside/state.txt", "start/utolso_allapot.txt", nullptr, MS_BIND,
                nullptr) != 0) {
      SkipInChild(std::string("no file can be bound over another: ") + std::strerror(errno));
    }
    const ino_t bound = InodeOf("outside/state.txt");
    ASSERT_EQ(InodeOf("start/utolso_allapot.txt"), bound);

    WriteTextFile("start/utolso_allapot.txt", next);

    EXPECT_EQ(ReadBytes("outside/state.txt"), next);
    EXPECT_EQ(InodeOf("start/utolso_allapot.txt"), bound);
    EXPECT_EQ(FolderEntries(Path("start")), std::set<std::string>{"utolso_allapot.txt"});
    EXPECT_EQ(FolderEntries(Path("outside")), std::set<std::string>{"state.txt"});
  });
  if (!why.empty()) GTEST_SKIP() << why;
  // The mount went with the child; the file under it was not touched.
  EXPECT_EQ(ReadBytes("start/utolso_allapot.txt"), "under the mount");
}

// A state file bound in from a disk with room (as a container binds its
// state files in) is rewritten where it is bound at once, also when its
// folder is read-only or full: no temporary file is asked of that folder.
// A file of the folder's own there still gives the folder's error, and
// stays as it was. The read-only folder's file comes from the same file
// system as the folder, so that only the mount tells it apart.
TEST_F(OwnMountTest, AFileBoundIntoAReadOnlyOrFullFolderIsWrittenInPlace) {
  struct Case {
    const char* name;
    bool readOnly;  // else full
    bool bound;     // else the folder's own file
    int err;        // 0: written
  };
  const std::vector<Case> cases = {
      {"read-only folder, file bound in", true, true, 0},
      {"full folder, file bound in", false, true, 0},
      {"read-only folder, its own file", true, false, EROFS},
      {"full folder, its own file", false, false, ENOSPC},
  };
  const std::string previous = "Kiss Anna\r\n\r\nV 1 2 3 4 clRed 3\r\n";
  const std::string next = previous + "K 10 20 30 clBlue 2\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(::mkdir("outside", 0755), 0);
    ASSERT_EQ(::mkdir("start", 0755), 0);
    WriteBytes("outside/state.txt", previous);
    WriteBytes("start/utolso_allapot.txt", c.bound ? "under the mount" : previous);
    const std::string why = RunWithOwnMounts([this, &c, &previous, &next] {
      if (c.readOnly) {
        if (::mount("start", "start", nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, "start", nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
          SkipInChild(std::string("no read-only bind mount: ") + std::strerror(errno));
        }
      } else {
        if (::mount("skicco-test", "start", "tmpfs", 0, "size=64k") != 0) {
          SkipInChild(std::string("no tmpfs can be mounted: ") + std::strerror(errno));
        }
        WriteBytes("start/utolso_allapot.txt", c.bound ? "under the mount" : previous);
        FillUp("start/filler");
      }
      if (c.bound && ::mount("outside/state.txt", "start/utolso_allapot.txt", nullptr, MS_BIND,
                             nullptr) != 0) {
        SkipInChild(std::string("no file can be bound over another: ") + std::strerror(errno));
      }
      const std::set<std::string> entries = FolderEntries(Path("start"));

      if (c.err == 0) {
        WriteTextFile("start/utolso_allapot.txt", next);
      } else {
        ExpectWriteError("start/utolso_allapot.txt", next, IOCodeFromErrno(c.err),
                         IOErrorTextFromErrno(c.err));
      }

      EXPECT_TRUE(Holds("start/utolso_allapot.txt", c.err == 0 ? next : previous));
      EXPECT_TRUE(Holds("outside/state.txt", c.bound ? next : previous));
      EXPECT_EQ(FolderEntries(Path("start")), entries);
      EXPECT_EQ(FolderEntries(Path("outside")), std::set<std::string>{"state.txt"});
    });
    if (!why.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(::unlink("outside/state.txt"), 0);
    ASSERT_EQ(::rmdir("outside"), 0);
    ASSERT_EQ(::unlink("start/utolso_allapot.txt"), 0);
    ASSERT_EQ(::rmdir("start"), 0);
  }
}

// Runs a program with its output thrown away; true when it ended with 0.
bool RunQuietly(std::vector<std::string> argv) {
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0 || ::dup2(null, 0) < 0 || ::dup2(null, 1) < 0 || ::dup2(null, 2) < 0) {
      ::_exit(126);
    }
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  if (child < 0) return false;
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Where a program lies among the folders that system tools are installed
// to, or "" when it is not installed.
std::string ProgramPath(const std::string& name) {
  for (const char* dir : {"/usr/sbin", "/sbin", "/usr/bin", "/bin"}) {
    const std::string path = std::string(dir) + "/" + name;
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

// Makes an image file of the given size and a file system on it with the
// given mkfs program and options. In the child of RunWithOwnMounts.
void MakeImage(const std::string& image, off_t mebibytes, const std::string& mkfs,
               const std::vector<std::string>& options) {
  const std::string program = ProgramPath(mkfs);
  if (program.empty()) SkipInChild(mkfs + " is not installed (scripts/setup.sh installs it)");
  const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  ASSERT_EQ(::ftruncate(fd, mebibytes << 20), 0) << std::strerror(errno);
  ::close(fd);
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.push_back(image);
  ASSERT_TRUE(RunQuietly(argv)) << mkfs << " failed";
}

// Mounts the file system of an image on dir through a loop device that
// lets go of the image once nothing uses it (autoclear): the device goes
// with the mount, which goes with the child of RunWithOwnMounts however it
// ends. Skips the test where there are no loop devices or the kernel lacks
// the file system.
void MountImage(const std::string& image, const std::string& dir, const char* type) {
  const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
  if (control < 0) SkipInChild(std::string("no loop devices: ") + std::strerror(errno));
  const int backing = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(backing, 0) << std::strerror(errno);
  for (int attempt = 0; attempt < 20; ++attempt) {
    const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
    if (number < 0) SkipInChild(std::string("no free loop device: ") + std::strerror(errno));
    const std::string device = "/dev/loop" + std::to_string(number);
    const int loop = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
    if (loop < 0) SkipInChild(device + " cannot be opened: " + std::strerror(errno));
    loop_config config {};
    config.fd = static_cast<std::uint32_t>(backing);
    config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
    if (::ioctl(loop, LOOP_CONFIGURE, &config) != 0) {
      const int err = errno;
      ::close(loop);
      if (err == EBUSY) continue;  // taken by another process meanwhile
      ::close(backing);
      ::close(control);
      SkipInChild(device + " cannot be set up: " + std::strerror(err));
    }
    const int mounted = ::mount(device.c_str(), dir.c_str(), type, 0, nullptr);
    const int err = errno;
    ::close(loop);  // the mount holds the device now; without one it goes
    ::close(backing);
    ::close(control);
    if (mounted != 0) {
      SkipInChild(std::string("no ") + type + " can be mounted: " + std::strerror(err));
    }
    return;
  }
  ::close(backing);
  ::close(control);
  SkipInChild("every free loop device was taken by others meanwhile");
}

// A drawing file of the given number of circles.
std::string Circles(int count, const char* color) {
  std::string text = "Kiss Anna\r\nanna@example.hu\r\n1999/06/01\r\nFo utca 1\r\n1111\r\n\r\n";
  for (int i = 0; i < count; ++i) {
    text += "K " + std::to_string(100 + i % 500) + " " + std::to_string(100 + i / 500) +
            " 30 " + color + " 3\r\n";
  }
  return text;
}

// A drawing with a second name, on a nearly full disk, saved over with a
// bigger picture or one of exactly its size: "Disk full", and both names
// show the old drawing byte for byte, on a file system that cannot reserve
// room (ext2), on one that needs new room even to overwrite (btrfs), and on
// one that overwrites in place (tmpfs, where the check is on the safe
// side). With the room made, the same save goes through.
TEST_F(OwnMountTest, ANearlyFullDiskLeavesAFileRewrittenInPlaceUnchanged) {
  struct Case {
    const char* name;
    const char* type;
    std::string mkfs;  // "": no image (tmpfs)
    std::vector<std::string> mkfsOptions;
    off_t mebibytes;
    int circles;
    bool sameLength;  // else twice as many circles
    off_t leftKiB;    // room left after filling the disk
  };
  const std::vector<Case> cases = {
      {"ext2, no reservation, 1 KiB blocks", "ext2", "mkfs.ext2", {"-q", "-F", "-b", "1024"}, 4,
       300, false, 0},
      {"ext2, no reservation, 4 KiB blocks", "ext2", "mkfs.ext2", {"-q", "-F", "-b", "4096"}, 4,
       300, false, 0},
      {"btrfs, copy on write", "btrfs", "mkfs.btrfs", {"-q", "-f"}, 128, 20000, true, 192},
      {"btrfs, less room left", "btrfs", "mkfs.btrfs", {"-q", "-f"}, 128, 20000, true, 64},
      {"tmpfs, the same length", "tmpfs", "", {}, 0, 300, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(::mkdir("disk", 0755), 0);
    const std::string why = RunWithOwnMounts([this, &c] {
      if (c.mkfs.empty()) {
        if (::mount("skicco-test", "disk", c.type, 0, "size=256k") != 0) {
          SkipInChild(std::string("no tmpfs can be mounted: ") + std::strerror(errno));
        }
      } else {
        MakeImage("disk.img", c.mebibytes, c.mkfs, c.mkfsOptions);
        if (::testing::Test::HasFatalFailure()) return;
        MountImage("disk.img", "disk", c.type);
        if (::testing::Test::HasFatalFailure()) return;
      }
      const std::string previous = Circles(c.circles, "clRed");
      const std::string next =
          c.sameLength ? Circles(c.circles, "clLme") : Circles(2 * c.circles, "clRed");
      ASSERT_EQ(next.size() == previous.size(), c.sameLength);
      WriteBytes("disk/rajz.txt", previous);
      ASSERT_EQ(::link("disk/rajz.txt", "disk/masolat.txt"), 0);
      ::sync();
      FillUp("disk/filler");
      if (c.leftKiB > 0) {
        struct stat filler {};
        ASSERT_EQ(::stat("disk/filler", &filler), 0);
        ASSERT_EQ(::truncate("disk/filler", filler.st_size - c.leftKiB * 1024), 0);
      }
      ::sync();  // what was freed counts as free

      ExpectWriteError("disk/rajz.txt", next, kIoDiskFull, "Disk full");

      for (const char* name : {"disk/rajz.txt", "disk/masolat.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Holds(name, previous));
      }
      std::set<std::string> entries = FolderEntries(Path("disk"));
      entries.erase("lost+found");
      EXPECT_EQ(entries, (std::set<std::string>{"filler", "masolat.txt", "rajz.txt"}));

      ASSERT_EQ(::unlink("disk/filler"), 0);
      ::sync();
      WriteTextFile("disk/rajz.txt", next);
      EXPECT_TRUE(Holds("disk/masolat.txt", next));
      ASSERT_EQ(::umount("disk"), 0) << std::strerror(errno);
    });
    if (!why.empty()) GTEST_SKIP() << why;
    ::unlink("disk.img");
    ASSERT_EQ(::rmdir("disk"), 0);
  }
}

// FAT through FUSE (fusefat) makes, writes and renames files but sets no
// modes: a new drawing and one saved over are written there all the same.
TEST_F(OwnMountTest, AFileSystemWithoutModesTakesNewAndReplacedFiles) {
  ASSERT_EQ(::mkdir("fat", 0755), 0);
  const std::string why = RunWithOwnMounts([this] {
    const std::string fusefat = ProgramPath("fusefat");
    if (fusefat.empty()) SkipInChild("fusefat is not installed (scripts/setup.sh installs it)");
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
      SkipInChild(std::string("no /dev/fuse: ") + std::strerror(errno));
    }
    MakeImage("fat.img", 8, "mkfs.vfat", {});
    if (::testing::Test::HasFatalFailure()) return;
    struct stat folder {};
    ASSERT_EQ(::stat("fat", &folder), 0);
    // The file system runs in the foreground as a child that dies with this
    // process, so that its mount cannot outlive the test.
    const pid_t daemon = ::fork();
    if (daemon == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      const int null = ::open("/dev/null", O_RDWR);
      if (null < 0 || ::dup2(null, 1) < 0 || ::dup2(null, 2) < 0) ::_exit(126);
      ::execl(fusefat.c_str(), fusefat.c_str(), "-f", "-o", "rw+", "fat.img", "fat",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ASSERT_GT(daemon, 0);
    bool up = false;
    for (int i = 0; i < 500 && !up; ++i) {
      struct stat now {};
      up = ::stat("fat", &now) == 0 && now.st_dev != folder.st_dev;
      if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!up) {
      ::kill(daemon, SIGKILL);
      ::waitpid(daemon, nullptr, 0);
      SkipInChild("fusefat did not mount the image");
    }

    const std::string previous = Circles(30, "clRed");
    const std::string next = Circles(40, "clBlue");
    WriteBytes("fat/rajz.txt", previous);
    WriteTextFile("fat/uj.txt", next);
    WriteTextFile("fat/rajz.txt", next);

    EXPECT_TRUE(Holds("fat/uj.txt", next));
    EXPECT_TRUE(Holds("fat/rajz.txt", next));
    EXPECT_EQ(FolderEntries(Path("fat")), (std::set<std::string>{"rajz.txt", "uj.txt"}));
    EXPECT_EQ(::umount("fat"), 0) << std::strerror(errno);
    int status = 0;
    EXPECT_EQ(::waitpid(daemon, &status, 0), daemon);
  });
  if (!why.empty()) GTEST_SKIP() << why;
  ::unlink("fat.img");
}

// ---------------------------------------------------------------------------
// Targets that are not regular files: never replaced, written through

struct Node {
  dev_t dev;
  ino_t ino;
  mode_t type;
  dev_t rdev;
  bool operator==(const Node&) const = default;
};

Node NodeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return {st.st_dev, st.st_ino, st.st_mode & S_IFMT, st.st_rdev};
}

class NonRegularTargetTest : public WriteTextFileTest {};

// A FIFO is written through whatever its reader does: one without a reader
// fails at once, one that stops reading fails after a while, one that goes
// away fails (and does not end the program); none of them hangs, and the
// FIFO is never replaced.
TEST_F(NonRegularTargetTest, AFifoIsWrittenThroughAndNeverBlocks) {
  enum class Reader { None, ReadsAll, TakesNothing, Leaves };
  struct Case {
    const char* name;
    Reader reader;
    int err;  // 0: written
  };
  const std::vector<Case> cases = {
      {"no reader", Reader::None, ENXIO},
      {"a reader that takes everything", Reader::ReadsAll, 0},
      {"a reader that takes nothing", Reader::TakesNothing, EAGAIN},
      {"a reader that goes away", Reader::Leaves, EPIPE},
  };
  // More than a pipe holds, so that the writer has to wait for the reader.
  std::string text;
  for (int i = 0; text.size() < 4 * safe_write_testing::kWriteChunkSize; ++i) {
    text += "V " + std::to_string(i) + " 2 3 4 clRed 3\r\n";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(::mkfifo("pipe.txt", 0644), 0);
    const Node before = NodeOf("pipe.txt");
    const std::set<int> descriptors = OpenDescriptors();
    int reader = -1;
    int holder = -1;  // a writer of the test's own, so the reader sees no end early
    std::string received;
    std::thread drain;
    if (c.reader != Reader::None) {
      reader = ::open("pipe.txt", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(reader, 0);
      holder = ::open("pipe.txt", O_WRONLY | O_CLOEXEC);
      ASSERT_GE(holder, 0);
      ASSERT_EQ(::fcntl(reader, F_SETFL, 0), 0);  // blocking reads
    }
    if (c.reader == Reader::ReadsAll || c.reader == Reader::Leaves) {
      const bool once = c.reader == Reader::Leaves;
      drain = std::thread([reader, once, &received] {
        char buffer[4096];
        for (;;) {
          const ssize_t n = ::read(reader, buffer, sizeof buffer);
          if (n <= 0) break;
          received.append(buffer, static_cast<std::size_t>(n));
          if (once) break;
        }
        if (once) ::close(reader);
      });
    }
    const auto start = std::chrono::steady_clock::now();
    // Caught here, so that the reader thread is joined whatever happens.
    int code = 0;
    std::string message;
    try {
      WriteTextFile("pipe.txt", text);
    } catch (const EInOutError& e) {
      code = e.ErrorCode();
      message = e.Message();
    }
    EXPECT_EQ(code, c.err) << message;
    if (c.err != 0) {
      EXPECT_EQ(message, "I/O error " + std::to_string(c.err));
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    if (c.reader == Reader::TakesNothing) {
      EXPECT_GE(waited, std::chrono::milliseconds(safe_write_testing::kWriteThroughLimitMs));
    }
    if (holder >= 0) ::close(holder);
    if (drain.joinable()) drain.join();
    if (c.reader != Reader::Leaves && reader >= 0) ::close(reader);
    if (c.reader == Reader::ReadsAll) {
      EXPECT_EQ(received.size(), text.size());
      EXPECT_TRUE(received == text) << "the bytes differ";
    }
    if (c.reader == Reader::Leaves) {
      EXPECT_FALSE(received.empty());
    }

    EXPECT_EQ(NodeOf("pipe.txt"), before);  // the same FIFO
    EXPECT_EQ(FolderEntries(root_), std::set<std::string>{"pipe.txt"});
    EXPECT_EQ(OpenDescriptors(), descriptors);
    ASSERT_EQ(::unlink("pipe.txt"), 0);
  }
}

// A reader that takes a little now and then cannot hold the program up
// either: the whole write through it has one time limit, after which it
// fails as a stalled one does.
TEST_F(NonRegularTargetTest, ASlowReaderCannotHoldTheWriteUpForLong) {
  using Clock = std::chrono::steady_clock;
  const auto limit = std::chrono::milliseconds(safe_write_testing::kWriteThroughLimitMs);
  const auto bound = 10 * limit;
  // The reader takes 4 KiB every 0.4 s: within the bound far less than this.
  const std::string text(1 << 20, 'v');
  ASSERT_EQ(::mkfifo("pipe.txt", 0644), 0);
  const int reader = ::open("pipe.txt", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const int holder = ::open("pipe.txt", O_WRONLY | O_CLOEXEC);  // no end seen early
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::fcntl(reader, F_SETFL, 0), 0);
  const Clock::time_point start = Clock::now();
  std::atomic<bool> writing{true};
  std::thread slow([reader, start, bound, &writing] {
    char buffer[4096];
    while (::read(reader, buffer, sizeof buffer) > 0) {
      // Once the write is over, or the bound past (the test has failed), the
      // rest goes quickly.
      if (writing && Clock::now() - start < bound) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
      }
    }
  });
  int code = 0;
  std::string message;
  try {
    WriteTextFile("pipe.txt", text);
  } catch (const EInOutError& e) {
    code = e.ErrorCode();
    message = e.Message();
  }
  const auto waited = Clock::now() - start;
  writing = false;
  ::close(holder);
  slow.join();
  ::close(reader);
  EXPECT_EQ(code, EAGAIN);
  EXPECT_EQ(message, "I/O error " + std::to_string(EAGAIN));
  EXPECT_GE(waited, limit);
  EXPECT_LT(waited, bound) << std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()
                           << " ms";
  ASSERT_EQ(::unlink("pipe.txt"), 0);
}

// A device is written through and stays the device: named directly (as a
// name typed into the save dialog) or through a symbolic link (the autosave
// file linked to the null device to turn it off). Root gets a null device
// of its own in the test folder, so that a fault cannot reach the system's;
// another user cannot replace the system's /dev/null and uses it.
TEST_F(NonRegularTargetTest, ADeviceIsWrittenThroughAndStaysTheDevice) {
  std::string device = "/dev/null";
  if (::geteuid() == 0) {
    device = Path("null.txt");
    ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0)
        << std::strerror(errno);
  }
  const Node before = NodeOf(device);
  ASSERT_TRUE(S_ISCHR(before.type));
  ASSERT_EQ(::symlink(device.c_str(), "utolso_allapot.txt"), 0);
  const std::set<std::string> entries = FolderEntries(root_);
  const std::string text(2 * safe_write_testing::kWriteChunkSize + 9, 'x');
  for (const std::string& path : {device, std::string("utolso_allapot.txt")}) {
    SCOPED_TRACE(path);
    const std::set<int> descriptors = OpenDescriptors();
    WriteTextFile(path, text);
    EXPECT_EQ(NodeOf(device), before);
    struct stat st {};
    ASSERT_EQ(::lstat("utolso_allapot.txt", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(FolderEntries(root_), entries);
    EXPECT_EQ(OpenDescriptors(), descriptors);
  }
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

// Gives the file (a link itself, not what it names) the time of its last
// write `age` before now; a negative age lies in the future.
void SetAge(const std::string& path, std::chrono::seconds age) {
  timespec now {};
  ASSERT_EQ(::clock_gettime(CLOCK_REALTIME, &now), 0);
  now.tv_sec -= static_cast<time_t>(age.count());
  const timespec times[2] = {now, now};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0)
      << path << ": " << std::strerror(errno);
}

// Old enough for the clean-up, with a margin for a slow test.
constexpr std::chrono::seconds kStale =
    kLeftoverUnwrittenFor + std::chrono::minutes(1);

class StaleTempFilesTest : public WriteTextFileTest {
 protected:
  // A leftover of an ended writer, last written `age` ago.
  static std::string Leftover(const std::string& folder, const std::string& random,
                              std::chrono::seconds age = kStale) {
    const std::string name = TempName(EndedProcess(), random);
    const std::string path = folder.empty() ? name : folder + "/" + name;
    WriteBytes(path, "partial");
    SetAge(path, age);
    return name;
  }
};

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
  // All of them old enough: what keeps a file is its name, kind or writer.
  for (const std::string& name : FolderEntries(root_)) SetAge(name, kStale);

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

// A writer of another user that still runs is alive although the system
// does not let this process signal it (EPERM): its file stays. Root may
// signal everyone, so as root the clean-up runs in a child that has become
// an ordinary user, with the root test process as the live writer.
TEST_F(StaleTempFilesTest, ALiveWriterOfAnotherUserKeepsItsFile) {
  const std::string dead = TempName(EndedProcess(), "aZ09xY");
  WriteBytes(dead, "partial");
  if (::geteuid() != 0) {
    struct stat init {};
    if (::stat("/proc/1", &init) != 0 || init.st_uid == ::geteuid()) {
      GTEST_SKIP() << "no process of another user to be seen here";
    }
    const std::string live = TempName(1, "aZ09xY");
    WriteBytes(live, "partial");
    SetAge(dead, kStale);
    SetAge(live, kStale);
    ASSERT_EQ(::kill(1, 0), -1);
    ASSERT_EQ(errno, EPERM);
    RemoveStaleTempFiles(root_);
    EXPECT_EQ(FolderEntries(root_), std::set<std::string>{live});
    return;
  }
  const std::string live = TempName(::getpid(), "aZ09xY");
  WriteBytes(live, "partial");
  // Both are the child's user's own files, and old enough.
  constexpr uid_t kNobody = 65534;
  for (const std::string& name : {dead, live}) {
    ASSERT_EQ(::chown(name.c_str(), kNobody, kNobody), 0);
    SetAge(name, kStale);
  }
  ASSERT_EQ(::chmod(root_.c_str(), 0777), 0);  // the child removes files here
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0) {
      ::_exit(2);
    }
    if (::kill(::getppid(), 0) != -1 || errno != EPERM) ::_exit(3);
    RemoveStaleTempFiles(".");  // the test folder is the current directory
    ::_exit(0);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::chmod(root_.c_str(), 0700);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  ASSERT_EQ(WEXITSTATUS(status), 0) << "2: could not become an ordinary user, "
                                       "3: the liveness check saw no permission error";
  // The ended writer's file went, so the child could remove files here.
  EXPECT_EQ(FolderEntries(root_), std::set<std::string>{live});
}

// The clean-up run while a write is under way (here: from inside the
// write) leaves that write's temporary file alone.
std::set<std::string> g_seenDuringWrite;

int CleanUpDuringWrite(WriteStep step, std::size_t /*written*/) {
  if (step == WriteStep::Sync) {
    // Old enough: only its running writer keeps the file.
    for (const std::string& name : FolderEntries(".")) {
      if (name.starts_with(".skicco-")) SetAge(name, kStale);
    }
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
  SetAge(*left.begin(), kStale);

  RemoveStaleTempFiles(root_);

  EXPECT_EQ(FolderEntries(root_), std::set<std::string>{"pic.txt"});
  EXPECT_EQ(ReadBytes("pic.txt"), "old");
}

// A save into a folder first removes the leftovers of that folder's ended
// writers, as the start does in the start folder: a save killed before its
// rename leaves nothing there for good. Live writers' files, names that are
// not the writer's, and other folders stay.
TEST_F(StaleTempFilesTest, ASaveClearsTheFolderItWritesTo) {
  ASSERT_EQ(::mkdir("rajzok", 0755), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    safe_write_testing::SetWriteFailHook([](WriteStep step, std::size_t) -> int {
      if (step == WriteStep::Sync) ::_exit(0);
      return 0;
    });
    try {
      WriteTextFile("rajzok/kep.txt", "killed");
    } catch (...) {
    }
    ::_exit(1);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::set<std::string> killed = FolderEntries(Path("rajzok"));
  ASSERT_EQ(killed.size(), 1u);
  const std::string live = TempName(::getpid(), "aZ09xY");
  const std::string other = TempName(EndedProcess(), "aZ09xY") + ".bak";
  const std::string elsewhere = TempName(EndedProcess(), "bY18wX");
  for (const std::string& name : {"rajzok/" + live, "rajzok/" + other, elsewhere}) {
    WriteBytes(name, "partial");
  }
  for (const std::string& name : {"rajzok/" + *killed.begin(), "rajzok/" + live,
                                  "rajzok/" + other, elsewhere}) {
    SetAge(name, kStale);
  }

  WriteTextFile("rajzok/kep.txt", "new");

  EXPECT_EQ(ReadBytes("rajzok/kep.txt"), "new");
  EXPECT_EQ(FolderEntries(Path("rajzok")), (std::set<std::string>{"kep.txt", live, other}));
  EXPECT_EQ(FolderEntries(root_), (std::set<std::string>{elsewhere, "rajzok"}));
}

// A leftover is taken only once it has gone unwritten for the whole age: a
// writer this process cannot see (another process id namespace, another
// machine sharing the folder) may still be writing a younger one.
TEST_F(StaleTempFilesTest, TakesOnlyLeftoversUnwrittenForTheWholeAge) {
  using std::chrono::seconds;
  struct Case {
    const char* what;
    seconds age;
    bool removed;
  };
  const Case cases[] = {
      {"just written", seconds(0), false},
      {"ten seconds short of the age", kLeftoverUnwrittenFor - seconds(10), false},
      {"ten seconds past the age", kLeftoverUnwrittenFor + seconds(10), true},
      {"a year old", seconds(365 * 24 * 3600), true},
      {"written an hour ahead of this clock", seconds(-3600), false},
  };
  std::vector<std::string> names;
  for (const Case& c : cases) {
    names.push_back(Leftover("", "aZ09x" + std::to_string(names.size()), c.age));
  }

  RemoveStaleTempFiles(root_);

  const std::set<std::string> left = FolderEntries(root_);
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(left.count(names[i]) == 0, cases[i].removed) << cases[i].what;
  }
}

// A dead writer's old leftover that belongs to another user stays, although
// root may remove it: it is that user's to clean up.
TEST_F(StaleTempFilesTest, AnotherUsersLeftoverStays) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "giving a file to another user needs root";
  }
  constexpr uid_t kNobody = 65534;
  Leftover("", "aZ09xA");  // our own: taken
  const std::string theirs = Leftover("", "aZ09xB");
  const std::string theirGroupOnly = Leftover("", "aZ09xC");
  ASSERT_EQ(::chown(theirs.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chown(theirGroupOnly.c_str(), 0, kNobody), 0);

  RemoveStaleTempFiles(root_);

  EXPECT_EQ(FolderEntries(root_), (std::set<std::string>{theirs}));
}

// The first save into a folder cleans it; later saves there in the same
// run, through any of its names, do not list it again, so a leftover that
// has grown old meanwhile, or come since, stays for the next run. Another
// folder is cleaned at the first save into it.
TEST_F(StaleTempFilesTest, AFolderIsCleanedAtTheFirstSaveIntoItOnly) {
  ASSERT_EQ(::mkdir("rajzok", 0755), 0);
  ASSERT_EQ(::mkdir("masik", 0755), 0);
  ASSERT_EQ(::symlink("rajzok", "tarsnev"), 0);
  Leftover("rajzok", "aZ09xA");  // old enough: taken by the first save
  const std::string young = Leftover("rajzok", "aZ09xB", std::chrono::seconds(0));

  WriteTextFile("rajzok/kep.txt", "1");
  EXPECT_EQ(FolderEntries(Path("rajzok")), (std::set<std::string>{"kep.txt", young}));

  SetAge("rajzok/" + young, kStale);
  const std::string later = Leftover("rajzok", "aZ09xC");
  const std::string elsewhere = Leftover("masik", "aZ09xD");
  for (const std::string& path :
       {std::string("rajzok/kep.txt"), Path("rajzok/kep.txt"), std::string("tarsnev/kep.txt"),
        std::string("masik/../rajzok/./kep.txt")}) {
    WriteTextFile(path, "2");
    EXPECT_EQ(FolderEntries(Path("rajzok")), (std::set<std::string>{"kep.txt", young, later}))
        << path;
  }
  EXPECT_EQ(ReadBytes("rajzok/kep.txt"), "2");

  WriteTextFile("masik/kep.txt", "3");
  EXPECT_EQ(FolderEntries(Path("masik")), std::set<std::string>{"kep.txt"});
}

// The start cleans the start folder by the same rule, and the saves into it
// afterwards do not clean it again.
TEST_F(StaleTempFilesTest, TheStartFolderIsCleanedAtTheStartOnly) {
  Leftover("", "aZ09xA");  // old enough: taken by the start
  const std::string young = Leftover("", "aZ09xB", std::chrono::seconds(0));
  const std::string live = TempName(::getpid(), "aZ09xC");
  WriteBytes(live, "partial");
  SetAge(live, kStale);

  RemoveStaleTempFilesOnce(".");
  EXPECT_EQ(FolderEntries(root_), (std::set<std::string>{young, live}));

  SetAge(young, kStale);
  RemoveStaleTempFilesOnce(root_);
  WriteTextFile("utolso_allapot.txt", "kep");
  EXPECT_EQ(FolderEntries(root_), (std::set<std::string>{"utolso_allapot.txt", young, live}));
}

}  // namespace
