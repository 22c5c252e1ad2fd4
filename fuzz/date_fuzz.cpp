// Dates: StrToDate raising exactly where TryStrToDate refuses, whatever the
// current date; a date read is a whole day in the years 1 to 9999 and comes
// back from its DateToStr text; any day count of that range prints as
// "yyyy/MM/dd" and reads back to its day.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/core/Dates.h"
#include "platform/core/Errors.h"

namespace {

bool IsDateText(const std::string& s) {
  if (s.size() != 10 || s[4] != '/' || s[7] != '/') return false;
  for (const std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

const double kFirstDay = -693593.0;  // 0001/01/01
const double kLastDay = 2958465.0;   // 9999/12/31

void CheckRoundTrip(double day) {
  const std::string text = DateToStr(day);
  FUZZ_CHECK(IsDateText(text));
  TDateTime back = 0;
  FUZZ_CHECK(TryStrToDate(text, back));
  FUZZ_CHECK(back == std::trunc(day));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // Today: any day of the years 1 to 9999, so that the window of two-digit
  // years also reaches the ends of the calendar.
  const uint32_t pick = data[0] | (uint32_t{data[1]} << 8) | (uint32_t{data[2]} << 16);
  const double today =
      kFirstDay + static_cast<double>(pick % static_cast<uint32_t>(kLastDay - kFirstDay + 1)) + 0.5;
  SetClock([today] { return today; });
  const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);

  TDateTime date = -1e300;
  const bool ok = TryStrToDate(text, date);
  try {
    const TDateTime raised = StrToDate(text);
    FUZZ_CHECK(ok && raised == date);
  } catch (const EConvertError& error) {
    FUZZ_CHECK(!ok);
    FUZZ_CHECK(error.Message() == "'" + std::string(text) + "' is not a valid date");
  }
  if (ok) {
    FUZZ_CHECK(date == std::trunc(date));
    FUZZ_CHECK(date >= kFirstDay && date <= kLastDay);
    CheckRoundTrip(date);
  }

  if (size >= 11) {
    double any = 0;
    std::memcpy(&any, data + 3, sizeof any);
    // Any value prints without harm; those within the calendar read back.
    const std::string printed = DateToStr(any);
    FUZZ_CHECK(printed.size() == 10);
    if (std::isfinite(any) && std::trunc(any) >= kFirstDay && std::trunc(any) <= kLastDay) {
      CheckRoundTrip(any);
    }
  }
  SetClock({});
  return 0;
}
