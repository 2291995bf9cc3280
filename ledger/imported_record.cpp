/*
 * Writes imported rows as checksummed text and reads that text back. Both directions take the
 * checksum over everything before the checksum line, heading included, so a change to one must be
 * matched in the other. The parser goes from the outside in: heading, last line, checksum, and
 * only then the rows. The first failure ends it with a line number, so no partial record is
 * returned.
 */
#include "ledger/imported_record.h"

#include <algorithm>

#include "files/checksum.h"
#include "files/file_read.h"
#include "ledger/ledger_paths.h"

namespace {

constexpr std::string_view checksumWord = "checksum ";

bool isLedgerName(std::string_view name) { return name == currentLedgerPath || name == savingsLedgerPath; }

FileProblem damaged(const std::string& path, int line, std::string what) {
  FileProblem problem;
  problem.path = path;
  problem.line = line;
  problem.what = std::move(what);
  return problem;
}

// A row line: the key, a tab, the ledger, a tab, the line.
bool readRowLine(std::string_view line, ImportedRow& row) {
  // Exactly two tabs are accepted: in "k", tab, "current.txt", tab, "x" they stand at 1 and 13. A
  // third tab or an empty key or line refuses the row.
  const std::size_t first = line.find('\t');
  if (first == std::string_view::npos || first == 0) return false;
  const std::size_t second = line.find('\t', first + 1);
  if (second == std::string_view::npos || line.find('\t', second + 1) != std::string_view::npos) return false;
  row.key = line.substr(0, first);
  row.ledger = line.substr(first + 1, second - first - 1);
  row.line = line.substr(second + 1);
  return isLedgerName(row.ledger) && !row.line.empty();
}

}  // namespace

std::string importedRecordText(const ImportedRecord& record, const ImportedRecord& added) {
  // Only a reservation: 32 leaves room for the checksum and its line end, and the 3 for each row
  // is two tabs and a line end.
  std::size_t size = importedRecordHeading.size() + 1 + checksumWord.size() + 32;
  for (const ImportedRecord* rows : {&record, &added})
    for (const ImportedRow& row : *rows) size += row.key.size() + row.ledger.size() + row.line.size() + 3;
  std::string text;
  text.reserve(size);
  text += importedRecordHeading;
  text += '\n';
  for (const ImportedRecord* rows : {&record, &added})
    for (const ImportedRow& row : *rows) {
      text += row.key;
      text += '\t';
      text += row.ledger;
      text += '\t';
      text += row.line;
      text += '\n';
    }
  const std::string checksum = checksumText(checksumOf(text));
  text += checksumWord;
  text += checksum;
  text += '\n';
  return text;
}

FileResult<ImportedRecord> parseImportedRecord(std::string_view bytes, const std::string& path) {
  const std::string text = withPlainLineEnds(bytes);
  if (!text.starts_with(importedRecordHeading) || text.size() == importedRecordHeading.size() ||
      text[importedRecordHeading.size()] != '\n')
    return damaged(path, 1, "it does not start with the line \"" + std::string(importedRecordHeading) + "\"");
  // An unended last line counts too: "a\nb" and "a\nb\n" both give 2.
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + (text.back() == '\n' ? 0 : 1);
  const std::string_view cut = "it is cut short: its last line is not its checksum line";
  if (text.back() != '\n') return damaged(path, lines, std::string(cut));
  // Starting at size - 2 skips the final line end. With the heading alone nothing is found, and
  // npos + 1 wraps to 0, so the heading itself is tested and refused as cut short.
  const std::size_t lastStart = text.rfind('\n', text.size() - 2) + 1;
  const std::string_view last = std::string_view(text).substr(lastStart, text.size() - 1 - lastStart);
  if (!last.starts_with(checksumWord) || lastStart <= importedRecordHeading.size())
    return damaged(path, lines, std::string(cut));
  if (last.substr(checksumWord.size()) != checksumText(checksumOf(std::string_view(text).substr(0, lastStart))))
    return damaged(path, lines, "the checksum does not match the lines above it, so the record was changed");
  ImportedRecord record;
  int lineNumber = 1;
  // Each line before lastStart has its line end, so find cannot fail here. Without rows the loop
  // is skipped and the record is empty.
  for (std::size_t at = importedRecordHeading.size() + 1; at < lastStart;) {
    const std::size_t end = text.find('\n', at);
    ++lineNumber;
    ImportedRow row;
    if (!readRowLine(std::string_view(text).substr(at, end - at), row))
      return damaged(path, lineNumber, "the line is not a key, a ledger and its line, apart by tabs");
    record.push_back(std::move(row));
    at = end + 1;
  }
  return record;
}
