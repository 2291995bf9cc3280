#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "files/instance_lock.h"
#include "host/host.h"
#include "terminal/output_kind.h"

// `accounts import STATEMENT --rules RULES [--commit] [--also ROW,...]
// [--same ROW,...]`: a bank statement read through its rules file, each
// row shown with what happens to it. Without --commit nothing is written,
// created or locked. With --commit it takes the lock, completes a waiting
// change, reads the files again and appends the new rows to the ledgers in
// one change with the record of imported rows. Exit status: 0 when shown or
// imported, 1 when the statement or a file stands in the way, 2 for a usage
// error; nothing is written unless it is 0.
int importCommand(Host& host, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
                  const OutputKind& outKind, LockTaker takeLock);
// The same, with the program's lock.
int runImport(Host& host, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
              const OutputKind& outKind);

extern const std::string_view importUsage;

// The command's line in the program's usage.
inline constexpr std::string_view importSummary = "a bank statement, every row once (import --help)";
