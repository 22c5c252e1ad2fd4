// Dates: day numbers, the "yyyy/MM/dd" text both ways, and the clock.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/core/Dates.h"
#include "platform/core/Errors.h"

namespace {

// Plain year, month and day triple that DecodeDate fills through its three reference parameters.
struct Ymd {
  int year;
  int month;
  int day;
};

// Starts from a zero-initialised triple so every field has a defined value before DecodeDate
// writes it.
Ymd Decoded(TDateTime date) {
  Ymd ymd{};
  DecodeDate(date, ymd.year, ymd.month, ymd.day);
  return ymd;
}

// Checks each field on its own, so a failure names the field that differs.
void ExpectDate(TDateTime date, Ymd expected) {
  const Ymd got = Decoded(date);
  EXPECT_EQ(got.year, expected.year);
  EXPECT_EQ(got.month, expected.month);
  EXPECT_EQ(got.day, expected.day);
  // Casting to long long cuts off any fraction, so the round trip only matches a whole number:
  // 36312.5 becomes 36312 and fails.
  EXPECT_EQ(date, static_cast<double>(static_cast<long long>(date)))
      << "a date from text has no time of day";
}

// The clock stands at 15 March of the given year, at noon.
void SetClockYear(int year) {
  // A day number plus a fraction of a day, so 0.5 is noon.
  const TDateTime now = EncodeDate(year, 3, 15) + 0.5;
  // The lambda captures the value, not the local variable, because SetClock keeps the callable
  // after this function returns.
  SetClock([now] { return now; });
}

// Each test of this fixture sees 15 March 2026 as today; TearDown passes an empty function, which
// returns Now to the system clock.
class DatesTest : public ::testing::Test {
 protected:
  void SetUp() override { SetClockYear(2026); }
  void TearDown() override { SetClock({}); }
};

// 1 March 1900 is 61 because 1900 has no 29 February: 31 December 1899 is 1, 28 February 1900 is
// 60. The two cases in 2000 show that 2000 does have a 29 February.
TEST(EncodeDate, CountsDaysFrom30December1899) {
  struct Case {
    Ymd ymd;
    TDateTime days;
  };
  for (const Case& c : std::vector<Case>{{{1899, 12, 30}, 0},
                                         {{1899, 12, 31}, 1},
                                         {{1900, 3, 1}, 61},
                                         {{1999, 6, 1}, 36312},
                                         {{2000, 2, 29}, 36585},
                                         {{2000, 3, 1}, 36586},
                                         {{1, 1, 1}, -693593},
                                         {{9999, 12, 31}, 2958465}}) {
    SCOPED_TRACE(c.days);
    // A value no case expects, so a call that reports success without writing fails the
    // comparison.
    TDateTime date = -1e9;
    ASSERT_TRUE(TryEncodeDate(c.ymd.year, c.ymd.month, c.ymd.day, date));
    EXPECT_EQ(date, c.days);
    // The throwing form and the Try form must give the same number.
    EXPECT_EQ(EncodeDate(c.ymd.year, c.ymd.month, c.ymd.day), c.days);
    ExpectDate(date, c.ymd);
  }
}

// 1900 is a multiple of 100 but not of 400, so it has no 29 February; years 0 and 10000 fall
// outside 1 to 9999.
TEST(EncodeDate, RefusesDatesThatDoNotExist) {
  for (const Ymd& ymd : std::vector<Ymd>{{1999, 2, 29},
                                         {1900, 2, 29},
                                         {2000, 2, 30},
                                         {2000, 4, 31},
                                         {2000, 13, 1},
                                         {2000, 0, 1},
                                         {2000, 1, 0},
                                         {0, 1, 1},
                                         {10000, 1, 1}}) {
    SCOPED_TRACE(std::to_string(ymd.year) + "-" + std::to_string(ymd.month) +
                 "-" + std::to_string(ymd.day));
    TDateTime date = 123;
    EXPECT_FALSE(TryEncodeDate(ymd.year, ymd.month, ymd.day, date));
    // A failed TryEncodeDate leaves its out-parameter untouched.
    EXPECT_EQ(date, 123);
    EXPECT_THROW(EncodeDate(ymd.year, ymd.month, ymd.day), EConvertError);
  }
}

// The fraction never moves the day: 36312.99 is still 1 June 1999.
TEST(DecodeDate, TheWholePartIsTheDay) {
  const Ymd noon = Decoded(36312.5);
  EXPECT_EQ(noon.day, 1);
  const Ymd evening = Decoded(36312.99);
  EXPECT_EQ(evening.day, 1);
  // Before 1899 the fraction is the time of day as well.
  const Ymd before = Decoded(-1.75);
  // The sign belongs to the day and the fraction counts forward from it: -1.75 is day -1, 29
  // December, whereas rounding down to -2 would give 28 December.
  EXPECT_EQ(before.year, 1899);
  EXPECT_EQ(before.month, 12);
  EXPECT_EQ(before.day, 29);
}

// The time of day is dropped, and the year always has four digits, so year 5 is written 0005.
TEST(DateToStr, WritesYearMonthDayWithLeadingZeros) {
  struct Case {
    TDateTime date;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{
           {EncodeDate(1999, 6, 1), "1999/06/01"},
           {EncodeDate(1999, 6, 1) + 0.75, "1999/06/01"},
           {EncodeDate(2024, 12, 31), "2024/12/31"},
           {EncodeDate(5, 1, 2), "0005/01/02"},
           {EncodeDate(1899, 12, 30), "1899/12/30"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DateToStr(c.date), c.text);
  }
}

// Blanks around the numbers, a single trailing separator and trailing blanks are accepted. Two
// numbers mean month and day of the clock's year, 2026 here. A year of one or two digits is
// completed around the current year, so 99 gives 1999 and 0 gives 2000. Three or four digits are
// taken as they stand.
TEST_F(DatesTest, StrToDateAcceptsTheShortFormat) {
  struct Case {
    const char* text;
    Ymd ymd;
  };
  const std::vector<Case> cases = {
      {"1999/06/01", {1999, 6, 1}},
      {"1999/6/1", {1999, 6, 1}},
      {" 1999 / 06 / 01", {1999, 6, 1}},
      {"1999/06/01/", {1999, 6, 1}},
      {"1999/06/01/ ", {1999, 6, 1}},
      {"1999/06/01  ", {1999, 6, 1}},
      {"1999/06/01 /", {1999, 6, 1}},
      {"2000/02/29", {2000, 2, 29}},
      {"0005/01/02", {5, 1, 2}},
      {"099/01/02", {99, 1, 2}},  // three digits: no century completion
      {"9999/12/31", {9999, 12, 31}},
      {"6/1", {2026, 6, 1}},     // month and day of the current year
      {" 12 / 24 /", {2026, 12, 24}},
      {"99/06/01", {1999, 6, 1}},
      {"26/3/15", {2026, 3, 15}},
      {"0/1/1", {2000, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TDateTime date = 0;
    ASSERT_TRUE(TryStrToDate(c.text, date));
    ExpectDate(date, c.ymd);
    // StrToDate must agree with TryStrToDate on every accepted text.
    EXPECT_EQ(StrToDate(c.text), date);
  }
}

// Four digits are taken literally, so 0000 is year 0 and refused, while 0 alone is completed to
// 2000.
TEST_F(DatesTest, StrToDateRefusesEverythingElse) {
  for (const char* text : {
           "1999.06.01",    // another separator
           "1999-06-01",
           "01/06/1999",    // year 2001, month 6, day 1999
           "1999/02/30",
           "1999/13/01",
           "1999/06/00",
           "0000/01/01",    // four digits: year 0
           "12345/01/01",
           "1999/06/01x",
           "1999/06/01//",
           "1999/06/01 1",
           "1999//06/01",
           "/1999/06/01",
           "1999/06",       // month 1999
           "6/1//",
           "6",
           "",
           " ",
           "abc",
           "19 99/06/01",
           "\t1999/06/01",  // only blanks are skipped
           "+1999/06/01",
       }) {
    SCOPED_TRACE(text);
    TDateTime date = 77;
    EXPECT_FALSE(TryStrToDate(text, date));
    try {
      StrToDate(text);
      // Reached only if StrToDate returned a value; an exception of another type is not caught
      // here and fails the test through gtest's own handler.
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      // The message quotes the exact input, so the empty text gives two quotes with nothing
      // between them.
      EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid date");
    }
  }
}

// A short year falls within 50 years before and 49 years after the current year: 2026 gives 1976
// to 2075, so 76 is 1976 and 75 is 2075; 2060 gives 2010 to 2109.
TEST_F(DatesTest, ShortYearsFallInAWindowAroundTheCurrentYear) {
  struct Case {
    int currentYear;
    const char* text;
    int year;
  };
  for (const Case& c : std::vector<Case>{{2026, "76/1/1", 1976},
                                         {2026, "75/1/1", 2075},
                                         {2026, "5/1/1", 2005},
                                         {2026, "00/1/1", 2000},
                                         {2000, "50/1/1", 1950},
                                         {2000, "49/1/1", 2049},
                                         {2060, "10/1/1", 2010},
                                         {2060, "09/1/1", 2109}}) {
    SCOPED_TRACE(std::to_string(c.currentYear) + " " + c.text);
    // The clock is moved for each case; the fixture's TearDown resets it at the end.
    SetClockYear(c.currentYear);
    ExpectDate(StrToDate(c.text), {c.year, 1, 1});
  }
}

// Year 1 is written 0001, and four digits are read without completion, so even the earliest date
// reads back unchanged.
TEST_F(DatesTest, DateToStrReadsBack) {
  for (const Ymd& ymd : std::vector<Ymd>{{1999, 6, 1},
                                         {1, 1, 1},
                                         {1900, 2, 28},
                                         {2024, 2, 29},
                                         {2026, 3, 15},
                                         {9999, 12, 31}}) {
    const TDateTime date = EncodeDate(ymd.year, ymd.month, ymd.day);
    SCOPED_TRACE(DateToStr(date));
    EXPECT_EQ(StrToDate(DateToStr(date)), date);
  }
}

// Every day of the years -100 to 10000, counted one by one by the calendar's
// rule (a leap year is a multiple of 4 that is no multiple of 100 unless it
// is one of 400; day 0 is 30 December 1899): a day of the years 1 to 9999
// encodes to its number and decodes back from it; any other day, and any day
// a month does not have, is no date.
TEST(DateArithmetic, EveryDayFollowsTheCalendarRule) {
  const auto isLeap = [](int y) {
    return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
  };
  // m always comes from walk, so it stays in 1 to 12 and indexes kDays safely.
  const auto monthLength = [&](int y, int m) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
  };
  // Calls visit(year, month, day, exists) for every day 1..31 of every month.
  const auto walk = [&](auto visit) {
    for (int y = -100; y <= 10000; ++y) {
      for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= 31; ++d) visit(y, m, d, d <= monthLength(y, m));
      }
    }
  };
  // The first pass finds the index of 30 December 1899 among all the days that exist, so that
  // count minus epoch is 0 on that day and 1 on the next.
  long long count = 0;
  long long epoch = 0;
  walk([&](int y, int m, int d, bool exists) {
    if (y == 1899 && m == 12 && d == 30) epoch = count;
    if (exists) ++count;
  });

  // The second pass takes each day's number before incrementing the count, so a day that does not
  // exist shares its number with the next real day.
  count = 0;
  int failures = 0;
  walk([&](int y, int m, int d, bool exists) {
    const long long number = count - epoch;
    if (exists) ++count;
    const bool valid = exists && y >= 1 && y <= 9999;
    // 0.5 equals no whole day number, so a valid day that TryEncodeDate reports but does not write
    // fails the comparison.
    TDateTime date = 0.5;
    const bool encoded = TryEncodeDate(y, m, d, date);
    Ymd back{-1, -1, -1};
    // Only real days are decoded, because a missing day's number belongs to the following day.
    if (exists) DecodeDate(static_cast<TDateTime>(number), back.year, back.month, back.day);
    // Day numbers for real days outside years 1 to 9999 must decode to all zeros.
    const Ymd expected = valid ? Ymd{y, m, d} : Ymd{0, 0, 0};
    const bool ok = encoded == valid &&
                    (!valid || date == static_cast<TDateTime>(number)) &&
                    (!exists || (back.year == expected.year &&
                                 back.month == expected.month &&
                                 back.day == expected.day));
    // Every failure is counted, but only the first ten are printed to keep the output short.
    if (!ok && ++failures <= 10) {
      ADD_FAILURE() << y << "-" << m << "-" << d << " (day " << number
                    << "): encoded " << encoded << " as " << date
                    << ", day " << number << " decoded as " << back.year << "-"
                    << back.month << "-" << back.day;
    }
  });
  EXPECT_EQ(failures, 0);
}

TEST(Clock, NowFollowsTheClockThatIsSet) {
  // 36312 is 1 June 1999, and 0.25 of a day is 06:00.
  SetClock([] { return 36312.25; });
  EXPECT_EQ(Now(), 36312.25);
  SetClock({});

  // The system clock again: today's local date.
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const TDateTime now = Now();
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
  const TDateTime today = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  EXPECT_GE(now, today);
  // The extra 1e-6 admits a Now taken just after midnight that follows the call to time.
  EXPECT_LT(now, today + 1.0 + 1e-6);  // a midnight may pass in between
}

}  // namespace
