// Dates as day counts from 30 December 1899, their text form "yyyy/MM/dd",
// and the clock.
#include "platform/core/Dates.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>

#include "platform/core/Errors.h"

namespace {

// The day TDateTime counts from, of the proleptic Gregorian calendar.
constexpr std::chrono::sys_days kEpoch =
    std::chrono::year{1899} / std::chrono::December / 30;

TDateTime SystemNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const TDateTime date =
      EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  const long millis = ((local.tm_hour * 60L + local.tm_min) * 60L + local.tm_sec) * 1000L +
                      now.tv_nsec / 1000000L;
  return date + static_cast<double>(millis) / 86400000.0;
}

std::function<TDateTime()>& Clock() {
  static std::function<TDateTime()> clock;
  return clock;
}

// Reads the date text: numbers separated by "/", blanks (spaces) allowed in
// front of every number and separator.
class DateScanner {
 public:
  explicit DateScanner(std::string_view text) : text_(text) {}

  // A run of decimal digits; digits is its length as written. Values that
  // could never be part of a date are capped (they stay invalid).
  bool Number(int& value, std::size_t& digits) {
    SkipBlanks();
    const std::size_t start = pos_;
    int v = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      if (v < 100000) v = v * 10 + (text_[pos_] - '0');
      ++pos_;
    }
    if (pos_ == start) return false;
    value = v;
    digits = pos_ - start;
    return true;
  }

  bool Separator() {
    SkipBlanks();
    if (pos_ < text_.size() && text_[pos_] == '/') {
      ++pos_;
      return true;
    }
    return false;
  }

  bool AtEndAfterBlanks() {
    SkipBlanks();
    return pos_ == text_.size();
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// Completes a year written with one or two digits: the year with those last
// two digits that lies from 50 years before the current year to 49 years
// after it (in 2026: 76 gives 1976, 75 gives 2075).
int CompleteShortYear(int shortYear, int currentYear) {
  const int pivot = currentYear - 50;
  int century = pivot / 100 * 100;
  if (pivot < 0 && pivot % 100 != 0) century -= 100;
  int year = century + shortYear;
  if (year < pivot) year += 100;
  return year;
}

}  // namespace

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
  // The ranges are checked first: the calendar types hold only small values.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) {
    return false;
  }
  const std::chrono::year_month_day ymd{std::chrono::year{year},
                                        std::chrono::month{static_cast<unsigned>(month)},
                                        std::chrono::day{static_cast<unsigned>(day)}};
  if (!ymd.ok()) return false;  // a day the month does not have
  date = static_cast<TDateTime>((std::chrono::sys_days{ymd} - kEpoch).count());
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime date = 0;
  if (!TryEncodeDate(year, month, day, date)) {
    throw EConvertError("Invalid argument to date encode");
  }
  return date;
}

void DecodeDate(TDateTime date, int& year, int& month, int& day) {
  // The whole part is the day, also for dates before 1899 (the fraction is
  // the time of day there too).
  static const TDateTime kFirst = EncodeDate(1, 1, 1);
  static const TDateTime kLast = EncodeDate(9999, 12, 31);
  const TDateTime whole = std::trunc(date);
  if (!(whole >= kFirst && whole <= kLast)) {
    year = month = day = 0;
    return;
  }
  const std::chrono::year_month_day ymd{
      kEpoch + std::chrono::days{static_cast<std::chrono::days::rep>(whole)}};
  year = static_cast<int>(ymd.year());
  month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  day = static_cast<int>(static_cast<unsigned>(ymd.day()));
}

std::string DateToStr(TDateTime date) {
  int year = 0;
  int month = 0;
  int day = 0;
  DecodeDate(date, year, month, day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", year, month, day);
  return text;
}

bool TryStrToDate(std::string_view text, TDateTime& date) {
  DateScanner scan(text);
  int n1 = 0;
  int n2 = 0;
  int n3 = 0;
  std::size_t digits1 = 0;
  std::size_t digits2 = 0;
  std::size_t digits3 = 0;
  if (!scan.Number(n1, digits1) || !scan.Separator() ||
      !scan.Number(n2, digits2)) {
    return false;
  }
  bool threeNumbers = false;
  bool trailingSeparator = false;
  if (scan.Separator()) {
    if (scan.Number(n3, digits3)) {
      threeNumbers = true;
    } else {
      trailingSeparator = true;  // "month/day/"
    }
  }
  if (!trailingSeparator) scan.Separator();
  if (!scan.AtEndAfterBlanks()) return false;

  int currentYear = 0;
  int currentMonth = 0;
  int currentDay = 0;
  DecodeDate(Now(), currentYear, currentMonth, currentDay);

  int year = currentYear;
  int month = n1;
  int day = n2;
  if (threeNumbers) {
    year = n1;
    month = n2;
    day = n3;
    if (digits1 <= 2) year = CompleteShortYear(year, currentYear);
  }
  return TryEncodeDate(year, month, day, date);
}

TDateTime StrToDate(std::string_view text) {
  TDateTime date = 0;
  if (!TryStrToDate(text, date)) {
    throw EConvertError("'" + std::string(text) + "' is not a valid date");
  }
  return date;
}

TDateTime Now() {
  const auto& clock = Clock();
  return clock ? clock() : SystemNow();
}

void SetClock(std::function<TDateTime()> clock) { Clock() = std::move(clock); }
