#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/file_problem.h"

// Rewrites the file atomically: the new text goes to a temporary file beside
// it, is flushed to disk and renamed over the old one, so a crash leaves the
// old or the new content, never half. A symbolic link stays a link: the file
// it leads to is replaced, in its own folder; a link that leads nowhere is
// refused, and nothing is created through it. The new file keeps the old
// one's permissions (and owner, where allowed); a read-only file, a folder or
// anything else that is not a regular file is refused. On failure the old
// file is untouched, no temporary file is left, and the problem says why. Line
// ends are written as the platform's text files have them.
std::optional<FileProblem> replaceFile(const std::string& path, std::string_view text);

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

// Text already whole, handed over in one piece; it must outlive the pieces.
TextPieces wholeText(std::string_view text);

struct PiecewiseReplacement {
  std::string path;
  TextPieces text;
};

// Rewrites several files that belong together, as one change, each text made
// piece by piece: every new file is written and flushed, then their list is
// saved in accounts.pending beside the first, then each is renamed into
// place. A failure before the list is on disk changes nothing and leaves
// nothing behind (recorded is unset); from then on the change counts as
// made: a failed rename keeps the list and the waiting new files for the next
// start, and the problem has recorded set and names the file that could not
// be replaced. While an earlier change waits, its files and any change of
// several files are refused.
std::optional<FileProblem> replaceFilesPiecewise(std::span<const PiecewiseReplacement> files);
