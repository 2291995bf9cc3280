#pragma once

#include <vector>

#include "files/disk.h"
#include "files/own_files.h"

// A disk that knows the accounts' own data files, as the program uses it:
// the two ledgers, the monthly list and the two date stamps.
Disk accountsDisk();
