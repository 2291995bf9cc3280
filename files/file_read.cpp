// Reading goes through the system's own calls: a standard file stream can
// neither say why a read failed nor tell a failed read from the end of the
// file everywhere.
#include "files/file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "files/read_steps.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Only a plain file (or a link to one) is ever opened: a named pipe would
// keep the program waiting for a writer, and a device such as /dev/zero
// would never end. Anything else is in the way, like a folder.
std::optional<FileProblem> notAPlainFile(const std::string& path, std::filesystem::file_type type) {
  using std::filesystem::file_type;
  switch (type) {
    case file_type::regular: return std::nullopt;
    case file_type::directory: return FileProblem{path, 0, "could not be read: it is a folder"};
    case file_type::fifo: return FileProblem{path, 0, "could not be read: it is a named pipe"};
    case file_type::block:
    case file_type::character: return FileProblem{path, 0, "could not be read: it is a device"};
    default: return FileProblem{path, 0, "could not be read: it is not a plain file"};
  }
}

FileProblem cannotRead(const std::string& path, int error) {
  return FileProblem{path, 0, "could not be read: " + std::generic_category().message(error)};
}

// The largest read asked of the system at once.
constexpr std::size_t largestRead = std::size_t{1} << 30;

#ifdef _WIN32

int openDescriptor(const std::string& path) { return ::_open(path.c_str(), _O_RDONLY | _O_BINARY); }

long long readDescriptor(int descriptor, char* into, std::size_t count) {
  return ::_read(descriptor, into, static_cast<unsigned>(std::min(count, largestRead)));
}

void closeDescriptor(int descriptor) { ::_close(descriptor); }

// The kind of file and its size, or false when they cannot be told.
bool describeDescriptor(int descriptor, std::filesystem::file_type& type, std::streamoff& size) {
  struct _stat64 status {};
  if (::_fstat64(descriptor, &status) != 0) return false;
  using std::filesystem::file_type;
  type = (status.st_mode & _S_IFMT) == _S_IFREG   ? file_type::regular
         : (status.st_mode & _S_IFMT) == _S_IFDIR ? file_type::directory
         : (status.st_mode & _S_IFMT) == _S_IFCHR ? file_type::character
                                                  : file_type::unknown;
  size = static_cast<std::streamoff>(status.st_size);
  return true;
}

#else

// Opening never waits on a named pipe; reading a plain file is not changed by it.
int openDescriptor(const std::string& path) {
  int descriptor = -1;
  do {
    descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

long long readDescriptor(int descriptor, char* into, std::size_t count) {
  ssize_t got = -1;
  do {
    got = ::read(descriptor, into, std::min(count, largestRead));
  } while (got < 0 && errno == EINTR);
  return got;
}

void closeDescriptor(int descriptor) { ::close(descriptor); }

bool describeDescriptor(int descriptor, std::filesystem::file_type& type, std::streamoff& size) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return false;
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

#endif

}  // namespace

FileProblem tooLargeToHold(const std::string& path) {
  return FileProblem{path, 0, "could not be read: it is too large to hold in memory"};
}

InputFile::InputFile(const std::string& path) : path_(path) {
  // What is there is looked at before it is opened: opening a device can
  // already do something.
  std::error_code error;
  std::filesystem::file_status there;
  if (readStepFails(ReadStep::look, path))
    error = std::error_code(errno, std::generic_category());
  else
    there = std::filesystem::status(path, error);
  if (error == std::errc::no_such_file_or_directory) {
    missing_ = true;
    return;
  }
  if (error) {
    problem_ = cannotRead(path, error.value());
    return;
  }
  if ((problem_ = notAPlainFile(path, there.type()))) return;

  descriptor_ = readStepFails(ReadStep::open, path) ? -1 : openDescriptor(path);
  if (descriptor_ < 0) {
    // Gone since the look: as if it had never been there.
    if (errno == ENOENT)
      missing_ = true;
    else
      problem_ = cannotRead(path, errno);
    return;
  }
  // Whatever took the name between the look and the opening is looked at again.
  std::filesystem::file_type opened = std::filesystem::file_type::unknown;
  if (readStepFails(ReadStep::status, path) || !describeDescriptor(descriptor_, opened, size_)) {
    problem_ = cannotRead(path, errno);
    return;
  }
  problem_ = notAPlainFile(path, opened);
}

InputFile::~InputFile() {
  if (descriptor_ >= 0) closeDescriptor(descriptor_);
}

std::optional<FileProblem> InputFile::problem() const { return problem_; }

std::size_t InputFile::readSome(char* into, std::size_t count) {
  if (problem_ || missing_ || count == 0) return 0;
  const long long got = readStepFails(ReadStep::read, path_) ? -1 : readDescriptor(descriptor_, into, count);
  if (got < 0) {
    problem_ = cannotRead(path_, errno);
    return 0;
  }
  return static_cast<std::size_t>(got);
}

InputFile::Buffer::int_type InputFile::Buffer::underflow() {
  const std::size_t got = file_.readSome(piece_, sizeof piece_);
  if (got == 0) return traits_type::eof();
  setg(piece_, piece_, piece_ + got);
  return traits_type::to_int_type(piece_[0]);
}

// Long reads go straight into the reader's memory, without passing through the piece.
std::streamsize InputFile::Buffer::xsgetn(char* into, std::streamsize count) {
  std::streamsize done = 0;
  while (done < count) {
    if (gptr() < egptr()) {
      const auto held = std::min<std::streamsize>(egptr() - gptr(), count - done);
      std::memcpy(into + done, gptr(), static_cast<std::size_t>(held));
      gbump(static_cast<int>(held));
      done += held;
      continue;
    }
    const std::size_t got = file_.readSome(into + done, static_cast<std::size_t>(count - done));
    if (got == 0) break;
    done += static_cast<std::streamsize>(got);
  }
  return done;
}

namespace {

// Reads at most `limit` bytes of the file, refusing it if it is larger and
// `refuseLarger` says so.
FileText readUpTo(const std::string& path, std::size_t limit, bool refuseLarger) {
  InputFile file(path);
  FileText result{{}, file.missing(), file.problem()};
  if (result.missing || result.problem) return result;
  if (refuseLarger && file.size() > static_cast<std::streamoff>(limit)) return FileText{{}, false, tooLargeToHold(path)};
  try {
    result.text.resize(std::min(limit, static_cast<std::size_t>(file.size())));
    file.stream().read(result.text.data(), static_cast<std::streamsize>(result.text.size()));
    result.text.resize(static_cast<std::size_t>(file.stream().gcount()));
  } catch (const std::bad_alloc&) {
    return FileText{{}, false, tooLargeToHold(path)};
  }
  // A read that failed part-way leaves nothing to go on.
  if ((result.problem = file.problem())) result.text.clear();
  return result;
}

}  // namespace

FileText readFileText(const std::string& path) {
  // Held whole, a file this large would fill memory byte by byte first.
  constexpr std::size_t largestWhole = 64 * 1024 * 1024;
  return readUpTo(path, largestWhole, true);
}

FileText readFileStart(const std::string& path, std::size_t limit) { return readUpTo(path, limit, false); }
