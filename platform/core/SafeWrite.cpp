// Safe writing: the temporary file beside the target, flushed and renamed
// over it, the in-place fallbacks, the write through what is not a regular
// file, and the clean-up of leftovers.
// POSIX calls rather than std::filesystem: the error box shows the runtime's
// code for the exact errno of each step, and a write must hand a file over
// (owner, mode, the link it is reached through) as the system keeps it.
#include "platform/core/SafeWrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/core/SafeWriteTesting.h"
#include "platform/core/UniqueFd.h"

namespace {

safe_write_testing::WriteFailHook g_writeFailHook = nullptr;

int InjectedFailure(safe_write_testing::WriteStep step, std::size_t written) {
  return g_writeFailHook != nullptr ? g_writeFailHook(step, written) : 0;
}

// Writes all of text; false with err set on failure. A descriptor opened
// non-blocking (a FIFO, a device) is waited for while it takes no more, but
// the whole write has kWriteThroughLimitMs: past that it fails with EAGAIN,
// so that a reader that stops reading, or reads a little now and then,
// cannot hold the program up; regular files never wait.
bool WriteAll(int fd, std::string_view text, int& err) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline =
      Clock::now() +
      std::chrono::milliseconds(safe_write_testing::kWriteThroughLimitMs);
  std::size_t done = 0;
  while (done < text.size()) {
    if (const int injected =
            InjectedFailure(safe_write_testing::WriteStep::Write, done)) {
      err = injected;
      return false;
    }
    const std::size_t chunk =
        std::min(safe_write_testing::kWriteChunkSize, text.size() - done);
    const ssize_t n = ::write(fd, text.data() + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - Clock::now());
        if (left.count() <= 0) {
          err = EAGAIN;
          return false;
        }
        pollfd ready{fd, POLLOUT, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled >= 0 || errno == EINTR) continue;
        err = errno;
        return false;
      }
      err = errno;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool SyncFile(int fd, int& err) {
  if (const int injected =
          InjectedFailure(safe_write_testing::WriteStep::Sync, 0)) {
    err = injected;
    return false;
  }
  if (::fsync(fd) != 0) {
    err = errno;
    return false;
  }
  return true;
}

bool IsPermissionError(int err) { return err == EACCES || err == EPERM; }

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Follows the symbolic links of the last path component, so that the file a
// link names is the one replaced and the link itself stays. A link to a
// missing file gives the missing file's path.
std::string ResolveFinalLinks(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0) {
      if (errno == ENOENT) return current;
      RaiseIOErrorFromErrno(errno);
    }
    if (!S_ISLNK(st.st_mode)) return current;
    std::vector<char> buffer(static_cast<std::size_t>(
        std::max<off_t>(st.st_size, 0) + 256));
    const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
    if (n < 0) RaiseIOErrorFromErrno(errno);
    std::string target(buffer.data(), static_cast<std::size_t>(n));
    if (target.empty()) RaiseIOErrorFromErrno(ENOENT);
    if (target.front() != '/') target = DirectoryOf(current) + "/" + target;
    current = std::move(target);
  }
  RaiseIOErrorFromErrno(ELOOP);
}

// Whether the file system of the file open at fd reports free room for the
// whole of size bytes, in its own blocks. A file system that overwrites in
// place needs less (only what lies beyond the old end), but one that copies
// on write (btrfs) needs new room even to overwrite a byte, and this is the
// safe side for both: a nearly full disk gives "Disk full" and keeps the
// file. A file system that keeps no count of its room (the statistics are
// not implemented, or say it has no blocks at all, as some FUSE file
// systems do) is left to the reservation. False with err set when the room
// is not there.
bool HasRoomFor(int fd, std::size_t size, int& err) {
  if (const int injected =
          InjectedFailure(safe_write_testing::WriteStep::CheckRoom, 0)) {
    err = injected;
    return false;
  }
  struct statvfs fs;
  if (::fstatvfs(fd, &fs) != 0) {
    if (errno == ENOSYS || errno == EOPNOTSUPP) return true;
    err = errno;
    return false;
  }
  const unsigned long block = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
  if (fs.f_blocks == 0 || block == 0) return true;
  const std::uintmax_t blocksNeeded = size / block + (size % block != 0 ? 1 : 0);
  if (blocksNeeded <= fs.f_bavail) return true;
  err = ENOSPC;
  return false;
}

