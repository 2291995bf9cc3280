#include "ledger/exact_ledger.h"

#include <variant>

#include "ledger/amount_format.h"
#include "ledger/record_fields.h"
#include "ledger/record_file_load.h"

FileResult<> readExactRecords(TokenScanner& scanner, const std::string& path, const ExactRecordUse& use) {
  struct {
    const ExactRecordUse& use;
    TransactionRecord record;
    TransactionRecord& slot() { return record; }
    // The amount as its row shows it and any rewrite stores it, whatever
    // more digits the file gave it.
    void keep(std::string_view) {
      char shown[longestAmountText];
      const std::string_view amountText(shown, static_cast<std::size_t>(writeAmount(shown, record.amount) - shown));
      use(ExactRecord{record.number, record.date.view(), record.type.view(), record.who.view(), amountText});
    }
    void leave() {}
  } sink{use, {}};
  RecordFields fields(scanner, path);
  fields.transactions(sink);
  return fields.takeProblem();
}

FileResult<> readExactLedger(Disk& disk, const std::string& path, const ExactRecordUse& use) {
  // Nothing is kept, only the damage.
  using Read = RecordFileLoad<std::monostate>;
  return scanRecordFile<Read>(disk, path,
                              [&](TokenScanner& scanner, std::streamoff) {
                                return Read{{}, readExactRecords(scanner, path, use).asOptional()};
                              })
      .problem;
}
