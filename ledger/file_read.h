#pragma once

#include <cstddef>
#include <fstream>
#include <optional>
#include <string>

#include "ledger/file_problem.h"

struct FileText {
  std::string text;
  bool missing = false;                 // no such file: callers treat it as empty
  std::optional<FileProblem> problem;   // it exists but could not be read
};

// Reads a whole file in one go, for files that are never long: one of more
// than 64 MiB is refused as too large to hold. Only a plain file, or a link
// to one, is read: a folder, a named pipe, a device or anything else is a
// problem, never opened.
FileText readFileText(const std::string& path);
// Reads at most the first `limit` bytes of a file, for files that are only
// ever a few bytes long: a huge one never fills memory.
FileText readFileStart(const std::string& path, std::size_t limit);

// A file opened for reading piece by piece, for files too long to hold whole.
struct InputFile {
  std::ifstream stream;
  std::streamoff size = -1;              // -1 when the size could not be told
  bool missing = false;                  // no such file: callers treat it as empty
  std::optional<FileProblem> problem;    // it exists but could not be opened
};

// Opens a plain file, or a file a link leads to, as readFileText says.
InputFile openInputFile(const std::string& path);

// Why an opened file could not be read to its end.
FileProblem readFailure(const std::string& path);
// Why a file was refused: what it holds would not fit in memory.
FileProblem tooLargeToHold(const std::string& path);
