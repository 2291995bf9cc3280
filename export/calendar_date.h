#pragma once

#include <optional>
#include <string>
#include <string_view>

// A ledger date MM/DD/YY (the year 20YY) as YYYY-MM-DD, when it names a day
// of the calendar: 02/29/28 does, 02/30/27, 13/01/27 and 1/5/27 do not.
std::optional<std::string> isoDateOf(std::string_view date);

// isoDateOf for the dates of a ledger in file order, which repeat from one
// line to the next: the last one asked for is kept. Empty when the date is
// not a calendar date.
class IsoDates {
 public:
  const std::string& of(std::string_view date) {
    if (date != lastDate_) {
      lastDate_ = date;
      lastIsoDate_ = isoDateOf(date).value_or(std::string());
    }
    return lastIsoDate_;
  }

 private:
  std::string lastDate_;
  std::string lastIsoDate_;
};
