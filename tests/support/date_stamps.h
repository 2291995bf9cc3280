#pragma once

#include <string>

// Stamp files as the program writes them, "MM DD YY" with no line end,
// worked out from the local calendar independently of the program.
namespace stamps {

// Today's stamp.
std::string today();

// A stamp on the given day of the month that lies the given number of
// calendar months before today's month; a negative count lies after it.
std::string monthsAgo(int months, int day);

// The month number, 1 to 12, of today's local date.
int currentMonth();

}  // namespace stamps