// Cuts the file open at fd back to the size it had, should it have grown.
void CutBack(int fd, off_t oldSize) {
  struct stat st;
  if (::fstat(fd, &st) == 0 && st.st_size != oldSize) {
    ::ftruncate(fd, oldSize);  // best effort: the error of the caller is the news
  }
}

// Makes sure the file open at fd can take the whole of text before any of
// its old bytes is overwritten: the room beyond its old end is reserved
// (and the file grows to the new size). Where the file system cannot
// reserve room (not supported), the part of text beyond the old end is
// written there first, and flushed, so that the room is surely taken; head
// then tells how many bytes of text, from its start, are still to be
// written (all of them otherwise). False with err set when the room is not
// there; the file is then as it was, its size too, should the file system
// have grown it partly before it gave up.
// fallocate rather than posix_fallocate: where the file system cannot
// reserve, the latter writes a byte into every block, growing the file with
// no way to tell what to undo.
bool MakeRoom(int fd, std::string_view text, std::size_t& head, int& err) {
  head = text.size();
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    err = errno;
    return false;
  }
  const off_t oldSize = st.st_size;
  if (text.size() <= static_cast<std::size_t>(oldSize)) return true;
  const off_t more = static_cast<off_t>(text.size()) - oldSize;
  int failed = InjectedFailure(safe_write_testing::WriteStep::Reserve, 0);
  while (failed == 0 && ::fallocate(fd, 0, oldSize, more) != 0) {
    if (errno != EINTR) failed = errno;
  }
  if (failed == 0) return true;
  if (failed == EOPNOTSUPP || failed == ENOSYS) {
    failed = 0;
    if (::lseek(fd, oldSize, SEEK_SET) != oldSize) {
      failed = errno;
    } else if (WriteAll(fd, text.substr(static_cast<std::size_t>(oldSize)),
                        failed) &&
               SyncFile(fd, failed)) {
      if (::lseek(fd, 0, SEEK_SET) == 0) {
        head = static_cast<std::size_t>(oldSize);
        return true;
      }
      failed = errno;
    }
  }
  CutBack(fd, oldSize);
  err = failed;
  return false;
}

// Overwrites an existing file in place, as the same file, without the
// protection of a temporary file. No old byte is touched until the whole
// new text surely fits (HasRoomFor, MakeRoom), so that a full disk leaves
// the file as it was; a failure after that (a kill midway, an I/O error, the
// room taken by another program meanwhile) leaves it part new, part old.
void WriteInPlace(const std::string& target, std::string_view text) {
  UniqueFd fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
  if (!fd) RaiseIOErrorFromErrno(errno);
  int err = 0;
  std::size_t head = 0;
  if (!HasRoomFor(fd.Get(), text.size(), err) ||
      !MakeRoom(fd.Get(), text, head, err) ||
      !WriteAll(fd.Get(), text.substr(0, head), err)) {
    RaiseIOErrorFromErrno(err);
  }
  // Cuts off what a longer old text leaves behind the new one.
  if (::ftruncate(fd.Get(), static_cast<off_t>(text.size())) != 0) {
    RaiseIOErrorFromErrno(errno);
  }
  if (!SyncFile(fd.Get(), err)) RaiseIOErrorFromErrno(err);
  if (const int closeErr = fd.Close()) RaiseIOErrorFromErrno(closeErr);
}

// Writing to a FIFO whose reader has gone raises SIGPIPE, which would end
// the program; while one of these lives, the calling thread holds that
// signal back, and a SIGPIPE the write raised is taken away before the
// thread gets it (the write fails with EPIPE instead).
class SigPipeHeld {
 public:
  SigPipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    ::sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    held_ = ::pthread_sigmask(SIG_BLOCK, &pipe_, &saved_) == 0;
  }
  SigPipeHeld(const SigPipeHeld&) = delete;
  SigPipeHeld& operator=(const SigPipeHeld&) = delete;
  ~SigPipeHeld() {
    if (!held_) return;
    if (!wasPending_) {
      const timespec now{0, 0};
      while (::sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) {
      }
    }
    ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }

 private:
  sigset_t pipe_;
  sigset_t saved_;
  bool wasPending_ = false;
  bool held_ = false;
};

