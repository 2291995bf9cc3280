// Replacing a file atomically is the one place where the program needs the
// operating system directly: the standard library can neither flush a file
// to disk nor promise an atomic rename onto an existing name everywhere.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/file_steps.h"
#include "files/file_steps_platform.h"
#include "files/system_message.h"

// A rename is made durable by flushing its folder.
const bool renamesAreWrittenThrough = false;

// Read-only as writing in place would find it; a file without any write
// permission counts as read-only even for root, who could write it anyway.
bool isReadOnly(const std::string& path) {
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

int descriptorOf(FileHandle file) { return static_cast<int>(file); }

}  // namespace

// Never follows a link nor opens what is already there: O_EXCL fails instead.
StepResult systemCreateExclusive(const std::string& temporary, const std::string& replaced, FileHandle& file) {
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

// POSIX text files end their lines with a line feed alone, as given.
std::string_view withPlatformLineEnds(std::string_view text, std::string&) { return text; }

StepResult systemWrite(FileHandle file, std::string_view bytes, std::size_t& done) {
  ssize_t wrote = 0;
  do {
    wrote = ::write(descriptorOf(file), bytes.data(), bytes.size());
  } while (wrote < 0 && errno == EINTR);
  if (wrote < 0) return systemFailure();
  done = static_cast<std::size_t>(wrote);
  return {};
}

StepResult systemFlush(FileHandle file) {
  if (::fsync(descriptorOf(file)) != 0) return systemFailure();
  return {};
}

StepResult systemClose(FileHandle file) {
  if (::close(descriptorOf(file)) != 0) return systemFailure();
  return {};
}

StepResult systemRemove(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return systemFailure();
  return {};
}

StepResult systemRename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return systemFailure();
  return {};
}

StepResult systemFlushFolder(const std::string& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return systemFailure();
  const StepResult result = ::fsync(descriptor) == 0 ? StepResult() : systemFailure();
  ::close(descriptor);
  return result;
}
