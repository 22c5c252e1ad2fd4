// Test entry: runs every test inside one QApplication, on Qt's offscreen
// platform unless the caller chose another one.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  // Qt complains on stderr without a private runtime folder.
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    char dir[] = "/tmp/skicco-runtime-XXXXXX";
    if (mkdtemp(dir) != nullptr) setenv("XDG_RUNTIME_DIR", dir, 1);
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
