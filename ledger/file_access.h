#pragma once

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

// Reads a whole file in one go.
FileText readFileText(const std::string& path);

// Rewrites the file atomically: the new text goes to a temporary file beside
// it, is flushed to disk and renamed over the old one, so a crash leaves the
// old or the new content, never half. On failure the old file is untouched,
// no temporary file is left, and the problem says why. Line ends are written
// as the platform's text files have them.
std::optional<FileProblem> replaceFile(const std::string& path, std::string_view text);

struct FileReplacement {
  std::string path;
  std::string text;
};

// Rewrites several files that belong together: every new file is written and
// flushed before the first is renamed into place, so a failure to write any
// of them changes none. While they are renamed, their list waits in
// accounts.pending beside them, so that a crash part way can be finished.
std::optional<FileProblem> replaceFiles(std::span<const FileReplacement> files);

inline const std::string pendingReplacementsPath = "accounts.pending";

// Finishes the renames of a rewrite of several files that a crash cut short,
// from the list in the working directory: each of its new files was already
// whole. Without a list, nothing happens. Call it before anything is rewritten.
void finishPendingReplacements();
