#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "files/disk.h"
#include "files/file_fingerprint.h"
#include "files/file_problem.h"
#include "files/step_result.h"

// A file's new text made while it is written: called once, it hands the text
// to `write` piece by piece, in order, so a long file is never held whole.
using TextPieces = std::function<void(const std::function<void(std::string_view)>& write)>;

// Text already whole, handed over in one piece; it must outlive the pieces.
TextPieces wholeText(std::string_view text);

// The new version of one file, written whole and flushed to disk beside the
// file it replaces, under that file's name with ".new" added. It owns that
// temporary file from its creation: on every way out the temporary file is
// removed, unless it was put in place or is left waiting for the next start.
class AtomicFile {
 public:
  // Writes the new version of `path`; `replaced` is the file that changes
  // (the path, or the file its links lead to). Only a regular file, or
  // nothing yet, can be replaced; a temporary file left by an earlier run is
  // removed first, never written through. On success `made` holds the new
  // version; on failure nothing is left behind.
  static ChangeResult write(Disk& disk, const std::string& path, const std::string& replaced, const TextPieces& text,
                            std::optional<AtomicFile>& made);

  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&&) = delete;
  ~AtomicFile();

  // Renames the new version over the file it replaces; a failure leaves it to
  // this owner. The rename is not yet made durable.
  StepResult putInPlace();

  // Leaves the new version where it is, for the next start to put in place.
  void leaveWaiting();

  const std::string& path() const { return path_; }          // as the caller names it
  const std::string& replaced() const { return replaced_; }  // the file that changes
  const ContentFingerprint& written() const { return written_; }

 private:
  AtomicFile(Disk& disk, std::string path, std::string replaced, std::string temporary);

  Disk* disk_;  // the disk its steps go through
  std::string path_;
  std::string replaced_;
  std::string temporary_;  // empty once it is no longer this owner's
  ContentFingerprint written_;
};

// Why the file at `path` (`replaced`, behind its links) cannot be replaced,
// if it cannot: only a regular file that is not read-only, or nothing yet.
[[nodiscard]] ChangeResult unfitToReplace(Disk& disk, const std::string& path, const std::string& replaced);

// Renames a new version into place. A rename can report a failure after it
// was carried out (a lost reply on a network share): it counts as done when
// the new version is gone and the file holds exactly the expected bytes.
StepResult renameInPlace(Disk& disk, const std::string& temporary, const std::string& replaced,
                         const std::optional<ContentFingerprint>& expected);

// Removes a file that nothing will use (a stale new version, a finished
// list) and makes the removal durable, as far as it can (see bestEffort).
void removeLeftBehind(Disk& disk, const std::string& path);