// Writes through a target that is not a regular file (a device, a FIFO): it
// is never replaced, nor truncated; the text goes to whatever reads it. The
// open never blocks: a FIFO without a reader fails at once (ENXIO), and the
// descriptor stays non-blocking, so a reader that stops taking bytes, or
// takes them slowly, makes the write fail after kWriteThroughLimitMs rather
// than hang (see WriteAll). A file that cannot be flushed to a disk (a FIFO,
// /dev/null: EINVAL) needs no flush.
void WriteThrough(const std::string& target, std::string_view text) {
  UniqueFd fd(
      ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd) RaiseIOErrorFromErrno(errno);
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) RaiseIOErrorFromErrno(errno);
  // Replaced by a regular file since it was looked at: rewritten in place.
  if (S_ISREG(st.st_mode) && ::ftruncate(fd.Get(), 0) != 0) {
    RaiseIOErrorFromErrno(errno);
  }
  int err = 0;
  {
    const SigPipeHeld held;
    if (!WriteAll(fd.Get(), text, err)) RaiseIOErrorFromErrno(err);
  }
  if (!SyncFile(fd.Get(), err) && err != EINVAL && err != EROFS) {
    RaiseIOErrorFromErrno(err);
  }
  if (const int closeErr = fd.Close()) RaiseIOErrorFromErrno(closeErr);
}

// Gives the file open at fd every extended attribute of the file at source
// (its ACL is one of them: system.posix_acl_access). 0 when all are copied,
// or when source has none or lies on a file system without them; otherwise
// the errno of what failed (not supported or not permitted on fd, most
// likely), and the caller keeps the file by rewriting it in place.
int CopyExtendedAttributes(const std::string& source, int fd) {
  using safe_write_testing::WriteStep;
  std::vector<char> names;
  for (;;) {
    ssize_t size = -1;
    if (const int injected = InjectedFailure(WriteStep::ListAttributes, 0)) {
      errno = injected;
    } else {
      size = ::listxattr(source.c_str(), nullptr, 0);
      if (size > 0) {
        names.resize(static_cast<std::size_t>(size));
        size = ::listxattr(source.c_str(), names.data(), names.size());
      }
    }
    if (size >= 0) {
      names.resize(static_cast<std::size_t>(size));
      break;
    }
    if (errno == ERANGE) continue;  // an attribute came meanwhile
    return errno == ENOTSUP ? 0 : errno;
  }
  std::vector<char> value;
  for (std::size_t at = 0; at < names.size();) {
    const char* const name = names.data() + at;
    at += std::char_traits<char>::length(name) + 1;
    ssize_t size = 0;
    for (;;) {
      size = ::getxattr(source.c_str(), name, nullptr, 0);
      if (size > 0) {
        value.resize(static_cast<std::size_t>(size));
        size = ::getxattr(source.c_str(), name, value.data(), value.size());
      }
      if (size >= 0 || errno != ERANGE) break;
    }
    if (size < 0) {
      if (errno == ENODATA) continue;  // removed meanwhile
      return errno;
    }
    if (const int injected = InjectedFailure(WriteStep::CopyAttribute, 0)) {
      return injected;
    }
    if (::fsetxattr(fd, name, value.data(), static_cast<std::size_t>(size),
                    0) != 0) {
      return errno;
    }
  }
  return 0;
}

// The file-creation mask, as open() applies it to a new file. Read from
// /proc/self/status, which leaves it as it is, so a change of the umask
// while the program runs counts as it did for open(). umask() can only read
// the mask by setting it for the whole process for a moment (a file another
// thread created then would get the wrong mode), so it is read that way only
// once, during start-up before any thread runs, for a system without /proc.
const mode_t kStartUmask = [] {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}();

