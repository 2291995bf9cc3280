// What this folder asks of a POSIX system.
#include <ctime>

#include "ledger/local_date.h"

// Today's local date (local_date.h), with localtime_r.

CalendarDate localCalendarDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}
