// Replacing a file atomically is the one place where the program needs the
// operating system directly: the standard library can neither flush a file
// to disk nor promise an atomic rename onto an existing name everywhere.
#include "files/file_steps.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/fault_seam.h"
#include "files/system_message.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32

const FileHandle noFile = INVALID_HANDLE_VALUE;

namespace {

constexpr DWORD failedStepError = ERROR_IO_DEVICE;

std::wstring widened(const std::string& text) {
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

bool stepFails(FileOperation operation, const std::string& path, const std::string& target = {}) {
  if (!fileOperationFails(operation, path, target)) return false;
  SetLastError(failedStepError);
  return true;
}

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
  const DWORD old = GetFileAttributesW(widened(replaced).c_str());
  if (old == INVALID_FILE_ATTRIBUTES) return FILE_ATTRIBUTE_NORMAL;
  const DWORD kept = old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
  return kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace

std::string lastFailure() { return systemMessage(GetLastError()); }

bool isReadOnly(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(widened(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// Never opens what is already there: CREATE_NEW fails instead.
std::optional<std::string> createExclusive(const std::string& temporary, const std::string& replaced,
                                           FileHandle& file) {
  file = noFile;
  if (stepFails(FileOperation::create, temporary)) return lastFailure();
  file = CreateFileW(widened(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, keptAttributes(replaced),
                     nullptr);
  if (file == noFile) return lastFailure();
  return std::nullopt;
}

std::optional<std::string> writeAll(FileHandle file, const std::string& temporary, std::string_view text,
                                    WrittenBytes& written) {
  const std::string converted = withPlatformLineEnds(text);
  std::size_t done = 0;
  while (done < converted.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(converted.size() - done, 1 << 30));
    DWORD step = 0;
    if (stepFails(FileOperation::write, temporary) ||
        !WriteFile(file, converted.data() + done, chunk, &step, nullptr))
      return lastFailure();
    written.checksum.add(std::string_view(converted).substr(done, step));
    written.size += step;
    done += step;
  }
  return std::nullopt;
}

std::optional<std::string> flushFile(FileHandle file, const std::string& temporary) {
  if (stepFails(FileOperation::flush, temporary) || !FlushFileBuffers(file)) return lastFailure();
  return std::nullopt;
}

std::optional<std::string> closeFile(FileHandle file) {
  if (!CloseHandle(file)) return lastFailure();
  return std::nullopt;
}

std::optional<std::string> removeFile(const std::string& path) {
  if (stepFails(FileOperation::remove, path) || !DeleteFileW(widened(path).c_str())) return lastFailure();
  return std::nullopt;
}

// A plain rename onto an existing name fails on Windows; MoveFileEx replaces it.
std::optional<std::string> renameOver(const std::string& from, const std::string& to) {
  if (stepFails(FileOperation::rename, from, to) ||
      !MoveFileExW(widened(from).c_str(), widened(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return lastFailure();
  return std::nullopt;
}

// MoveFileEx with MOVEFILE_WRITE_THROUGH already waits for the rename to reach the disk.
std::optional<std::string> flushFolderOf(const std::string&) { return std::nullopt; }

#else

const FileHandle noFile = -1;

namespace {

constexpr int failedStepError = EIO;

bool stepFails(FileOperation operation, const std::string& path, const std::string& target = {}) {
  if (!fileOperationFails(operation, path, target)) return false;
  errno = failedStepError;
  return true;
}

}  // namespace

std::string lastFailure() { return std::strerror(errno); }

// Read-only as writing in place would find it; a file without any write
// permission counts as read-only even for root, who could write it anyway.
bool isReadOnly(const std::string& path) {
  struct stat existing {};
  if (::stat(path.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode)) return false;
  return (existing.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

namespace {

// Gives the new file the old one's owner and exact mode (no umask). Only
// root may give a file to another owner: anyone else keeps it as theirs, but
// root's failure, like any failure to keep the mode, refuses the change.
std::optional<std::string> keepOwnerAndMode(int descriptor, const struct stat& old) {
  if (::fchown(descriptor, old.st_uid, old.st_gid) != 0 && ::geteuid() == 0)
    return "its owner could not be kept: " + lastFailure();
  if (::fchmod(descriptor, old.st_mode & 07777) != 0) return "its permissions could not be kept: " + lastFailure();
  return std::nullopt;
}

}  // namespace

// Never follows a link nor opens what is already there: O_EXCL fails instead.
std::optional<std::string> createExclusive(const std::string& temporary, const std::string& replaced,
                                           FileHandle& file) {
  file = noFile;
  if (stepFails(FileOperation::create, temporary)) return lastFailure();
  struct stat old {};
  const bool found = ::stat(replaced.c_str(), &old) == 0;
  if (!found && errno != ENOENT) return "its permissions could not be read: " + lastFailure();
  const bool keeps = found && S_ISREG(old.st_mode);
  const int descriptor =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, keeps ? 0600 : 0644);
  if (descriptor < 0) return lastFailure();
  if (const auto failure = keeps ? keepOwnerAndMode(descriptor, old) : std::nullopt) {
    ::close(descriptor);
    ::unlink(temporary.c_str());
    return failure;
  }
  file = descriptor;
  return std::nullopt;
}

std::optional<std::string> writeAll(FileHandle descriptor, const std::string& temporary, std::string_view text,
                                    WrittenBytes& written) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t done = stepFails(FileOperation::write, temporary)
                             ? -1
                             : ::write(descriptor, text.data() + sent, text.size() - sent);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return lastFailure();
    if (done == 0) return "nothing could be written";
    written.checksum.add(text.substr(sent, static_cast<std::size_t>(done)));
    written.size += static_cast<std::uint64_t>(done);
    sent += static_cast<std::size_t>(done);
  }
  return std::nullopt;
}

std::optional<std::string> flushFile(FileHandle descriptor, const std::string& temporary) {
  if (stepFails(FileOperation::flush, temporary) || ::fsync(descriptor) != 0) return lastFailure();
  return std::nullopt;
}

std::optional<std::string> closeFile(FileHandle descriptor) {
  if (::close(descriptor) != 0) return lastFailure();
  return std::nullopt;
}

std::optional<std::string> removeFile(const std::string& path) {
  if (stepFails(FileOperation::remove, path) || ::unlink(path.c_str()) != 0) return lastFailure();
  return std::nullopt;
}

std::optional<std::string> renameOver(const std::string& from, const std::string& to) {
  if (stepFails(FileOperation::rename, from, to) || ::rename(from.c_str(), to.c_str()) != 0) return lastFailure();
  return std::nullopt;
}

// Makes a rename or removal durable by flushing the folder that holds the file.
std::optional<std::string> flushFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  if (stepFails(FileOperation::folderFlush, folder)) return lastFailure();
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return lastFailure();
  const bool flushed = ::fsync(descriptor) == 0;
  const std::string failure = flushed ? std::string() : lastFailure();
  ::close(descriptor);
  if (!flushed) return failure;
  return std::nullopt;
}

#endif

std::string failedFileOperationReason() {
#ifdef _WIN32
  return systemMessage(failedStepError);
#else
  return std::strerror(failedStepError);
#endif
}
