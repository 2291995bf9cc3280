#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// A file a change of several files may name in its waiting list. The file
// layer knows no record format: whoever owns the files names them in the Disk
// (disk.h) it hands down; the list itself tells each new version's size and
// checksum. A Disk that names none has no file of its own, so a waiting list
// found in the folder is never used.
struct OwnFile {
  std::string name;
  // Set for a file whose changes the record of changes keeps for undo
  // (change_history.h): the text that stands for it while it does not exist,
  // which taking back the change that made it puts there. Unset, its changes
  // are not recorded (the date stamps).
  std::optional<std::string> emptyForm;
};

// The entry for the name, or nullptr if it is not one of the own files.
const OwnFile* ownFileNamed(std::span<const OwnFile> files, std::string_view name);
