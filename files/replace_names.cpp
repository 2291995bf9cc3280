/*
 * Works out the path strings used in replacing a file; only fileBehind() asks the disk, the rest
 * is text work.
 */
#include "files/replace_names.h"

namespace fs = std::filesystem;

std::string temporaryPathFor(const std::string& path) { return path + ".new"; }

std::string fileBehind(Disk& disk, const std::string& path) {
  constexpr int longestLinkChain = 40;
  fs::path current = path;
  // The limit ends the loop when links form a circle; the path reached by then is returned.
  for (int link = 0; link < longestLinkChain; ++link) {
    if (disk.calls->status(*disk.calls, current.string(), false).type != fs::file_type::symlink) break;
    const std::optional<std::string> text = disk.calls->readLink(*disk.calls, current.string());
    if (!text) break;
    const fs::path target = *text;
    // A relative target counts from the link's own folder: a/b pointing to c gives a/c.
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return current.string();
}

std::string pathIn(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : (fs::path(folder) / name).string();
}

std::string folderOf(const std::string& path) { return fs::path(path).parent_path().string(); }

std::string nameOf(const std::string& path) { return fs::path(path).filename().string(); }

FileProblem saveProblem(const std::string& path, const std::string& reason) {
  return FileProblem{path, 0, "could not be saved: " + reason};
}
