/*
 * Makes today's CalendarDate from std::tm, which counts years from 1900 and months from 0.
 */
#include "ledger/local_date.h"

#include "ledger/local_date_platform.h"

CalendarDate localCalendarDate() {
  const std::tm local = localTimeAt(std::time(nullptr));
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}
