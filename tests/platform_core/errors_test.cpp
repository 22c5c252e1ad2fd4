// Runtime error texts, checked arithmetic and rounding.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Errors.h"

namespace {

// Bounds of int32_t, the range the checked operations must stay in.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Message and what give the same text. EFCreateError puts the file name in double quotes, followed
// by the reason after a full stop.
TEST(ErrorTexts, FixedTexts) {
  EXPECT_EQ(EIntOverflow().Message(), "Integer overflow");
  EXPECT_EQ(ERangeError().Message(), "Range check error");
  EXPECT_STREQ(EIntOverflow().what(), "Integer overflow");
  EXPECT_EQ(EConvertError("'x' is not a valid date").Message(),
            "'x' is not a valid date");
  EXPECT_EQ(EFCreateError("/tmp/no/such/rajz.txt", "No such file or directory")
                .Message(),
            "Cannot create file \"/tmp/no/such/rajz.txt\". No such file or "
            "directory");
}

// Each error can be caught both as Exception and as std::exception.
TEST(ErrorTexts, AllDeriveFromException) {
  try {
    throw EIntOverflow();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Integer overflow");
  }
  try {
    throw EInOutError(5);
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "File access denied");
  }
}

// Codes outside the table, negative ones included, fall back to "I/O error" followed by the
// number.
TEST(IOErrorText, Table) {
  EXPECT_EQ(IOErrorText(2), "File not found");
  EXPECT_EQ(IOErrorText(3), "Invalid filename");
  EXPECT_EQ(IOErrorText(4), "Too many open files");
  EXPECT_EQ(IOErrorText(5), "File access denied");
  EXPECT_EQ(IOErrorText(101), "Disk full");
  EXPECT_EQ(IOErrorText(106), "Invalid numeric input");
  EXPECT_EQ(IOErrorText(0), "I/O error 0");
  EXPECT_EQ(IOErrorText(1), "I/O error 1");
  EXPECT_EQ(IOErrorText(6), "I/O error 6");
  EXPECT_EQ(IOErrorText(100), "I/O error 100");
  EXPECT_EQ(IOErrorText(103), "I/O error 103");
  EXPECT_EQ(IOErrorText(-7), "I/O error -7");
  EXPECT_EQ(EInOutError(106).Message(), "Invalid numeric input");
  EXPECT_EQ(EInOutError(106).ErrorCode(), 106);
  EXPECT_EQ(EInOutError(kIoAccessDenied).Message(), "File access denied");
}

// Errno values with a table meaning map onto codes 2, 3, 4, 5 or 101; any other errno is returned
// unchanged as its own code.
TEST(IOCodeFromErrno, Mapping) {
  EXPECT_EQ(IOCodeFromErrno(ENOENT), 2);
  EXPECT_EQ(IOCodeFromErrno(ENOTDIR), 3);
  EXPECT_EQ(IOCodeFromErrno(ENAMETOOLONG), 3);
  EXPECT_EQ(IOCodeFromErrno(EINVAL), 3);
  EXPECT_EQ(IOCodeFromErrno(EMFILE), 4);
  EXPECT_EQ(IOCodeFromErrno(ENFILE), 4);
  EXPECT_EQ(IOCodeFromErrno(EACCES), 5);
  EXPECT_EQ(IOCodeFromErrno(EPERM), 5);
  EXPECT_EQ(IOCodeFromErrno(EROFS), 5);
  EXPECT_EQ(IOCodeFromErrno(ENOSPC), 101);
  EXPECT_EQ(IOCodeFromErrno(EDQUOT), 101);
  EXPECT_EQ(IOCodeFromErrno(EISDIR), EISDIR);
  EXPECT_EQ(IOCodeFromErrno(EIO), EIO);
  EXPECT_EQ(IOCodeFromErrno(EBUSY), EBUSY);
}

