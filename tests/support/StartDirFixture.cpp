/*
 * Prepares and restores the process state that window tests share. SetUp checks the temporary
 * directory, remembers the current directory and makes the temporary one current, then installs
 * the scripted dialogs and a clock that reads the fixture's now field. TearDown destroys the
 * forms, resets the cursor, and then undoes the other steps in reverse order. The file helpers
 * resolve names through PathOf against the start directory, so they still work after a test
 * changes directory.
 */
#include "support/StartDirFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/core/FileSystem.h"
#include "platform/qt/Application.h"

void StartDirTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  previousDir_ = GetCurrentDir();
  SetCurrentDir(Dir());
  SetDialogs(&dialogs);
  // The lambda captures this, so each clock read sees the latest now, including changes from
  // AdvanceMs.
  SetClock([this] { return now; });
}

void StartDirTest::TearDown() {
  Application->DestroyForms();
  Screen::SetCursor(crDefault);
  SetClock({});
  SetDialogs(nullptr);
  SetCurrentDir(previousDir_);
}

std::string StartDirTest::Dir() const { return dir_.path().toStdString(); }

std::string StartDirTest::PathOf(const std::string& name) const {
  return Dir() + "/" + name;
}

std::string StartDirTest::ReadFile(const std::string& name) const {
  std::ifstream in(PathOf(name), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void StartDirTest::WriteFile(const std::string& name,
                             const std::string& bytes) const {
  std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool StartDirTest::Exists(const std::string& name) const {
  return access(PathOf(name).c_str(), F_OK) == 0;
}

void StartDirTest::MakeDir(const std::string& name) const {
  ASSERT_EQ(::mkdir(PathOf(name).c_str(), 0755), 0) << name;
}
