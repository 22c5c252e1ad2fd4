// The test processes' own temporary folders: the private runtime folder that
// the test entry makes for Qt lies under TMPDIR and goes when the process
// ends, so test runs leave nothing behind.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDirFixture.h"

extern char** environ;

namespace {

constexpr const char* kReportVariable = "SKICCO_TEST_REPORT_RUNTIME_DIR";

// Runs this test binary again, for the one test below, with TMPDIR set and no
// runtime folder given; returns its exit status.
int RunChild(const std::string& tmpdir, const std::string& report) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (text.rfind("TMPDIR=", 0) == 0 || text.rfind("XDG_RUNTIME_DIR=", 0) == 0 ||
        text.rfind(kReportVariable, 0) == 0) {
      continue;
    }
    env.push_back(text);
  }
  env.push_back("TMPDIR=" + tmpdir);
  env.push_back(std::string(kReportVariable) + "=" + report);
  std::vector<char*> envp;
  for (std::string& text : env) envp.push_back(text.data());
  envp.push_back(nullptr);

  std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=TemporaryFolders.TheRuntimeFolderIsPrivate";
  char* argv[] = {program.data(), filter.data(), nullptr};
  pid_t child = 0;
  if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
    return -1;
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  return status;
}

}  // namespace

// Qt wants a runtime folder that only its user can enter.
TEST(TemporaryFolders, TheRuntimeFolderIsPrivate) {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  ASSERT_NE(dir, nullptr);
  struct stat st {};
  ASSERT_EQ(::stat(dir, &st), 0) << dir;
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, ::geteuid());
  if (const char* report = std::getenv(kReportVariable)) {
    std::ofstream(report) << dir;
  }
}

class TemporaryFoldersTest : public TempDirTest {};

TEST_F(TemporaryFoldersTest, ATestProcessRemovesItsRuntimeFolderWhenItEnds) {
  const std::string tmpdir = Path("tmp");
  ASSERT_TRUE(std::filesystem::create_directory(tmpdir));
  const std::string report = Path("report");

  const int status = RunChild(tmpdir, report);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  ASSERT_EQ(WEXITSTATUS(status), 0);

  const std::string used = ReadBytes(report);
  ASSERT_FALSE(used.empty());
  EXPECT_TRUE(used.starts_with(tmpdir + "/")) << used;
  EXPECT_FALSE(std::filesystem::exists(used)) << used;
  EXPECT_TRUE(std::filesystem::is_empty(tmpdir));
}
