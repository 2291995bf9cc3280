#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "files/disk.h"
#include "terminal/output_kind.h"

// `accounts export`: the household's two ledgers as one journal for hledger
// and Ledger, as a Beancount file, or as CSV. Reads the ledgers in the
// working folder as they were at one moment (files/one_moment.h), each whole
// and closed before anything is printed, and never writes, creates or locks
// a file. Takes the arguments after "export"; returns the exit status: 0
// when the whole books were printed, 1 when a ledger could not be read, the
// ledgers were not of one moment or the output could not be written, 2 for
// bad options.
// `outKind` says what `out` is: a CSV for a terminal shows control
// characters escaped.
int runExport(Disk& disk, std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
              const OutputKind& outKind = {});

// The command's line in the program's usage.
inline constexpr std::string_view exportSummary = "the books for hledger, Ledger, Beancount (export --help)";
