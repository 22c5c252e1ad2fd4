// Test entry: runs every test inside one QApplication, on Qt's offscreen
// platform unless the caller chose another one.
#include <unistd.h>

#include <QApplication>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

QtMessageHandler previousHandler = nullptr;

// The offscreen platform says on every size limit that it cannot pass size
// hints to a window system it does not have; that is no fault of ours.
void FilterMessages(QtMsgType type, const QMessageLogContext& context,
                    const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support"))) return;
  if (previousHandler != nullptr) previousHandler(type, context, message);
}

// The private runtime folder this process made, removed when the process
// ends; a forked child of a test never removes its parent's folder.
class RuntimeDir {
 public:
  RuntimeDir() {
    if (std::getenv("XDG_RUNTIME_DIR") != nullptr) return;
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "skicco-runtime-XXXXXX").string();
    if (error) pattern = "/tmp/skicco-runtime-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    owner_ = getpid();
    setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
  }
  ~RuntimeDir() {
    if (path_.empty() || getpid() != owner_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  RuntimeDir(const RuntimeDir&) = delete;
  RuntimeDir& operator=(const RuntimeDir&) = delete;

 private:
  std::string path_;
  pid_t owner_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  previousHandler = qInstallMessageHandler(FilterMessages);
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  // Qt complains on stderr without a private runtime folder. It outlives
  // the application object, which may still use it while it shuts down.
  const RuntimeDir runtimeDir;
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