mode_t FileCreationMask() {
  const UniqueFd fd(::open("/proc/self/status", O_RDONLY | O_CLOEXEC));
  if (!fd) return kStartUmask;
  std::string status;
  char buffer[1024];
  for (;;) {
    const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    status.append(buffer, static_cast<std::size_t>(n));
  }
  constexpr std::string_view kField = "\nUmask:";
  const std::size_t at = status.find(kField);
  if (at == std::string::npos) return kStartUmask;  // kernels before 4.7
  const char* const digits = status.c_str() + at + kField.size();
  char* end = nullptr;
  const unsigned long mask = std::strtoul(digits, &end, 8);
  if (end == digits || mask > 0777) return kStartUmask;
  return static_cast<mode_t>(mask);
}

// Temporary files are named ".skicco-<pid>-XXXXXX.tmp", the six X's made
// letters and digits by mkostemps: the writer's process id (decimal) lets the
// clean-up tell the leftover of an interrupted write from a file
// that a running program still writes. Earlier versions named them
// ".skicco-<pid>-<12 hex digits>.tmp", and before that
// ".skicco-<12 hex digits>.tmp".
constexpr std::string_view kTempPrefix = ".skicco-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kTempRandomChars = 6;
constexpr std::size_t kEarlierTempRandomDigits = 12;

// The temporary file of one write: its descriptor, closed on every path,
// and its name, removed on every path unless the rename has taken it.
class TempFile {
 public:
  // Creates a new temporary file in dir; Error() tells why it could not.
  explicit TempFile(const std::string& dir) {
    if (const int injected =
            InjectedFailure(safe_write_testing::WriteStep::CreateTemp, 0)) {
      error_ = injected;
      return;
    }
    std::string path = (dir == "/" ? std::string("/") : dir + "/") +
                       std::string(kTempPrefix) + std::to_string(::getpid()) +
                       "-" + std::string(kTempRandomChars, 'X') +
                       std::string(kTempSuffix);
    // mkostemps rather than mkstemps for O_CLOEXEC, as every descriptor here
    // has it: no program started meanwhile inherits the file.
    fd_ = UniqueFd(::mkostemps(path.data(), static_cast<int>(kTempSuffix.size()),
                               O_CLOEXEC));
    if (!fd_) {
      error_ = errno;
      return;
    }
    path_ = std::move(path);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() { Discard(); }

  // 0 once the file is there, or the errno of its creation.
  int Error() const { return error_; }
  int Fd() const { return fd_.Get(); }
  const std::string& Path() const { return path_; }
  // Closes the file after its last write: 0 or the errno.
  int Close() { return fd_.Close(); }
  // The rename has moved the file over its target: nothing left to remove.
  void Renamed() { path_.clear(); }
  // Closes and removes the file now.
  void Discard() noexcept {
    fd_.Close();
    if (!path_.empty()) ::unlink(path_.c_str());  // best effort
    path_.clear();
  }

 private:
  UniqueFd fd_;
  std::string path_;
  int error_ = 0;
};

enum class TempName { Other, WithoutPid, WithPid };

bool AllLowerHex(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
  });
}

// The characters mkostemps puts in place of the X's.
bool AllLettersOrDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z');
  });
}

// Which kind of this program's temporary file a name is, exactly as TempFile
// makes it, or as earlier versions made it; writer gets the process id of a
// name with one.
TempName ClassifyTempName(std::string_view name, pid_t& writer) {
  if (name.size() <= kTempPrefix.size() + kTempSuffix.size() ||
      name.substr(0, kTempPrefix.size()) != kTempPrefix ||
      name.substr(name.size() - kTempSuffix.size()) != kTempSuffix) {
    return TempName::Other;
  }
  name.remove_prefix(kTempPrefix.size());
  name.remove_suffix(kTempSuffix.size());

  // The random part follows the last "-"; none of the forms has one in it.
  const std::size_t dash = name.rfind('-');
  if (dash == std::string_view::npos) {
    return name.size() == kEarlierTempRandomDigits && AllLowerHex(name)
               ? TempName::WithoutPid
               : TempName::Other;
  }
  const std::string_view random = name.substr(dash + 1);
  if (!(random.size() == kTempRandomChars && AllLettersOrDigits(random)) &&
      !(random.size() == kEarlierTempRandomDigits && AllLowerHex(random))) {
    return TempName::Other;
  }

  // "<pid>": decimal, no leading zero, a positive pid_t.
  const std::string_view digits = name.substr(0, dash);
  if (digits.empty() || digits.size() > 10 || digits.front() == '0') {
    return TempName::Other;
  }
  long long pid = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return TempName::Other;
    pid = pid * 10 + (c - '0');
  }
  if (pid > INT_MAX) return TempName::Other;
  writer = static_cast<pid_t>(pid);
  return TempName::WithPid;
}

