#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/file_problem.h"

// Whether a reader's problem is that the file could not be read at all,
// rather than damage found at a line of it: then what was read is not the
// file's, not even as an empty file, and nothing of it may be shown or used.
inline bool couldNotBeRead(const std::optional<FileProblem>& problem) { return problem && problem->line == 0; }

// The sentences that follow a damaged file's description where what was read
// of it is used anyway, `done` saying how ("shown", "counted"): which of its
// transactions count, and for a file that is not whole, how to mend it.
std::string damagedFileNote(const FileProblem& problem, std::string_view done);

// What reading a file of records gives: the records in file order, without
// the end marker, and what went wrong, if anything.
template <typename Records>
struct [[nodiscard]] RecordFileLoad {
  Records records;
  // Set when the file could not be read, is damaged or is not whole (no
  // closing line, or text after it). The records then hold those before the
  // damage (all of them when the closing line is missing), and the file must
  // not be rewritten.
  std::optional<FileProblem> problem;

  bool couldNotBeRead() const { return ::couldNotBeRead(problem); }
};
