#include "import/statement_dates.h"

#include <array>

#include "ledger/two_digit_year.h"

namespace {

constexpr std::array<std::string_view, 12> monthNames = {"jan", "feb", "mar", "apr", "may", "jun",
                                                         "jul", "aug", "sep", "oct", "nov", "dec"};

constexpr std::string_view isoFormat = "%Y-%m-%d";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The directive at the format's `at` (just after its %): its letter with a
// leading '-' kept, and how many characters it takes; nothing when unknown.
std::optional<std::string_view> directiveAt(std::string_view format, std::size_t at) {
  for (const std::string_view known : {"-d", "-m", "d", "m", "Y", "y", "b"})
    if (format.substr(at, known.size()) == known) return known;
  return std::nullopt;
}

// Reads digits at `at`: exactly `least` of them, or up to `most` when more
// may follow; nothing when fewer than `least` stand there.
std::optional<int> digitsAt(std::string_view text, std::size_t& at, std::size_t least, std::size_t most) {
  int value = 0;
  std::size_t read = 0;
  while (read < most && at < text.size() && isDigit(text[at])) {
    value = value * 10 + (text[at] - '0');
    ++at;
    ++read;
  }
  if (read < least) return std::nullopt;
  return value;
}

std::optional<int> monthNameAt(std::string_view text, std::size_t& at) {
  if (at + 3 > text.size()) return std::nullopt;
  for (std::size_t month = 0; month < monthNames.size(); ++month) {
    const std::string_view name = monthNames[month];
    if (asciiLower(text[at]) == name[0] && asciiLower(text[at + 1]) == name[1] && asciiLower(text[at + 2]) == name[2]) {
      at += 3;
      return static_cast<int>(month) + 1;
    }
  }
  return std::nullopt;
}

// The parts a text gives by the format, -1 until a directive reads one.
struct DateParts {
  int year = -1;
  int month = -1;
  int day = -1;
};

bool readDirective(std::string_view directive, std::string_view text, std::size_t& at, DateParts& parts) {
  std::optional<int> value;
  int* part = nullptr;
  if (directive == "d" || directive == "-d") {
    value = digitsAt(text, at, directive == "d" ? 2 : 1, 2);
    part = &parts.day;
  } else if (directive == "m" || directive == "-m") {
    value = digitsAt(text, at, directive == "m" ? 2 : 1, 2);
    part = &parts.month;
  } else if (directive == "b") {
    value = monthNameAt(text, at);
    part = &parts.month;
  } else {
    const bool full = directive == "Y";
    value = digitsAt(text, at, full ? 4 : 2, full ? 4 : 2);
    if (value && !full) value = fullYear(*value);
    part = &parts.year;
  }
  if (!value || *part != -1) return false;
  *part = *value;
  return true;
}

std::optional<DateParts> partsOf(std::string_view text, std::string_view format) {
  DateParts parts;
  std::size_t at = 0;
  for (std::size_t f = 0; f < format.size();) {
    if (format[f] != '%') {
      if (at >= text.size() || text[at] != format[f]) return std::nullopt;
      ++at;
      ++f;
      continue;
    }
    const auto directive = directiveAt(format, f + 1);
    if (!directive || !readDirective(*directive, text, at, parts)) return std::nullopt;
    f += 1 + directive->size();
  }
  if (at != text.size() || parts.year < 0 || parts.month < 0 || parts.day < 0) return std::nullopt;
  return parts;
}

}  // namespace

std::optional<std::string> dateFormatRefusal(std::string_view format) {
  if (format.empty()) return "it is empty";
  bool year = false, month = false, day = false;
  for (std::size_t f = 0; f < format.size(); ++f) {
    if (format[f] != '%') continue;
    const auto directive = directiveAt(format, f + 1);
    if (!directive) {
      // Appended, not added with +: GCC 12 at -O3 takes "%" + a string for
      // an overlapping copy.
      std::string refusal = "%";
      refusal.append(format.substr(f + 1, 1)).append(" is none of %d %m %Y %y %-d %-m %b");
      return refusal;
    }
    bool& seen = *directive == "Y" || *directive == "y" ? year : *directive == "d" || *directive == "-d" ? day : month;
    if (seen) return "it gives a part of the date twice";
    seen = true;
    f += directive->size();
  }
  if (!year || !month || !day) return "it needs a year, a month and a day";
  return std::nullopt;
}

Result<std::string, CalendarDate> statementDate(std::string_view text, std::string_view format) {
  const auto parts = partsOf(text, format.empty() ? isoFormat : format);
  if (!parts) return std::string(format.empty() ? "not a date YYYY-MM-DD" : "not a date of the date-format");
  if (!hasTwoDigitYear(parts->year)) return std::string("outside the years 2000 to 2099");
  // The parts as YYYY-MM-DD (each read as two digits at most), for the one test of a calendar day.
  const auto date = calendarDateOfIso(isoDateText({parts->year, parts->month, parts->day}));
  if (!date) return std::string("no day of the calendar");
  return *date;
}
