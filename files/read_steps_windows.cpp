#include <algorithm>
#include <cstdint>

#include "files/read_steps.h"
#include "files/system_message_windows.h"

// Shares reading, writing and deleting with everyone else, so that the
// program's own rename over the file from another window goes through while
// it is open here.
Opening openForReading(const std::string& path, FileHandle& file) {
  const HANDLE opened =
      CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  file = fileHandleOf(opened);
  if (opened != INVALID_HANDLE_VALUE) return Opening::opened;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Opening::missing : Opening::failed;
}

bool describeOpened(FileHandle file, std::filesystem::file_type& type, std::streamoff& size) {
  using std::filesystem::file_type;
  const HANDLE handle = windowsHandleOf(file);
  // An unknown kind is told from a failure by the error it leaves.
  SetLastError(NO_ERROR);
  const DWORD kind = GetFileType(handle);
  if (kind == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) return false;
  size = 0;
  if (kind != FILE_TYPE_DISK) {
    type = kind == FILE_TYPE_CHAR   ? file_type::character
           : kind == FILE_TYPE_PIPE ? file_type::fifo
                                    : file_type::unknown;
    return true;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle, &information)) return false;
  type = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? file_type::directory : file_type::regular;
  size = static_cast<std::streamoff>((std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow);
  return true;
}

long long readFromFile(FileHandle file, char* into, std::size_t count) {
  DWORD got = 0;
  if (!ReadFile(windowsHandleOf(file), into, static_cast<DWORD>(std::min(count, largestRead)), &got, nullptr))
    return -1;
  return got;
}

void closeForReading(FileHandle file) { CloseHandle(windowsHandleOf(file)); }
