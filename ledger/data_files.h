#pragma once

#include <string>
#include <vector>

#include "files/disk.h"
#include "files/own_files.h"

// The record of the rows `accounts import` wrote, beside the ledgers.
inline const std::string importedRecordPath = "accounts.imported";

// A disk that knows the accounts' own data files, as the program uses it:
// the two ledgers, the monthly list, the two date stamps and the record of
// imported rows.
Disk accountsDisk();
