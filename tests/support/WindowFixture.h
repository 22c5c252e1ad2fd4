// A fixture for window tests: a fresh temporary start directory made
// current, the scripted dialogs, a settable clock, and the program's five
// windows created as the program entry creates them.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "platform/core/Dates.h"
#include "support/ScriptedDialogs.h"

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the five windows (after the test has prepared its files).
  void CreateWindows();

  // The start directory and files in it.
  std::string Dir() const;
  std::string PathOf(const std::string& name) const;
  std::string ReadFile(const std::string& name) const;
  void WriteFile(const std::string& name, const std::string& bytes) const;
  bool Exists(const std::string& name) const;

  // The clock the program reads: days since 30 December 1899.
  TDateTime now = 46000.5;
  void AdvanceMs(double ms) { now += ms / 86400000.0; }

  ScriptedDialogs dialogs;

 private:
  QTemporaryDir dir_;
  std::string previousDir_;
};

// The 13 bytes of a picture without user data and shapes.
inline const std::string kEmptyPicture = "\r\n\r\n\r\n\r\n0\r\n\r\n";
