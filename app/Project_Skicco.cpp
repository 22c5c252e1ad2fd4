// Program entry: initialise, create the five windows, run the event loop.
#include <QApplication>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "app/ProgramForms.h"
#include "platform/qt/Application.h"
#include "platform/core/SafeWrite.h"

namespace {

// Qt wants a private runtime folder and says so on the terminal when the
// session has none (a bare X server, a root shell); give it the one it would
// fall back to.
void EnsureRuntimeFolder() {
  if (std::getenv("XDG_RUNTIME_DIR") != nullptr) return;
  const std::string dir = "/tmp/runtime-" + std::to_string(getuid());
  ::mkdir(dir.c_str(), 0700);
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
      st.st_uid == getuid() && (st.st_mode & 0777) == 0700) {
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  EnsureRuntimeFolder();
  // Temporary files that writes cut short by an earlier run left in the start
  // directory (the current one now); it never fails the start. The saves
  // into the start directory later in this run do not list it again.
  RemoveStaleTempFilesOnce(".");
  QApplication app(argc, argv);
  Application->Initialize();
  CreateProgramForms();
  Application->Run();
  return 0;
}
