#pragma once

#include <string>
#include <vector>

#include "files/disk.h"
#include "files/own_files.h"

// The record of the rows `accounts import` wrote, beside the ledgers.
inline const std::string importedRecordPath = "accounts.imported";

// The record of changes, which `accounts undo` takes back.
inline const std::string changeHistoryPath = "accounts.history";

// A disk that knows the accounts' own data files, as the program uses it:
// the two ledgers, the monthly list, the record of imported rows (each of
// them kept in the record of changes, with the form it has when empty), the
// two date stamps and the record of changes.
Disk accountsDisk();
