#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "files/disk.h"
#include "files/file_problem.h"

// Reading files as they were at one moment, for a command that only reads
// while the menu may be changing them in another window: never half of a
// change of several files, which are renamed into place one after another.

enum class MomentRead {
  whole,         // what was read is the files of one moment
  cutShort,      // a change waits in accounts.pending and no running copy finishes it
  notFinished,   // a change stayed under way, a running copy holding the lock, for the whole wait
  keptChanging,  // a file changed while it was read, each time for the whole wait
  listNowhere,   // accounts.pending is a link that leads nowhere: no copy changes a file while it is
  listUnusable,  // accounts.pending is no list the program wrote, and no copy runs
};

struct MomentReading {
  MomentRead outcome = MomentRead::whole;
  std::string changed;                 // for keptChanging: the file that changed the last time
  std::optional<FileProblem> problem;  // for listNowhere: where the link leads; for listUnusable: why
};

// How long a reader waits in all for the files to be of one moment, and how
// long it waits before it looks again.
inline constexpr std::chrono::milliseconds momentPatience{5000};
inline constexpr std::chrono::milliseconds momentPause{100};

// Reads the files at `paths` with `read` until the reading is of one moment:
// no change of several files waits in accounts.pending, before or after, and
// each file is byte for byte as it was before `read` started. `read` must
// start afresh each time it is called. A change under way (its list is
// there and another running copy holds the lock, which finishes it) or a file
// that changed is waited for and read again, up to momentPatience in all, by
// the disk's wait and clock. A change with no running copy to finish it is
// cutShort at once, a list that is a link leading nowhere listNowhere, and,
// with no running copy, a list the program did not write listUnusable: no
// change waits that a start could finish.
// Creates, locks and changes nothing.
[[nodiscard]] MomentReading readAtOneMoment(Disk& disk, std::span<const std::string> paths,
                                            const std::function<void()>& read);
