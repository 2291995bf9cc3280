#pragma once

#include <cstdint>

// An open file as the system hands it out: a POSIX file descriptor, or a
// Windows HANDLE held as a number. -1 is no file on both (INVALID_HANDLE_VALUE
// is -1 too).
using FileHandle = std::intptr_t;
inline constexpr FileHandle noFile = -1;

// For the Windows files: the HANDLE a FileHandle holds, and back.
inline void* windowsHandleOf(FileHandle file) { return reinterpret_cast<void*>(file); }
inline FileHandle fileHandleOf(void* handle) { return reinterpret_cast<FileHandle>(handle); }
