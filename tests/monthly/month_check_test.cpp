#include "monthly/month_check.h"

#include <gtest/gtest.h>

namespace {

struct MonthsCase {
  const char* name;
  DateStamp lastOpened;
  DateStamp today;
  int months;
};

// Stamps are {month, day, two-digit year}.
const MonthsCase kMonthsCases[] = {
    {"same day", {5, 14, 7}, {5, 14, 7}, 0},
    {"same month, later day", {5, 1, 7}, {5, 31, 7}, 0},
    {"31 January to 1 February", {1, 31, 7}, {2, 1, 7}, 1},
    {"December to February of the next year", {12, 20, 7}, {2, 3, 8}, 2},
    {"November to March of the next year", {11, 30, 7}, {3, 1, 8}, 4},
    {"same month a year later", {5, 14, 7}, {5, 14, 8}, 12},
    {"thirteen months", {4, 10, 7}, {5, 10, 8}, 13},
    {"several years", {3, 15, 7}, {2, 1, 10}, 35},
    {"clock set back within the year", {6, 1, 7}, {5, 31, 7}, 0},
    {"clock set back a year", {5, 14, 8}, {5, 14, 7}, 0},
    {"clock set back across the year", {1, 2, 8}, {12, 30, 7}, 0},
    {"December to January", {12, 31, 26}, {1, 1, 27}, 1},
    {"year 2000 to 2001", {12, 1, 0}, {12, 1, 1}, 12},
};

TEST(MonthsBetween, CountsCalendarMonthsIncludingTheYear) {
  for (const MonthsCase& c : kMonthsCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(monthsBetween(c.lastOpened, c.today), c.months);
  }
}

}  // namespace
