#include "console/account_views.h"

#include <string>

#include "balancing/balance_accounts.h"
#include "console/clear_screen.h"
#include "console/message.h"
#include "console/separators.h"
#include "console/transaction_table.h"
#include "ledger/amount_format.h"
#include "ledger/transaction_ledger.h"

namespace {

// Rows are gathered into pieces of 64 KiB, so a long ledger is written in
// few large writes without ever holding the whole table.
template <typename Keep>
float printRows(std::ostream& out, const Ledger& ledger, Keep keep) {
  constexpr std::size_t pieceSize = 64 * 1024;
  std::string rows;
  rows.reserve(pieceSize + 2 * longestRecordLine);
  float total = 0;
  for (const TransactionRecord& record : ledger) {
    if (!keep(record)) continue;
    total += record.amount;
    appendTableRow(rows, record);
    if (rows.size() >= pieceSize) {
      out << rows;
      rows.clear();
    }
  }
  out << rows;
  return total;
}

void printTableTop(std::ostream& out) {
  out << tableSeparator;
  printTableHeader(out);
  out << tableSeparator;
}

void warnAboutDamage(std::ostream& out, const FileProblem& problem) {
  const std::string damage = problem.describe();
  showMessage(out, "Warning: " + damage + ". Only the transactions before it are shown.\n");
}

// Shows one account and returns the ledger it showed, with its total.
struct ShownAccount {
  LedgerLoad load;
  float total = 0;
};

ShownAccount showAccount(Console& console, std::string_view title, const std::string& path) {
  clearScreen(console);
  console.out << title;
  ShownAccount shown{loadLedger(path), 0};
  printTableTop(console.out);
  shown.total = printRows(console.out, shown.load.ledger, [](const TransactionRecord&) { return true; });
  console.out << tableSeparator << '\n'
              << "The Total for this account is: " << formatAmount(shown.total) << '\n'
              << '\n';
  if (shown.load.problem) warnAboutDamage(console.out, *shown.load.problem);
  return shown;
}

}  // namespace

void viewCurrentAccount(Console& console) {
  const ShownAccount shown = showAccount(console, "Current Account: \n", currentLedgerPath);
  if (shown.load.problem) {
    showMessage(console.out, "No transfer to or from savings is made until " + currentLedgerPath + " is mended.\n");
    return;
  }
  balanceAccounts(console, shown.load.ledger, shown.total);
}

void viewSavingsAccount(Console& console) { showAccount(console, "Savings Account: \n", savingsLedgerPath); }

void listPersonTransactions(Console& console, Person person) {
  const bool holder = person == Person::accountHolder;
  const char lower = holder ? 't' : 'w';
  const char upper = holder ? 'T' : 'W';
  clearScreen(console);
  console.out << (holder ? "Tobrins Transactions in the Current Account: \n"
                         : "The Wife's Transactions in the Current Account: \n");
  const LedgerLoad load = loadLedger(currentLedgerPath);
  printTableTop(console.out);
  const float total = printRows(console.out, load.ledger, [&](const TransactionRecord& record) {
    const std::string_view who = record.who.view();
    return !who.empty() && (who.front() == lower || who.front() == upper);
  });
  console.out << '\n' << "the total is: " << formatAmount(total) << '\n';
  if (load.problem) warnAboutDamage(console.out, *load.problem);
}
