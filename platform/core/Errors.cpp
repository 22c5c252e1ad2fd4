// Runtime errors with their texts; checked signed 32-bit arithmetic.
#include "platform/core/Errors.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <utility>

EIntOverflow::EIntOverflow() : Exception("Integer overflow") {}

ERangeError::ERangeError() : Exception("Range check error") {}

// The text comes from IOErrorText, so a code outside its table reads "I/O error N".
EInOutError::EInOutError(int code) : Exception(IOErrorText(code)), code_(code) {}

EInOutError::EInOutError(int code, std::string message)
    : Exception(std::move(message)), code_(code) {}

EFCreateError::EFCreateError(const std::string& fullPath,
                             const std::string& reason)
    : Exception("Cannot create file \"" + fullPath + "\". " + reason) {}

std::string IOErrorText(int code) {
  switch (code) {
    case kIoFileNotFound:
      return "File not found";
    case kIoInvalidFilename:
      return "Invalid filename";
    case kIoTooManyOpenFiles:
      return "Too many open files";
    case kIoAccessDenied:
      return "File access denied";
    case kIoDiskFull:
      return "Disk full";
    case kIoInvalidNumericInput:
      return "Invalid numeric input";
    default:
      return "I/O error " + std::to_string(code);
  }
}

int IOCodeFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return kIoFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
      return kIoInvalidFilename;
    case EMFILE:
    case ENFILE:
      return kIoTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
      return kIoAccessDenied;
    case ENOSPC:
#if defined(EDQUOT)
    case EDQUOT:
#endif
      return kIoDiskFull;
    default:
      return err;
  }
}

namespace {
// Must list exactly the errno values that IOCodeFromErrno maps. A value in one list but not the
// other would pair a mapped code with the text "I/O error N", or the reverse.
bool IsMappedErrno(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case EMFILE:
    case ENFILE:
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOSPC:
#if defined(EDQUOT)
    case EDQUOT:
#endif
      return true;
    default:
      return false;
  }
}
}  // namespace

// The mapping check is needed because IOCodeFromErrno alone cannot tell a mapped errno from an
// unmapped one that is passed through with the same number as a table code.
std::string IOErrorTextFromErrno(int err) {
  if (IsMappedErrno(err)) return IOErrorText(IOCodeFromErrno(err));
  return "I/O error " + std::to_string(err);
}

void RaiseIOErrorFromErrno(int err) {
  throw EInOutError(IOCodeFromErrno(err), IOErrorTextFromErrno(err));
}

namespace {

constexpr int64_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();

// Each sum, difference and product of two int32 values fits exactly in int64 (a product is at most
// 2^62), so only this narrowing can fail. For example, CheckedNeg(INT32_MIN) gives 2147483648,
// which is above kMax32 and raises EIntOverflow.
int32_t Narrow(int64_t exact) {
  if (exact < kMin32 || exact > kMax32) throw EIntOverflow();
  return static_cast<int32_t>(exact);
}

// Ties-to-even rounding that does not depend on the floating-point
// environment's rounding mode.
template <typename F>
int32_t RoundHalfEven(F value) {
  // NaN is rejected first because every comparison with NaN is false, so it would pass the range
  // check below.
  if (!std::isfinite(value)) throw ERangeError();
  F lower = std::floor(value);
  // Traces: 2.5 gives lower 2 (even) and stays 2; 3.5 gives lower 3 (odd) and becomes 4; -2.5
  // gives lower -3, fmod -1, and becomes -2.
  F fraction = value - lower;  // exact, in [0, 1)
  F result = lower;
  if (fraction > F(0.5)) {
    result = lower + F(1);
  } else if (fraction == F(0.5)) {
    // lower is integral; odd lower rounds up to the even neighbour.
    if (std::fmod(lower, F(2)) != F(0)) result = lower + F(1);
  }
  // The rounded value is checked, so 2147483647.4 passes as 2147483647, while 2147483647.5 rounds
  // to 2147483648 and raises ERangeError.
  if (result < F(kMin32) || result > F(kMax32)) throw ERangeError();
  return static_cast<int32_t>(result);
}

}  // namespace

int32_t CheckedAdd(int32_t a, int32_t b) {
  return Narrow(static_cast<int64_t>(a) + b);
}

int32_t CheckedSub(int32_t a, int32_t b) {
  return Narrow(static_cast<int64_t>(a) - b);
}

int32_t CheckedNeg(int32_t a) { return Narrow(-static_cast<int64_t>(a)); }

// Widening happens before negation, so INT32_MIN becomes 2147483648, which Narrow rejects.
int32_t CheckedAbs(int32_t a) {
  int64_t wide = a;
  return Narrow(wide < 0 ? -wide : wide);
}

int32_t CheckedMul(int32_t a, int32_t b) {
  return Narrow(static_cast<int64_t>(a) * b);
}

int32_t RoundToInt32(double value) { return RoundHalfEven(value); }

int32_t RoundToInt32(long double value) { return RoundHalfEven(value); }
