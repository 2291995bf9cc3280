// Locking a file is the one thing here the standard library cannot do.
#include "files/instance_lock.h"
#include "files/instance_lock_platform.h"
#include "files/system_message_windows.h"

namespace {

HANDLE openLockFile(const std::string& path, DWORD access, DWORD creation) {
  return CreateFileW(widePath(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     creation, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

}  // namespace

InstanceLockResult lockInstance(Disk& disk, const std::string& path) {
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
ChangeResult heldLockStillNamed(const Disk&) { return {}; }
bool lockHeldElsewhere(const std::string& path) {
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
