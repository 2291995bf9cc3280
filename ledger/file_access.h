#pragma once

#include <fstream>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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

// Rewrites the file atomically: the new text goes to a temporary file beside
// it, is flushed to disk and renamed over the old one, so a crash leaves the
// old or the new content, never half. A symbolic link stays a link: the file
// it leads to is replaced, in its own folder. The new file keeps the old
// one's permissions (and owner, where allowed); a read-only file, a folder or
// anything else that is not a regular file is refused. On failure the old
// file is untouched, no temporary file is left, and the problem says why. Line
// ends are written as the platform's text files have them.
std::optional<FileProblem> replaceFile(const std::string& path, std::string_view text);

struct FileReplacement {
  std::string path;
  std::string text;
};

// Rewrites several files that belong together, as one change: every new file
// is written and flushed, then their list is saved in accounts.pending beside
// the first, then each is renamed into place. A failure before the list is on
// disk changes nothing and leaves nothing behind (recorded is unset); from
// then on the change counts as made: a failed rename keeps the list and the
// waiting new files for the next start, and the problem has recorded set and
// names the file that could not be replaced. While an earlier change waits,
// its files and any change of several files are refused.
std::optional<FileProblem> replaceFiles(std::span<const FileReplacement> files);

inline const std::string pendingReplacementsPath = "accounts.pending";

// Finishes the renames of a change of several files that a crash or a failure
// cut short, from the list in the folder (the working directory when empty).
// Without a list, nothing happens. A list that names anything but the
// program's own data files is not used and is left in place. What could not
// be finished is returned, and the list stays. Call it before anything is
// rewritten.
std::optional<FileProblem> finishPendingReplacements(const std::string& folder = "");

// A file's new text made while it is written: called once, it hands the text
// to `write` piece by piece, in order, so a long file is never held whole.
using TextPieces = std::function<void(const std::function<void(std::string_view)>& write)>;

struct PiecewiseReplacement {
  std::string path;
  TextPieces text;
};

// The same as replaceFiles, for text made piece by piece.
std::optional<FileProblem> replaceFilesPiecewise(std::span<const PiecewiseReplacement> files);
