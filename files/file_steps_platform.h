#pragma once

// What file_steps.cpp asks of its platform file (file_steps_posix.cpp,
// file_steps_windows.cpp): the system calls only. The fault seam and the
// recording of the steps are in file_steps.cpp, once for every platform.
#include <cstddef>
#include <string>
#include <string_view>

#include "files/file_handle.h"
#include "files/step_result.h"

StepResult systemCreateExclusive(const std::string& temporary, const std::string& replaced, FileHandle& file);

// The text as the platform's text files have it: `text` itself, or its copy
// with converted line ends kept in `converted`.
std::string_view withPlatformLineEnds(std::string_view text, std::string& converted);

// Writes some of the bytes, at least one unless it fails; `done` says how many.
StepResult systemWrite(FileHandle file, std::string_view bytes, std::size_t& done);

StepResult systemFlush(FileHandle file);
StepResult systemClose(FileHandle file);
StepResult systemRemove(const std::string& path);
StepResult systemRename(const std::string& from, const std::string& to);

// Flushes the folder (as flushFolderOf names it, ending in '/').
StepResult systemFlushFolder(const std::string& folder);
