#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "files/disk.h"
#include "terminal/output_kind.h"

// `accounts report`: the current account's sums by type and month, on screen
// or as CSV. Reads the ledger in the working folder as it was at one moment
// (files/one_moment.h), whole before anything is printed, and never writes,
// creates or locks a file. Takes the arguments after "report"; returns the
// exit status: 0 when a grid was printed, 1 when none could be, 2 for bad
// options.
// `outKind` says what `out` is: on a terminal the chart follows the grid and
// a CSV shows control characters escaped.
int runReport(Disk& disk, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
              const OutputKind& outKind = {});

// The command's line in the program's usage.
inline constexpr std::string_view reportSummary = "the money in and out by type and month (report --help)";
