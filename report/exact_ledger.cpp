/*
 * Streams a ledger's transactions to a callback one at a time, handing each amount on as text
 * rather than as a number. The file is opened and checked first, then scanned, and a local sink
 * passes on each record as it is completed.
 */
#include "report/exact_ledger.h"

#include <new>

#include "files/file_read.h"
#include "ledger/record_fields.h"

std::optional<FileProblem> readExactRecords(TokenScanner& scanner, const std::string& path, const ExactRecordUse& use) {
  struct {
    const ExactRecordUse& use;
    TransactionRecord record;
    TransactionRecord& slot() { return record; }
    // The views point into the one record that slot() hands out again, so a callback must copy
    // what it wants to keep.
    void keep(std::string_view amountText) {
      use(ExactRecord{record.date.view(), record.type.view(), record.who.view(), amountText});
    }
    void leave() {}
  } sink{use, {}};
  RecordFields fields(scanner, path);
  fields.transactions(sink);
  return fields.takeProblem();
}

std::optional<FileProblem> readExactLedger(const std::string& path, const ExactRecordUse& use) {
  InputFile file(path);
  if (auto problem = file.problem()) return problem;
  // A missing file reads as an empty ledger: no record and no problem.
  if (file.missing()) return std::nullopt;
  try {
    TokenScanner scanner(file.stream(),
                         file.size() < 0 ? TokenScanner::largestPiece : static_cast<std::size_t>(file.size()));
    auto problem = readExactRecords(scanner, path, use);
    // A read that failed part-way is not the end of the file.
    if (auto failure = file.problem()) return failure;
    return problem;
  } catch (const std::bad_alloc&) {
    return tooLargeToHold(path);
  }
}
