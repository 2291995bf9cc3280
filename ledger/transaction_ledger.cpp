#include "ledger/transaction_ledger.h"

#include <algorithm>

#include "ledger/amount_format.h"
#include "ledger/file_access.h"
#include "ledger/record_fields.h"

namespace {

// Room for one record a line, as the program writes them, so that a long
// ledger is read without growing and copying its table again and again. A
// record takes at least ten characters ("1 d t w 1\n"), so a file of blank
// lines reserves little.
std::size_t expectedRecords(std::string_view text) {
  constexpr std::size_t shortestRecord = 10;
  const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  return std::min(lines, text.size() / shortestRecord + 1);
}

}  // namespace

LedgerLoad parseLedger(std::string_view text, const std::string& path) {
  LedgerLoad result;
  result.ledger.reserve(expectedRecords(text));
  TokenScanner scanner(text);
  RecordFields fields(scanner, path);
  while (true) {
    const auto number = fields.number();
    if (!number) break;
    const auto date = fields.word<8>("date");
    if (!date) break;
    const auto type = fields.word<9>("type");
    if (!type) break;
    const auto who = fields.word<4>("who-code");
    if (!who) break;
    const auto amount = fields.amount();
    if (!amount) break;
    if (*number == 0) break;
    result.ledger.push_back(TransactionRecord{*number, *date, *type, *who, *amount});
  }
  result.problem = fields.takeProblem();
  return result;
}

LedgerLoad loadLedger(const std::string& path) {
  FileText file = readFileText(path);
  if (file.problem) return LedgerLoad{{}, std::move(file.problem)};
  return parseLedger(file.text, path);
}

std::int32_t nextTransactionNumber(const Ledger& ledger) {
  return static_cast<std::int32_t>(ledger.size()) + 1;
}

void appendRecordLine(std::string& out, const TransactionRecord& record) {
  appendInteger(out, record.number);
  out += ' ';
  out += record.date.view();
  out += ' ';
  out += record.type.view();
  out += ' ';
  out += record.who.view();
  out += ' ';
  appendAmount(out, record.amount);
  out += '\n';
}

std::string appendLineText(const TransactionRecord& record) {
  std::string line;
  appendRecordLine(line, record);
  return line;
}

std::string ledgerText(const Ledger& ledger, std::span<const TransactionRecord> newRecords) {
  std::string text;
  text.reserve((ledger.size() + newRecords.size()) * 32 + ledgerEndMarker.size());
  for (const TransactionRecord& record : ledger) appendRecordLine(text, record);
  for (const TransactionRecord& record : newRecords) appendRecordLine(text, record);
  text += ledgerEndMarker;
  return text;
}

std::optional<FileProblem> saveLedger(const std::string& path, const Ledger& ledger,
                                      std::span<const TransactionRecord> newRecords) {
  return replaceFile(path, ledgerText(ledger, newRecords));
}

float ledgerTotal(const Ledger& ledger) {
  float total = 0;
  for (const TransactionRecord& record : ledger) total += record.amount;
  return total;
}
