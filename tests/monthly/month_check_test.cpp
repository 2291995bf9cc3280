/*
 * Checks two date rules with tables of cases: how many calendar months lie between the last start
 * and today, and whether today may be stamped as the last start. Both compare a stamp with a
 * two-digit year, standing for 2000 to 2099, with a date that has a full year. A clock set back
 * must give no months and leave the stamp alone.
 */
#include "monthly/month_check.h"

#include <gtest/gtest.h>

namespace {

struct MonthsCase {
  const char* name;
  DateStamp lastOpened;  // {month, day, two-digit year}
  CalendarDate today;    // {full year, month, day}
  // Twelve per year plus the difference of the months, with days ignored and 0 as the floor:
  // November 2007 to March 2008 is 12 + 3 - 11 = 4.
  int months;
};

const MonthsCase kMonthsCases[] = {
    {"same day", {5, 14, 7}, {2007, 5, 14}, 0},
    {"same month, later day", {5, 1, 7}, {2007, 5, 31}, 0},
    {"31 January to 1 February", {1, 31, 7}, {2007, 2, 1}, 1},
    {"December to February of the next year", {12, 20, 7}, {2008, 2, 3}, 2},
    {"November to March of the next year", {11, 30, 7}, {2008, 3, 1}, 4},
    {"same month a year later", {5, 14, 7}, {2008, 5, 14}, 12},
    {"thirteen months", {4, 10, 7}, {2008, 5, 10}, 13},
    {"several years", {3, 15, 7}, {2010, 2, 1}, 35},
    {"clock set back within the year", {6, 1, 7}, {2007, 5, 31}, 0},
    {"clock set back a year", {5, 14, 8}, {2007, 5, 14}, 0},
    {"clock set back across the year", {1, 2, 8}, {2007, 12, 30}, 0},
    {"December to January", {12, 31, 26}, {2027, 1, 1}, 1},
    {"year 2000 to 2001", {12, 1, 0}, {2001, 12, 1}, 12},
    {"clock at 1970 is before the stamp, not in 2070", {12, 15, 26}, {1970, 1, 1}, 0},
    {"clock at 1 January 2000", {12, 15, 26}, {2000, 1, 1}, 0},
};

TEST(MonthsBetween, CountsCalendarMonthsIncludingTheYear) {
  for (const MonthsCase& c : kMonthsCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(monthsBetween(c.lastOpened, c.today), c.months);
  }
}

struct StampCase {
  const char* name;
  // Empty stands for a first start, when there is no earlier date to compare with.
  std::optional<DateStamp> lastOpened;
  CalendarDate today;
  bool stamped;
};

const StampCase kStampCases[] = {
    {"first start", std::nullopt, {2026, 12, 15}, true},
    {"same day", DateStamp{12, 15, 26}, {2026, 12, 15}, true},
    {"a day later", DateStamp{12, 15, 26}, {2026, 12, 16}, true},
    {"a year later, earlier in the year", DateStamp{12, 15, 26}, {2027, 1, 1}, true},
    {"a day earlier", DateStamp{12, 15, 26}, {2026, 12, 14}, false},
    {"a month earlier, later in the month", DateStamp{12, 15, 26}, {2026, 11, 30}, false},
    {"a year earlier, later in the year", DateStamp{1, 15, 27}, {2026, 12, 31}, false},
    {"clock at 1970", DateStamp{12, 15, 26}, {1970, 1, 1}, false},
    {"clock at 1970 at the first start", std::nullopt, {1970, 1, 1}, false},
    {"last year a stamp can hold", std::nullopt, {2099, 12, 31}, true},
    {"a year a stamp cannot hold", DateStamp{12, 15, 26}, {2100, 1, 1}, false},
};

// An equal date may be stamped again. The year limits hold even without an earlier stamp: 1970 is
// refused at a first start, and 2100 would not fit two digits.
TEST(CanStampLastOpened, NeverMovesTheStampBackAndOnlyToYearsItCanHold) {
  for (const StampCase& c : kStampCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(canStampLastOpened(c.lastOpened, c.today), c.stamped);
  }
}

}  // namespace
