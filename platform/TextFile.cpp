// Text files: decoding, line reading, the integer read, safe writing and the
// file system calls. Plain C++ and POSIX.
#include "platform/TextFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Errors.h"
#include "platform/SysUtils.h"
#include "platform/TextFileTesting.h"

namespace {

constexpr char kCtrlZ = 26;

// ---------------------------------------------------------------------------
// Decoding

// Windows-1250 (Central European) bytes 0x80..0xFF as Unicode code points.
// The five bytes the code page leaves unassigned (81, 83, 88, 90, 98) map to
// the C1 control with the same number, as Windows itself converts them.
constexpr std::array<char16_t, 128> kCp1250 = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  while (p < end) {
    // Runs of ASCII eight bytes at a time.
    while (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      if (word & 0x8080808080808080ull) break;
      p += 8;
    }
    if (p >= end) break;
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    std::size_t length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) low = 0xA0;   // overlong
      if (c == 0xED) high = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) low = 0x90;   // overlong
      if (c == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
      return false;
    }
    if (static_cast<std::size_t>(end - p) < length) return false;
    if (p[1] < low || p[1] > high) return false;
    for (std::size_t i = 2; i < length; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
    }
    p += length;
  }
  return true;
}

// The UTF-8 form of each upper-half byte: its length and up to three bytes.
struct Utf8Form {
  unsigned char length;
  char bytes[3];
};

