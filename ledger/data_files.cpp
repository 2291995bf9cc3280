#include "ledger/data_files.h"

#include "ledger/date_stamp.h"
#include "ledger/monthly_list.h"
#include "ledger/transaction_ledger.h"

namespace {

bool endsWithMarker(std::string_view text, std::string_view marker) {
  return text.ends_with(marker) && (text.size() == marker.size() || text[text.size() - marker.size() - 1] == '\n');
}

bool readsWholeLedger(std::string_view text) { return endsWithMarker(text, ledgerEndMarker); }

bool readsWholeMonthlyList(std::string_view text) { return endsWithMarker(text, monthlyEndMarker); }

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
