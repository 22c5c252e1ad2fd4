// A fixture for tests of windows and controls: a fresh temporary start
// directory made current, the scripted dialogs, and a settable clock; after
// the test, the windows made through the application are destroyed and the
// cursor, the clock, the dialogs and the current directory are as before.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "platform/core/Dates.h"
#include "support/ScriptedDialogs.h"

class StartDirTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The start directory and files and folders in it.
  std::string Dir() const;
  std::string PathOf(const std::string& name) const;
  std::string ReadFile(const std::string& name) const;
  void WriteFile(const std::string& name, const std::string& bytes) const;
  bool Exists(const std::string& name) const;
  void MakeDir(const std::string& name) const;

  // The clock the program reads: days since 30 December 1899.
  TDateTime now = 46000.5;
  void AdvanceMs(double ms) { now += ms / 86400000.0; }

  ScriptedDialogs dialogs;

 private:
  QTemporaryDir dir_;
  std::string previousDir_;
};
