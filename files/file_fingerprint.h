#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "files/checksum.h"
#include "files/disk.h"
#include "files/file_problem.h"

// A file's bytes: how many, and their XXH64 checksum.
struct ContentFingerprint {
  std::uint64_t size = 0;
  std::uint64_t checksum = 0;
  bool operator==(const ContentFingerprint&) const = default;
};

// The fingerprint of a file's bytes as they are on disk, read in large
// blocks, or why they could not be read.
struct ContentReading {
  std::optional<ContentFingerprint> fingerprint;  // unset when the file is missing
  std::optional<FileProblem> problem;
};
ContentReading readContentFingerprint(Disk& disk, const std::string& path);

// What tells whether a file changed between two moments. Its size and time
// of last change can only prove a change: a same-size edit, a copy that
// keeps the time (cp -p) or a restored backup leaves both as they were. The
// checksum of all its bytes settles it when they match.
struct FileFingerprint {
  bool missing = false;  // there was no such file
  // Unset when the time could not be read: then only the checksum can tell.
  std::optional<ChangeTime> modified;
  ContentFingerprint content;
};

// Whether the file is there and the time of its last change, taken before a
// reader starts on it, so that a change made while it reads leaves another
// time; the reader then adds the fingerprint of the bytes it read.
FileFingerprint fingerprintBeforeReading(Disk& disk, const std::string& path);

// Whether the file is still as fingerprinted, byte for byte. When it cannot
// be read now, `unreadable` says why, and it does not count as unchanged.
bool fileStillAsFingerprinted(Disk& disk, const std::string& path, const FileFingerprint& before,
                              std::optional<FileProblem>& unreadable);
