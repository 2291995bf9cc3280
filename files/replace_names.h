#pragma once

#include <string>

#include "files/disk.h"
#include "files/file_problem.h"

// The names that replacing a file works with; what stands at them is
// name_entry.h's.

// The new version of a file is written beside it under this name.
std::string temporaryPathFor(const std::string& path);

// The file a replacement changes: the path itself or, for a symbolic link,
// the file at the end of its links, so that the link stays a link.
std::string fileBehind(Disk& disk, const std::string& path);

// The name in the folder (the working directory when empty).
std::string pathIn(const std::string& folder, const std::string& name);
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);

FileProblem saveProblem(const std::string& path, const std::string& reason);
