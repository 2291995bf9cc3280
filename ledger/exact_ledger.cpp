#include "ledger/exact_ledger.h"

#include <variant>

#include "ledger/record_fields.h"

std::optional<FileProblem> readExactRecords(TokenScanner& scanner, const std::string& path, const ExactRecordUse& use) {
  struct {
    const ExactRecordUse& use;
    TransactionRecord record;
    TransactionRecord& slot() { return record; }
    void keep(std::string_view amountText) {
      use(ExactRecord{record.number, record.date.view(), record.type.view(), record.who.view(), amountText});
    }
    void leave() {}
  } sink{use, {}};
  RecordFields fields(scanner, path);
  fields.transactions(sink);
  return fields.takeProblem();
}

std::optional<FileProblem> readExactLedger(Disk& disk, const std::string& path, const ExactRecordUse& use) {
  // What scanRecordFile loads: nothing kept, only the damage.
  struct Read {
    std::monostate nothing;
    std::optional<FileProblem> problem;
  };
  return scanRecordFile<Read>(disk, path,
                              [&](TokenScanner& scanner, std::streamoff) {
                                return Read{{}, readExactRecords(scanner, path, use)};
                              })
      .problem;
}
