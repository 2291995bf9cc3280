#pragma once

// The operating system's steps that replacing a file takes, for
// atomic_file.cpp and the change of several files, each through the disk's
// table of calls (disk_calls.h), so that a test's table can make it fail and
// record it; a failure comes back as the system's own reason.
#include <cstdint>
#include <string>
#include <string_view>

#include "files/checksum.h"
#include "files/disk.h"
#include "files/file_handle.h"
#include "files/step_result.h"

// Read-only as writing in place would find it.
bool isReadOnly(Disk& disk, const std::string& path);

// Creates the temporary file beside the one it replaces, never following a
// link nor opening what is already there, with the replaced file's
// permissions (and owner, where the program may give it; as root, always).
// When they cannot be kept the file is removed again and the reason says why.
StepResult createExclusive(Disk& disk, const std::string& temporary, const std::string& replaced, FileHandle& file);

// The bytes written to a file so far, exactly as they are on disk.
struct WrittenBytes {
  Checksum checksum;
  std::uint64_t size = 0;
};

// Each gives the system's reason when it fails. Text is written with the
// platform's line ends, and counted in `written` as written.
StepResult writeAll(Disk& disk, FileHandle file, const std::string& temporary, std::string_view text,
                    WrittenBytes& written);
StepResult flushFile(Disk& disk, FileHandle file, const std::string& temporary);
StepResult closeFile(Disk& disk, FileHandle file);
StepResult removeFile(Disk& disk, const std::string& path);
StepResult renameOver(Disk& disk, const std::string& from, const std::string& to);
// Makes a rename or a removal durable: flushes the folder that holds the
// file, or does nothing where renames are written through.
StepResult flushFolderOf(Disk& disk, const std::string& path);

// Whether the platform makes each rename durable as it makes it (Windows
// renames with write-through), so that there is no folder to flush.
extern const bool renamesAreWrittenThrough;
