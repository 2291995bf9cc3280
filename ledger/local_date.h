#pragma once

#include "ledger/today.h"

// Today's date from the local calendar: the one place that asks the
// operating system for the date.
CalendarDate localCalendarDate();
