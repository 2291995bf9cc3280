// Replacing a file atomically is the one place where the program needs the
// operating system directly: the standard library can neither flush a file
// to disk nor promise an atomic rename onto an existing name everywhere.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/fault_seam.h"
#include "files/file_steps.h"
#include "files/system_message.h"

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
StepResult createExclusive(const std::string& temporary, const std::string& replaced, FileHandle& file) {
  file = noFile;
  if (stepFails(FileStep::create, temporary)) return StepResult::failure(failedStepReason());
  struct stat old {};
  const bool found = ::stat(replaced.c_str(), &old) == 0;
  if (!found && errno != ENOENT) return StepResult::failure("its permissions could not be read: " + lastFailure());
  const bool keeps = found && S_ISREG(old.st_mode);
  const int descriptor =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, keeps ? 0600 : 0644);
  if (descriptor < 0) return StepResult::failure(lastFailure());
  if (const StepResult kept = keeps ? keepOwnerAndMode(descriptor, old) : StepResult(); kept.failed()) {
    ::close(descriptor);
    ::unlink(temporary.c_str());
    return kept;
  }
  file = descriptor;
  return {};
}

StepResult writeAll(FileHandle file, const std::string& temporary, std::string_view text, WrittenBytes& written) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    if (stepFails(FileStep::write, temporary)) return StepResult::failure(failedStepReason());
    const ssize_t done = ::write(descriptorOf(file), text.data() + sent, text.size() - sent);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return StepResult::failure(lastFailure());
    if (done == 0) return StepResult::failure("nothing could be written");
    written.checksum.add(text.substr(sent, static_cast<std::size_t>(done)));
    written.size += static_cast<std::uint64_t>(done);
    sent += static_cast<std::size_t>(done);
  }
  return {};
}

StepResult flushFile(FileHandle file, const std::string& temporary) {
  if (stepFails(FileStep::flush, temporary)) return StepResult::failure(failedStepReason());
  if (::fsync(descriptorOf(file)) != 0) return StepResult::failure(lastFailure());
  return {};
}

StepResult closeFile(FileHandle file) {
  if (::close(descriptorOf(file)) != 0) return StepResult::failure(lastFailure());
  return {};
}

StepResult removeFile(const std::string& path) {
  if (stepFails(FileStep::remove, path)) return StepResult::failure(failedStepReason());
  if (::unlink(path.c_str()) != 0) return StepResult::failure(lastFailure());
  return {};
}

StepResult renameOver(const std::string& from, const std::string& to) {
  if (stepFails(FileStep::rename, from, to)) return StepResult::failure(failedStepReason());
  if (::rename(from.c_str(), to.c_str()) != 0) return StepResult::failure(lastFailure());
  return {};
}

// Makes a rename or removal durable by flushing the folder that holds the file.
StepResult flushFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  if (stepFails(FileStep::folderFlush, folder)) return StepResult::failure(failedStepReason());
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return StepResult::failure(lastFailure());
  const bool flushed = ::fsync(descriptor) == 0;
  const StepResult result = flushed ? StepResult() : StepResult::failure(lastFailure());
  ::close(descriptor);
  return result;
}
