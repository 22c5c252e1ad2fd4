// The date picker: day counts, the shown columns, the change event.
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "platform/qt/Application.h"
#include "platform/qt/DatePicker.h"
#include "platform/core/Dates.h"
#include "platform/core/Errors.h"
#include "platform/qt/Forms.h"
#include "support/ScriptedDialogs.h"

namespace {

using Kind = ScriptedDialogs::Kind;

// Each test gets a picker on a form that is shown only by tests that need keys; dialogs is
// declared before form, so it is built first and destroyed after the form and its controls.
class DatePickerTest : public ::testing::Test {
 protected:
  DatePickerTest() : picker(new TDatePicker(&form)) {
    picker->SetBounds(10, 10, 160, 25);
    // The picker shows dates in this format, while seen records DateToStr, so the shown text has a
    // blank after each slash and the recorded text does not, e.g. 1999/ 06/ 01/ against
    // 1999/06/01.
    picker->SetFormat("yyyy/ MM/ dd/");
    picker->OnChange = [this] { seen.push_back(DateToStr(picker->Date())); };
  }
  std::string Shown() const { return picker->text().toStdString(); }

  ScriptedDialogs dialogs;
  TForm form;
  TDatePicker* picker;
  std::vector<std::string> seen;
};

TEST_F(DatePickerTest, DayCountsRoundTripAndShowYearMonthDay) {
  struct Case {
    TDateTime set;
    TDateTime read;
    const char* shown;
  };
  // Set and read differ where the time of day is dropped, -1.25 reading back as -1 and 36312.75 as
  // 36312, or where a date before the picker's range is raised to its first day, year 50 becoming
  // 0100/01/01.
  const std::vector<Case> cases = {
      {36312, 36312, "1999/ 06/ 01/"},
      {1, 1, "1899/ 12/ 31/"},
      {-1.25, -1, "1899/ 12/ 29/"},   // the time of day is dropped
      {36312.75, 36312, "1999/ 06/ 01/"},
      {EncodeDate(2024, 2, 29), EncodeDate(2024, 2, 29), "2024/ 02/ 29/"},
      {EncodeDate(9999, 12, 31), EncodeDate(9999, 12, 31), "9999/ 12/ 31/"},
      {EncodeDate(50, 1, 1), EncodeDate(100, 1, 1), "0100/ 01/ 01/"},  // before the range
  };
  for (const auto& c : cases) {
    picker->SetDate(c.set);
    EXPECT_EQ(picker->Date(), c.read) << c.set;
    EXPECT_EQ(Shown(), c.shown) << c.set;
  }
  // The picker is expected to open a calendar popup rather than edit by spinning alone.
  EXPECT_TRUE(picker->calendarPopup());
}

TEST_F(DatePickerTest, ChangeRunsOnlyForAnotherDay) {
  // Only the day counts: 36312.9 lies on the same day as 36312, so nothing is seen, and setting
  // 1980/02/29 twice reports it once.
  picker->SetDate(36312);
  seen.clear();
  picker->SetDate(36312);
  picker->SetDate(36312.9);  // same day, other time
  EXPECT_TRUE(seen.empty());
  picker->SetDate(EncodeDate(1980, 2, 29));
  picker->SetDate(EncodeDate(1980, 2, 29));
  picker->SetDate(36312);
  EXPECT_EQ(seen, (std::vector<std::string>{"1980/02/29", "1999/06/01"}));
}

TEST_F(DatePickerTest, KeysChangeTheDayAndReportIt) {
  picker->SetDate(36312);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  picker->setFocus();
  // With the day section current, Key_Up steps the day, 36312 to 36313, rather than the year or
  // month.
  picker->setCurrentSection(QDateTimeEdit::DaySection);
  seen.clear();
  QTest::keyClick(picker, Qt::Key_Up);
  EXPECT_EQ(picker->Date(), 36313);
  EXPECT_EQ(seen, (std::vector<std::string>{"1999/06/02"}));
}

TEST_F(DatePickerTest, AnErrorInTheChangeHandlerIsShownAndTheSetterReturns) {
  // The throwing handler does not undo the date already set; the error comes out as one error
  // message whose text gains a closing full stop.
  picker->OnChange = [] { throw EConvertError("'x' is not a valid date"); };
  picker->SetDate(EncodeDate(2001, 1, 2));
  EXPECT_EQ(picker->Date(), EncodeDate(2001, 1, 2));
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].kind, Kind::kError);
  EXPECT_EQ(dialogs.Messages()[0].text, "'x' is not a valid date.");
}

}  // namespace
