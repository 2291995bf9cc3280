#include "ledger/calendar_date.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// The one reading of a ledger's date, which the report and the export share.
TEST(CalendarDate, OnlyDaysOfTheCalendar) {
  const struct {
    std::string_view date;
    std::string_view iso;  // empty: no calendar date
  } cases[] = {
      {"01/31/27", "2027-01-31"},
      {"02/29/28", "2028-02-29"},
      {"02/29/00", "2000-02-29"},
      {"12/31/99", "2099-12-31"},
      {"02/29/27", ""},
      {"02/30/27", ""},
      {"04/31/27", ""},
      {"13/01/27", ""},
      {"00/10/27", ""},
      {"01/00/27", ""},
      {"1/5/27", ""},
      {"01-05-27", ""},
      {"junk", ""},
      {"01/05/2a", ""},
      {"01/05/27x", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(isoDateOf(c.date).value_or(""), c.iso) << c.date;
  // The same dates one after the other, each twice, through the kept last
  // one: a date that is no calendar date never answers with the one before.
  IsoDates dates;
  for (const auto& c : cases)
    for (int time = 0; time < 2; ++time) EXPECT_EQ(dates.of(c.date), c.iso) << c.date;
  EXPECT_EQ(dates.of(""), "");
  EXPECT_EQ(dates.of("01/31/27"), "2027-01-31");
}

// A day the reader accepts is written back as it was read.
TEST(CalendarDate, ADayReadIsWrittenAsItWasRead) {
  for (const std::string_view date : {"01/31/27", "02/29/28", "12/31/99", "03/05/07"}) {
    const auto day = calendarDateOf(date);
    ASSERT_TRUE(day) << date;
    EXPECT_EQ(dateText(*day), date);
  }
}

}  // namespace
