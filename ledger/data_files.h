#pragma once

#include <string>
#include <vector>

#include "files/disk.h"
#include "files/own_files.h"

// A disk that knows the accounts' own data files, as the program uses it:
// the two ledgers, the monthly list, the two date stamps and the record of
// changes, which keeps the changes of the ledgers and the monthly list.
inline const std::string changeHistoryPath = "accounts.history";

Disk accountsDisk();
