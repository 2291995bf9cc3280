// The date stamp reader on any text: what it accepts is a real month and a
// year that keeps the months since the last start bounded; and every stamp
// the program writes reads back as the date it was written for.
#include "fuzz/fuzz_checks.h"
#include "ledger/date_stamp.h"
#include "monthly/month_check.h"

namespace {

using fuzz::require;

// The most months a readable stamp can put between two starts: year 0 to 999.
constexpr int mostMonths = 999 * 12 + 11;

void requireBounded(const DateStamp& stamp) {
  require(stamp.month >= 1 && stamp.month <= 12, "an accepted stamp has a month from 1 to 12");
  require(stamp.year >= 0 && stamp.year <= 999, "an accepted stamp has a year of at most three digits");
  for (const DateStamp& other : {DateStamp{1, 1, 0}, DateStamp{12, 31, 999}, DateStamp{3, 5, 7}}) {
    for (const int months : {monthsBetween(stamp, stampedDate(other)), monthsBetween(other, stampedDate(stamp))})
      require(months >= 0 && months <= mostMonths, "the months between two stamps are bounded");
  }
}

// The fuzz input also picks a calendar date, whose written stamp must read back.
void requireWrittenStampReadsBack(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return;
  const CalendarDate date{1970 + data[0] % 130, 1 + data[1] % 12, 1 + data[2] % 31};
  const auto read = parseDateStamp(dateStampText(dateText(date)));
  require(read.has_value(), "a written stamp is readable");
  require(read->month == date.month && read->day == date.day && read->year == date.year % 100,
          "a written stamp reads back as its date");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto stamp = parseDateStamp(fuzz::asText(data, size));
  if (stamp) requireBounded(*stamp);
  fuzz::requireMarkChangesNothing(
      fuzz::asText(data, size), parseDateStamp, [&](const std::optional<DateStamp>& marked) {
        require(marked.has_value() == stamp.has_value(), "a byte-order mark neither makes nor spoils a stamp");
        if (stamp)
          require(marked->month == stamp->month && marked->day == stamp->day && marked->year == stamp->year,
                  "a stamp after a byte-order mark reads the same");
      });
  requireWrittenStampReadsBack(data, size);
  return 0;
}
