// Reading the local calendar date is platform-specific: the thread-safe
// conversion to local time has a different name on Windows.
#include <ctime>

#include "ledger/today.h"

CalendarDate localCalendarDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}
