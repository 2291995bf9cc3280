#pragma once

#include <optional>
#include <string>

#include "files/disk.h"
#include "files/file_problem.h"
#include "files/step_result.h"
#include "ledger/today.h"

inline const std::string todayStampPath = "today.txt";
inline const std::string lastOpenedStampPath = "datestor.txt";

// A stamp file holds the date as "MM DD YY", with no line end.
struct DateStamp {
  int month = 0;
  int day = 0;
  int year = 0;  // two digits, as stamped: 7 for 2007
};

// The stamp for a date text MM/DD/YY.
std::string dateStampText(const std::string& date);

// Writes the date as a stamp, atomically.
ChangeResult writeDateStamp(Disk& disk, const std::string& path, CalendarDate date);

// A stamp file as read: a stamp, or why there is none.
struct [[nodiscard]] DateStampRead {
  std::optional<DateStamp> stamp;
  bool missing = false;                // no such file, as at the first start
  std::optional<FileProblem> problem;  // it could not be read: what it holds is not known
};

// Reads a stamp. A file that reads but holds no stamp (empty, or malformed:
// a month outside 1 to 12, a year word longer than 3 characters or not a
// number) gives neither a stamp nor a problem.
DateStampRead readDateStamp(Disk& disk, const std::string& path);
std::optional<DateStamp> parseDateStamp(std::string_view text);
