// Text files: whole-file reading with the runtime's line rules, safe writing,
// and the file system calls the program makes. Paths and texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Turns file bytes into UTF-8 text: valid UTF-8 stays as it is, anything else
// is read as Windows-1250.
std::string DecodeFileText(std::string_view bytes);

// Reads a text. Lines end at LF; a CR right before the LF is dropped, any
// other CR is dropped too; a byte 26 (Ctrl-Z) ends the file; the last line
// needs no line end; lines have no length limit.
class TextReader {
 public:
  // Reads the whole file; raises EInOutError when it cannot be opened or read.
  static TextReader Open(const std::string& path);
  // A reader over bytes already in memory (decoded as DecodeFileText does).
  explicit TextReader(std::string_view bytes);

  // True when no byte is left or the next byte is a Ctrl-Z.
  bool Eof() const;
  // The next line without its line end; at the end of the file the empty text.
  std::string ReadLine();
  // The integer read: skips every character with a code from 0 to 32, across
  // lines; at the end of the file gives 0. Otherwise takes at most 32
  // characters up to the next one with a code 0..32 (or the end) and reads
  // them as a whole number, raising EInOutError(106) "Invalid numeric input"
  // when they are none; then skips the rest of that line.
  int32_t ReadInt();

 private:
  TextReader() = default;
  // Cuts the bytes at the first Ctrl-Z and decodes the rest into text_.
  void Take(std::string bytes);

  std::string text_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

// Writes text (UTF-8, line ends as given) as the whole content of an existing
// or new file, safely: a temporary file in the same folder, flushed, renamed
// over the target, so a failed write leaves the previous content intact. An
// existing file without any write bit raises EInOutError(5) and stays
// untouched, whoever runs the program; a symbolic link keeps pointing at its
// file; the file keeps its owner, group and permissions. A file with more than
// one hard link, one whose owner or group this process cannot give the new
// file, and one in a folder that admits no new file are rewritten in place
// (the same file, without that protection). Raises EInOutError on failure.
void WriteTextFile(const std::string& path, std::string_view text);

// Removes from dir the temporary files that interrupted writes left behind:
// regular files named as the writer names them whose writing process no
// longer runs. Never follows links, never removes anything else, never
// raises.
void RemoveStaleTempFiles(const std::string& dir) noexcept;

// True only for an existing file that is not a folder.
bool FileExists(const std::string& path);
// Creates an empty file (or empties an existing one); raises
// EFCreateError with the full path and the system's reason.
void CreateEmptyFile(const std::string& path);
// Changes the process's current directory; raises EInOutError.
void SetCurrentDir(const std::string& dir);
std::string GetCurrentDir();
// The absolute form of a path against the current directory (no link
// resolution).
std::string ExpandFileName(const std::string& path);