constexpr std::array<Utf8Form, 128> MakeCp1250Forms() {
  std::array<Utf8Form, 128> forms{};
  for (std::size_t i = 0; i < 128; ++i) {
    const char16_t cp = kCp1250[i];
    Utf8Form& f = forms[i];
    if (cp < 0x800) {
      f.length = 2;
      f.bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
      f.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      f.length = 3;
      f.bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
      f.bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      f.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return forms;
}

constexpr std::array<Utf8Form, 128> kCp1250Forms = MakeCp1250Forms();

std::string DecodeCp1250(std::string_view bytes) {
  // First the exact size, then one pass filling it.
  std::size_t size = 0;
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    size += u < 0x80 ? 1 : kCp1250Forms[u - 0x80u].length;
  }
  std::string out(size, '\0');
  char* to = out.data();
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80) {
      *to++ = c;
    } else {
      const Utf8Form& f = kCp1250Forms[u - 0x80u];
      std::memcpy(to, f.bytes, f.length);
      to += f.length;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Safe writing

text_file_testing::WriteFailHook g_writeFailHook = nullptr;

int InjectedFailure(text_file_testing::WriteStep step, std::size_t written) {
  return g_writeFailHook != nullptr ? g_writeFailHook(step, written) : 0;
}

// Writes all of text; false with err set on failure.
bool WriteAll(int fd, std::string_view text, int& err) {
  std::size_t done = 0;
  while (done < text.size()) {
    if (const int injected =
            InjectedFailure(text_file_testing::WriteStep::Write, done)) {
      err = injected;
      return false;
    }
    const std::size_t chunk =
        std::min(text_file_testing::kWriteChunkSize, text.size() - done);
    const ssize_t n = ::write(fd, text.data() + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool SyncFile(int fd, int& err) {
  if (const int injected =
          InjectedFailure(text_file_testing::WriteStep::Sync, 0)) {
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

// Overwrites an existing file in place (when no temporary file can be made
// beside it).
void WriteInPlace(const std::string& target, std::string_view text) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) RaiseIOErrorFromErrno(errno);
  int err = 0;
  if (!WriteAll(fd, text, err) || !SyncFile(fd, err)) {
    ::close(fd);
    RaiseIOErrorFromErrno(err);
  }
  if (::close(fd) != 0) RaiseIOErrorFromErrno(errno);
}

// Temporary files are named ".skicco-<pid>-<12 hex digits>.tmp": the
// writer's process id (decimal) lets the start-up clean-up tell the leftover
// of an interrupted write from a file that a running program still writes.
// Earlier versions named them ".skicco-<12 hex digits>.tmp".
constexpr std::string_view kTempPrefix = ".skicco-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kTempRandomDigits = 12;

std::string TempNameCandidate(const std::string& dir) {
  static uint64_t counter = 0;
  uint64_t mix = static_cast<uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  mix ^= static_cast<uint64_t>(::getpid()) << 32;
  mix += ++counter * 0x9E3779B97F4A7C15ull;
  mix ^= mix >> 29;
  char name[48];
  std::snprintf(name, sizeof name, ".skicco-%ld-%012llx.tmp",
                static_cast<long>(::getpid()),
                static_cast<unsigned long long>(mix & 0xFFFFFFFFFFFFull));
  return (dir == "/" ? std::string("/") : dir + "/") + name;
}

enum class TempName { Other, WithoutPid, WithPid };

bool AllLowerHex(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
  });
}

// Which kind of this program's temporary file a name is, exactly as
// TempNameCandidate makes it (and as earlier versions made it); writer gets
// the process id of a name with one.
TempName ClassifyTempName(std::string_view name, pid_t& writer) {
  if (name.size() <= kTempPrefix.size() + kTempSuffix.size() ||
      name.substr(0, kTempPrefix.size()) != kTempPrefix ||
      name.substr(name.size() - kTempSuffix.size()) != kTempSuffix) {
    return TempName::Other;
  }
  name.remove_prefix(kTempPrefix.size());
  name.remove_suffix(kTempSuffix.size());
  if (name.size() < kTempRandomDigits) return TempName::Other;
  const std::string_view random = name.substr(name.size() - kTempRandomDigits);
  if (!AllLowerHex(random)) return TempName::Other;
  name.remove_suffix(kTempRandomDigits);
  if (name.empty()) return TempName::WithoutPid;

  // "<pid>-": decimal, no leading zero, a positive pid_t.
  if (name.back() != '-') return TempName::Other;
  name.remove_suffix(1);
  if (name.empty() || name.size() > 10 || name.front() == '0') {
    return TempName::Other;
  }
  long long pid = 0;
  for (const char c : name) {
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

// Creates a new temporary file in dir; returns -1 with err set on failure.
int CreateTempFile(const std::string& dir, std::string& tempPath, int& err) {
  if (const int injected =
          InjectedFailure(text_file_testing::WriteStep::CreateTemp, 0)) {
    err = injected;
    return -1;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = TempNameCandidate(dir);
    // Mode 0666 lets the process's umask decide, as for any new file.
    const int fd = ::open(tempPath.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) {
      err = errno;
      return -1;
    }
  }
  err = EEXIST;
  return -1;
}

void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename is done either way
  ::close(fd);
}

std::string CurrentDirOrEmpty() {
  std::vector<char> buffer(256);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return std::string();
    buffer.resize(buffer.size() * 2);
  }
  return std::string(buffer.data());
}

}  // namespace

namespace text_file_testing {
void SetWriteFailHook(WriteFailHook hook) { g_writeFailHook = hook; }
}  // namespace text_file_testing

// ---------------------------------------------------------------------------

std::string DecodeFileText(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return DecodeCp1250(bytes);
}

void TextReader::Take(std::string bytes) {
  const std::size_t cut = bytes.find(kCtrlZ);
  if (cut != std::string::npos) bytes.resize(cut);
  if (IsValidUtf8(bytes)) {
    text_ = std::move(bytes);
  } else {
    text_ = DecodeCp1250(bytes);
  }
  pos_ = 0;
  end_ = text_.size();
}

TextReader::TextReader(std::string_view bytes) {
  Take(std::string(bytes.substr(0, bytes.find(kCtrlZ))));
}

TextReader TextReader::Open(const std::string& path) {
  // Non-blocking, so that opening a named pipe cannot hang the program.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) RaiseIOErrorFromErrno(errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    RaiseIOErrorFromErrno(err);
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    RaiseIOErrorFromErrno(EISDIR);
  }
  // Pipes and devices are no text files: one could block, another never end.
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw EInOutError(kIoAccessDenied);
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::string bytes;
  // The size is a hint only: some files report 0 and still have content.
  std::size_t capacity =
      S_ISREG(st.st_mode) && st.st_size > 0
          ? static_cast<std::size_t>(st.st_size) + 1
          : std::size_t{64 * 1024};
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      bytes.resize(std::max(capacity, bytes.size() * 2));
    }
    const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      RaiseIOErrorFromErrno(err);
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(filled);

  TextReader reader;
  reader.Take(std::move(bytes));
  return reader;
}

