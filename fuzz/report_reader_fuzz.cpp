// The report's exact reader beside the ledger reader on any text: both
// accept and refuse the same text, find the same transactions, and the
// exact reader hands each amount over as its row shows the value the ledger
// reader holds, so that the report's sums are the views' totals.
#include <cmath>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "ledger/amount_format.h"
#include "ledger/exact_decimal.h"
#include "ledger/exact_ledger.h"
#include "ledger/transaction_ledger.h"

namespace {

using fuzz::require;

struct ExactLine {
  std::string date, type, who, amount;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::asText(data, size);
  const LedgerLoad load = parseLedger(text, currentLedgerPath);
  std::vector<ExactLine> lines;
  TokenScanner scanner(text);
  const auto problem = readExactRecords(scanner, currentLedgerPath, [&](const ExactRecord& record) {
    lines.push_back(
        {std::string(record.date), std::string(record.type), std::string(record.who), std::string(record.amount)});
  });
  require(problem.failed() == load.problem.has_value(), "both readers find the same text damaged");
  if (problem.failed())
    require(problem.problem().line == load.problem->line && problem.problem().what == load.problem->what,
            "both readers report the same damage");
  require(lines.size() == load.records.size(), "both readers find the same transactions");
  ExactSum all;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TransactionRecord& record = load.records[i];
    require(
        lines[i].date == record.date.view() && lines[i].type == record.type.view() && lines[i].who == record.who.view(),
        "both readers find the same words");
    require(lines[i].amount == formatAmount(record.amount), "the amount's text is the row's text of the amount read");
    ExactSum sum;
    sum.add(lines[i].amount);
    all.add(lines[i].amount);
    const ExactDecimal exact = sum.value();
    require(exact == ExactDecimal::fromText(lines[i].amount), "the fast and the general sums agree");
    const double near = exact.approximate();
    require(std::fabs(near - record.amount) <= std::fabs(static_cast<double>(record.amount)) * 5e-6 + 1e-44,
            "the shown amount is the amount read at six significant digits");
  }
  require(all.value() == ledgerTotal(load.records), "the report's sum is the views' total");
  return 0;
}
