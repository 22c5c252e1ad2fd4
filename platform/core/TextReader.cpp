// The text reader: the whole file read at once, then the line rules and the
// integer read over the decoded text. POSIX calls rather than streams: the
// error box needs the errno of a failed open or read for the runtime's code.
#include "platform/core/TextReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "platform/core/Errors.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TextDecoding.h"
#include "platform/core/UniqueFd.h"

namespace {

constexpr char kCtrlZ = 26;

// The whole content of a regular file; raises EInOutError.
std::string ReadFileBytes(const std::string& path) {
  // Non-blocking, so that opening a named pipe cannot hang the program.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) RaiseIOErrorFromErrno(errno);
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) RaiseIOErrorFromErrno(errno);
  if (S_ISDIR(st.st_mode)) RaiseIOErrorFromErrno(EISDIR);
  // Pipes and devices are no text files: one could block, another never end.
  if (!S_ISREG(st.st_mode)) throw EInOutError(kIoAccessDenied);
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
  std::string bytes;
  // The size is a hint only: some files report 0 and still have content.
  std::size_t capacity =
      S_ISREG(st.st_mode) && st.st_size > 0
          ? static_cast<std::size_t>(st.st_size) + 1
          : std::size_t{64 * 1024};
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      bytes.resize(std::max(capacity, bytes.size() * 2));
    }
    const ssize_t n =
        ::read(fd.Get(), bytes.data() + filled, bytes.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseIOErrorFromErrno(errno);
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace

void TextReader::Take(std::string bytes) {
  const std::size_t cut = bytes.find(kCtrlZ);
  if (cut != std::string::npos) bytes.resize(cut);
  if (IsValidUtf8(bytes)) {
    text_ = std::move(bytes);
  } else {
    text_ = DecodeCp1250(bytes);
  }
  pos_ = 0;
  end_ = text_.size();
}

TextReader::TextReader(std::string_view bytes) {
  Take(std::string(bytes.substr(0, bytes.find(kCtrlZ))));
}

TextReader TextReader::Open(const std::string& path) {
  TextReader reader;
  reader.Take(ReadFileBytes(path));
  return reader;
}

std::string TextReader::ReadLine() { return std::string(NextLine()); }

std::string_view TextReader::NextLine() {
  if (pos_ >= end_) return {};
  char* const base = text_.data();
  char* const start = base + pos_;
  void* const lf = std::memchr(start, '\n', end_ - pos_);
  char* stop = lf != nullptr ? static_cast<char*>(lf) : base + end_;
  pos_ = static_cast<std::size_t>(stop - base) + (lf != nullptr ? 1 : 0);

  // Every CR in the line is dropped. Most lines have one at most, right
  // before the LF; the rare others are closed up in place, in text the
  // reader has passed and never reads again.
  if (stop != start && stop[-1] == '\r') --stop;
  void* cr = std::memchr(start, '\r', static_cast<std::size_t>(stop - start));
  if (cr == nullptr) {
    return std::string_view(start, static_cast<std::size_t>(stop - start));
  }
  char* to = static_cast<char*>(cr);
  for (;;) {
    char* const from = static_cast<char*>(cr) + 1;
    cr = std::memchr(from, '\r', static_cast<std::size_t>(stop - from));
    char* const until = cr != nullptr ? static_cast<char*>(cr) : stop;
    const auto length = static_cast<std::size_t>(until - from);
    std::memmove(to, from, length);
    to += length;
    if (cr == nullptr) break;
  }
  return std::string_view(start, static_cast<std::size_t>(to - start));
}

int32_t TextReader::ReadInt() {
  auto isBlank = [this](std::size_t i) {
    return static_cast<unsigned char>(text_[i]) <= 32;
  };
  while (pos_ < end_ && isBlank(pos_)) ++pos_;
  if (pos_ >= end_) return 0;

  // At most 32 characters (UTF-8 sequences count as one).
  const std::size_t start = pos_;
  for (int taken = 0; taken < 32 && pos_ < end_ && !isBlank(pos_); ++taken) {
    ++pos_;
    while (pos_ < end_ && (static_cast<unsigned char>(text_[pos_]) & 0xC0) == 0x80) {
      ++pos_;
    }
  }
  int32_t value = 0;
  const bool ok =
      TryStrToInt(std::string_view(text_).substr(start, pos_ - start), value);

  // The rest of the line, its line end included, is skipped.
  const void* lf = std::memchr(text_.data() + pos_, '\n', end_ - pos_);
  pos_ = lf != nullptr
             ? static_cast<std::size_t>(static_cast<const char*>(lf) -
                                        text_.data()) + 1
             : end_;

  if (!ok) throw EInOutError(kIoInvalidNumericInput);
  return value;
}
