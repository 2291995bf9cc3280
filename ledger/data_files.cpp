/*
 * Builds the Disk that pairs each data file's path with its empty form and names the file that
 * holds the change history.
 */
#include "ledger/data_files.h"

#include <string>

#include "ledger/date_stamp.h"
#include "ledger/imported_record.h"
#include "ledger/ledger_paths.h"
#include "ledger/monthly_list.h"
#include "ledger/transaction_record.h"

Disk accountsDisk() {
  Disk disk;
  const std::string emptyLedger(ledgerEndMarker);
  // The stamps and the history itself have {} here, as they are not kept in the record of changes.
  disk.ownFiles = {{currentLedgerPath, emptyLedger},
                   {savingsLedgerPath, emptyLedger},
                   {monthlyListPath, std::string(monthlyEndMarker)},
                   {importedRecordPath, importedRecordText({})},
                   {lastOpenedStampPath, {}},
                   {todayStampPath, {}},
                   {changeHistoryPath, {}}};
  disk.changeHistoryName = changeHistoryPath;
  return disk;
}
