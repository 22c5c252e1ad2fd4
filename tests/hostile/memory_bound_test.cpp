// Memory on the load path. A drawing file whose one shape line holds fifty
// million short tokens: the load reads the line's shape, its peak memory
// stays a small multiple of the file's size, and the tokens after the
// seventh cost no more than reading their bytes. A load that runs out of
// memory says "Out of memory." and loses nothing. The big loads run in a
// child process, so that each is measured alone and a runaway cannot take
// the test program down with it.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "HostileFixture.h"
#include "support/Timing.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// A figure in kB from /proc/self/status ("VmRSS", "VmHWM"); -1 when missing.
long StatusKb(const char* field) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return -1;
  char line[256];
  long kb = -1;
  const std::size_t length = std::strlen(field);
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
      kb = std::strtol(line + length + 1, nullptr, 10);
      break;
    }
  }
  std::fclose(f);
  return kb;
}

int ThreadCount() {
  DIR* dir = ::opendir("/proc/self/task");
  if (dir == nullptr) return -1;
  int count = 0;
  while (const dirent* entry = ::readdir(dir)) count += entry->d_name[0] != '.' ? 1 : 0;
  ::closedir(dir);
  return count;
}

// Lets the high-water mark of resident memory start again from what is
// resident now.
bool ResetPeak() {
  const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, "5", 1) == 1;
  ::close(fd);
  return ok;
}

// What the child reports about its load.
struct Report {
  long peakKb = -1;  // the load's peak above what was resident before it
  double seconds = 0;
  std::size_t lines = 0;
  std::size_t shapes = 0;
  std::size_t boxes = 0;
  char firstBox[64] = {};
  TVonalTeglalap first{};
};

class MemoryBoundTest : public HostileFileTest {
 protected:
  // head, then `count` times unit, then tail, written in large blocks;
  // returns the file's size.
  std::size_t WriteRepeated(const std::string& name, const std::string& head,
                            const std::string& unit, std::size_t count,
                            const std::string& tail) {
    std::FILE* f = std::fopen(PathOf(name).c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f == nullptr) return 0;
    std::string block;
    while (block.size() < 1024 * 1024) block += unit;
    const std::size_t perBlock = block.size() / unit.size();
    std::size_t size = 0;
    size += std::fwrite(head.data(), 1, head.size(), f);
    for (std::size_t left = count; left > 0;) {
      const std::size_t n = std::min(left, perBlock);
      size += std::fwrite(block.data(), 1, n * unit.size(), f);
      left -= n;
    }
    size += std::fwrite(tail.data(), 1, tail.size(), f);
    EXPECT_EQ(std::fclose(f), 0);
    return size;
  }

  // The header, then "V" and `tokens` times " 1", then a line end.
  std::size_t WriteTokenFile(const std::string& name, std::size_t tokens) {
    return WriteRepeated(name, kEmptyPicture + "V", " 1", tokens, "\r\n");
  }

