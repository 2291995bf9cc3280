#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/atomic_file.h"
#include "files/disk.h"
#include "files/file_problem.h"
#include "files/pending_list.h"
#include "files/step_result.h"

// Replacing files atomically, one at a time or several as one change. The
// single file's new version is an AtomicFile (atomic_file.h); the list of a
// change of several files is in pending_list.h, what a waiting change
// forbids in earlier_change.h, and the start's completion of one in
// pending_finish.cpp. The operating system's steps are in file_steps.h.

// Rewrites the file atomically: the new text goes to a temporary file beside
// it, is flushed to disk and renamed over the old one, so a crash leaves the
// old or the new content, never half. A symbolic link stays a link: the file
// it leads to is replaced, in its own folder; a link that leads nowhere is
// refused, and nothing is created through it. The new file keeps the old
// one's permissions (and owner, where allowed); a read-only file, a folder or
// anything else that is not a regular file is refused. On failure the old
// file is untouched, no temporary file is left, and the problem says why. Line
// ends are written as the platform's text files have them.
[[nodiscard]] ChangeResult replaceFile(Disk& disk, const std::string& path, std::string_view text);

// Finishes the renames of a change of several files that a crash or a failure
// cut short, from the list in the folder (the working directory when empty).
// Without a list, nothing happens. A list that names anything but the
// program's own data files is not used and is left in place. What could not
// be finished is returned, and the list stays. Call it before anything is
// rewritten.
[[nodiscard]] ChangeResult finishPendingReplacements(Disk& disk, const std::string& folder = "");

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
// When the disk keeps a record of changes and one of the files is recorded
// (own_files.h), the record gets this change, named `what` for the display
// of `accounts undo`, written as the last file of the same change; a change
// that writes the record itself is not recorded.
[[nodiscard]] ChangeResult replaceFilesPiecewise(Disk& disk, std::span<const PiecewiseReplacement> files,
                                                 std::string_view what = "a change of files");
