#pragma once

#include <ctime>

#include "ledger/today.h"

// Today's date from the local calendar: the one place that asks the
// operating system for the date.
CalendarDate localCalendarDate();

// For local_date.cpp, one per platform (local_date_posix.cpp,
// local_date_windows.cpp): the local time at a moment, converted in a
// thread-safe way, whose name differs on Windows.
std::tm localTimeAt(std::time_t moment);
