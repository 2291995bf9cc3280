/*
 * Checks how a bank's date text and a date-format become a calendar date, compared through
 * isoDateText. The first two tests call statementDate, for the dates it reads and then for the
 * messages of its failures. The last one checks the format on its own with dateFormatRefusal,
 * which needs no date text.
 */
#include "import/statement_dates.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// A bank's date by the rules' date-format, never guessed: DD/MM and MM/DD
// read only as the format says, and a date that is no day is refused.
TEST(StatementDates, ReadByTheFormatAlone) {
  // An empty format stands for YYYY-MM-DD. %d and %m want two digits, so "1.2.2027" is refused,
  // while %-d and %-m take one or two. %y counts from 2000: "31.12.99" is 2099-12-31.
  const struct {
    std::string_view text;
    std::string_view format;
    std::string_view iso;  // empty: refused
  } cases[] = {
      {"2027-01-31", "", "2027-01-31"},
      {"2028-02-29", "", "2028-02-29"},
      {"2027-1-31", "", ""},
      {"31.01.2027", "", ""},
      {"31.01.2027", "%d.%m.%Y", "2027-01-31"},
      {"01.02.2027", "%d.%m.%Y", "2027-02-01"},
      {"1.2.2027", "%d.%m.%Y", ""},
      {"05/04/2027", "%d/%m/%Y", "2027-04-05"},
      {"05/04/2027", "%m/%d/%Y", "2027-05-04"},
      {"12/31/27", "%m/%d/%y", "2027-12-31"},
      {"31/12/27", "%m/%d/%y", ""},
      {"02/30/27", "%m/%d/%y", ""},
      {"02/29/27", "%m/%d/%y", ""},
      {"02/29/28", "%m/%d/%y", "2028-02-29"},
      {"1/5/2027", "%-d/%-m/%Y", "2027-05-01"},
      {"15/11/2027", "%-d/%-m/%Y", "2027-11-15"},
      {"015/11/2027", "%-d/%-m/%Y", ""},
      {"3 Mar 2027", "%-d %b %Y", "2027-03-03"},
      {"03-DEC-27", "%d-%b-%y", "2027-12-03"},
      {"03-Dez-27", "%d-%b-%y", ""},
      {"31.12.1999", "%d.%m.%Y", ""},
      {"01.01.2100", "%d.%m.%Y", ""},
      {"01.01.2000", "%d.%m.%Y", "2000-01-01"},
      {"31.12.99", "%d.%m.%y", "2099-12-31"},
      {"31.01.2027 extra", "%d.%m.%Y", ""},
      {"31.01.202", "%d.%m.%Y", ""},
      {"", "%d.%m.%Y", ""},
      {"20270131", "%Y%m%d", "2027-01-31"},
  };
  for (const auto& c : cases) {
    const auto date = statementDate(c.text, c.format);
    // A refused date is compared as empty text, so a row with an empty iso passes only if
    // statementDate fails.
    EXPECT_EQ(date.done() ? isoDateText(date.value()) : "", c.iso) << c.text << " by " << c.format;
  }
}

TEST(StatementDates, RefusalsSayWhy) {
  // The text fits the format here, so the refusal comes from the calendar: February has no day 30.
  EXPECT_EQ(statementDate("02/30/2027", "%m/%d/%Y").failure(), "no day of the calendar");
  EXPECT_EQ(statementDate("12/31/1999", "%m/%d/%Y").failure(), "outside the years 2000 to 2099");
  // An empty format has its own message, which names the expected shape instead of a date-format.
  EXPECT_EQ(statementDate("2027/01/31", "").failure(), "not a date YYYY-MM-DD");
  EXPECT_EQ(statementDate("31-01-2027", "%d.%m.%Y").failure(), "not a date of the date-format");
}

TEST(StatementDates, OnlyFormatsOfTheKnownDirectives) {
  const struct {
    std::string_view format;
    // Parts are counted by meaning, not by directive: %b and %m both give the month, so "%d %b %m
    // %Y" gives it twice.
    std::string_view refusal;  // empty: a format
  } cases[] = {
      {"%d.%m.%Y", ""},
      {"%-d/%-m/%y", ""},
      {"%Y-%b-%d", ""},
      {"%d.%m.%Y %H:%M", "%H is none of %d %m %Y %y %-d %-m %b"},
      {"%d/%m", "it needs a year, a month and a day"},
      {"%d/%m/%Y/%y", "it gives a part of the date twice"},
      {"%d %b %m %Y", "it gives a part of the date twice"},
      {"%d.%m.%Y%", "% is none of %d %m %Y %y %-d %-m %b"},
      {"", "it is empty"},
  };
  // No value means the format is accepted, which the table writes as empty text.
  for (const auto& c : cases) EXPECT_EQ(dateFormatRefusal(c.format).value_or(""), c.refusal) << c.format;
}

}  // namespace
