#include "ledger/date_stamp.h"

#include "files/file_read.h"
#include "files/file_replace.h"
#include "ledger/number_text.h"
#include "ledger/token_scanner.h"

std::string dateStampText(const std::string& date) {
  return date.substr(0, 2) + ' ' + date.substr(3, 2) + ' ' + date.substr(6, 2);
}

ChangeResult writeDateStamp(Disk& disk, const std::string& path, CalendarDate date) {
  return replaceFile(disk, path, dateStampText(dateText(date)));
}

std::optional<DateStamp> parseDateStamp(std::string_view text) {
  TokenScanner scanner(text);
  const auto month = scanner.next();
  const auto day = scanner.next();
  const auto year = scanner.next();
  if (!month || !day || !year || month->cut || day->cut || year->text.size() > 3) return std::nullopt;
  const auto monthValue = parseWholeInteger(month->text);
  const auto dayValue = parseWholeInteger(day->text);
  const auto yearValue = parseWholeInteger(year->text);
  if (!monthValue || !dayValue || !yearValue || *monthValue < 1 || *monthValue > 12 || *yearValue < 0)
    return std::nullopt;
  return DateStamp{*monthValue, *dayValue, *yearValue};
}

DateStampRead readDateStamp(Disk& disk, const std::string& path) {
  // A stamp is 8 characters. Room for a byte-order mark and generous spaces
  // around them; a longer file is read only this far.
  constexpr std::size_t longestStamp = 64;
  const FileText file = readFileStart(disk, path, longestStamp + 1);
  if (file.missing || file.problem) return DateStampRead{std::nullopt, file.missing, file.problem};
  std::string_view text = file.text;
  // The last word of a file read only in part may go on beyond: leave it out.
  if (text.size() > longestStamp) {
    while (!text.empty() && !isWordSeparator(text.back())) text.remove_suffix(1);
  }
  return DateStampRead{parseDateStamp(text), false, std::nullopt};
}
