#pragma once

#include <optional>

#include "files/file_problem.h"

// Whether a reader's problem is that the file could not be read at all,
// rather than damage found at a line of it: then what was read is not the
// file's, not even as an empty file, and nothing of it may be shown or used.
inline bool couldNotBeRead(const std::optional<FileProblem>& problem) { return problem && problem->line == 0; }

// What reading a file of records gives: the records in file order, without
// the end marker, and what went wrong, if anything.
template <typename Records>
struct RecordFileLoad {
  Records records;
  // Set when the file could not be read or is damaged. The records then
  // hold those before the damage, and the file must not be rewritten.
  std::optional<FileProblem> problem;

  bool couldNotBeRead() const { return ::couldNotBeRead(problem); }
};
