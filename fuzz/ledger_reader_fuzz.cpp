// The ledger reader on any text. What it accepts is written back and read
// again unchanged after one rewrite; what it calls damaged, no screen
// rewrites, and the report names a line of the text.
#include "console/account_views.h"
#include "console/add_transaction.h"
#include "fuzz/fuzz_checks.h"
#include "ledger/transaction_ledger.h"
#include "monthly/monthly_posting.h"

namespace {

using fuzz::require;

const std::string soundCurrent = "1 01/15/07 Pay t 5000\n0 00/00/00 none n 0  \n";
const std::string soundSavings = "0 00/00/00 none n 0  \n";

bool sameFields(const TransactionRecord& a, const TransactionRecord& b) {
  return a.number == b.number && a.date == b.date && a.type == b.type && a.who == b.who;
}

void requireRoundTrip(const Ledger& read) {
  const std::string first = ledgerText(read, {});
  const LedgerLoad again = parseLedger(first, currentLedgerPath);
  require(!again.problem, "a rewritten ledger reads without damage");
  require(again.records.size() == read.size(), "a rewrite keeps every transaction");
  for (std::size_t i = 0; i < read.size(); ++i) {
    require(sameFields(again.records[i], read[i]), "a rewrite keeps number, date, type and who-code");
    require(fuzz::closeAfterRounding(read[i].amount, again.records[i].amount),
            "a rewrite rounds an amount to six significant digits only");
  }
  const std::string second = ledgerText(again.records, {});
  require(second == first, "a second rewrite changes nothing");
  require(parseLedger(second, currentLedgerPath).records == again.records, "a second reading gives the same records");
}

void requireUnchanged(const std::string& current, const std::string& savings) {
  require(fuzz::readFile(currentLedgerPath) == current, "a damaged ledger's screens leave current.txt alone");
  require(fuzz::readFile(savingsLedgerPath) == savings, "a damaged ledger's screens leave savings.txt alone");
  require(!std::filesystem::exists(currentLedgerPath + ".new") && !std::filesystem::exists(savingsLedgerPath + ".new"),
          "no temporary file is left");
}

// Every screen that rewrites a ledger refuses when it is damaged.
void requireCallersRefuse(std::string_view damaged) {
  const std::string text(damaged);
  fuzz::writeFile(currentLedgerPath, text);
  fuzz::writeFile(savingsLedgerPath, soundSavings);
  fuzz::runScreen(addTransaction, "Rent t -5\n");
  requireUnchanged(text, soundSavings);
  fuzz::runScreen(viewCurrentAccount, "");
  requireUnchanged(text, soundSavings);
  Disk disk = accountsDisk();
  require(postMonthlyToCurrent(disk, 1, CalendarDate{2007, 3, 5}).failed(),
          "monthly posting refuses a damaged current account");
  requireUnchanged(text, soundSavings);

  // A sound current account over 3000 would move money to a damaged savings account.
  fuzz::writeFile(currentLedgerPath, soundCurrent);
  fuzz::writeFile(savingsLedgerPath, text);
  fuzz::runScreen(viewCurrentAccount, "");
  requireUnchanged(soundCurrent, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::asText(data, size);
  fuzz::requireSoundRecordFile(text, currentLedgerPath, parseLedger, requireRoundTrip, requireCallersRefuse);
  return 0;
}
