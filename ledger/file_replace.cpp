// Replacing a file atomically is the one place where the program needs the
// operating system directly: the standard library can neither flush a file
// to disk nor promise an atomic rename onto an existing name everywhere.
#include <cerrno>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "ledger/file_access.h"
#include "ledger/file_operations.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

FileProblem saveProblem(const std::string& path, const std::string& reason) {
  return FileProblem{path, 0, "could not be saved: " + reason};
}

std::string temporaryPathFor(const std::string& path) { return path + ".new"; }

#ifdef _WIN32

std::wstring widened(const std::string& text) {
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string systemMessage(DWORD code) {
  char buffer[256] = {};
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                      0, buffer, sizeof buffer, nullptr);
  std::string message(buffer, length);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
    message.pop_back();
  return message;
}

// Each step that changes the disk goes through the seam that can fail it.
constexpr DWORD failedStepError = ERROR_IO_DEVICE;

bool stepFails(FileOperation operation, const std::string& path, const std::string& target = {}) {
  if (!fileOperationFails(operation, path, target)) return false;
  SetLastError(failedStepError);
  return true;
}

BOOL removeFile(const std::string& path) {
  if (stepFails(FileOperation::remove, path)) return FALSE;
  return DeleteFileW(widened(path).c_str());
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

bool writeAll(HANDLE file, const std::string& path, std::string_view text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - written, 1 << 30));
    DWORD done = 0;
    if (stepFails(FileOperation::write, path)) return false;
    if (!WriteFile(file, text.data() + written, chunk, &done, nullptr)) return false;
    written += done;
  }
  return true;
}

std::optional<FileProblem> writeAndSync(const std::string& temporary, const std::string& path,
                                        const TextPieces& text) {
  HANDLE file = stepFails(FileOperation::create, temporary)
                    ? INVALID_HANDLE_VALUE
                    : CreateFileW(widened(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return saveProblem(path, systemMessage(GetLastError()));
  bool ok = true;
  DWORD error = 0;
  text([&](std::string_view piece) {
    if (ok && !writeAll(file, temporary, withPlatformLineEnds(piece))) {
      ok = false;
      error = GetLastError();
    }
  });
  if (ok && (stepFails(FileOperation::flush, temporary) || !FlushFileBuffers(file))) {
    ok = false;
    error = GetLastError();
  }
  CloseHandle(file);
  if (!ok) return saveProblem(path, systemMessage(error));
  return std::nullopt;
}

std::optional<FileProblem> prepare(const std::string& path, const TextPieces& text) {
  const std::string temporary = temporaryPathFor(path);
  auto problem = writeAndSync(temporary, path, text);
  if (problem) removeFile(temporary);
  return problem;
}

// A plain rename onto an existing name fails on Windows; MoveFileEx replaces it.
std::optional<FileProblem> commit(const std::string& path) {
  const std::string temporary = temporaryPathFor(path);
  if (stepFails(FileOperation::rename, temporary, path) ||
      !MoveFileExW(widened(temporary).c_str(), widened(path).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = GetLastError();
    removeFile(temporary);
    return saveProblem(path, systemMessage(error));
  }
  return std::nullopt;
}

void discard(const std::string& path) { removeFile(temporaryPathFor(path)); }

void removeList(const std::string& list) { removeFile(list); }

#else

// Each step that changes the disk goes through the seam that can fail it.
constexpr int failedStepError = EIO;

bool stepFails(FileOperation operation, const std::string& path, const std::string& target = {}) {
  if (!fileOperationFails(operation, path, target)) return false;
  errno = failedStepError;
  return true;
}

int removeFile(const std::string& path) {
  if (stepFails(FileOperation::remove, path)) return -1;
  return ::unlink(path.c_str());
}

std::optional<FileProblem> writeAll(int descriptor, const std::string& path, const std::string& temporary,
                                    std::string_view text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t done = stepFails(FileOperation::write, temporary)
                             ? -1
                             : ::write(descriptor, text.data() + written, text.size() - written);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return saveProblem(path, done < 0 ? std::strerror(errno) : "nothing could be written");
    written += static_cast<std::size_t>(done);
  }
  return std::nullopt;
}

std::optional<FileProblem> writeAndSync(int descriptor, const std::string& path, const std::string& temporary,
                                        const TextPieces& text) {
  std::optional<FileProblem> problem;
  text([&](std::string_view piece) {
    if (!problem) problem = writeAll(descriptor, path, temporary, piece);
  });
  if (problem) return problem;
  if (stepFails(FileOperation::flush, temporary) || ::fsync(descriptor) != 0)
    return saveProblem(path, std::strerror(errno));
  return std::nullopt;
}

// Makes the rename itself durable by flushing the folder that holds the file.
void syncFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  if (stepFails(FileOperation::folderFlush, folder)) return;
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

// Writes the text to the file's temporary neighbour and flushes it to disk.
std::optional<FileProblem> prepare(const std::string& path, const TextPieces& text) {
  const std::string temporary = temporaryPathFor(path);
  mode_t mode = 0644;
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) mode = existing.st_mode & 07777;

  const int descriptor = stepFails(FileOperation::create, temporary)
                             ? -1
                             : ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
  if (descriptor < 0) return saveProblem(path, std::strerror(errno));
  auto problem = writeAndSync(descriptor, path, temporary, text);
  if (::close(descriptor) != 0 && !problem) problem = saveProblem(path, std::strerror(errno));
  if (problem) removeFile(temporary);
  return problem;
}

std::optional<FileProblem> commit(const std::string& path) {
  const std::string temporary = temporaryPathFor(path);
  if (stepFails(FileOperation::rename, temporary, path) || ::rename(temporary.c_str(), path.c_str()) != 0) {
    auto problem = saveProblem(path, std::strerror(errno));
    removeFile(temporary);
    return problem;
  }
  syncFolderOf(path);
  return std::nullopt;
}

void discard(const std::string& path) { removeFile(temporaryPathFor(path)); }

void removeList(const std::string& list) { removeFile(list); }

#endif

// A folder where the file should be would make its rename fail, perhaps after
// another file of the same change was already renamed; find it beforehand.
std::optional<FileProblem> folderInTheWay(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_directory(path, error)) return std::nullopt;
  return saveProblem(path, std::make_error_code(std::errc::is_a_directory).message());
}

