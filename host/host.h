#pragma once

#include "files/disk.h"
#include "ledger/today.h"

// What the program takes from the machine it runs on, built once at the top
// (main, a test's fixture, a fuzz target, a benchmark) and handed down beside
// the Console: the disk that the file layer works with, and the source of
// today's date. The screens and features take the Host; the readers and
// writers of the files, the report and the export take only its disk.
struct Host {
  Disk disk;
  DateSource today;
};

// The program's own: a disk that knows the accounts' data files
// (ledger/data_files.h), and the local calendar.
Host accountsHost();
