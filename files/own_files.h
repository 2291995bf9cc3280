#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The files a change of several files may name in its waiting list, and how
// to tell that a new version of one is whole. The file layer knows no record
// format: whoever owns the files hands them in once, before anything is
// replaced or a waiting change is finished. Until then no file is one's own,
// so a waiting list found in the folder is never used.
struct OwnFile {
  std::string name;
  // Whether the text, its line ends already made '\n', is a whole file of
  // this kind; asked only of a list in the old names-only format.
  bool (*readsWhole)(std::string_view text) = nullptr;
};

void useOwnFiles(std::vector<OwnFile> files);

std::span<const OwnFile> ownFiles();

// The entry for the name, or nullptr if it is not one of the own files.
const OwnFile* ownFileNamed(std::string_view name);
