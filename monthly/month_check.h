#pragma once

#include "console/console.h"
#include "ledger/date_stamp.h"

// Calendar months from the last start to today, counting the year (two-digit
// years are 20yy): the same month a year later is 12. A stored date in the
// future, as after the clock was set back, gives 0.
int monthsBetween(const DateStamp& lastOpened, const DateStamp& today);

// At every start: stamps today, reports the months since the last start,
// posts the monthly transactions that many times, and enters the menu.
[[noreturn]] void checkMonthsSinceLastOpen(Console& console);

// Records today as the last-opened date, clears the screen and enters the menu.
[[noreturn]] void storeLastOpenedDate(Console& console);
