#include "monthly/add_monthly_transaction.h"

#include "ledger/monthly_list.h"
#include "ledger/transaction_ledger.h"
#include "terminal/clear_screen.h"
#include "terminal/entry_save.h"
#include "terminal/keyboard_answers.h"
#include "terminal/message.h"

namespace {

// The current account's total as the views show it, which a new entry's
// postings must not push beyond a finite number, or why current.txt could
// not be read. Only the total is kept while the answer is typed. The
// transactions of a damaged current.txt before the damage count, as the
// views show them.
struct CurrentTotal {
  float total = 0;
  std::optional<FileProblem> unreadable;
};

CurrentTotal currentTotal(Disk& disk) {
  const LedgerLoad current = loadLedger(disk, currentLedgerPath);
  if (current.couldNotBeRead()) return {0, current.problem};
  return {ledgerTotal(current.records), std::nullopt};
}

// The total once a month's entries are posted.
float totalAfterAMonth(float total, const MonthlyList& list) {
  for (const MonthlyRecord& entry : list) total += entry.amount;
  return total;
}

}  // namespace

void addMonthlyTransaction(Console& console, Host& host) {
  clearScreen(console);
  const MonthlyListLoad monthly = loadMonthlyList(host.disk, monthlyListPath);
  const CurrentTotal current = monthly.problem ? CurrentTotal{} : currentTotal(host.disk);
  // The list, or the current account its entries are checked against, could not be read.
  if (const auto& problem = monthly.problem ? monthly.problem : current.unreadable) {
    showMessage(console, problem->describe() + ". No monthly transaction can be added until it is mended.\n");
    dropTypedLine(console.in);
    return;
  }
  const auto amount = askAmount(console, "monthly transaction");
  // At the end of input the line end that follows the answer is still
  // written; a refused amount has ended its own line.
  if (!amount && console.in.fail()) console.out << '\n';
  if (!amount ||
      refusedForTotal(console, totalAfterAMonth(current.total, monthly.records), *amount, "monthly transaction"))
    return;
  console.out << '\n';
  const MonthlyRecord record{static_cast<std::int32_t>(monthly.records.size()) + 1, *Word<9>::from("STO"), 'A',
                             *amount};
  saveUnlessChangedWhileTyping(
      console, {monthlyListPath, "monthly transaction", "the answer was typed", true,
                [&](std::optional<FileProblem>& unreadable) {
                  return monthlyListStillAsLoaded(host.disk, monthlyListPath, monthly.records, unreadable);
                },
                [&] { return saveMonthlyList(host.disk, monthlyListPath, monthly.records, record); }});
}
