// Dates and the clock. TDateTime counts days since 30 December 1899, the time
// of day as the fraction. The short date format is fixed: "yyyy/MM/dd".
#pragma once

#include <functional>
#include <string>
#include <string_view>

using TDateTime = double;

bool TryEncodeDate(int year, int month, int day, TDateTime& date);
// Raises EConvertError for an invalid date.
TDateTime EncodeDate(int year, int month, int day);
void DecodeDate(TDateTime date, int& year, int& month, int& day);

// "yyyy/MM/dd", e.g. "1999/06/01".
std::string DateToStr(TDateTime date);
// Two or three numbers in year-month-day order separated by "/" (two numbers:
// month and day of the current year; a year of one or two digits becomes the
// year with those last digits from 50 years before the current year to 49
// years after it, so in 2026 "76" is 1976 and "75" is 2075), blanks before a
// number or separator skipped, one trailing separator and blanks allowed,
// nothing else; the numbers must form a valid date. Raises EConvertError
// "'<text>' is not a valid date".
TDateTime StrToDate(std::string_view text);
bool TryStrToDate(std::string_view text, TDateTime& date);

// The current local date and time, through a clock that tests can set.
TDateTime Now();
// Replaces the clock; an empty function restores the system clock.
void SetClock(std::function<TDateTime()> clock);
