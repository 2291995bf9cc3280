#pragma once

// The operating system's steps that reading a file takes, for file_read.cpp,
// in the platform's file (platform_posix.cpp, platform_windows.cpp).
// When one fails, lastFailure() (system_message.h) gives the system's reason.
#include <cstddef>
#include <filesystem>
#include <ios>
#include <string>

#include "files/file_handle.h"

enum class Opening { opened, missing, failed };

// Opens a file for reading only. Never waits on a named pipe. On Windows
// others may still write, rename over or remove the file while it is open
// (delete sharing), so a menu in another window can save while a report reads.
Opening openForReading(const std::string& path, FileHandle& file);

// The kind of file that was opened and its size; false when they cannot be told.
bool describeOpened(FileHandle file, std::filesystem::file_type& type, std::streamoff& size);

// Reads up to `count` bytes: the number read, 0 at the end of the file, or -1
// when the read failed.
long long readFromFile(FileHandle file, char* into, std::size_t count);

void closeForReading(FileHandle file);

// The largest read asked of the system at once.
inline constexpr std::size_t largestRead = std::size_t{1} << 30;
