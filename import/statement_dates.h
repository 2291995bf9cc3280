#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/step_result.h"
#include "ledger/calendar_date.h"

// The dates of a bank statement, read by the rules file's date-format: the
// strptime directives %d and %m (two digits), %-d and %-m (one or two), %Y
// (four digits), %y (two digits, 20YY) and %b (Jan to Dec, in any ASCII
// case), every other character standing for itself. One format reads every
// date of a statement; without one, dates are YYYY-MM-DD. Only the years the
// files can write, 2000 to 2099, are taken.

// Why the text is no date-format of these directives, if it is not one.
std::optional<std::string> dateFormatRefusal(std::string_view format);

// The day the whole text names by the format (empty: YYYY-MM-DD); or why it
// names none, as a phrase about the text ("no day of the calendar").
[[nodiscard]] Result<std::string, CalendarDate> statementDate(std::string_view text, std::string_view format);
