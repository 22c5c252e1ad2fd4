#include "support/WindowFixture.h"

#include <QApplication>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/ProgramForms.h"
#include "editor/Skicco.h"
#include "platform/qt/Application.h"
#include "platform/core/FileSystem.h"

void WindowTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  previousDir_ = GetCurrentDir();
  SetCurrentDir(Dir());
  SetDialogs(&dialogs);
  SetClock([this] { return now; });
}

void WindowTest::TearDown() {
  Application->DestroyForms();
  Screen::SetCursor(crDefault);
  SetClock({});
  SetDialogs(nullptr);
  SetCurrentDir(previousDir_);
}

void WindowTest::CreateWindows() { CreateProgramForms(); }

std::string WindowTest::Dir() const { return dir_.path().toStdString(); }

std::string WindowTest::PathOf(const std::string& name) const {
  return Dir() + "/" + name;
}

std::string WindowTest::ReadFile(const std::string& name) const {
  std::ifstream in(PathOf(name), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WindowTest::WriteFile(const std::string& name,
                           const std::string& bytes) const {
  std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool WindowTest::Exists(const std::string& name) const {
  return access(PathOf(name).c_str(), F_OK) == 0;
}
