#pragma once

#include <functional>
#include <string>

#include "ledger/calendar_date.h"

// Where today's date comes from: the local calendar for the program
// (local_date.h), a fixed day for a test. Callers ask it afresh each time
// they need today.
using DateSource = std::function<CalendarDate()>;

// Today's date text, from the source.
std::string todayDateText(const DateSource& today);
