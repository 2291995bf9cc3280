#include "ledger/data_files.h"

#include "ledger/date_stamp.h"
#include "ledger/monthly_list.h"
#include "ledger/transaction_ledger.h"

namespace {

// A new version is whole by the same rule as the live file: it reads without
// damage, up to its closing line with nothing but whitespace after it.
bool readsWholeLedger(std::string_view text) { return !parseLedger(text, currentLedgerPath).problem; }

bool readsWholeMonthlyList(std::string_view text) { return !parseMonthlyList(text, monthlyListPath).problem; }

bool readsWholeStamp(std::string_view text) { return parseDateStamp(text).has_value(); }

std::vector<OwnFile> accountDataFiles() {
  return {
      {currentLedgerPath, readsWholeLedger},    {savingsLedgerPath, readsWholeLedger},
      {monthlyListPath, readsWholeMonthlyList}, {lastOpenedStampPath, readsWholeStamp},
      {todayStampPath, readsWholeStamp},
  };
}

}  // namespace

Disk accountsDisk() {
  Disk disk;
  disk.ownFiles = accountDataFiles();
  return disk;
}
