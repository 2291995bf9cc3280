/*
 * Keeps the current account within its limits by moving money to or from savings. balanceAccounts
 * first turns away totals no transfer could mend, then lets transferNeeded choose a direction and
 * an amount from the exact total. The two posting functions differ only in the sign they hand to
 * postTransfer, which builds one line for each ledger and replaces both files in a single call.
 * The outcome, posted or not, ends as a message on the console.
 */
#include "balancing/balance_accounts.h"

#include <algorithm>

#include "files/file_replace.h"
#include "ledger/today.h"
#include "ledger/transaction_ledger.h"
#include "terminal/message.h"

namespace {

constexpr std::int64_t upperLimit = 3000;
constexpr std::int64_t lowerLimit = 2000;
constexpr std::int64_t step = 100;
constexpr std::int64_t firstBeyond = 2147483648;
// The largest multiple of 100 that a std::int32_t can hold.
constexpr std::int64_t largestTransfer = 2147483600;

ExactDecimal whole(std::int64_t value) { return ExactDecimal::fromUnits(value, 0); }

// The amount cut to the six significant digits the files write, so that the
// files record exactly the amount the message names. Below 1e8 every whole
// number of hundreds has six significant digits at most.
std::int32_t writtenExactly(std::int64_t amount) {
  constexpr std::int64_t largestSixDigits = 999999;
  // The unit grows tenfold until six digits are left: 2147483600 stops at unit 10000, giving
  // 214748 and so 2147480000.
  std::int64_t unit = 1;
  while (amount / unit > largestSixDigits) unit *= 10;
  return static_cast<std::int32_t>(amount / unit * unit);
}

// The transfer that makes up a positive gap between the total and a limit:
// whole hundreds, at least the gap.
std::int32_t transferFor(const ExactDecimal& gap) {
  // Adding step - 1 makes the division round up: a gap of 100.50 has ceiling 101, and 200 / 100
  // gives 2 hundreds, while a gap of exactly 100 gives 1.
  const std::int64_t hundreds = (gap.ceiling() + step - 1) / step;
  // The cap comes before the narrowing to 32 bits, because a total near -2147483647 leaves a gap
  // about 2000 wider than that type holds.
  return writtenExactly(std::min(hundreds * step, largestTransfer));
}

TransactionRecord transferLine(const Ledger& ledger, const std::string& date, float amount) {
  return TransactionRecord{nextTransactionNumber(ledger), *Word<8>::from(date), *Word<9>::from("Trans"),
                           *Word<4>::from("A"), amount};
}

// Posts +amount to the current account and -amount to savings; a negative
// amount moves money the other way.
ChangeResult postTransfer(Host& host, const ShownLedger& current, float intoCurrent) {
  const LedgerLoad savings = loadLedger(host.disk, savingsLedgerPath);
  if (savings.problem) return savings.problem;
  const std::string date = todayDateText(host.today);
  // Each line is numbered from its own ledger, so the two halves of one transfer can carry
  // different numbers; the date is read once and shared.
  const TransactionRecord currentLine = transferLine(current.records(), date, intoCurrent);
  const TransactionRecord savingsLine = transferLine(savings.records, date, -intoCurrent);
  const PiecewiseReplacement files[] = {
      {currentLedgerPath, ledgerTextPieces(current, std::span(&currentLine, 1))},
      {savingsLedgerPath, ledgerTextPieces(savings.records, std::span(&savingsLine, 1))},
  };
  return replaceFilesPiecewise(host.disk, files, "option 1's transfer");
}

}  // namespace

bool beyondTransfers(const ExactDecimal& total) {
  return compare(total, whole(firstBeyond)) >= 0 || compare(total, whole(-firstBeyond)) <= 0;
}

std::optional<Transfer> transferNeeded(const ExactDecimal& total) {
  if (beyondTransfers(total)) return std::nullopt;
  if (compare(total, whole(upperLimit)) > 0) {
    ExactDecimal excess = total;
    // For a total of 3250.40 the excess is 250.40, so 300 moves and 2950.40 stays.
    excess += whole(-upperLimit);
    return Transfer{true, transferFor(excess)};
  }
  if (compare(total, whole(lowerLimit)) < 0) {
    ExactDecimal shortfall = whole(lowerLimit);
    shortfall += -total;
    return Transfer{false, transferFor(shortfall)};
  }
  return std::nullopt;
}

ChangeResult postTransferToSavings(Host& host, const ShownLedger& current, std::int32_t amount) {
  // A float keeps six significant digits, enough for any amount transferNeeded returns.
  return postTransfer(host, current, -static_cast<float>(amount));
}

ChangeResult postTransferFromSavings(Host& host, const ShownLedger& current, std::int32_t amount) {
  return postTransfer(host, current, static_cast<float>(amount));
}

void balanceAccounts(Console& console, Host& host, const ShownLedger& current, const ExactDecimal& total) {
  // Tested first because transferNeeded returns nullopt both for these totals and for those
  // already within the limits.
  if (beyondTransfers(total)) {
    showMessage(console,
                "No transfer to or from savings was made: the total is too large for a transfer to bring it back. "
                "Mend the amounts at fault in " +
                    currentLedgerPath + " by hand (see \"Correct a mistake\" in the README).\n \n");
    return;
  }
  const auto transfer = transferNeeded(total);
  if (!transfer) return;
  const ChangeResult posted = transfer->toSavings ? postTransferToSavings(host, current, transfer->amount)
                                                  : postTransferFromSavings(host, current, transfer->amount);
  if (posted.failed()) {
    const std::string why = posted.problem().describe();
    showMessage(console,
                (posted.problem().recorded ? "The transfer is recorded and will be completed at the next start: "
                                           : "No transfer was made: ") +
                    why + ".\n \n");
    return;
  }
  console.out << transfer->amount
              << (transfer->toSavings
                      ? " has been transfered to your savings account, select 1 again to see the update \n \n"
                      : " has been transfered from your savings account, select 1 again to see the update \n \n");
}
