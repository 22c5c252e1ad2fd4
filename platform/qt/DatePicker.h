// The date picker: a date edit showing year, month and day columns, with a
// calendar popup.
#pragma once

#include <QDate>
#include <QDateEdit>
#include <functional>

#include "platform/core/Dates.h"
#include "platform/qt/StdCtrls.h"

class TDatePicker : public TControlOf<QDateEdit> {
 public:
  explicit TDatePicker(QWidget* parent);

  // The date as a day count (no time of day).
  TDateTime Date() const;
  // Takes the day of `date` (its time of day is dropped). Setting another day
  // runs the change handler at once (nested in the caller, guarded on its
  // own); setting the day already shown runs nothing. A day outside the
  // picker's range (years 100 to 9999) is shown as the nearest day inside it.
  void SetDate(TDateTime date);

  // The display format, such as "yyyy/ MM/ dd/": yyyy the year with four
  // digits, MM the month with two, dd the day with two.
  void SetFormat(const std::string& format);
  // The character height of the shown date, in pixels.
  void SetFontHeight(int pixels);

  // Runs on every change to another day, picked or set.
  std::function<void()> OnChange;

 private:
  QDate shown_;
};
