#include "balancing/balance_accounts.h"

#include <cmath>

#include "files/file_replace.h"
#include "ledger/today.h"
#include "terminal/message.h"

namespace {

constexpr float upperLimit = 3000;
constexpr float lowerLimit = 2000;
constexpr float step = 100;
constexpr std::int32_t wholeStep = 100;
// Below this magnitude every step of 100 is exact in single precision.
constexpr float exactStepLimit = 67108864;
constexpr std::int32_t largestTransfer = 2147483600;

// The amount cut to the six significant digits the files write, so that the
// files record exactly the amount the message names. Beyond the exact range
// every amount has eight digits or more, so it stays whole hundreds.
std::int32_t writtenExactly(std::int32_t amount) {
  constexpr std::int32_t largestSixDigits = 999999;
  std::int32_t unit = 1;
  while (amount / unit > largestSixDigits) unit *= 10;
  return amount / unit * unit;
}

std::int32_t reckonedTransfer(double excess) {
  const double hundreds = std::ceil(excess / wholeStep);
  if (hundreds * wholeStep >= largestTransfer) return writtenExactly(largestTransfer);
  return writtenExactly(static_cast<std::int32_t>(hundreds) * wholeStep);
}

TransactionRecord transferLine(const Ledger& ledger, const std::string& date, float amount) {
  return TransactionRecord{nextTransactionNumber(ledger), *Word<8>::from(date), *Word<9>::from("Trans"),
                           *Word<4>::from("A"), amount};
}

// Posts +amount to the current account and -amount to savings; a negative
// amount moves money the other way.
std::optional<FileProblem> postTransfer(Host& host, const ShownLedger& current, float intoCurrent) {
  const LedgerLoad savings = loadLedger(host.disk, savingsLedgerPath);
  if (savings.problem) return savings.problem;
  const std::string date = todayDateText(host.today);
  const TransactionRecord currentLine = transferLine(current.records(), date, intoCurrent);
  const TransactionRecord savingsLine = transferLine(savings.records, date, -intoCurrent);
  const PiecewiseReplacement files[] = {
      {currentLedgerPath, ledgerTextPieces(current, std::span(&currentLine, 1))},
      {savingsLedgerPath, ledgerTextPieces(savings.records, std::span(&savingsLine, 1))},
  };
  return replaceFilesPiecewise(host.disk, files);
}

}  // namespace

bool beyondTransfers(float total) {
  constexpr float firstBeyond = 2147483648.0f;
  return !std::isfinite(total) || std::fabs(total) >= firstBeyond;
}

std::optional<Transfer> transferNeeded(float total) {
  if (beyondTransfers(total)) return std::nullopt;
  if (std::fabs(total) < exactStepLimit) {
    std::int32_t amount = 0;
    if (total > upperLimit) {
      do {
        total -= step;
        amount += wholeStep;
      } while (total > upperLimit);
      return Transfer{true, amount};
    }
    if (total < lowerLimit) {
      do {
        total += step;
        amount += wholeStep;
      } while (total < lowerLimit);
      return Transfer{false, amount};
    }
    return std::nullopt;
  }
  if (total > upperLimit) return Transfer{true, reckonedTransfer(static_cast<double>(total) - upperLimit)};
  return Transfer{false, reckonedTransfer(lowerLimit - static_cast<double>(total))};
}

std::optional<FileProblem> postTransferToSavings(Host& host, const ShownLedger& current, std::int32_t amount) {
  return postTransfer(host, current, -static_cast<float>(amount));
}

std::optional<FileProblem> postTransferFromSavings(Host& host, const ShownLedger& current, std::int32_t amount) {
  return postTransfer(host, current, static_cast<float>(amount));
}

void balanceAccounts(Console& console, Host& host, const ShownLedger& current, float total) {
  if (beyondTransfers(total)) {
    showMessage(console,
                "No transfer to or from savings was made: the total is " +
                    std::string(std::isnan(total) ? "not a number" : "too large for a transfer to bring it back") +
                    ". Mend the amounts at fault in " + currentLedgerPath +
                    " by hand (see \"Correct a mistake\" in the README).\n \n");
    return;
  }
  const auto transfer = transferNeeded(total);
  if (!transfer) return;
  const auto problem = transfer->toSavings ? postTransferToSavings(host, current, transfer->amount)
                                           : postTransferFromSavings(host, current, transfer->amount);
  if (problem) {
    const std::string why = problem->describe();
    showMessage(console, (problem->recorded ? "The transfer is recorded and will be completed at the next start: "
                                            : "No transfer was made: ") +
                             why + ".\n \n");
    return;
  }
  console.out << transfer->amount
              << (transfer->toSavings
                      ? " has been transfered to your savings account, select 1 again to see the update \n \n"
                      : " has been transfered from your savings account, select 1 again to see the update \n \n");
}
