// Test entry: runs every test inside one QApplication, on Qt's offscreen
// platform unless the caller chose another one.
#include <QApplication>
#include <QString>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

QtMessageHandler previousHandler = nullptr;

// The offscreen platform says on every size limit that it cannot pass size
// hints to a window system it does not have; that is no fault of ours.
void FilterMessages(QtMsgType type, const QMessageLogContext& context,
                    const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support"))) return;
  if (previousHandler != nullptr) previousHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  previousHandler = qInstallMessageHandler(FilterMessages);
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
