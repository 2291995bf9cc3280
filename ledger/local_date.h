#pragma once

#include "ledger/today.h"

// Today's date from the local calendar: the one place that asks the
// operating system for the date, a few lines in each platform's file
// (platform_posix.cpp with localtime_r, platform_windows.cpp with
// localtime_s).
CalendarDate localCalendarDate();
