#pragma once

#include <string>

struct CalendarDate {
  int year = 2000;  // full year, e.g. 2007
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to 31
};

// MM/DD/YY, each part two digits with a leading zero.
std::string dateText(CalendarDate date);

// Today's date text. Callers take a fresh value each time they need one.
std::string todayDateText();
CalendarDate today();

// Replaces the source of today's date, so tests can fix the day; nullptr
// restores the local calendar.
using DateSource = CalendarDate (*)();
void setDateSource(DateSource source);