// A process that exists, also one of another user (EPERM), counts as alive.
bool ProcessAlive(pid_t pid) {
  return ::kill(pid, 0) == 0 || errno != ESRCH;
}

// Whether the file's last write lies at least `age` before now; a time in
// the future (another machine's clock) is no age at all. Compared as
// seconds and nanoseconds, as the system gives them, so that no time a file
// can be given overflows.
bool UnwrittenFor(const struct stat& st, const timespec& now,
                  std::chrono::seconds age) {
  const time_t latestSecond = now.tv_sec - static_cast<time_t>(age.count());
  return st.st_mtim.tv_sec < latestSecond ||
         (st.st_mtim.tv_sec == latestSecond && st.st_mtim.tv_nsec <= now.tv_nsec);
}

void SyncDirectory(const std::string& dir) {
  const UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.Get());  // best effort: the rename is done either way
}

// The file a write goes to (its links followed) and what is there now.
struct Target {
  std::string path;
  bool exists = false;
  struct stat st {};  // when it exists
  bool ownMount = false;  // a regular file that is a mount point of its own
};

// The id of the mount that path lies on (its last component followed), or
// nothing where the system does not tell it (kernels before 5.8).
std::optional<std::uint64_t> MountIdOf(const std::string& path) {
  struct statx stx {};
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_MNT_ID, &stx) != 0 ||
      (stx.stx_mask & STATX_MNT_ID) == 0) {
    return std::nullopt;
  }
  return stx.stx_mnt_id;
}

// Whether a file is a mount point of its own: a file bound over its name
// (a bind mount of a single file, as containers bind state files in) lies
// on another mount than its folder. Its device number cannot tell it: a
// file bound from the same file system keeps it.
bool IsMountOfItsOwn(const std::string& path) {
  const std::optional<std::uint64_t> file = MountIdOf(path);
  if (!file) return false;
  const std::optional<std::uint64_t> folder = MountIdOf(DirectoryOf(path));
  return folder && *folder != *file;
}

// Finds the file that path names and checks that it may be written; raises
// for a folder, a read-only file, and a path that cannot be looked at.
Target LookAtTarget(const std::string& path) {
  Target target;
  target.path = ResolveFinalLinks(path);
  if (::stat(target.path.c_str(), &target.st) != 0) {
    if (errno != ENOENT) RaiseIOErrorFromErrno(errno);
    return target;
  }
  target.exists = true;
  if (S_ISDIR(target.st.st_mode)) RaiseIOErrorFromErrno(EISDIR);
  // A file without any write bit is read-only also for a user whom the
  // system lets write everything (root).
  if ((target.st.st_mode & 0222) == 0) throw EInOutError(kIoAccessDenied);
  if (::access(target.path.c_str(), W_OK) != 0) {
    if (IsPermissionError(errno)) throw EInOutError(kIoAccessDenied);
    RaiseIOErrorFromErrno(errno);
  }
  target.ownMount = S_ISREG(target.st.st_mode) && IsMountOfItsOwn(target.path);
  return target;
}

// The three ways of writing a file.
enum class Way {
  Through,  // through what is not a regular file, which stays as it is
  InPlace,  // over the same file, without crash protection
  Replace,  // a temporary file beside it, renamed over it
};

