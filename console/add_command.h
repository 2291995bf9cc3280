#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "files/instance_lock.h"
#include "host/host.h"
#include "terminal/output_kind.h"

// `accounts add [--savings] [--date YYYY-MM-DD] TYPE WHO AMOUNT`: one
// transaction added to the current account (or savings), numbered on from
// the file, dated the day given or today (the host's date), its answers
// checked as option 3 checks them. Takes the lock and completes a waiting
// change first, as a start does; posts no monthly transaction. Prints the
// line it added and the file. Exit status: 0 when added, 1 when a file stands
// in the way (damaged, unreadable, locked, not saved), 2 for a usage error or
// a refused answer; nothing is written unless it is 0.
int addCommand(Host& host, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
               const OutputKind& outKind, LockTaker takeLock);
// The same, with the program's lock.
int runAdd(Host& host, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
           const OutputKind& outKind);

extern const std::string_view addUsage;

// The command's line in the program's usage.
inline constexpr std::string_view addSummary = "one transaction, dated today or another day (add --help)";
