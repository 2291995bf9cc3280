#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/atomic_file.h"
#include "files/disk.h"
#include "files/file_fingerprint.h"
#include "files/file_problem.h"
#include "files/file_replace.h"
#include "files/step_result.h"

// The record of the last changes of files, which `accounts undo` takes back
// one at a time, newest first. It is written as one more file of the same
// change as the files it describes, so that it always agrees with them. Its
// first line names the format; each change is a line "change WHAT", then per
// file a line "file NAME KEPT RESTORED WRITTEN SIZE CHECKSUM": the change
// left the first KEPT lines as they were, took away the RESTORED lines that
// followed them (given after it, each behind "| ") and wrote WRITTEN lines in
// their place, leaving SIZE bytes of XXH64 CHECKSUM. The last line is the
// checksum of every byte above it, so a damaged or cut record is told:
//   accounts.history 1
//   change accounts add
//   file current.txt 2 1 2 98 0123456789abcdef
//   | 0 00/00/00 none n 0
//   checksum 0123456789abcdef

// One file's part of a recorded change.
struct FileChange {
  std::string name;
  std::size_t kept = 0;               // lines at its start the change left as they were
  std::vector<std::string> restored;  // the lines that followed them before, without their line ends
  std::size_t written = 0;            // the lines the change wrote after the kept ones
  ContentFingerprint after;           // the file's bytes as the change left them
  bool operator==(const FileChange&) const = default;
};

struct RecordedChange {
  std::string what;  // what made it, as the display names it: "accounts add"
  std::vector<FileChange> files;
  bool operator==(const RecordedChange&) const = default;
};

// Oldest first.
using ChangeHistory = std::vector<RecordedChange>;

// How many changes the record keeps; the oldest goes first.
inline constexpr std::size_t keptChanges = 25;

// The record's text, written as the program writes it.
std::string changeHistoryText(const ChangeHistory& history);

// The record in the file at `path`: empty when there is none; a problem when
// it cannot be read or is not exactly as the program writes it.
FileResult<ChangeHistory> readChangeHistory(Disk& disk, const std::string& path);

// A whole file's text as the program reads its lines (line ends as written
// by the program's writer), or empty when there is none.
struct LinesRead {
  std::string text;
  bool missing = false;
  ContentFingerprint bytes;  // as they are on disk
};
FileResult<LinesRead> readLines(Disk& disk, const std::string& path);

// The change of these files recorded too: the same files, each new text
// watched as it is written, and the record with this change added as the
// last file of the list. `recorded` must outlive the change. Files that are
// not recorded (own_files.h) pass through unwatched; without any recorded
// file, or when the change writes the record itself, nothing is added.
struct RecordingChange {
  std::vector<PiecewiseReplacement> files;
  struct Watched;
  std::vector<std::unique_ptr<Watched>> watched;
  ChangeHistory history;
  RecordingChange();
  RecordingChange(const RecordingChange&) = delete;
  RecordingChange& operator=(const RecordingChange&) = delete;
  ~RecordingChange();
};
// Whether a change of these files is recorded.
bool recordsChange(const Disk& disk, std::span<const PiecewiseReplacement> files);
[[nodiscard]] ChangeResult recordedChange(Disk& disk, std::span<const PiecewiseReplacement> files,
                                          std::string_view what, RecordingChange& recording);

// One file of the last change as it is now, and what taking the change back
// makes of it.
struct FileToRestore {
  std::string path;
  std::string now;                    // its text, as the program reads its lines
  std::size_t keptBytes = 0;          // the bytes of the kept lines
  std::vector<std::string> taken;     // the lines the change wrote, which go
  std::vector<std::string> restored;  // the lines that come back
};

// The last recorded change and the files it changed, each checked to be
// exactly as the change left it; unset when the record is empty.
struct UndoPlan {
  std::optional<RecordedChange> change;
  ChangeHistory left;  // the record without it
  std::vector<FileToRestore> files;
};

// What taking back the last change of the record in `folder` (the working
// folder when empty) would do. A record that cannot be read or is damaged,
// and a file that is no longer what the change left (edited since, or
// unreadable), is the problem, naming the file.
[[nodiscard]] FileResult<UndoPlan> planUndo(Disk& disk, const std::string& folder = "");

// Takes the planned change back as one change of files: each file restored
// and the record without it, all or nothing. It is not itself recorded.
[[nodiscard]] ChangeResult takeBack(Disk& disk, const UndoPlan& plan, const std::string& folder = "");
