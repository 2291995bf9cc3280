#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "ledger/checksum.h"

// What tells whether a file changed between two moments. Its size and time
// of last change can only prove a change: a same-size edit, a copy that
// keeps the time (cp -p) or a restored backup leaves both as they were. The
// XXH64 checksum of all its bytes settles it when they match.
struct FileFingerprint {
  bool missing = false;                          // there was no such file
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified{};
  std::uint64_t checksum = 0;
};

// Whether the file is there and the time of its last change, taken before a
// reader starts on it, so that a change made while it reads leaves another
// time; the reader then adds the size and checksum of what it read.
FileFingerprint fingerprintBeforeReading(const std::string& path);

// Whether the file is still as fingerprinted, byte for byte. A file that
// cannot be read now counts as changed.
bool fileStillAsFingerprinted(const std::string& path, const FileFingerprint& before);
