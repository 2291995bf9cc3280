#pragma once

#include <span>
#include <string>
#include <string_view>

// The files a change of several files may name in its waiting list, and how
// to tell that a new version of one is whole. The file layer knows no record
// format: whoever owns the files names them in the Disk (disk.h) it hands
// down. A Disk that names none has no file of its own, so a waiting list
// found in the folder is never used.
struct OwnFile {
  std::string name;
  // Whether the text, its line ends already made '\n', is a whole file of
  // this kind; asked only of a list in the old names-only format.
  bool (*readsWhole)(std::string_view text) = nullptr;
};

// The entry for the name, or nullptr if it is not one of the own files.
const OwnFile* ownFileNamed(std::span<const OwnFile> files, std::string_view name);
