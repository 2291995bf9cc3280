#pragma once

// The operating system's steps that replacing a file takes, for
// atomic_file.cpp and the change of several files, one source file per
// platform (file_steps_posix.cpp, file_steps_windows.cpp). Each step that
// changes the disk goes through the seam in fault_seam.h, so tests can make
// it fail; a failure comes back as the system's own reason.
#include <cstdint>
#include <string>
#include <string_view>

#include "files/checksum.h"
#include "files/file_handle.h"
#include "files/step_result.h"

// Read-only as writing in place would find it.
bool isReadOnly(const std::string& path);

// Creates the temporary file beside the one it replaces, never following a
// link nor opening what is already there, with the replaced file's
// permissions (and owner, where the program may give it; as root, always).
// When they cannot be kept the file is removed again and the reason says why.
StepResult createExclusive(const std::string& temporary, const std::string& replaced, FileHandle& file);

// The bytes written to a file so far, exactly as they are on disk.
struct WrittenBytes {
  Checksum checksum;
  std::uint64_t size = 0;
};

// Each gives the system's reason when it fails. Text is written with the
// platform's line ends, and counted in `written` as written.
StepResult writeAll(FileHandle file, const std::string& temporary, std::string_view text, WrittenBytes& written);
StepResult flushFile(FileHandle file, const std::string& temporary);
StepResult closeFile(FileHandle file);
StepResult removeFile(const std::string& path);
StepResult renameOver(const std::string& from, const std::string& to);
// Makes a rename or a removal durable.
StepResult flushFolderOf(const std::string& path);
