/*
 * Builds the real Host from the accounts' disk and local calendar.
 */
#include "host/host.h"

#include "ledger/data_files.h"
#include "ledger/local_date.h"

// Hands over the date source uncalled, not a date.
Host accountsHost() { return Host{accountsDisk(), localCalendarDate}; }
