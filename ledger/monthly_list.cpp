/*
 * Reads a monthly list's text into records, writes records back as text, and replaces the file
 * with that text. Parsing a string and loading from disk share one reading loop; both kinds of
 * save share one writer, which puts the closing marker last. The save functions do not call the
 * still-as-loaded check themselves, so a caller who has waited must make it first.
 */
#include "ledger/monthly_list.h"

#include <span>

#include "files/file_read.h"
#include "files/file_replace.h"
#include "ledger/amount_format.h"
#include "ledger/record_fields.h"

namespace {

void appendMonthlyLine(std::string& out, const MonthlyRecord& record) {
  appendInteger(out, record.number);
  out += ' ';
  out += record.type.view();
  out += ' ';
  out += record.who;
  out += ' ';
  appendAmount(out, record.amount);
  out += '\n';
}

MonthlyListLoad readMonthlyRecords(TokenScanner& scanner, const std::string& path) {
  MonthlyListLoad result;
  RecordFields fields(scanner, path);
  while (true) {
    const auto number = fields.number();
    if (!number) break;
    const auto type = fields.word<9>("type");
    if (!type) break;
    const auto who = fields.character("who-code");
    if (!who) break;
    const auto amount = fields.amount();
    if (!amount) break;
    // Tested only after all four fields are read: for "0 none n 0", stopping at the number would
    // leave "none" to be reported as text after the closing line.
    if (*number == 0) break;
    result.records.push_back(MonthlyRecord{*number, *type, *who, *amount});
  }
  // Reached from every break. Damage already recorded by a field stays the reported problem;
  // otherwise this tells a whole list from one that stops early.
  fields.requireWholeEnd(monthlyEndMarker);
  result.problem = fields.takeProblem();
  return result;
}

std::string listText(const MonthlyList& list, std::span<const MonthlyRecord> newRecords) {
  std::string text;
  for (const MonthlyRecord& record : list) appendMonthlyLine(text, record);
  for (const MonthlyRecord& record : newRecords) appendMonthlyLine(text, record);
  // The marker brings its own line end, and an empty list gives the marker alone.
  text += monthlyEndMarker;
  return text;
}

}  // namespace

MonthlyListLoad parseMonthlyList(std::string_view text, const std::string& path) {
  TokenScanner scanner(text);
  return readMonthlyRecords(scanner, path);
}

// Read piece by piece like a ledger, so a huge file is never held whole.
MonthlyListLoad loadMonthlyList(Disk& disk, const std::string& path) {
  return scanRecordFile<MonthlyListLoad>(
      disk, path, [&](TokenScanner& scanner, std::streamoff) { return readMonthlyRecords(scanner, path); });
}

FileResult<bool> monthlyListStillAsLoaded(Disk& disk, const std::string& path, const MonthlyList& loaded) {
  MonthlyListLoad now = loadMonthlyList(disk, path);
  if (now.couldNotBeRead()) return *std::move(now.problem);
  // Damage found at a line answers false instead of failing, even if the records before it match.
  return !now.problem && now.records == loaded;
}

std::string monthlyListText(const MonthlyList& list, const MonthlyRecord& newRecord) {
  return listText(list, std::span(&newRecord, 1));
}

std::string monthlyListText(const MonthlyList& list) { return listText(list, {}); }

namespace {

ChangeResult saveListText(Disk& disk, const std::string& path, const std::string& text, std::string_view what) {
  const PiecewiseReplacement file{path, wholeText(text)};
  return replaceFilesPiecewise(disk, std::span(&file, 1), what);
}

}  // namespace

ChangeResult saveMonthlyList(Disk& disk, const std::string& path, const MonthlyList& list,
                             const MonthlyRecord& newRecord, std::string_view what) {
  return saveListText(disk, path, monthlyListText(list, newRecord), what);
}

ChangeResult saveMonthlyList(Disk& disk, const std::string& path, const MonthlyList& list, std::string_view what) {
  return saveListText(disk, path, monthlyListText(list), what);
}
