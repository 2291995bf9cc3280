// Reading goes through the system's own calls: a standard file stream can
// neither say why a read failed nor tell a failed read from the end of the
// file everywhere.
#include "files/file_read.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "files/name_entry.h"
#include "files/system_message.h"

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

FileProblem cannotRead(const std::string& path, const std::string& reason) {
  return FileProblem{path, 0, "could not be read: " + reason};
}

}  // namespace

std::string withPlainLineEnds(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain += text[i];
  return plain;
}

FileProblem tooLargeToHold(const std::string& path) {
  return FileProblem{path, 0, "could not be read: it is too large to hold in memory"};
}

InputFile::InputFile(Disk& disk, const std::string& path) : disk_(disk), path_(path) {
  // What is there is looked at before it is opened: opening a device can
  // already do something.
  const DiskCalls& calls = *disk.calls;
  const NameStatus there = calls.status(calls, path, true);
  if (there.error == std::errc::no_such_file_or_directory) {
    takeMissingName();
    return;
  }
  if (there.error) {
    problem_ = cannotRead(path, there.reason);
    return;
  }
  if ((problem_ = notAPlainFile(path, there.type))) return;

  const Opening opening = calls.openForReading(calls, path, file_);
  // Gone since the look: as if it had never been there, unless a link that
  // leads nowhere is left.
  if (opening == Opening::missing) takeMissingName();
  if (opening == Opening::failed) problem_ = cannotRead(path, lastFailureOf(calls));
  if (opening != Opening::opened) return;
  // Whatever took the name between the look and the opening is looked at again.
  std::filesystem::file_type opened = std::filesystem::file_type::unknown;
  if (!calls.describeOpened(calls, file_, opened, size_)) {
    problem_ = cannotRead(path, lastFailureOf(calls));
    return;
  }
  problem_ = notAPlainFile(path, opened);
}

InputFile::~InputFile() {
  if (file_ != noFile) disk_.calls->closeForReading(*disk_.calls, file_);
}

std::optional<FileProblem> InputFile::problem() const { return problem_; }

void InputFile::takeMissingName() {
  problem_ = problemOfMissingName(disk_, path_);
  missing_ = !problem_;
}

std::size_t InputFile::readSome(char* into, std::size_t count) {
  if (problem_ || missing_ || count == 0) return 0;
  const long long got = disk_.calls->read(*disk_.calls, file_, into, count);
  if (got < 0) {
    problem_ = cannotRead(path_, lastFailureOf(*disk_.calls));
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
FileText readUpTo(Disk& disk, const std::string& path, std::size_t limit, bool refuseLarger) {
  InputFile file(disk, path);
  FileText result{{}, file.missing(), file.problem()};
  if (result.missing || result.problem) return result;
  if (refuseLarger && file.size() > static_cast<std::streamoff>(limit))
    return FileText{{}, false, tooLargeToHold(path)};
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

FileText readFileText(Disk& disk, const std::string& path) {
  // Held whole, a file this large would fill memory byte by byte first.
  constexpr std::size_t largestWhole = 64 * 1024 * 1024;
  return readUpTo(disk, path, largestWhole, true);
}

FileText readFileStart(Disk& disk, const std::string& path, std::size_t limit) {
  return readUpTo(disk, path, limit, false);
}
