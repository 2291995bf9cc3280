#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "files/disk.h"
#include "terminal/output_kind.h"

// `accounts list [--account current|savings] [--from YYYY-MM] [--to YYYY-MM]
// [--who t|w|A] [--type TYPE]`: the transactions that match, in the views'
// table, with their exact total as the views sum it. Reads the ledger as the
// report does: at one moment (files/one_moment.h), and never writes, creates
// or locks a file. On a terminal the table goes through the pager
// (terminal/pager.h). Exit status: 0 when listed, 1 when the file could not
// be read, 2 for bad options.
int runList(Disk& disk, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
            const OutputKind& outKind = {});

extern const std::string_view listUsage;

// The command's line in the program's usage.
inline constexpr std::string_view listSummary = "the transactions of a month, a person or a type (list --help)";
