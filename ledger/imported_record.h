#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/step_result.h"
#include "ledger/data_files.h"

// The record of imported rows, accounts.imported: for each row an import
// wrote (or took as already booked), its key and the ledger line it became,
// so that no row is imported twice and a line that went missing is noticed.
// A checksum line ends it, so that a damaged or cut record is refused.

// The record's first line, naming its format and version.
inline constexpr std::string_view importedRecordHeading = "accounts imported rows, version 1";

struct ImportedRow {
  std::string key;     // the row's key, as importKey makes it
  std::string ledger;  // current.txt or savings.txt
  std::string line;    // the ledger line, as written, without its line end
};

using ImportedRecord = std::vector<ImportedRow>;

// The whole file: its heading, a line for each row (those of `record`, then
// those of `added`), the checksum line.
std::string importedRecordText(const ImportedRecord& record, const ImportedRecord& added = {});

// The rows of the file's text, or why it is not a whole record, naming the
// file and its line. An empty text is a record without rows only when the
// file is missing, which the caller tells apart.
[[nodiscard]] FileResult<ImportedRecord> parseImportedRecord(std::string_view text, const std::string& path);
