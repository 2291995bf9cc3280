#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/disk.h"
#include "files/file_fingerprint.h"
#include "files/file_problem.h"
#include "files/step_result.h"

// The list of a change of several files, accounts.pending, as it is on disk.
// Its first line names the format and its version; each line after it names
// one of the program's own data files, the size of its new version in bytes
// and that version's XXH64 checksum in 16 hexadecimal digits, as xxhsum -H64
// prints it:
//   accounts.pending 2
//   savings.txt 1234 0123456789abcdef
// It stands in the folder of the files it changes, under this name.
inline const std::string pendingReplacementsPath = "accounts.pending";

struct PendingEntry {
  std::string name;
  ContentFingerprint expected;  // the new version's size and checksum
};

struct PendingList {
  bool present = false;
  bool usable = false;
  std::optional<FileProblem> problem;  // it is there but could not be read
  std::vector<PendingEntry> entries;
};

// The list in the folder (the working directory when empty). One that names
// anything but the program's own files, or is not written as the program
// writes it, is present but not usable.
PendingList readPendingList(Disk& disk, const std::string& folder);

// Why a list that is there but not usable was not used.
FileProblem unusableListProblem(const std::string& path);

// Where the file of that name is in the list, if it is there.
std::optional<std::size_t> entryFor(const PendingList& list, const std::string& name);

// The whole unsigned number the text writes in the base, as the program's
// lists write their sizes and checksums; nothing for any other text.
std::optional<std::uint64_t> numberIn(std::string_view text, int base);

// Puts a list of these entries in place, written whole and flushed; the
// rename is left for the caller to make durable.
ChangeResult putListInPlace(Disk& disk, const std::string& folder, const std::vector<PendingEntry>& entries);