// IOErrorTextFromErrno takes the text from the mapped code, so EROFS reads as access denied and
// ENOSPC as disk full.
TEST(IOCodeFromErrno, TextsAndRaising) {
  EXPECT_EQ(IOErrorTextFromErrno(ENOENT), "File not found");
  EXPECT_EQ(IOErrorTextFromErrno(EACCES), "File access denied");
  EXPECT_EQ(IOErrorTextFromErrno(EROFS), "File access denied");
  EXPECT_EQ(IOErrorTextFromErrno(ENOSPC), "Disk full");
  EXPECT_EQ(IOErrorTextFromErrno(ENAMETOOLONG), "Invalid filename");
  EXPECT_EQ(IOErrorTextFromErrno(EISDIR), "I/O error " + std::to_string(EISDIR));
  // An unmapped errno whose number is also a table code keeps its own text.
  EXPECT_EQ(IOErrorTextFromErrno(EIO), "I/O error " + std::to_string(EIO));
  EXPECT_EQ(IOErrorTextFromErrno(EINTR), "I/O error " + std::to_string(EINTR));
  // The raised error carries the mapped code, 5, not the errno, together with the table text.
  try {
    RaiseIOErrorFromErrno(EACCES);
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), 5);
    EXPECT_EQ(e.Message(), "File access denied");
  }
  try {
    // An unmapped errno is raised with the errno itself as code and the fallback text.
    RaiseIOErrorFromErrno(EBUSY);
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), EBUSY);
    EXPECT_EQ(e.Message(), "I/O error " + std::to_string(EBUSY));
  }
}

// Results that land exactly on a bound are allowed: 46341 × 46340 = 2147441940 is below
// 2147483647, and 65536 × -32768 = -2^31 is exactly kMin.
TEST(CheckedArithmetic, InRange) {
  EXPECT_EQ(CheckedAdd(kMax - 1, 1), kMax);
  EXPECT_EQ(CheckedAdd(kMin + 1, -1), kMin);
  EXPECT_EQ(CheckedAdd(kMax, kMin), -1);
  EXPECT_EQ(CheckedSub(kMin + 1, 1), kMin);
  EXPECT_EQ(CheckedSub(-1, kMax), kMin);
  EXPECT_EQ(CheckedSub(0, kMax), -kMax);
  EXPECT_EQ(CheckedNeg(kMax), -kMax);
  EXPECT_EQ(CheckedNeg(0), 0);
  EXPECT_EQ(CheckedAbs(kMin + 1), kMax);
  EXPECT_EQ(CheckedAbs(-5), 5);
  EXPECT_EQ(CheckedAbs(5), 5);
  EXPECT_EQ(CheckedMul(46341, 46340), 2147441940);
  EXPECT_EQ(CheckedMul(kMin, 1), kMin);
  EXPECT_EQ(CheckedMul(-1, kMax), -kMax);
  EXPECT_EQ(CheckedMul(65536, -32768), kMin);
  EXPECT_EQ(CheckedMul(0, kMin), 0);
}

// Negating kMin would need 2^31, which int32_t cannot hold, so CheckedNeg, CheckedAbs,
// CheckedSub(0, kMin) and CheckedMul(kMin, -1) all raise. 46341 squared is 2147488281, just above
// kMax.
TEST(CheckedArithmetic, OverflowRaises) {
  EXPECT_THROW(CheckedAdd(kMax, 1), EIntOverflow);
  EXPECT_THROW(CheckedAdd(kMin, -1), EIntOverflow);
  EXPECT_THROW(CheckedAdd(kMax, kMax), EIntOverflow);
  EXPECT_THROW(CheckedSub(kMin, 1), EIntOverflow);
  EXPECT_THROW(CheckedSub(0, kMin), EIntOverflow);
  EXPECT_THROW(CheckedSub(kMax, -1), EIntOverflow);
  EXPECT_THROW(CheckedNeg(kMin), EIntOverflow);
  EXPECT_THROW(CheckedAbs(kMin), EIntOverflow);
  EXPECT_THROW(CheckedMul(kMin, -1), EIntOverflow);
  EXPECT_THROW(CheckedMul(46341, 46341), EIntOverflow);
  EXPECT_THROW(CheckedMul(65536, 32768), EIntOverflow);
  EXPECT_THROW(CheckedMul(kMax, kMax), EIntOverflow);
  try {
    CheckedAdd(kMax, 1);
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Integer overflow");
  }
}

