#pragma once

#include <functional>
#include <string>

struct CalendarDate {
  int year = 2000;  // full year, e.g. 2007
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to 31
};

// MM/DD/YY, each part two digits with a leading zero.
std::string dateText(CalendarDate date);

// Where today's date comes from: the local calendar for the program
// (local_date.h), a fixed day for a test. Callers ask it afresh each time
// they need today.
using DateSource = std::function<CalendarDate()>;

// Today's date text, from the source.
std::string todayDateText(const DateSource& today);