// A device, a FIFO or a socket is never replaced: the text is written
// through it. A file with more than one name is rewritten as the same file,
// so that every name shows the new content; so is a file that is a mount
// point of its own, which no file renamed over it can ever replace: its
// folder, which may be read-only or full, is not asked for a temporary
// file. Anything else is replaced, or made, by a temporary file.
Way WayToWrite(const Target& target) {
  if (!target.exists) return Way::Replace;
  if (!S_ISREG(target.st.st_mode)) return Way::Through;
  if (target.st.st_nlink > 1 || target.ownMount) return Way::InPlace;
  return Way::Replace;
}

// What a replacement came to: done, or not begun on the target because a
// new file could not be the same file to its users; the existing file is
// then rewritten in place.
enum class Replacement { Done, RewriteInPlaceInstead };

// Gives the temporary file the owner and the group of the file it replaces;
// false when the system does not let this process hand it to them.
bool HandOver(const TempFile& temp, const struct stat& st) {
  struct stat tempStat;
  if (::fstat(temp.Fd(), &tempStat) != 0) RaiseIOErrorFromErrno(errno);
  if (tempStat.st_uid == st.st_uid && tempStat.st_gid == st.st_gid) {
    return true;
  }
  if (InjectedFailure(safe_write_testing::WriteStep::Chown, 0) != 0) {
    return false;
  }
  return ::fchown(temp.Fd(), st.st_uid, st.st_gid) == 0;
}

// Gives the temporary file the mode; 0 when it has it (also when it had it
// from the start), or the errno of the change.
int GiveMode(const TempFile& temp, mode_t mode) {
  struct stat tempStat;
  if (::fstat(temp.Fd(), &tempStat) != 0) return errno;
  if ((tempStat.st_mode & 07777) == mode) return 0;
  if (const int injected =
          InjectedFailure(safe_write_testing::WriteStep::Chmod, 0)) {
    return injected;
  }
  return ::fchmod(temp.Fd(), mode) == 0 ? 0 : errno;
}

// Whether the file system refuses to give a file the mode it was asked
// for: one without modes (FAT through FUSE: not implemented, not
// supported), or one that keeps the mode it gives its files (not
// permitted, for a file this process has just made).
bool ModeRefused(int err) {
  return err == ENOSYS || err == EOPNOTSUPP || err == EPERM;
}

// Writes text to a temporary file beside the target, flushes it and renames
// it over the target (or to the target's name when there is no file yet).
// An existing file that a new one cannot stand in for is left as it was
// and RewriteInPlaceInstead returned: a folder that admits no new file, an
// owner, group, mode or extended attribute that cannot be given to the new
// file, a folder that forbids replacing it (sticky), a file that cannot be
// renamed over (EBUSY, EXDEV: a file bound over it where its mount id did
// not tell it). Every other failure raises, and the target keeps its
// previous content.
Replacement Replace(const Target& target, std::string_view text) {
  const std::string dir = DirectoryOf(target.path);
  // The leftovers of writers that were killed before their rename go at the
  // first save into a folder, so that none stays for good in a folder that
  // only saves ever write to; later saves there do not list it again.
  RemoveStaleTempFilesOnce(dir);
  TempFile temp(dir);
  if (const int err = temp.Error()) {
    // A folder that admits no new file.
    if (target.exists && IsPermissionError(err)) {
      return Replacement::RewriteInPlaceInstead;
    }
    RaiseIOErrorFromErrno(err);
  }
  // The file stays its owner's and its group's.
  if (target.exists && !HandOver(temp, target.st)) {
    return Replacement::RewriteInPlaceInstead;
  }
  // mkostemps makes the file 0600; a new file gets what open() with 0666
  // would have given it. Where the file system refuses modes, a new file
  // keeps the one it was given, and an existing one, which its replacement
  // could not stand in for, is rewritten in place.
  const mode_t mode = target.exists ? (target.st.st_mode & 07777)
                                    : (0666 & ~FileCreationMask());
  if (const int modeErr = GiveMode(temp, mode)) {
    if (!ModeRefused(modeErr)) RaiseIOErrorFromErrno(modeErr);
    if (target.exists) return Replacement::RewriteInPlaceInstead;
  }

  int err = 0;
  if (!WriteAll(temp.Fd(), text, err)) RaiseIOErrorFromErrno(err);
  // The extended attributes (the ACL among them) go on after the bytes: a
  // write takes some of them away (security.capability).
  if (target.exists && CopyExtendedAttributes(target.path, temp.Fd()) != 0) {
    return Replacement::RewriteInPlaceInstead;
  }
  if (!SyncFile(temp.Fd(), err)) RaiseIOErrorFromErrno(err);
  if (const int closeErr = temp.Close()) RaiseIOErrorFromErrno(closeErr);

  int renameErr =
      InjectedFailure(safe_write_testing::WriteStep::Rename, text.size());
  if (renameErr == 0 &&
      ::rename(temp.Path().c_str(), target.path.c_str()) != 0) {
    renameErr = errno;
  }
  if (renameErr != 0) {
    // A sticky folder may forbid replacing another user's file that we may
    // still write to; a file bound over the target (a bind mount of a
    // single file) cannot be renamed over at all.
    if (target.exists && (IsPermissionError(renameErr) || renameErr == EBUSY ||
                          renameErr == EXDEV)) {
      return Replacement::RewriteInPlaceInstead;
    }
    RaiseIOErrorFromErrno(renameErr);
  }
  temp.Renamed();
  SyncDirectory(dir);
  return Replacement::Done;
}

}  // namespace

