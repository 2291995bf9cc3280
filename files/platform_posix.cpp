// What this folder asks of a POSIX system, one section per concern; what
// every system shares stays in the folder's other files (platform.h).
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "files/file_steps.h"
#include "files/instance_lock.h"
#include "files/platform.h"
#include "files/system_message.h"

// The system's words for a failure (system_message.h).

std::string lastFailure() { return std::strerror(errno); }

std::string failedStepReason() { return std::strerror(EIO); }

// Replacing a file (file_steps.h): the standard library can neither flush a
// file to disk nor promise an atomic rename onto an existing name everywhere.

// A rename is made durable by flushing its folder.
const bool renamesAreWrittenThrough = false;

// Read-only as writing in place would find it; a file without any write
// permission counts as read-only even for root, who could write it anyway.
bool systemIsReadOnly(const DiskCalls&, const std::string& path) {
  struct stat existing {};
  if (::stat(path.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode)) return false;
  return (existing.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

namespace {

StepResult systemFailure() { return StepResult::failure(lastFailure()); }

// Gives the new file the old one's owner and exact mode (no umask). Only
// root may give a file to another owner: anyone else keeps it as theirs, but
// root's failure, like any failure to keep the mode, refuses the change.
StepResult keepOwnerAndMode(int descriptor, const struct stat& old) {
  if (::fchown(descriptor, old.st_uid, old.st_gid) != 0 && ::geteuid() == 0)
    return StepResult::failure("its owner could not be kept: " + lastFailure());
  if (::fchmod(descriptor, old.st_mode & 07777) != 0)
    return StepResult::failure("its permissions could not be kept: " + lastFailure());
  return {};
}

// The descriptor a FileHandle holds, for replacing and reading alike.
int descriptorOf(FileHandle file) { return static_cast<int>(file); }

}  // namespace

// Never follows a link nor opens what is already there: O_EXCL fails instead.
StepResult systemCreateExclusive(const DiskCalls&, const std::string& temporary, const std::string& replaced,
                                 FileHandle& file) {
  struct stat old {};
  const bool found = ::stat(replaced.c_str(), &old) == 0;
  if (!found && errno != ENOENT) return StepResult::failure("its permissions could not be read: " + lastFailure());
  const bool keeps = found && S_ISREG(old.st_mode);
  const int descriptor =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, keeps ? 0600 : 0644);
  if (descriptor < 0) return systemFailure();
  if (const StepResult kept = keeps ? keepOwnerAndMode(descriptor, old) : StepResult(); kept.failed()) {
    ::close(descriptor);
    ::unlink(temporary.c_str());
    return kept;
  }
  file = descriptor;
  return {};
}

StepResult systemWrite(const DiskCalls&, FileHandle file, std::string_view bytes, std::size_t& done) {
  ssize_t wrote = 0;
  do {
    wrote = ::write(descriptorOf(file), bytes.data(), bytes.size());
  } while (wrote < 0 && errno == EINTR);
  if (wrote < 0) return systemFailure();
  done = static_cast<std::size_t>(wrote);
  return {};
}

StepResult systemFlush(const DiskCalls&, FileHandle file) {
  if (::fsync(descriptorOf(file)) != 0) return systemFailure();
  return {};
}

StepResult systemClose(const DiskCalls&, FileHandle file) {
  if (::close(descriptorOf(file)) != 0) return systemFailure();
  return {};
}

StepResult systemRemove(const DiskCalls&, const std::string& path) {
  if (::unlink(path.c_str()) != 0) return systemFailure();
  return {};
}

StepResult systemRename(const DiskCalls&, const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return systemFailure();
  return {};
}

StepResult systemFlushFolder(const DiskCalls&, const std::string& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return systemFailure();
  const StepResult result = ::fsync(descriptor) == 0 ? StepResult() : systemFailure();
  ::close(descriptor);
  return result;
}

// Reading a file.

namespace {

// The kind of file a mode tells.
std::filesystem::file_type typeOf(mode_t mode) {
  using std::filesystem::file_type;
  return S_ISREG(mode)    ? file_type::regular
         : S_ISDIR(mode)  ? file_type::directory
         : S_ISLNK(mode)  ? file_type::symlink
         : S_ISFIFO(mode) ? file_type::fifo
         : S_ISCHR(mode)  ? file_type::character
         : S_ISBLK(mode)  ? file_type::block
         : S_ISSOCK(mode) ? file_type::socket
                          : file_type::unknown;
}

}  // namespace

// Opening never waits on a named pipe; reading a plain file is not changed by it.
Opening systemOpenForReading(const DiskCalls&, const std::string& path, FileHandle& file) {
  int descriptor = -1;
  do {
    descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  file = descriptor;
  if (descriptor >= 0) return Opening::opened;
  return errno == ENOENT ? Opening::missing : Opening::failed;
}

bool systemDescribeOpened(const DiskCalls&, FileHandle file, std::filesystem::file_type& type, std::streamoff& size) {
  struct stat status {};
  if (::fstat(descriptorOf(file), &status) != 0) return false;
  type = typeOf(status.st_mode);
  size = static_cast<std::streamoff>(status.st_size);
  return true;
}

long long systemRead(const DiskCalls&, FileHandle file, char* into, std::size_t count) {
  ssize_t got = -1;
  do {
    got = ::read(descriptorOf(file), into, std::min(count, largestRead));
  } while (got < 0 && errno == EINTR);
  return got;
}

void systemCloseForReading(const DiskCalls&, FileHandle file) { ::close(descriptorOf(file)); }

// What stands at a name (name_entry.h).

namespace {

// ENOTDIR too: a target whose folder is a file leads nowhere just the same.
bool isNotThere(int error) { return error == ENOENT || error == ENOTDIR; }

NameLook failed() { return NameLook{NameKind::unknown, lastFailure()}; }

// The link's text as it is written, however long.
std::optional<std::string> linkText(const std::string& path, std::size_t size) {
  std::vector<char> text(size + 1);
  while (true) {
    const ssize_t got = ::readlink(path.c_str(), text.data(), text.size());
    if (got < 0) return std::nullopt;
    if (static_cast<std::size_t>(got) < text.size()) return std::string(text.data(), static_cast<std::size_t>(got));
    text.resize(text.size() * 2);
  }
}

// As the standard library's status tells it: a name, or a folder on the way,
// that is not there is not_found, with the system's error kept either way.
NameStatus statusOf(int result, const struct stat& entry) {
  if (result == 0) return NameStatus{typeOf(entry.st_mode), {}, {}};
  const int error = errno;
  NameStatus status{std::filesystem::file_type::none, std::error_code(error, std::generic_category()),
                    std::strerror(error)};
  if (isNotThere(error)) status.type = std::filesystem::file_type::not_found;
  if (error == EOVERFLOW) status.type = std::filesystem::file_type::unknown;
  return status;
}

}  // namespace

NameStatus systemStatus(const DiskCalls&, const std::string& path, bool followLinks) {
  struct stat entry {};
  return statusOf(followLinks ? ::stat(path.c_str(), &entry) : ::lstat(path.c_str(), &entry), entry);
}

FileTimes systemTimes(const DiskCalls&, const std::string& path) {
  struct stat entry {};
  FileTimes times{statusOf(::stat(path.c_str(), &entry), entry), {}, {}};
  if (times.status.error) return times;
  if (S_ISREG(entry.st_mode)) times.size = static_cast<std::uint64_t>(entry.st_size);
  times.modified = ChangeTime{entry.st_mtim.tv_sec} * 1000000000 + entry.st_mtim.tv_nsec;
  return times;
}

std::optional<std::string> systemReadLink(const DiskCalls&, const std::string& path) {
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) return std::nullopt;
  return linkText(path, static_cast<std::size_t>(entry.st_size > 0 ? entry.st_size : 255));
}

std::string systemWorkingFolder(const DiskCalls&) {
  char* folder = ::getcwd(nullptr, 0);
  if (folder == nullptr) return {};
  std::string named = folder;
  std::free(folder);
  return named;
}

NameLook systemLookAtName(const DiskCalls&, const std::string& path) {
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0) return isNotThere(errno) ? NameLook{NameKind::nothing, {}} : failed();
  if (!S_ISLNK(entry.st_mode)) return NameLook{NameKind::other, {}};
  struct stat target {};
  if (::stat(path.c_str(), &target) == 0) return NameLook{NameKind::other, {}};
  if (!isNotThere(errno)) return failed();
  const auto text = linkText(path, static_cast<std::size_t>(entry.st_size > 0 ? entry.st_size : 255));
  if (!text) return isNotThere(errno) ? NameLook{NameKind::nothing, {}} : failed();
  return NameLook{NameKind::linkLeadingNowhere, *text};
}

// The lock (instance_lock.h).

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

InstanceLockResult systemLock(const DiskCalls&, Disk& disk, const std::string& path) {
  // The folder first: a copy kept out by it never makes a lock file that the
  // copy holding the folder would then take for another's.
  int folder = -1;
  if (lockFolderOf(path, folder) != 0) return outcome(InstanceLock::heldElsewhere);
  InstanceLockResult result = lockTheFile(disk, path);
  if (result.state != InstanceLock::taken && folder >= 0) ::close(folder);
  return result;
}

ChangeResult systemHeldLockStillNamed(const DiskCalls&, const Disk& disk) {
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

bool systemLockHeldElsewhere(const DiskCalls&, const std::string& path) {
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

// POSIX text files end their lines with a line feed alone, as given.
std::string_view withPlatformLineEnds(std::string_view text, std::string&) { return text; }

std::string systemLastFailure(const DiskCalls&) { return lastFailure(); }
