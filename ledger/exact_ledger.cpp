#include "ledger/exact_ledger.h"

#include <variant>

#include "ledger/record_fields.h"
#include "ledger/record_file_load.h"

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
  // Nothing is kept, only the damage.
  using Read = RecordFileLoad<std::monostate>;
  return scanRecordFile<Read>(disk, path,
                              [&](TokenScanner& scanner, std::streamoff) {
                                return Read{{}, readExactRecords(scanner, path, use)};
                              })
      .problem;
}
