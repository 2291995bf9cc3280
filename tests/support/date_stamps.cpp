/*
 * Turns calendar dates into stamp and ledger text through one shared joiner, and reckons months on
 * a single running count so that steps across a year's end need no special case.
 */
#include "support/date_stamps.h"

#include <ctime>

namespace stamps {

namespace {

std::string twoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) + static_cast<char>('0' + value % 10);
}

std::string joined(const FixedDate& date, char separator) {
  return twoDigits(date.month) + separator + twoDigits(date.day) + separator + twoDigits(date.year % 100);
}

// Months since January of the year 0.
int monthIndex(const FixedDate& date) { return date.year * 12 + date.month - 1; }

}  // namespace

FixedDate todayDate() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  // The C calendar counts years from 1900 and months from 0.
  return FixedDate{local->tm_year + 1900, local->tm_mon + 1, local->tm_mday};
}

FixedDate runDay() { return fixedRunDay().value_or(todayDate()); }

std::string of(const FixedDate& date) { return joined(date, ' '); }

std::string ledgerDate(const FixedDate& date) { return joined(date, '/'); }

std::string monthsAgo(int months, int day) {
  // With a run day in January 2024 the index is 24288; one month back is 24287, and 24287 / 12 =
  // 2023 with 24287 % 12 + 1 = 12 gives December 2023. The day is not fitted to the month's
  // length.
  const int index = monthIndex(runDay()) - months;
  return of(FixedDate{index / 12, index % 12 + 1, day});
}

}  // namespace stamps
