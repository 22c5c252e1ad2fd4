// A fixture for window tests: the start directory fixture (a fresh temporary
// start directory made current, the scripted dialogs, a settable clock), and
// the program's five windows created as the program entry creates them.
#pragma once

#include <string>

#include "support/StartDirFixture.h"

class WindowTest : public StartDirTest {
 protected:
  // Creates the five windows (after the test has prepared its files).
  void CreateWindows();
};

// The 13 bytes of a picture without user data and shapes.
inline const std::string kEmptyPicture = "\r\n\r\n\r\n\r\n0\r\n\r\n";
