#include "files/own_files.h"

#include <algorithm>
#include <utility>

namespace {

std::vector<OwnFile>& registered() {
  static std::vector<OwnFile> files;
  return files;
}

}  // namespace

void useOwnFiles(std::vector<OwnFile> files) { registered() = std::move(files); }

std::span<const OwnFile> ownFiles() { return registered(); }

const OwnFile* ownFileNamed(std::string_view name) {
  const auto& files = registered();
  const auto found = std::ranges::find(files, name, &OwnFile::name);
  return found == files.end() ? nullptr : &*found;
}
