#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "files/instance_lock.h"
#include "host/host.h"
#include "terminal/output_kind.h"

// `accounts monthly`: the standing monthly transactions, numbered in file
// order, with what they add up to each month, read as the report reads
// (at one moment, without the lock). `accounts monthly add TYPE WHO AMOUNT`
// adds one, numbered m + 1, its answers checked as option 3 checks them and
// its who-code one character; `accounts monthly stop N` removes the N-th and
// numbers the rest 1, 2, 3 ... in file order. Both take the lock and complete
// a waiting change first, as a start does, and post nothing. Exit status: 0
// when done, 1 when a file stands in the way, 2 for a usage error or a
// refused answer; nothing is written unless it is 0.
int monthlyCommand(Host& host, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
                   const OutputKind& outKind, LockTaker takeLock);
// The same, with the program's lock.
int runMonthly(Host& host, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
               const OutputKind& outKind);

extern const std::string_view monthlyUsage;

// The command's line in the program's usage.
inline constexpr std::string_view monthlySummary = "list, add or stop standing monthly transactions (monthly --help)";
