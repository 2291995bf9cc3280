// Locking a file is the one thing here the standard library cannot do.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

InstanceLockResult lockOpened(int descriptor) {
  int result = 0;
  do {
    result = ::flock(descriptor, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return outcome(InstanceLock::taken);  // the descriptor stays open until the process ends
  const int error = errno;
  ::close(descriptor);
  if (error == EWOULDBLOCK) return outcome(InstanceLock::heldElsewhere);
  return obstacle(LockObstacle::cannotLock, std::strerror(error));
}

}  // namespace

InstanceLockResult lockInstance(Disk& disk, const std::string& path) {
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
  return lockOpened(descriptor);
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
