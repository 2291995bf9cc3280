/*
 * Checks a ledger date against the calendar and rearranges it: 02/29/28 becomes 2028-02-29.
 */
#include "export/calendar_date.h"

namespace {

constexpr int firstYear = 2000;

// Two digits at `at`; -1 when they are not both digits.
int twoDigits(std::string_view text, std::size_t at) {
  const auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
  if (!digit(at) || !digit(at + 1)) return -1;
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

int daysIn(int month, int year) {
  constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  // 2000 is a leap year by the 400 rule, so 02/29/00 is a date.
  return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

std::optional<std::string> isoDateOf(std::string_view date) {
  // The length is tested first, so the fixed positions exist.
  if (date.size() != 8 || date[2] != '/' || date[5] != '/') return std::nullopt;
  const int month = twoDigits(date, 0);
  const int day = twoDigits(date, 3);
  const int year = twoDigits(date, 6);
  // A -1 from twoDigits fails here as month, day or year, and the month is checked before daysIn,
  // which would otherwise index outside its table.
  if (month < 1 || month > 12 || year < 0 || day < 1 || day > daysIn(month, firstYear + year)) return std::nullopt;
  return "20" + std::string(date.substr(6, 2)) + '-' + std::string(date.substr(0, 2)) + '-' +
         std::string(date.substr(3, 2));
}
