#include "ledger/data_files.h"

#include "ledger/date_stamp.h"
#include "ledger/ledger_paths.h"
#include "ledger/monthly_list.h"

Disk accountsDisk() {
  Disk disk;
  disk.ownFiles = {{currentLedgerPath},   {savingsLedgerPath}, {monthlyListPath},
                   {lastOpenedStampPath}, {todayStampPath},    {importedRecordPath}};
  return disk;
}
