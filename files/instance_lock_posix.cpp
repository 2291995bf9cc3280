// Locking a file is the one thing here the standard library cannot do.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/instance_lock.h"
#include "files/instance_lock_platform.h"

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

// A lock on the descriptor, without waiting: taken, held by another copy,
// or refused with the system's reason.
int lockDescriptor(int descriptor) {
  int result = 0;
  do {
    result = ::flock(descriptor, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

InstanceLockResult lockOpened(Disk& disk, const std::string& path, int descriptor, const struct stat& opened) {
  const int error = lockDescriptor(descriptor);
  if (error == 0) {
    // The descriptor stays open until the process ends.
    disk.heldLock =
        Disk::HeldLock{path, static_cast<std::uint64_t>(opened.st_dev), static_cast<std::uint64_t>(opened.st_ino)};
    return outcome(InstanceLock::taken);
  }
  ::close(descriptor);
  if (error == EWOULDBLOCK) return outcome(InstanceLock::heldElsewhere);
  return obstacle(LockObstacle::cannotLock, std::strerror(error));
}

std::string folderOfLock(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}

// The folder's lock, which a removed lock file cannot lose: -1 when it is
// held, with the descriptor that holds it in `held`. A folder that cannot
// be opened or locked for any other reason (one the user may not read, a
// file system that locks no folders) is left to the lock file.
int lockFolderOf(const std::string& path, int& held) {
  held = -1;
  int descriptor = -1;
  do {
    descriptor = ::open(folderOfLock(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return 0;
  const int error = lockDescriptor(descriptor);
  if (error == 0) {
    held = descriptor;  // stays open until the process ends
    return 0;
  }
  ::close(descriptor);
  return error == EWOULDBLOCK ? -1 : 0;
}

InstanceLockResult lockTheFile(Disk& disk, const std::string& path) {
  // What is there is looked at before it is opened: opening a device can
  // already do something.
  struct stat there {};
  const bool existed = ::lstat(path.c_str(), &there) == 0;
  if (existed) {
    if (const auto in = obstacleOfType(there.st_mode)) return obstacle(*in);
  }
  afterFirstLook(disk);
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
  return lockOpened(disk, path, descriptor, there);
}

}  // namespace

InstanceLockResult lockInstance(Disk& disk, const std::string& path) {
  // The folder first: a copy kept out by it never makes a lock file that the
  // copy holding the folder would then take for another's.
  int folder = -1;
  if (lockFolderOf(path, folder) != 0) return outcome(InstanceLock::heldElsewhere);
  InstanceLockResult result = lockTheFile(disk, path);
  if (result.state != InstanceLock::taken && folder >= 0) ::close(folder);
  return result;
}

ChangeResult heldLockStillNamed(const Disk& disk) {
  if (!disk.heldLock) return {};
  const Disk::HeldLock& held = *disk.heldLock;
  struct stat there {};
  if (::lstat(held.path.c_str(), &there) != 0) {
    if (errno == ENOENT) return heldLockProblem(held.path, LockNamed::removed);
    return heldLockProblem(held.path, LockNamed::cannotCheck, std::strerror(errno));
  }
  if (static_cast<std::uint64_t>(there.st_dev) != held.device || static_cast<std::uint64_t>(there.st_ino) != held.inode)
    return heldLockProblem(held.path, LockNamed::replaced);
  return {};
}

bool lockHeldElsewhere(const std::string& path) {
  struct stat there {};
  if (::lstat(path.c_str(), &there) != 0 || !S_ISREG(there.st_mode)) return false;
  const int descriptor = openLockFile(path, O_RDONLY);
  if (descriptor < 0) return false;
  int result = 0;
  do {
    result = ::flock(descriptor, LOCK_SH | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  const bool held = result != 0 && errno == EWOULDBLOCK;
  ::close(descriptor);  // which lets the shared lock go
  return held;
}
