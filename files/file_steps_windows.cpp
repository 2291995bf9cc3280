// Replacing a file atomically is the one place where the program needs the
// operating system directly: the standard library can neither flush a file
// to disk nor promise an atomic rename onto an existing name everywhere.
#include <algorithm>

#include "files/file_steps.h"
#include "files/file_steps_platform.h"
#include "files/system_message.h"
#include "files/system_message_windows.h"

// MoveFileEx with MOVEFILE_WRITE_THROUGH already waits for the rename to
// reach the disk: there is no folder to flush.
const bool renamesAreWrittenThrough = true;

namespace {

StepResult systemFailure() { return StepResult::failure(lastFailure()); }

// The attributes of the file it replaces that the new file keeps.
DWORD keptAttributes(const std::string& replaced) {
  const DWORD old = GetFileAttributesW(widePath(replaced).c_str());
  if (old == INVALID_FILE_ATTRIBUTES) return FILE_ATTRIBUTE_NORMAL;
  const DWORD kept = old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
  return kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace

bool isReadOnly(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(widePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// Never opens what is already there: CREATE_NEW fails instead.
StepResult systemCreateExclusive(const std::string& temporary, const std::string& replaced, FileHandle& file) {
  const HANDLE created = CreateFileW(widePath(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     keptAttributes(replaced), nullptr);
  if (created == INVALID_HANDLE_VALUE) return systemFailure();
  file = fileHandleOf(created);
  return {};
}

// Text files on Windows end their lines with carriage return and line feed.
std::string_view withPlatformLineEnds(std::string_view text, std::string& converted) {
  converted.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  return converted;
}

StepResult systemWrite(FileHandle file, std::string_view bytes, std::size_t& done) {
  const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 30));
  DWORD step = 0;
  if (!WriteFile(windowsHandleOf(file), bytes.data(), chunk, &step, nullptr)) return systemFailure();
  done = step;
  return {};
}

StepResult systemFlush(FileHandle file) {
  if (!FlushFileBuffers(windowsHandleOf(file))) return systemFailure();
  return {};
}

StepResult systemClose(FileHandle file) {
  if (!CloseHandle(windowsHandleOf(file))) return systemFailure();
  return {};
}

StepResult systemRemove(const std::string& path) {
  if (!DeleteFileW(widePath(path).c_str())) return systemFailure();
  return {};
}

// A plain rename onto an existing name fails on Windows; MoveFileEx replaces it.
StepResult systemRename(const std::string& from, const std::string& to) {
  if (!MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return systemFailure();
  return {};
}

// Never asked: renames are written through.
StepResult systemFlushFolder(const std::string&) { return {}; }