TextPieces wholeText(std::string_view text) {
  return [text](const std::function<void(std::string_view)>& write) { write(text); };
}

// The list of files that change together, beside the first of them.
std::string pendingListFor(const std::string& path) {
  return (std::filesystem::path(path).parent_path() / pendingReplacementsPath).string();
}

void discardAll(std::span<const PiecewiseReplacement> files) {
  for (const PiecewiseReplacement& file : files) discard(file.path);
}

std::optional<FileProblem> commitAll(std::span<const PiecewiseReplacement> files) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (auto problem = commit(files[i].path)) {
      discardAll(files.subspan(i + 1));
      return problem;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<FileProblem> replaceFilesPiecewise(std::span<const PiecewiseReplacement> files) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    auto problem = folderInTheWay(files[i].path);
    if (!problem) problem = prepare(files[i].path, files[i].text);
    if (problem) {
      discardAll(files.first(i));
      return problem;
    }
  }
  if (files.size() < 2) return commitAll(files);
  // Every new file is whole before the list of them is saved; a start after
  // a crash during the renames that follow finishes them from the list.
  const std::string list = pendingListFor(files.front().path);
  std::string names;
  for (const PiecewiseReplacement& file : files) names += file.path + '\n';
  auto problem = prepare(list, wholeText(names));
  if (!problem) problem = commit(list);
  if (problem) {
    discardAll(files);
    return problem;
  }
  problem = commitAll(files);
  removeList(list);
  return problem;
}

void finishPendingReplacements() {
  const FileText list = readFileText(pendingReplacementsPath);
  if (list.missing || list.problem) return;
  std::istringstream names(list.text);
  for (std::string path; std::getline(names, path);) {
    if (!path.empty() && path.back() == '\r') path.pop_back();
    std::error_code ignored;
    if (!path.empty() && std::filesystem::exists(temporaryPathFor(path), ignored)) commit(path);
  }
  removeList(pendingReplacementsPath);
}

std::optional<FileProblem> replaceFiles(std::span<const FileReplacement> files) {
  std::vector<PiecewiseReplacement> pieces;
  pieces.reserve(files.size());
  for (const FileReplacement& file : files) pieces.push_back({file.path, wholeText(file.text)});
  return replaceFilesPiecewise(pieces);
}

// The text is written as it is, never copied.
std::optional<FileProblem> replaceFile(const std::string& path, std::string_view text) {
  const PiecewiseReplacement file{path, wholeText(text)};
  return replaceFilesPiecewise(std::span(&file, 1));
}

std::string failedFileOperationReason() {
#ifdef _WIN32
  return systemMessage(failedStepError);
#else
  return std::strerror(failedStepError);
#endif
}