namespace safe_write_testing {
void SetWriteFailHook(WriteFailHook hook) { g_writeFailHook = hook; }
}  // namespace safe_write_testing

// First the way, then the writing; a replacement that could not keep the
// file what it is to its users leaves the file to the in-place rewrite.
void WriteTextFile(const std::string& path, std::string_view text) {
  const Target target = LookAtTarget(path);
  switch (WayToWrite(target)) {
    case Way::Through:
      WriteThrough(target.path, text);
      return;
    case Way::InPlace:
      WriteInPlace(target.path, text);
      return;
    case Way::Replace:
      if (Replace(target, text) == Replacement::RewriteInPlaceInstead) {
        WriteInPlace(target.path, text);
      }
      return;
  }
}

// readdir and the *at calls rather than std::filesystem: each name is looked
// at and removed in the folder opened once, as that folder holds it, with no
// link followed in between.
void RemoveStaleTempFiles(const std::string& dir) noexcept {
  const UniqueDir folder(::opendir(dir.c_str()));
  if (!folder) return;
  const int folderFd = ::dirfd(folder.Get());
  const uid_t user = ::geteuid();
  timespec now{};
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return;
  while (const dirent* entry = ::readdir(folder.Get())) {
    pid_t writer = 0;
    const TempName kind = ClassifyTempName(entry->d_name, writer);
    if (kind == TempName::Other) continue;
    struct stat st;
    if (::fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode)) {
      continue;  // links and folders of that name are not ours
    }
    // Another user's file is that user's to clean up, also where this
    // process could remove it (as root, or in a folder open to all); a file
    // written lately may have a writer that the check below cannot see.
    if (st.st_uid != user || !UnwrittenFor(st, now, kLeftoverUnwrittenFor)) {
      continue;
    }
    // Names without pid come from earlier versions and count as leftovers:
    // no writer of this version makes them.
    if (kind == TempName::WithPid && ProcessAlive(writer)) continue;
    ::unlinkat(folderFd, entry->d_name, 0);  // best effort
  }
}

// A set of the folders cleaned so far, behind a lock; a folder is marked
// before its clean-up runs, so that a save into it from another thread
// meanwhile goes on without waiting for the listing.
void RemoveStaleTempFilesOnce(const std::string& dir) noexcept {
  try {
    std::string folder;
    {
      char* const real = ::realpath(dir.c_str(), nullptr);
      if (real == nullptr) return;  // nothing to list there now
      folder = real;
      std::free(real);
    }
    static std::mutex lock;
    static std::set<std::string> cleaned;
    {
      const std::lock_guard<std::mutex> held(lock);
      if (!cleaned.insert(folder).second) return;
    }
    RemoveStaleTempFiles(folder);
  } catch (...) {
    // Out of memory for the folder's name: the save goes on without.
  }
}
