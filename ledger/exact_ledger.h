#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "files/disk.h"
#include "files/file_problem.h"
#include "files/step_result.h"
#include "ledger/token_scanner.h"

// One transaction as its row shows it: the file's words, and the amount's
// text at six significant digits, as writeAmount writes the amount read.
// The views last only during the call they are handed to.
struct ExactRecord {
  std::int32_t number = 0;
  std::string_view date;
  std::string_view type;
  std::string_view who;
  std::string_view amount;
};

using ExactRecordUse = std::function<void(const ExactRecord&)>;

// Reads a ledger's transactions with the ledger reader's own whole-record
// reading (RecordFields::transactions), so it accepts and refuses the same
// text, but hands each amount over as the text its row shows, so that sums
// can be exact and agree with the views'. Fails with the damage, if any;
// the transactions before it have been handed over.
FileResult<> readExactRecords(TokenScanner& scanner, const std::string& path, const ExactRecordUse& use);

// The same for a file, read piece by piece and closed before it returns. A
// missing file has no transactions. When the file could not be read
// (couldNotBeRead in ledger/record_file_load.h), what was handed over must
// not be used.
FileResult<> readExactLedger(Disk& disk, const std::string& path, const ExactRecordUse& use);