  // Loads `path` in a child process and returns its report; fails the test
  // when the child does not report within `limit`. With `addressRoom` above
  // zero the child may map only that many more bytes than it has mapped.
  Report LoadInChild(const std::string& path, std::chrono::seconds limit,
                     std::size_t addressRoom = 0) {
    // A forked child must not inherit a lock that another thread holds.
    EXPECT_EQ(ThreadCount(), 1) << "the test program runs other threads";
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    EXPECT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      Report report;
      if (addressRoom > 0) {
        const auto mapped = static_cast<rlim_t>(StatusKb("VmSize")) * 1024;
        const rlimit room{mapped + addressRoom, mapped + addressRoom};
        if (::setrlimit(RLIMIT_AS, &room) != 0) ::_exit(2);
      }
      const bool measured = ResetPeak();
      const long before = StatusKb("VmRSS");
      const auto start = std::chrono::steady_clock::now();
      Guarded([&path] { Form1->Rajz_Betolt(path); });
      report.seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (measured && before >= 0) report.peakKb = StatusKb("VmHWM") - before;
      report.lines = Form1->vonalak.size();
      report.shapes = Form1->shapes.Count();
      report.boxes = dialogs.Messages().size();
      if (!dialogs.Messages().empty()) {
        const std::string& text = dialogs.Messages().front().text;
        std::memcpy(report.firstBox, text.data(),
                    std::min(text.size(), sizeof report.firstBox - 1));
      }
      if (!Form1->vonalak.empty()) report.first = Form1->vonalak.front();
      const bool sent = ::write(fds[1], &report, sizeof report) == sizeof report;
      ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    Report report;
    pollfd wait{fds[0], POLLIN, 0};
    const int ready =
        ::poll(&wait, 1, static_cast<int>(std::chrono::milliseconds(limit).count()));
    if (ready != 1 || ::read(fds[0], &report, sizeof report) != sizeof report) {
      ADD_FAILURE() << "the load gave no report within " << limit.count() << " s";
      ::kill(pid, SIGKILL);
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return report;
  }
};

TEST_F(MemoryBoundTest, FiftyMillionTokensOnOneLine) {
  constexpr std::size_t kTokens = 50'000'000;
  const std::size_t fileSize = WriteTokenFile("sok.txt", kTokens);
  ASSERT_GT(fileSize, 2 * kTokens);

  const Report report = LoadInChild(PathOf("sok.txt"), std::chrono::seconds(60));
  // The line is read as a line from (1, 1) to (1, 1), colour 1, width 1;
  // the tokens after its first seven are extra ones.
  EXPECT_EQ(report.boxes, 0u);
  EXPECT_EQ(report.shapes, 1u);
  ASSERT_EQ(report.lines, 1u);
  EXPECT_EQ(report.first.start, (TPoint{1, 1}));
  EXPECT_EQ(report.first.stop, (TPoint{1, 1}));
  EXPECT_EQ(report.first.color, 1);
  EXPECT_EQ(report.first.width, 1);

  // The tokens after the seventh cost no more than reading their bytes: the
  // load takes about as long as that of a file of the same size where they
  // stand on a line of their own, which the load skips (its letter names no
  // shape). Cutting every token of the line would take ten times as long.
  WriteRepeated("skip.txt", kEmptyPicture + "V 1 1 1 1 1 1\r\nX", " 1", kTokens - 7, "\r\n");
  const BestTimes best = BestOf(
      3, [this] { LoadInChild(PathOf("skip.txt"), std::chrono::seconds(60)); },
      [this] { LoadInChild(PathOf("sok.txt"), std::chrono::seconds(60)); });
  EXPECT_LT(best.second, 3 * best.first)
      << "the tokens on a skipped line " << best.first << " s, on the shape's line "
      << best.second << " s";

  if (report.peakKb < 0) GTEST_SKIP() << "no way to measure the peak memory here";
  const double peakMb = static_cast<double>(report.peakKb) / 1024.0;
  const double fileMb = static_cast<double>(fileSize) / (1024.0 * 1024.0);
  std::printf("load of %.0f MB: peak %.0f MB above the start, %.2f s\n", fileMb, peakMb,
              report.seconds);
  // The file is held once and its lines are handed out as views of it
  // (about 1.2 times the file with the address sanitizer's records); a copy
  // of the line would double that, and a list of every token of the line
  // would take more than twenty times the file.
  EXPECT_LT(peakMb, 1.6 * fileMb);
  EXPECT_LT(peakMb, 400.0);
}

// Under a memory limit that holds the file but not the shapes it lists, the
// load fails with "Out of memory." and the picture stays as it was.
TEST_F(MemoryBoundTest, ALoadThatRunsOutOfMemorySaysSoAndLosesNothing) {
  if (kAddressSanitizer) {
    GTEST_SKIP() << "the address sanitizer reserves terabytes of address space and "
                    "ends the program where an allocation fails, so no limit can "
                    "make one fail here";
  }
  // 15 bytes a line, 28 a stored line (and the list's spare room on top).
  constexpr std::size_t kLines = 4'000'000;
  const std::size_t fileSize =
      WriteRepeated("sok.txt", kEmptyPicture, "V 1 1 1 1 1 1\r\n", kLines, "");
  const Report report =
      LoadInChild(PathOf("sok.txt"), std::chrono::seconds(60), fileSize + fileSize / 2);
  EXPECT_EQ(report.boxes, 1u);
  EXPECT_STREQ(report.firstBox, "Out of memory.");
  EXPECT_EQ(report.shapes, 4u);
  const State state = Current();
  EXPECT_EQ(state.autosave, kEmptyPicture + kPreviousShapes);
  EXPECT_EQ(state.backup, kBackup);
}

// The same where the failure comes from a box the reader opens for a failing
// line: the error box says "Out of memory." and the lists and state files
// keep the previous picture.
TEST_F(MemoryBoundTest, AFailedLinesBoxThatRunsOutOfMemoryLosesNothing) {
  class OutOfMemoryDialogs : public ScriptedDialogs {
   public:
    void ShowMessage(const std::string&) override { throw std::bad_alloc(); }
  };
  WriteFile("rossz.txt", kEmptyPicture + "V 1 2 3 4 clRed 3\r\nV 1 2\r\nK 1 2 3 clRed 4\r\n");
  OutOfMemoryDialogs outOfMemory;
  Guarded([this] { Form1->Rajz_Betolt(PathOf("rossz.txt")); });
  EXPECT_EQ(outOfMemory.Messages(), std::vector{Error("Out of memory.")});
  const State state = Current();
  EXPECT_EQ(state.shapes, kPreviousShapes);
  EXPECT_EQ(state.autosave, kEmptyPicture + kPreviousShapes);
  EXPECT_EQ(state.backup, kBackup);
}

}  // namespace
