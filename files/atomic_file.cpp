#include "files/atomic_file.h"

#include <filesystem>
#include <utility>

#include "files/file_read.h"
#include "files/file_steps.h"
#include "files/name_entry.h"
#include "files/replace_names.h"

namespace fs = std::filesystem;

namespace {

// Only a regular file, or nothing yet, can be replaced: anything else in its
// place would make the rename fail or change something that is not a file.
// Nothing is created through a link that leads nowhere: only a name with no
// entry at all is a file that does not exist yet.
std::optional<FileProblem> unfitToReplace(const std::string& path, const std::string& replaced) {
  const Entry entry = entryAt(replaced);
  if (entry.missing()) return problemOfMissingName(path);
  if (entry.unreadable()) return unreadableStatus(replaced, entry);
  if (entry.type == fs::file_type::directory)
    return saveProblem(path, std::make_error_code(std::errc::is_a_directory).message());
  if (entry.type != fs::file_type::regular) return saveProblem(path, "it is not a regular file");
  if (isReadOnly(replaced)) return saveProblem(path, "it is read-only");
  return std::nullopt;
}

// A temporary file left by an earlier run is removed, never written through:
// it may be a link, a hard link to another file, or a named pipe.
std::optional<FileProblem> removeLeftover(const std::string& temporary) {
  const Entry entry = entryAt(temporary);
  if (entry.missing()) return std::nullopt;
  if (entry.unreadable()) return unreadableStatus(temporary, entry);
  if (auto failure = removeFile(temporary))
    return FileProblem{temporary, 0, "is in the way and could not be removed: " + *failure};
  return std::nullopt;
}

// Hands every piece to the open file, then flushes and closes it; the first
// failure is the one told.
std::optional<std::string> writeWhole(FileHandle file, const std::string& temporary, const TextPieces& text,
                                      WrittenBytes& written) {
  std::optional<std::string> failure;
  text([&](std::string_view piece) {
    if (!failure) failure = writeAll(file, temporary, piece, written);
  });
  if (!failure) failure = flushFile(file, temporary);
  const auto closing = closeFile(file);
  if (!failure) failure = closing;
  return failure;
}

// Whether a file now holds exactly the given bytes, read as every data file is read.
bool holds(const std::string& path, const ContentFingerprint& expected) {
  const ContentReading content = readContentFingerprint(path);
  return content.fingerprint && *content.fingerprint == expected;
}

}  // namespace

TextPieces wholeText(std::string_view text) {
  return [text](const std::function<void(std::string_view)>& write) { write(text); };
}

AtomicFile::AtomicFile(std::string path, std::string replaced, std::string temporary)
    : path_(std::move(path)), replaced_(std::move(replaced)), temporary_(std::move(temporary)) {}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : path_(std::move(other.path_)),
      replaced_(std::move(other.replaced_)),
      temporary_(std::exchange(other.temporary_, {})),
      written_(other.written_) {}

AtomicFile::~AtomicFile() {
  if (!temporary_.empty()) removeFile(temporary_);
}

std::optional<FileProblem> AtomicFile::write(const std::string& path, const std::string& replaced,
                                             const TextPieces& text, std::optional<AtomicFile>& made) {
  if (auto problem = unfitToReplace(path, replaced)) return problem;
  const std::string temporary = temporaryPathFor(replaced);
  if (auto problem = removeLeftover(temporary)) return problem;
  FileHandle file = noFile;
  if (auto failure = createExclusive(temporary, replaced, file))
    return FileProblem{temporary, 0, "could not be created: " + *failure};
  AtomicFile owner(path, replaced, temporary);
  WrittenBytes written;
  if (auto failure = writeWhole(file, temporary, text, written)) return saveProblem(path, *failure);
  owner.written_ = {written.size, written.checksum.value()};
  made.emplace(std::move(owner));
  return std::nullopt;
}

std::optional<std::string> AtomicFile::putInPlace() {
  if (auto failure = renameInPlace(temporary_, replaced_, written_)) return failure;
  temporary_.clear();
  return std::nullopt;
}

void AtomicFile::leaveWaiting() { temporary_.clear(); }

std::optional<std::string> renameInPlace(const std::string& temporary, const std::string& replaced,
                                         const std::optional<ContentFingerprint>& expected) {
  auto failure = renameOver(temporary, replaced);
  if (failure && expected && entryAt(temporary).missing() && holds(replaced, *expected)) failure.reset();
  return failure;
}
