/*
 * Reads files through POSIX descriptors: openForReading() fills the handle that the describing,
 * reading and closing functions turn back into a descriptor. A failed call leaves its cause in
 * errno.
 */
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/read_steps.h"

namespace {

int descriptorOf(FileHandle file) { return static_cast<int>(file); }

}  // namespace

// Opening never waits on a named pipe; reading a plain file is not changed by it.
Opening openForReading(const std::string& path, FileHandle& file) {
  int descriptor = -1;
  // A signal can interrupt the open before it is done; only EINTR is tried again, and any other
  // error ends the loop.
  do {
    descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  file = descriptor;
  if (descriptor >= 0) return Opening::opened;
  return errno == ENOENT ? Opening::missing : Opening::failed;
}

bool describeOpened(FileHandle file, std::filesystem::file_type& type, std::streamoff& size) {
  struct stat status {};
  if (::fstat(descriptorOf(file), &status) != 0) return false;
  using std::filesystem::file_type;
  type = S_ISREG(status.st_mode)    ? file_type::regular
         : S_ISDIR(status.st_mode)  ? file_type::directory
         : S_ISFIFO(status.st_mode) ? file_type::fifo
         : S_ISCHR(status.st_mode)  ? file_type::character
         : S_ISBLK(status.st_mode)  ? file_type::block
                                    : file_type::unknown;
  size = static_cast<std::streamoff>(status.st_size);
  return true;
}

long long readFromFile(FileHandle file, char* into, std::size_t count) {
  ssize_t got = -1;
  do {
    // The cap limits one request to 1 GiB, so a larger count can come back short before the end of
    // the file.
    got = ::read(descriptorOf(file), into, std::min(count, largestRead));
  } while (got < 0 && errno == EINTR);
  return got;
}

void closeForReading(FileHandle file) { ::close(descriptorOf(file)); }
