// Runtime errors with the texts the user sees in the error box, and checked
// signed 32-bit arithmetic that raises them.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

// Base of every error the runtime raises. The message is UTF-8.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// "Integer overflow"
class EIntOverflow : public Exception {
 public:
  EIntOverflow();
};

// "Range check error"
class ERangeError : public Exception {
 public:
  ERangeError();
};

// Bad text for a number or a date ("'abc' is not a valid integer value",
// "'%s' is not a valid date").
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// Failed file operation; the text belongs to the error code (see IOErrorText).
class EInOutError : public Exception {
 public:
  explicit EInOutError(int code);
  // A code with an explicit text (an unmapped errno whose number is also a
  // table code, such as EIO = 5, keeps the text "I/O error 5").
  EInOutError(int code, std::string message);
  int ErrorCode() const noexcept { return code_; }

 private:
  int code_;
};

// A missing file could not be created:
// Cannot create file "<full path>". <system reason>
class EFCreateError : public Exception {
 public:
  EFCreateError(const std::string& fullPath, const std::string& reason);
};

// I/O error codes of the runtime.
inline constexpr int kIoFileNotFound = 2;
inline constexpr int kIoInvalidFilename = 3;
inline constexpr int kIoTooManyOpenFiles = 4;
inline constexpr int kIoAccessDenied = 5;
inline constexpr int kIoDiskFull = 101;
inline constexpr int kIoInvalidNumericInput = 106;

// "File not found", "Invalid filename", ..., "I/O error %d" for any other code.
std::string IOErrorText(int code);
// Maps an errno value to the runtime's I/O error code: ENOENT 2; ENOTDIR,
// ENAMETOOLONG, EINVAL 3; EMFILE, ENFILE 4; EACCES, EPERM, EROFS 5; ENOSPC,
// EDQUOT 101; any other errno is returned unchanged.
int IOCodeFromErrno(int err);
// The text for an errno value: the table text of its mapped code, and
// "I/O error N" (N = the errno) for every unmapped errno, also where N happens
// to equal a table code (EINTR 4, EIO 5, ...).
std::string IOErrorTextFromErrno(int err);
// Raises EInOutError for the given errno value (code IOCodeFromErrno(err),
// text IOErrorTextFromErrno(err)). Prefer it to EInOutError(IOCodeFromErrno()).
[[noreturn]] void RaiseIOErrorFromErrno(int err);

// Checked signed 32-bit arithmetic: raise EIntOverflow when the exact result
// does not fit.
int32_t CheckedAdd(int32_t a, int32_t b);
int32_t CheckedSub(int32_t a, int32_t b);
int32_t CheckedNeg(int32_t a);
int32_t CheckedAbs(int32_t a);
int32_t CheckedMul(int32_t a, int32_t b);
// Rounds to the nearest integer, ties to even; raises ERangeError when the
// result lies outside the signed 32-bit range (or the value is NaN).
int32_t RoundToInt32(double value);
int32_t RoundToInt32(long double value);
