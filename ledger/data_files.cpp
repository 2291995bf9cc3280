#include "ledger/data_files.h"

#include "ledger/date_stamp.h"
#include "ledger/monthly_list.h"
#include "ledger/transaction_ledger.h"

Disk accountsDisk() {
  Disk disk;
  disk.ownFiles = {
      {currentLedgerPath}, {savingsLedgerPath}, {monthlyListPath}, {lastOpenedStampPath}, {todayStampPath}};
  return disk;
}
