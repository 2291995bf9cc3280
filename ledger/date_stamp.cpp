#include "ledger/date_stamp.h"

#include "ledger/file_access.h"
#include "ledger/number_text.h"
#include "ledger/token_scanner.h"

std::string dateStampText(const std::string& date) {
  return date.substr(0, 2) + ' ' + date.substr(3, 2) + ' ' + date.substr(6, 2);
}

std::optional<FileProblem> writeDateStamp(const std::string& path, CalendarDate date) {
  return replaceFile(path, dateStampText(dateText(date)));
}

std::optional<DateStamp> parseDateStamp(std::string_view text) {
  TokenScanner scanner(text);
  const auto month = scanner.next();
  const auto day = scanner.next();
  const auto year = scanner.next();
  if (!month || !day || !year || year->text.size() > 3) return std::nullopt;
  const auto monthValue = parseWholeInteger(month->text);
  const auto dayValue = parseWholeInteger(day->text);
  const auto yearValue = parseWholeInteger(year->text);
  if (!monthValue || !dayValue || !yearValue || *monthValue < 1 || *monthValue > 12 || *yearValue < 0)
    return std::nullopt;
  return DateStamp{*monthValue, *dayValue, *yearValue};
}

std::optional<DateStamp> readDateStamp(const std::string& path) {
  const FileText file = readFileText(path);
  if (file.missing || file.problem) return std::nullopt;
  return parseDateStamp(file.text);
}
