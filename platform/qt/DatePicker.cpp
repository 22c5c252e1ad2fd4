/*
 * A date field with a calendar popup, limited to years 100 to 9999, that converts between
 * TDateTime and QDate and runs OnChange under the guard only when the shown day changes; shown_
 * holds the last day reported.
 */
#include "platform/qt/DatePicker.h"

#include <QFont>
#include <QString>

#include "platform/qt/Application.h"

TDatePicker::TDatePicker(QWidget* parent) : TControlOf<QDateEdit>(parent) {
  setCalendarPopup(true);
  setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
  // Seeds the last reported day so that the first change signal is compared with the starting
  // date.
  shown_ = date();
  connect(this, &QDateEdit::dateChanged, this, [this](QDate day) {
    // Only a change to another day counts.
    if (day == shown_) return;
    shown_ = day;
    if (OnChange) Guarded(OnChange);
  });
}

TDateTime TDatePicker::Date() const {
  const QDate day = date();
  return EncodeDate(day.year(), day.month(), day.day());
}

void TDatePicker::SetDate(TDateTime value) {
  int year = 0;
  int month = 0;
  int day = 0;
  DecodeDate(value, year, month, day);
  QDate wanted(year, month, day);
  // Outside the day counts of years 1 to 9999: the nearest end of the range.
  if (!wanted.isValid()) wanted = value < 0 ? minimumDate() : maximumDate();
  // A day that differs from shown_ also runs OnChange, through the dateChanged connection.
  setDate(wanted);
}

void TDatePicker::SetFormat(const std::string& format) {
  setDisplayFormat(QString::fromStdString(format));
}

void TDatePicker::SetFontHeight(int pixels) {
  QFont f = font();
  f.setPixelSize(pixels);
  setFont(f);
}
