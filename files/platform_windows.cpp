// What this folder asks of Windows, one section per concern, through the
// ...W calls with paths made by widePath (platform_windows.h); what every
// system shares stays in the folder's other files (platform.h).
#include "files/platform_windows.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "files/file_steps.h"
#include "files/instance_lock.h"
#include "files/platform.h"
#include "files/system_message.h"

// The system's words for a failure (system_message.h).

std::wstring widePath(const std::string& path) {
  if (path.empty()) return {};
  const int size = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(), size);
  return wide;
}

std::string narrowText(const wchar_t* text, std::size_t length) {
  const int size = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), narrow.data(), size, nullptr, nullptr);
  return narrow;
}

std::string systemMessage(DWORD code) {
  wchar_t buffer[256] = {};
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                      buffer, sizeof buffer / sizeof buffer[0], nullptr);
  std::string message = narrowText(buffer, length);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
    message.pop_back();
  return message;
}

std::string lastFailure() { return systemMessage(GetLastError()); }

std::string failedStepReason() { return systemMessage(ERROR_IO_DEVICE); }

// Replacing a file (file_steps.h): the standard library can neither flush a
// file to disk nor promise an atomic rename onto an existing name everywhere.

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

bool systemIsReadOnly(const DiskCalls&, const std::string& path) {
  const DWORD attributes = GetFileAttributesW(widePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// Never opens what is already there: CREATE_NEW fails instead.
StepResult systemCreateExclusive(const DiskCalls&, const std::string& temporary, const std::string& replaced,
                                 FileHandle& file) {
  const HANDLE created = CreateFileW(widePath(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     keptAttributes(replaced), nullptr);
  if (created == INVALID_HANDLE_VALUE) return systemFailure();
  file = fileHandleOf(created);
  return {};
}

StepResult systemWrite(const DiskCalls&, FileHandle file, std::string_view bytes, std::size_t& done) {
  const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 30));
  DWORD step = 0;
  if (!WriteFile(windowsHandleOf(file), bytes.data(), chunk, &step, nullptr)) return systemFailure();
  done = step;
  return {};
}

StepResult systemFlush(const DiskCalls&, FileHandle file) {
  if (!FlushFileBuffers(windowsHandleOf(file))) return systemFailure();
  return {};
}

StepResult systemClose(const DiskCalls&, FileHandle file) {
  if (!CloseHandle(windowsHandleOf(file))) return systemFailure();
  return {};
}

StepResult systemRemove(const DiskCalls&, const std::string& path) {
  if (!DeleteFileW(widePath(path).c_str())) return systemFailure();
  return {};
}

// A plain rename onto an existing name fails on Windows; MoveFileEx replaces it.
StepResult systemRename(const DiskCalls&, const std::string& from, const std::string& to) {
  if (!MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return systemFailure();
  return {};
}

// Never asked: renames are written through.
StepResult systemFlushFolder(const DiskCalls&, const std::string&) { return {}; }

// Reading a file.

namespace {

// No such file, or no such folder on the way to it: for reading and for
// what stands at a name alike.
bool isNotThere(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

}  // namespace

// Shares reading, writing and deleting with everyone else, so that the
// program's own rename over the file from another window goes through while
// it is open here.
Opening systemOpenForReading(const DiskCalls&, const std::string& path, FileHandle& file) {
  const HANDLE opened =
      CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  file = fileHandleOf(opened);
  if (opened != INVALID_HANDLE_VALUE) return Opening::opened;
  return isNotThere(GetLastError()) ? Opening::missing : Opening::failed;
}

bool systemDescribeOpened(const DiskCalls&, FileHandle file, std::filesystem::file_type& type, std::streamoff& size) {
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

long long systemRead(const DiskCalls&, FileHandle file, char* into, std::size_t count) {
  DWORD got = 0;
  if (!ReadFile(windowsHandleOf(file), into, static_cast<DWORD>(std::min(count, largestRead)), &got, nullptr))
    return -1;
  return got;
}

void systemCloseForReading(const DiskCalls&, FileHandle file) { CloseHandle(windowsHandleOf(file)); }

// What stands at a name (name_entry.h).

namespace {

NameLook failed(DWORD error) { return NameLook{NameKind::unknown, systemMessage(error)}; }

// The start of a reparse point's data as the system gives it, for symbolic
// links and junctions (the driver kit's REPARSE_DATA_BUFFER, which the
// ordinary headers leave out).
struct ReparseHead {
  ULONG tag;
  USHORT dataLength;
  USHORT reserved;
  USHORT substituteOffset;
  USHORT substituteLength;
  USHORT printOffset;
  USHORT printLength;
};

// Where a symbolic link or a junction leads, as it shows it; "somewhere"
// when that cannot be read, so that the link is still reported.
std::string reparseTarget(const std::wstring& path) {
  const std::string unknown = "somewhere";
  const HANDLE link = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (link == INVALID_HANDLE_VALUE) return unknown;
  std::vector<unsigned char> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD got = 0;
  const bool read = DeviceIoControl(link, FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                                    static_cast<DWORD>(data.size()), &got, nullptr);
  CloseHandle(link);
  if (!read || got < sizeof(ReparseHead)) return unknown;
  ReparseHead head{};
  std::memcpy(&head, data.data(), sizeof head);
  // A symbolic link's names follow a field of flags that a junction has not.
  std::size_t names = sizeof head;
  if (head.tag == IO_REPARSE_TAG_SYMLINK)
    names += sizeof(ULONG);
  else if (head.tag != IO_REPARSE_TAG_MOUNT_POINT)
    return unknown;
  // The name shown to users, or else the one the system uses, without its \??\ prefix.
  const bool printed = head.printLength > 0;
  const std::size_t start = names + (printed ? head.printOffset : head.substituteOffset);
  const std::size_t length = printed ? head.printLength : head.substituteLength;
  if (length == 0 || start + length > got) return unknown;
  std::wstring text(length / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), data.data() + start, text.size() * sizeof(wchar_t));
  if (!printed && text.starts_with(L"\\??\\")) text.erase(0, 4);
  return narrowText(text.data(), text.size());
}

}  // namespace

NameLook systemLookAtName(const DiskCalls&, const std::string& path) {
  const std::wstring wide = widePath(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return isNotThere(error) ? NameLook{NameKind::nothing, {}} : failed(error);
  }
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return NameLook{NameKind::other, {}};
  // Opened through the link: only what it leads to can be missing here.
  const HANDLE target = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (target != INVALID_HANDLE_VALUE) {
    CloseHandle(target);
    return NameLook{NameKind::other, {}};
  }
  const DWORD error = GetLastError();
  if (!isNotThere(error)) return failed(error);
  return NameLook{NameKind::linkLeadingNowhere, reparseTarget(wide)};
}

// The lock (instance_lock.h).

namespace {

// Shared for reading and writing but not for deleting: while a copy holds
// the lock file open, no one can remove or rename it, so the lock stays.
HANDLE openLockFile(const std::string& path, DWORD access, DWORD creation) {
  return CreateFileW(widePath(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, creation,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

}  // namespace

InstanceLockResult systemLock(const DiskCalls&, Disk& disk, const std::string& path) {
  const DWORD attributes = GetFileAttributesW(widePath(path).c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return obstacle(LockObstacle::link);
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return obstacle(LockObstacle::folder);
  afterFirstLook(disk);
  HANDLE file = openLockFile(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
  // A read-only lock file, or one the user may only read, is locked as it is.
  if (file == INVALID_HANDLE_VALUE && exists) file = openLockFile(path, GENERIC_READ, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE)
    return obstacle(exists ? LockObstacle::cannotOpen : LockObstacle::cannotCreate, systemMessage(GetLastError()));
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return obstacle(LockObstacle::notAPlainFile);
  }
  OVERLAPPED whole = {};
  if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
    return outcome(InstanceLock::taken);  // the handle stays open until the process ends
  }
  const DWORD error = GetLastError();
  CloseHandle(file);
  if (error == ERROR_LOCK_VIOLATION) return outcome(InstanceLock::heldElsewhere);
  return obstacle(LockObstacle::cannotLock, systemMessage(error));
}

// An open lock file cannot be removed here, so the one taken is the one the
// folder names for as long as this copy runs: nothing is kept to check.
ChangeResult systemHeldLockStillNamed(const DiskCalls&, const Disk&) { return {}; }

bool systemLockHeldElsewhere(const DiskCalls&, const std::string& path) {
  const DWORD attributes = GetFileAttributesW(widePath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)))
    return false;
  HANDLE file = openLockFile(path, GENERIC_READ, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) return false;
  OVERLAPPED whole = {};
  const bool shared = LockFileEx(file, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole);
  const bool held = !shared && GetLastError() == ERROR_LOCK_VIOLATION;
  if (shared) UnlockFileEx(file, 0, 1, 0, &whole);
  CloseHandle(file);
  return held;
}

// Names, through the standard library, which reads links and junctions.

namespace {

// The system's error and its words, as the standard library gives them.
NameStatus statusOf(std::filesystem::file_type type, const std::error_code& error) {
  return NameStatus{type, error, error ? error.message() : std::string()};
}

}  // namespace

NameStatus systemStatus(const DiskCalls&, const std::string& path, bool followLinks) {
  std::error_code error;
  const std::filesystem::file_status status =
      followLinks ? std::filesystem::status(path, error) : std::filesystem::symlink_status(path, error);
  return statusOf(status.type(), error);
}

FileTimes systemTimes(const DiskCalls& self, const std::string& path) {
  FileTimes times{systemStatus(self, path, true), {}, {}};
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (!error) times.size = size;
  const auto modified = std::filesystem::last_write_time(path, error);
  if (!error) times.modified = modified.time_since_epoch().count();
  return times;
}

std::optional<std::string> systemReadLink(const DiskCalls&, const std::string& path) {
  std::error_code error;
  const std::filesystem::path target = std::filesystem::read_symlink(path, error);
  if (error) return std::nullopt;
  return target.string();
}

std::string systemWorkingFolder(const DiskCalls&) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string() : folder.string();
}

std::string systemLastFailure(const DiskCalls&) { return lastFailure(); }

// Text files on Windows end their lines with carriage return and line feed.
std::string_view withPlatformLineEnds(std::string_view text, std::string& converted) {
  converted.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  return converted;
}
