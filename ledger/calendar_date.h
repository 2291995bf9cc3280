#pragma once

#include <array>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

// A day of the calendar.
struct CalendarDate {
  int year = 2000;  // full year, e.g. 2007
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to 31

  friend auto operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

// MM/DD/YY, each part two digits with a leading zero.
std::string dateText(CalendarDate date);

// The one reading of a ledger's date, for everything that goes by the dates
// written in the ledgers (the report's months, the export's days): MM/DD/YY,
// the year 20YY, naming a day of the calendar. 02/29/28 does; 02/30/27,
// 13/01/27 and 1/5/27 do not, and every reader leaves such a line out alike.
std::optional<CalendarDate> calendarDateOf(std::string_view date);

// YYYY-MM-DD.
std::string isoDateText(CalendarDate date);

// The day a text YYYY-MM-DD names, of any year from 0000 to 9999: 2028-02-29
// does, 2027-02-30 and 2027-2-3 do not.
std::optional<CalendarDate> calendarDateOfIso(std::string_view text);

// A ledger date MM/DD/YY as YYYY-MM-DD, when it names a day of the calendar.
std::optional<std::string> isoDateOf(std::string_view date);

// isoDateOf for the dates of a ledger in file order, which repeat from one
// line to the next: the last calendar date asked for is kept. Empty when the
// date is not a calendar date.
class IsoDates {
 public:
  std::string_view of(std::string_view date) {
    if (date != std::string_view(lastDate_.data(), lastDateSize_)) remember(date);
    return {lastIsoDate_.data(), lastIsoDateSize_};
  }

 private:
  void remember(std::string_view date);

  std::array<char, 8> lastDate_{};  // MM/DD/YY, or nothing
  std::size_t lastDateSize_ = 0;
  std::array<char, 16> lastIsoDate_{};  // YYYY-MM-DD, or nothing
  std::size_t lastIsoDateSize_ = 0;
};