bool TextReader::Eof() const { return pos_ >= end_; }

std::string TextReader::ReadLine() {
  if (pos_ >= end_) return std::string();
  const char* const base = text_.data();
  const char* const start = base + pos_;
  const void* lf = std::memchr(start, '\n', end_ - pos_);
  const char* const stop =
      lf != nullptr ? static_cast<const char*>(lf) : base + end_;
  pos_ = static_cast<std::size_t>(stop - base) + (lf != nullptr ? 1 : 0);

  // Every CR in the line is dropped; most lines have one at most, at the end.
  const char* p = start;
  const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(stop - p));
  if (cr == nullptr) return std::string(start, stop);
  std::string line;
  line.reserve(static_cast<std::size_t>(stop - start));
  while (cr != nullptr) {
    const char* const at = static_cast<const char*>(cr);
    line.append(p, at);
    p = at + 1;
    cr = std::memchr(p, '\r', static_cast<std::size_t>(stop - p));
  }
  line.append(p, stop);
  return line;
}

int32_t TextReader::ReadInt() {
  auto isBlank = [this](std::size_t i) {
    return static_cast<unsigned char>(text_[i]) <= 32;
  };
  while (pos_ < end_ && isBlank(pos_)) ++pos_;
  if (pos_ >= end_) return 0;

  // At most 32 characters (UTF-8 sequences count as one).
  const std::size_t start = pos_;
  for (int taken = 0; taken < 32 && pos_ < end_ && !isBlank(pos_); ++taken) {
    ++pos_;
    while (pos_ < end_ && (static_cast<unsigned char>(text_[pos_]) & 0xC0) == 0x80) {
      ++pos_;
    }
  }
  int32_t value = 0;
  const bool ok =
      TryStrToInt(std::string_view(text_).substr(start, pos_ - start), value);

  // The rest of the line, its line end included, is skipped.
  const void* lf = std::memchr(text_.data() + pos_, '\n', end_ - pos_);
  pos_ = lf != nullptr
             ? static_cast<std::size_t>(static_cast<const char*>(lf) -
                                        text_.data()) + 1
             : end_;

  if (!ok) throw EInOutError(kIoInvalidNumericInput);
  return value;
}

