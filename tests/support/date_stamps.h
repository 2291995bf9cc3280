#pragma once

#include <string>

#include "support/program_runner.h"

// Dates as the program writes them, worked out independently of the
// program: stamp files hold "MM DD YY" with no line end, ledgers "MM/DD/YY".
namespace stamps {

// Today's date from the local calendar.
FixedDate todayDate();

// The day the runs of a test that also runs under Wine take as today: the
// fixed run day, or under Wine (where none can be fixed) the wall clock's.
FixedDate runDay();

// The date's stamp, "MM DD YY".
std::string of(const FixedDate& date);
// The date as a ledger line shows it, "MM/DD/YY".
std::string ledgerDate(const FixedDate& date);

// A stamp on the given day of the month that lies the given number of
// calendar months before the run day's month; a negative count lies after it.
std::string monthsAgo(int months, int day);

}  // namespace stamps
