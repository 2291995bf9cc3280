/*
 * Shows an account ledger as a table with its total, either whole or narrowed to the rows of one
 * person. showAccount loads and prints a ledger and hands back what it loaded, so that the
 * current-account view can give the same records, amount texts and total to balanceAccounts
 * without a second load. A ledger that could not be read gets a message in place of its table; one
 * with any other problem is shown and the warning follows the total. Balancing runs only after a
 * load that met no problem.
 */
#include "console/account_views.h"

#include <optional>
#include <span>
#include <string>
#include <utility>

#include "balancing/balance_accounts.h"
#include "ledger/amount_format.h"
#include "ledger/record_file_load.h"
#include "ledger/transaction_ledger.h"
#include "terminal/clear_screen.h"
#include "terminal/message.h"
#include "terminal/separators.h"
#include "terminal/transaction_table.h"

namespace {

// The rows of the transactions it keeps.
template <typename Keep>
ExactDecimal printRows(Console& console, const Ledger& ledger, Keep keep) {
  return printTableRows(console.out, console.charset, ledger, keep);
}

// Every row, making the amounts' short texts for the rewrite a transfer
// makes; returns the total, as ledgerTotal sums it, in the same pass.
ExactDecimal printRows(Console& console, ShownLedger& shown) {
  const Ledger& ledger = shown.records();
  // Entry i holds the short text for record i, so both are indexed alike while the rows are
  // written.
  const std::span<ShortAmountText> amountTexts = shown.amountTexts();
  return printTableRows(
      console.out, ledger, [](const TransactionRecord&) { return true; },
      [&](char* line, std::size_t i) { return writeTableRow(line, ledger[i], amountTexts[i], console.charset); });
}

void reportUnreadable(Console& console, const FileProblem& problem) {
  showMessage(console, problem.describe() + ".\n");
}

void warnAboutDamage(Console& console, const FileProblem& problem) {
  showMessage(console, "Warning: " + problem.describe() + ". " + damagedFileNote(problem, "shown") + "\n");
}

// An account as shown: the ledger with its amounts' texts, what went wrong
// reading it, and its total.
struct ShownAccount {
  ShownLedger ledger;
  std::optional<FileProblem> problem;
  // Stays at its initial value when the file could not be read, since no row is summed then.
  ExactDecimal total;
};

// Shows one account, unless it could not be read, and returns what it loaded.
ShownAccount showAccount(Console& console, Host& host, std::string_view title, const std::string& path) {
  clearScreen(console);
  console.out << title;
  LedgerLoad load = loadLedger(host.disk, path);
  // The records and the problem are moved out of the load, so from here on only shown may be used.
  ShownAccount shown{ShownLedger(std::move(load.records)), std::move(load.problem), {}};
  if (couldNotBeRead(shown.problem)) {
    reportUnreadable(console, *shown.problem);
    return shown;
  }
  printTableTop(console.out);
  shown.total = printRows(console, shown.ledger);
  console.out << tableSeparator << '\n'
              << "The Total for this account is: " << shown.total.amountText() << '\n'
              << '\n';
  if (shown.problem) warnAboutDamage(console, *shown.problem);
  return shown;
}

}  // namespace

void viewCurrentAccount(Console& console, Host& host) {
  const ShownAccount shown = showAccount(console, host, "Current Account: \n", currentLedgerPath);
  // showAccount has already given the reason; what is added here is that the transfer does not
  // happen either.
  if (couldNotBeRead(shown.problem)) {
    showMessage(console, "No transfer to or from savings was made.\n");
    return;
  }
  // The total covers just the records that were loaded, so no transfer is worked out from it while
  // the file has a problem.
  if (shown.problem) {
    showMessage(console, "No transfer to or from savings is made until " + currentLedgerPath + " is mended.\n");
    return;
  }
  balanceAccounts(console, host, shown.ledger, shown.total);
}

void viewSavingsAccount(Console& console, Host& host) {
  showAccount(console, host, "Savings Account: \n", savingsLedgerPath);
}

void listPersonTransactions(Console& console, Host& host, Person person) {
  const bool holder = person == Person::accountHolder;
  const char lower = holder ? 't' : 'w';
  const char upper = holder ? 'T' : 'W';
  clearScreen(console);
  console.out << (holder ? "Tobrins Transactions in the Current Account: \n"
                         : "The Wife's Transactions in the Current Account: \n");
  const LedgerLoad load = loadLedger(host.disk, currentLedgerPath);
  if (load.couldNotBeRead()) {
    reportUnreadable(console, *load.problem);
    return;
  }
  const auto isPersons = [&](const TransactionRecord& record) {
    // An empty who-code belongs to neither person, and front() must not be called on an empty
    // view. For the wife, "w" and "W2" both match and "A" does not.
    const std::string_view who = record.who.view();
    return !who.empty() && (who.front() == lower || who.front() == upper);
  };
  printTableTop(console.out);
  const ExactDecimal total = printRows(console, load.records, isPersons);
  console.out << '\n' << "the total is: " << total.amountText() << '\n';
  if (load.problem) warnAboutDamage(console, *load.problem);
}
