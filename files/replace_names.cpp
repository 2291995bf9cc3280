#include "files/replace_names.h"

namespace fs = std::filesystem;

std::string temporaryPathFor(const std::string& path) { return path + ".new"; }

std::string fileBehind(const std::string& path) {
  constexpr int longestLinkChain = 40;
  fs::path current = path;
  for (int link = 0; link < longestLinkChain; ++link) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(current, error))) break;
    const fs::path target = fs::read_symlink(current, error);
    if (error) break;
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return current.string();
}

std::string pathIn(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : (fs::path(folder) / name).string();
}

std::string folderOf(const std::string& path) { return fs::path(path).parent_path().string(); }

std::string nameOf(const std::string& path) { return fs::path(path).filename().string(); }

Entry entryAt(const std::string& path) {
  Entry entry;
  entry.type = fs::symlink_status(path, entry.error).type();
  if (entry.type == fs::file_type::none && !entry.error) entry.error = std::make_error_code(std::errc::io_error);
  return entry;
}

FileProblem unreadableStatus(const std::string& path, const Entry& entry) {
  return FileProblem{path, 0, "could not be looked at: " + entry.error.message()};
}

FileProblem saveProblem(const std::string& path, const std::string& reason) {
  return FileProblem{path, 0, "could not be saved: " + reason};
}
