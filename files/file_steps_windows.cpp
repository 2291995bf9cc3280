// Replacing a file atomically is the one place where the program needs the
// operating system directly: the standard library can neither flush a file
// to disk nor promise an atomic rename onto an existing name everywhere.
#include <algorithm>

#include "files/fault_seam.h"
#include "files/file_steps.h"
#include "files/system_message.h"
#include "files/system_message_windows.h"

namespace {

// Text files on Windows end their lines with carriage return and line feed.
std::string withPlatformLineEnds(std::string_view text) {
  std::string converted;
  converted.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  return converted;
}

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
StepResult createExclusive(const std::string& temporary, const std::string& replaced, FileHandle& file) {
  file = noFile;
  if (stepFails(FileStep::create, temporary)) return StepResult::failure(failedStepReason());
  const HANDLE created = CreateFileW(widePath(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     keptAttributes(replaced), nullptr);
  if (created == INVALID_HANDLE_VALUE) return StepResult::failure(lastFailure());
  file = fileHandleOf(created);
  return {};
}

StepResult writeAll(FileHandle file, const std::string& temporary, std::string_view text, WrittenBytes& written) {
  const std::string converted = withPlatformLineEnds(text);
  std::size_t done = 0;
  while (done < converted.size()) {
    if (stepFails(FileStep::write, temporary)) return StepResult::failure(failedStepReason());
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(converted.size() - done, 1 << 30));
    DWORD step = 0;
    if (!WriteFile(windowsHandleOf(file), converted.data() + done, chunk, &step, nullptr))
      return StepResult::failure(lastFailure());
    written.checksum.add(std::string_view(converted).substr(done, step));
    written.size += step;
    done += step;
  }
  return {};
}

StepResult flushFile(FileHandle file, const std::string& temporary) {
  if (stepFails(FileStep::flush, temporary)) return StepResult::failure(failedStepReason());
  if (!FlushFileBuffers(windowsHandleOf(file))) return StepResult::failure(lastFailure());
  return {};
}

StepResult closeFile(FileHandle file) {
  if (!CloseHandle(windowsHandleOf(file))) return StepResult::failure(lastFailure());
  return {};
}

StepResult removeFile(const std::string& path) {
  if (stepFails(FileStep::remove, path)) return StepResult::failure(failedStepReason());
  if (!DeleteFileW(widePath(path).c_str())) return StepResult::failure(lastFailure());
  return {};
}

// A plain rename onto an existing name fails on Windows; MoveFileEx replaces it.
StepResult renameOver(const std::string& from, const std::string& to) {
  if (stepFails(FileStep::rename, from, to)) return StepResult::failure(failedStepReason());
  if (!MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return StepResult::failure(lastFailure());
  return {};
}

// MoveFileEx with MOVEFILE_WRITE_THROUGH already waits for the rename to reach the disk.
StepResult flushFolderOf(const std::string&) { return {}; }