// Halves go to the even neighbour, so 0.5 gives 0 and 2.5 gives 2.
TEST(RoundToInt32, TiesToEven) {
  EXPECT_EQ(RoundToInt32(0.5), 0);
  EXPECT_EQ(RoundToInt32(1.5), 2);
  EXPECT_EQ(RoundToInt32(2.5), 2);
  EXPECT_EQ(RoundToInt32(3.5), 4);
  EXPECT_EQ(RoundToInt32(-0.5), 0);
  EXPECT_EQ(RoundToInt32(-1.5), -2);
  EXPECT_EQ(RoundToInt32(-2.5), -2);
  EXPECT_EQ(RoundToInt32(12.5), 12);  // half of a button height 25
  // 0.49999999999999994 plus 0.5 rounds to exactly 1.0 in double arithmetic, so adding a half and
  // flooring would give 1 here instead of 0.
  EXPECT_EQ(RoundToInt32(0.49999999999999994), 0);
  EXPECT_EQ(RoundToInt32(0.5000000000000001), 1);
  EXPECT_EQ(RoundToInt32(-0.0), 0);
  EXPECT_EQ(RoundToInt32(2.4), 2);
  EXPECT_EQ(RoundToInt32(2.6), 3);
  EXPECT_EQ(RoundToInt32(-2.6), -3);
  EXPECT_EQ(RoundToInt32(2147483647.4), kMax);
  EXPECT_EQ(RoundToInt32(-2147483648.4), kMin);
  // At the bounds a tie stays in range only when the even neighbour is in range: -2147483648.5
  // goes to -2^31 and 2147483646.5 to 2147483646.
  EXPECT_EQ(RoundToInt32(-2147483648.5), kMin);  // tie to the even -2^31
  EXPECT_EQ(RoundToInt32(2147483646.5), 2147483646);
}

// 2147483647.5 ties to the even 2^31, which is out of range; -2147483648.6 rounds to -2147483649.
// NaN and both infinities raise as well, all with the range-check text.
TEST(RoundToInt32, OutOfRangeRaises) {
  EXPECT_THROW(RoundToInt32(2147483647.5), ERangeError);
  EXPECT_THROW(RoundToInt32(2147483648.0), ERangeError);
  EXPECT_THROW(RoundToInt32(-2147483648.6), ERangeError);
  EXPECT_THROW(RoundToInt32(-2147483649.5), ERangeError);
  EXPECT_THROW(RoundToInt32(1e300), ERangeError);
  EXPECT_THROW(RoundToInt32(-1e300), ERangeError);
  EXPECT_THROW(RoundToInt32(std::numeric_limits<double>::quiet_NaN()),
               ERangeError);
  EXPECT_THROW(RoundToInt32(std::numeric_limits<double>::infinity()),
               ERangeError);
  EXPECT_THROW(RoundToInt32(-std::numeric_limits<double>::infinity()),
               ERangeError);
  try {
    RoundToInt32(std::nan(""));
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Range check error");
  }
}

// The long double overload keeps the same tie and range rules as the double one.
TEST(RoundToInt32, LongDouble) {
  EXPECT_EQ(RoundToInt32(0.5L), 0);
  EXPECT_EQ(RoundToInt32(1.5L), 2);
  EXPECT_EQ(RoundToInt32(2.5L), 2);
  EXPECT_EQ(RoundToInt32(-0.5L), 0);
  EXPECT_EQ(RoundToInt32(-1.5L), -2);
  EXPECT_EQ(RoundToInt32(2147483647.4L), kMax);
  EXPECT_EQ(RoundToInt32(-2147483648.5L), kMin);
  EXPECT_THROW(RoundToInt32(2147483647.5L), ERangeError);
  EXPECT_THROW(RoundToInt32(std::numeric_limits<long double>::quiet_NaN()),
               ERangeError);
  EXPECT_THROW(RoundToInt32(std::numeric_limits<long double>::infinity()),
               ERangeError);
  EXPECT_THROW(RoundToInt32(1e4000L), ERangeError);
}

}  // namespace