void WriteTextFile(const std::string& path, std::string_view text) {
  const std::string target = ResolveFinalLinks(path);

  struct stat st;
  bool exists = false;
  if (::stat(target.c_str(), &st) == 0) {
    exists = true;
    if (S_ISDIR(st.st_mode)) RaiseIOErrorFromErrno(EISDIR);
    // A file without any write bit is read-only also for a user whom the
    // system lets write everything (root).
    if ((st.st_mode & 0222) == 0) throw EInOutError(kIoAccessDenied);
    if (::access(target.c_str(), W_OK) != 0) {
      if (IsPermissionError(errno)) throw EInOutError(kIoAccessDenied);
      RaiseIOErrorFromErrno(errno);
    }
  } else if (errno != ENOENT) {
    RaiseIOErrorFromErrno(errno);
  }

  // A file with more than one name is rewritten as the same file, so that
  // every name shows the new content.
  if (exists && st.st_nlink > 1) {
    WriteInPlace(target, text);
    return;
  }

  const std::string dir = DirectoryOf(target);
  std::string tempPath;
  int err = 0;
  const int fd = CreateTempFile(dir, tempPath, err);
  if (fd < 0) {
    // A folder that admits no new file: an existing writable file is
    // overwritten where it is.
    if (exists && IsPermissionError(err)) {
      WriteInPlace(target, text);
      return;
    }
    RaiseIOErrorFromErrno(err);
  }

  auto fail = [&](int code, bool open) {
    if (open) ::close(fd);
    ::unlink(tempPath.c_str());
    RaiseIOErrorFromErrno(code);
  };

  if (exists) {
    // The replacement takes over the owner, the group and the mode. Where
    // the system does not let this process hand it to the file's owner and
    // group, the file is rewritten as it is, so it stays theirs.
    struct stat tempStat;
    if (::fstat(fd, &tempStat) != 0) fail(errno, true);
    if (tempStat.st_uid != st.st_uid || tempStat.st_gid != st.st_gid) {
      int chownErr = InjectedFailure(text_file_testing::WriteStep::Chown, 0);
      if (chownErr == 0 && ::fchown(fd, st.st_uid, st.st_gid) != 0) {
        chownErr = errno;
      }
      if (chownErr != 0) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        WriteInPlace(target, text);
        return;
      }
    }
    if (::fchmod(fd, st.st_mode & 07777) != 0) fail(errno, true);
  }
  if (!WriteAll(fd, text, err) || !SyncFile(fd, err)) fail(err, true);
  if (::close(fd) != 0) fail(errno, false);

  int renameErr = InjectedFailure(text_file_testing::WriteStep::Rename, text.size());
  if (renameErr == 0 && ::rename(tempPath.c_str(), target.c_str()) != 0) {
    renameErr = errno;
  }
  if (renameErr != 0) {
    ::unlink(tempPath.c_str());
    // A sticky folder may forbid replacing another user's file that we may
    // still write to.
    if (exists && IsPermissionError(renameErr)) {
      WriteInPlace(target, text);
      return;
    }
    RaiseIOErrorFromErrno(renameErr);
  }
  SyncDirectory(dir);
}

void RemoveStaleTempFiles(const std::string& dir) noexcept {
  DIR* const folder = ::opendir(dir.c_str());
  if (folder == nullptr) return;
  const int folderFd = ::dirfd(folder);
  while (const dirent* entry = ::readdir(folder)) {
    pid_t writer = 0;
    const TempName kind = ClassifyTempName(entry->d_name, writer);
    // Names without pid come from earlier versions and count as leftovers:
    // no writer of this version makes them.
    if (kind == TempName::Other ||
        (kind == TempName::WithPid && ProcessAlive(writer))) {
      continue;
    }
    struct stat st;
    if (::fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode)) {
      continue;  // links and folders of that name are not ours
    }
    ::unlinkat(folderFd, entry->d_name, 0);  // best effort
  }
  ::closedir(folder);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void CreateEmptyFile(const std::string& path) {
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int err = errno;
    throw EFCreateError(ExpandFileName(path), std::strerror(err));
  }
  ::close(fd);
}

void SetCurrentDir(const std::string& dir) {
  if (::chdir(dir.c_str()) != 0) RaiseIOErrorFromErrno(errno);
}

std::string GetCurrentDir() { return CurrentDirOrEmpty(); }

std::string ExpandFileName(const std::string& path) {
  if (path.empty()) return std::string();
  const std::string full =
      path.front() == '/' ? path : CurrentDirOrEmpty() + "/" + path;

  // Lexical clean-up: empty and "." components go, ".." removes the
  // component before it (never above the root).
  std::vector<std::string_view> parts;
  std::string_view rest(full);
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view()
                                           : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string result;
  for (const std::string_view part : parts) {
    result += '/';
    result += part;
  }
  if (result.empty()) return "/";
  if (path.back() == '/') result += '/';
  return result;
}
