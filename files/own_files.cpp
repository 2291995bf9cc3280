/*
 * Finds an own file by exact name, pointing into the caller's span.
 */
#include "files/own_files.h"

#include <algorithm>

const OwnFile* ownFileNamed(std::span<const OwnFile> files, std::string_view name) {
  const auto found = std::ranges::find(files, name, &OwnFile::name);
  return found == files.end() ? nullptr : &*found;
}
