// The file system calls. POSIX calls where an error matters: the runtime's
// error code and text come from the exact errno.
#include "platform/core/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/Errors.h"
#include "platform/core/UniqueFd.h"

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void CreateEmptyFile(const std::string& path) {
  const UniqueFd fd(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!fd) {
    const int err = errno;
    throw EFCreateError(ExpandFileName(path), std::strerror(err));
  }
}

void SetCurrentDir(const std::string& dir) {
  if (::chdir(dir.c_str()) != 0) RaiseIOErrorFromErrno(errno);
}

std::string GetCurrentDir() {
  std::error_code error;
  return std::filesystem::current_path(error).native();
}

std::string ExpandFileName(const std::string& path) {
  if (path.empty()) return std::string();
  const std::string full =
      path.front() == '/' ? path : GetCurrentDir() + "/" + path;
  // lexically_normal drops the empty and "." components and lets ".." take
  // away the one before it, never above the root of an absolute path. It
  // leaves a path of nothing but slashes as it is, and ends the result with
  // a "/" where the path ended in "/", "." or "..": only a path ending in
  // "/" keeps it here.
  std::string result = std::filesystem::path(full).lexically_normal().native();
  if (result.find_first_not_of('/') == std::string::npos) return "/";
  if (result.back() == '/') result.pop_back();
  if (path.back() == '/') result += '/';
  return result;
}
