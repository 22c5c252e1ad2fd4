// A fresh temporary folder per test, made the current directory, and small
// helpers to read and write raw bytes.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/TextFile.h"

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    savedCwd_ = GetCurrentDir();
    ASSERT_EQ(::chdir(dir_.path().toStdString().c_str()), 0);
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

  std::string root_;

 private:
  QTemporaryDir dir_;
  std::string savedCwd_;
};
