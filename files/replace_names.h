#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "files/disk.h"
#include "files/file_problem.h"

// The names that replacing a file works with, and what stands at them.

// The new version of a file is written beside it under this name.
std::string temporaryPathFor(const std::string& path);

// The file a replacement changes: the path itself or, for a symbolic link,
// the file at the end of its links, so that the link stays a link.
std::string fileBehind(Disk& disk, const std::string& path);

// The name in the folder (the working directory when empty).
std::string pathIn(const std::string& folder, const std::string& name);
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);

// What stands at a name, without following a link. Only "no such file" is
// missing; a status that cannot be read is a problem of its own.
struct Entry {
  std::filesystem::file_type type = std::filesystem::file_type::none;
  std::error_code error;
  std::string reason;  // the system's words when it could not be looked at
  bool missing() const { return type == std::filesystem::file_type::not_found; }
  bool unreadable() const {
    return type == std::filesystem::file_type::none || type == std::filesystem::file_type::unknown;
  }
};

Entry entryAt(Disk& disk, const std::string& path);

FileProblem unreadableStatus(const std::string& path, const Entry& entry);

FileProblem saveProblem(const std::string& path, const std::string& reason);
