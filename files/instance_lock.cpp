// Locking a file is the one thing here the standard library cannot do.
#include "files/instance_lock.h"
#include "files/system_message.h"

#include <optional>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

InstanceLockResult outcome(InstanceLock state) { return InstanceLockResult{state, LockObstacle::none, {}}; }

InstanceLockResult obstacle(LockObstacle what, std::string reason = {}) {
  return InstanceLockResult{InstanceLock::unavailable, what, std::move(reason)};
}

std::function<void()>& lookToOpen() {
  static std::function<void()> action;
  return action;
}

void afterFirstLook() {
  if (lookToOpen()) lookToOpen()();
}

}  // namespace

#ifdef _WIN32

namespace {

HANDLE openLockFile(const std::string& path, DWORD access, DWORD creation) {
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     creation, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

}  // namespace

InstanceLockResult lockInstance(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return obstacle(LockObstacle::link);
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return obstacle(LockObstacle::folder);
  afterFirstLook();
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
    return outcome(InstanceLock::taken);   // the handle stays open until the process ends
  }
  const DWORD error = GetLastError();
  CloseHandle(file);
  if (error == ERROR_LOCK_VIOLATION) return outcome(InstanceLock::heldElsewhere);
  return obstacle(LockObstacle::cannotLock, systemMessage(error));
}

#else

namespace {

std::optional<LockObstacle> obstacleOfType(mode_t mode) {
  if (S_ISREG(mode)) return std::nullopt;
  if (S_ISLNK(mode)) return LockObstacle::link;
  if (S_ISDIR(mode)) return LockObstacle::folder;
  return LockObstacle::notAPlainFile;
}

// Never follows a link, and never waits on a named pipe.
int openLockFile(const std::string& path, int access) {
  int descriptor = -1;
  do {
    descriptor = ::open(path.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

InstanceLockResult openFailure(bool existed) {
  if (errno == ELOOP) return obstacle(LockObstacle::link);
  if (errno == EISDIR) return obstacle(LockObstacle::folder);
  return obstacle(existed ? LockObstacle::cannotOpen : LockObstacle::cannotCreate, std::strerror(errno));
}

InstanceLockResult lockOpened(int descriptor) {
  int result = 0;
  do {
    result = ::flock(descriptor, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return outcome(InstanceLock::taken);   // the descriptor stays open until the process ends
  const int error = errno;
  ::close(descriptor);
  if (error == EWOULDBLOCK) return outcome(InstanceLock::heldElsewhere);
  return obstacle(LockObstacle::cannotLock, std::strerror(error));
}

}  // namespace

InstanceLockResult lockInstance(const std::string& path) {
  // What is there is looked at before it is opened: opening a device can
  // already do something.
  struct stat there {};
  const bool existed = ::lstat(path.c_str(), &there) == 0;
  if (existed) {
    if (const auto in = obstacleOfType(there.st_mode)) return obstacle(*in);
  }
  afterFirstLook();
  int descriptor = openLockFile(path, O_RDWR | O_CREAT);
  // A read-only lock file, or another user's in a shared folder, is locked as it is.
  if (descriptor < 0 && existed && (errno == EACCES || errno == EPERM || errno == EROFS))
    descriptor = openLockFile(path, O_RDONLY);
  if (descriptor < 0) return openFailure(existed);
  // Whatever took the name between the look and the opening is checked again.
  if (::fstat(descriptor, &there) != 0) {
    const int error = errno;
    ::close(descriptor);
    return obstacle(LockObstacle::cannotCheck, std::strerror(error));
  }
  if (const auto in = obstacleOfType(there.st_mode)) {
    ::close(descriptor);
    return obstacle(*in);
  }
  return lockOpened(descriptor);
}

#endif

void betweenLockLookAndOpen(std::function<void()> action) { lookToOpen() = std::move(action); }

std::string lockUnavailableMessage(const std::string& path, const InstanceLockResult& result) {
  std::string why;
  std::string whatToDo;
  switch (result.obstacle) {
    case LockObstacle::folder:
      why = path + " is a folder";
      whatToDo = "Move that folder away, then start again.";
      break;
    case LockObstacle::link:
      why = path + " is a symbolic link";
      whatToDo = "Remove the link, then start again.";
      break;
    case LockObstacle::notAPlainFile:
    case LockObstacle::none:
      why = path + " is not a plain file";
      whatToDo = "Remove it, then start again.";
      break;
    case LockObstacle::cannotCreate:
      why = path + " could not be created: " + result.systemReason;
      whatToDo = "Start the program in a folder you may write to.";
      break;
    case LockObstacle::cannotOpen:
      why = path + " could not be opened: " + result.systemReason;
      whatToDo = "Make it readable for you, or remove it, then start again.";
      break;
    case LockObstacle::cannotCheck:
      why = path + " could not be checked: " + result.systemReason;
      whatToDo = "Start the program again.";
      break;
    case LockObstacle::cannotLock:
      why = path + " could not be locked: " + result.systemReason;
      whatToDo = "Keep the accounts in a folder on a disk that allows file locks.";
      break;
  }
  return "The accounts cannot be opened safely: " + why + ", so a second copy could not be kept out.\n" + whatToDo +
         " Nothing was changed.\n";
}
