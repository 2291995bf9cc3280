/*
 * Turns ledger dates MM/DD/YY and ISO dates into CalendarDate values and back, refusing text that
 * has the wrong shape or names no real day. Both readers check the length and the separators
 * first, so the fixed positions read afterwards lie inside the text, and then check the day
 * against its month. isoDateOf chains the ledger reader to the ISO writer, and IsoDates keeps the
 * last such result to spare repeated dates that work.
 */
#include "ledger/calendar_date.h"

#include <algorithm>

#include "ledger/digits.h"
#include "ledger/two_digit_year.h"

namespace {

void appendTwoDigits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

// Two digits at `at`; -1 when they are not both digits.
int twoDigits(std::string_view text, std::size_t at) {
  if (!isDigit(text[at]) || !isDigit(text[at + 1])) return -1;
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// The month must already be 1 to 12, as it indexes the table. 2000 is a leap year, 1900 is not.
int daysIn(int month, int year) {
  constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

std::string dateText(CalendarDate date) {
  std::string text;
  appendTwoDigits(text, date.month);
  text += '/';
  appendTwoDigits(text, date.day);
  text += '/';
  appendTwoDigits(text, date.year % 100);
  return text;
}

std::optional<CalendarDate> calendarDateOf(std::string_view date) {
  if (date.size() != 8 || date[2] != '/' || date[5] != '/') return std::nullopt;
  const int month = twoDigits(date, 0);
  const int day = twoDigits(date, 3);
  const int year = twoDigits(date, 6);
  // The order matters: the month is tested before daysIn indexes with it, and a pair that is not
  // digits arrives as -1 and fails here.
  if (month < 1 || month > 12 || year < 0 || day < 1 || day > daysIn(month, fullYear(year))) return std::nullopt;
  return CalendarDate{fullYear(year), month, day};
}

std::string isoDateText(CalendarDate date) {
  // Such a year is written unpadded: 999 gives 999-01-02, which calendarDateOfIso refuses for its
  // length.
  if (date.year < 1000 || date.year > 9999) {
    std::string text = std::to_string(date.year);
    text += '-';
    appendTwoDigits(text, date.month);
    text += '-';
    appendTwoDigits(text, date.day);
    return text;
  }
  const auto digit = [](int value, int place) { return static_cast<char>('0' + value / place % 10); };
  const char text[] = {digit(date.year, 1000),
                       digit(date.year, 100),
                       digit(date.year, 10),
                       digit(date.year, 1),
                       '-',
                       digit(date.month, 10),
                       digit(date.month, 1),
                       '-',
                       digit(date.day, 10),
                       digit(date.day, 1)};
  return std::string(text, sizeof text);
}

std::optional<CalendarDate> calendarDateOfIso(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const int century = twoDigits(text, 0);
  const int yearInCentury = twoDigits(text, 2);
  const int month = twoDigits(text, 5);
  const int day = twoDigits(text, 8);
  // Tested before the two are joined: 20 and -1 would otherwise make the year 1999.
  if (century < 0 || yearInCentury < 0) return std::nullopt;
  const int year = century * 100 + yearInCentury;
  if (month < 1 || month > 12 || day < 1 || day > daysIn(month, year)) return std::nullopt;
  return CalendarDate{year, month, day};
}

std::optional<std::string> isoDateOf(std::string_view date) {
  const auto day = calendarDateOf(date);
  if (!day) return std::nullopt;
  return isoDateText(*day);
}

void IsoDates::remember(std::string_view date) {
  // Only a date of MM/DD/YY is a calendar date; anything else is kept as
  // nothing, whose ISO date is nothing too.
  const auto day = calendarDateOf(date);
  const std::string iso = day ? isoDateText(*day) : std::string();
  // Only a calendar date, eight characters long, is stored, so it fits lastDate_; after other text
  // the size is 0.
  lastDateSize_ = day ? date.size() : 0;
  lastIsoDateSize_ = std::min(iso.size(), lastIsoDate_.size());
  std::copy_n(date.begin(), lastDateSize_, lastDate_.begin());
  std::copy_n(iso.begin(), lastIsoDateSize_, lastIsoDate_.begin());
}
