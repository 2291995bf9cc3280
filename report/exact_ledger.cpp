#include "report/exact_ledger.h"

#include <new>

#include "files/file_read.h"
#include "ledger/record_fields.h"

std::optional<FileProblem> readExactRecords(TokenScanner& scanner, const std::string& path,
                                            const ExactRecordUse& use) {
  RecordFields fields(scanner, path);
  // The words are copied out of the scanner, whose text moves on with each field.
  while (true) {
    const auto number = fields.number();
    if (!number) break;
    const auto date = fields.word<8>("date");
    if (!date) break;
    const auto type = fields.word<9>("type");
    if (!type) break;
    const auto who = fields.word<4>("who-code");
    if (!who) break;
    const auto amount = fields.amountField();
    if (!amount || *number == 0) break;
    use(ExactRecord{date->view(), type->view(), who->view(), amount->text});
  }
  return fields.takeProblem();
}

std::optional<FileProblem> readExactLedger(const std::string& path, const ExactRecordUse& use) {
  InputFile file(path);
  if (auto problem = file.problem()) return problem;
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
