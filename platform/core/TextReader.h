// Reading a text file whole, then line by line with the runtime's rules, and
// the integer read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
  bool Eof() const { return pos_ >= end_; }
  // The next line without its line end; at the end of the file the empty text.
  std::string ReadLine();
  // The same line as ReadLine, as a view into the reader's text, valid until
  // the reader is moved or destroyed; nothing is copied or allocated.
  std::string_view NextLine();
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
