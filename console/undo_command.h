#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string_view>

#include "files/instance_lock.h"
#include "host/host.h"
#include "terminal/output_kind.h"

// `accounts undo [--yes]`: takes back the last change the program made to
// the ledgers or the monthly list, as accounts.history records it. It shows
// what it would take back, file by file and line by line, read without the
// lock; on a terminal it asks, reading the answer from `in`; `--yes` takes
// it back without asking, and without a terminal and without `--yes` it only
// shows. Then it takes the lock, completes a waiting change, checks that the
// record and every file are still as it showed them, and restores the files
// and the record without the change as one change of files. Exit status: 0
// when taken back (or only shown, or declined), 1 when nothing is recorded or
// a file stands in the way (damaged, unreadable, locked, changed since), 2
// for a usage error; nothing is written unless it took the change back.
int undoCommand(Host& host, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
                const OutputKind& outKind, std::istream& in, LockTaker takeLock);
// The same, with the program's lock and standard input.
int runUndo(Host& host, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
            const OutputKind& outKind);

extern const std::string_view undoUsage;

// The command's line in the program's usage.
inline constexpr std::string_view undoSummary = "take back the last change of the files (undo --help)";
