#pragma once

#include <optional>
#include <string_view>

#include "host/host.h"
#include "ledger/date_stamp.h"
#include "ledger/today.h"
#include "terminal/console.h"

// The date a last-opened stamp stands for: its two-digit year is 20yy.
CalendarDate stampedDate(const DateStamp& stamp);

// Calendar months from the last start to today, counting the year: the same
// month a year later is 12. Today's side has the clock's full year, so a
// clock at 1970 is a clock set back, not 2070. A last start after today, as
// after the clock was set back, gives 0.
int monthsBetween(const DateStamp& lastOpened, CalendarDate today);

// Whether today may become the last-opened stamp: never before the stamp
// already there, or a clock set back and then corrected would post the
// months in between again; and within 2000 to 2099, which a stamp's
// two-digit year can hold.
bool canStampLastOpened(const std::optional<DateStamp>& lastOpened, CalendarDate today);

// The start-up month check, up to the menu. Today's date is read once, and
// that one date is stamped in today.txt, counted against the last start,
// given to the postings and recorded as the last start.
void runMonthCheck(Console& console, Host& host);

// At every start, before the menu: the month check, then the notice (if
// any), below anything the month check clears, so it stands above the menu.
void checkMonthsSinceLastOpen(Console& console, Host& host, std::string_view notice = {});

// Records the date as the last start, unless the stamp there must stay, and
// clears the screen; a stamp that cannot be written is reported above the menu.
void storeLastOpenedDate(Console& console, Host& host, const std::optional<DateStamp>& lastOpened, CalendarDate date);
