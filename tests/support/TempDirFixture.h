// A fresh temporary folder per test, made the current directory, and small
// helpers to read and write raw bytes and to list the open descriptors.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/core/FileSystem.h"

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path.empty()) << "no temporary folder could be made";
    savedCwd_ = GetCurrentDir();
    ASSERT_EQ(::chdir(dir_.path.c_str()), 0);
    // The folder as the system names it (without links in its path).
    root_ = GetCurrentDir();
  }

  void TearDown() override { ASSERT_EQ(::chdir(savedCwd_.c_str()), 0); }

  std::string Path(const std::string& name) const { return root_ + "/" + name; }

  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
  }

  static mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  }

  // The numbers of the file descriptors this process has open (without the
  // one that lists them).
  static std::set<int> OpenDescriptors() {
    std::set<int> fds;
    DIR* const listing = ::opendir("/proc/self/fd");
    EXPECT_NE(listing, nullptr);
    if (listing == nullptr) return fds;
    while (const dirent* entry = ::readdir(listing)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      const int fd = std::stoi(name);
      if (fd != ::dirfd(listing)) fds.insert(fd);
    }
    ::closedir(listing);
    return fds;
  }

  std::string root_;

 private:
  // A folder made under TMPDIR (or the system's temporary folder), removed
  // with everything in it when the test ends.
  struct ScratchDir {
    ScratchDir() {
      std::error_code error;
      std::filesystem::path base = std::filesystem::temp_directory_path(error);
      if (error) base = "/tmp";
      std::string pattern = (base / "skicco-test-XXXXXX").string();
      if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~ScratchDir() {
      std::error_code ignored;
      if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string path;
  };

  ScratchDir dir_;
  std::string savedCwd_;
};
