#include "files/atomic_file.h"

#include <filesystem>
#include <utility>

#include "files/file_read.h"
#include "files/file_steps.h"
#include "files/name_entry.h"
#include "files/replace_names.h"

namespace fs = std::filesystem;

// Only a regular file, or nothing yet, can be replaced: anything else in its
// place would make the rename fail or change something that is not a file.
// Nothing is created through a link that leads nowhere: only a name with no
// entry at all is a file that does not exist yet.
ChangeResult unfitToReplace(Disk& disk, const std::string& path, const std::string& replaced) {
  const Entry entry = entryAt(disk, replaced);
  if (entry.missing()) return problemOfMissingName(disk, path);
  if (entry.unreadable()) return unreadableStatus(replaced, entry);
  if (entry.type == fs::file_type::directory)
    return saveProblem(path, std::make_error_code(std::errc::is_a_directory).message());
  if (entry.type != fs::file_type::regular) return saveProblem(path, "it is not a regular file");
  if (isReadOnly(disk, replaced)) return saveProblem(path, "it is read-only");
  return {};
}

namespace {

// A temporary file left by an earlier run is removed, never written through:
// it may be a link, a hard link to another file, or a named pipe.
ChangeResult removeLeftover(Disk& disk, const std::string& temporary) {
  const Entry entry = entryAt(disk, temporary);
  if (entry.missing()) return {};
  if (entry.unreadable()) return unreadableStatus(temporary, entry);
  const StepResult removal = removeFile(disk, temporary);
  if (removal.failed()) return FileProblem{temporary, 0, "is in the way and could not be removed: " + removal.reason()};
  return {};
}

// Hands every piece to the open file, then flushes and closes it; the first
// failure is the one told.
StepResult writeWhole(Disk& disk, FileHandle file, const std::string& temporary, const TextPieces& text,
                      WrittenBytes& written) {
  StepResult result;
  text([&](std::string_view piece) {
    if (result.done()) result = writeAll(disk, file, temporary, piece, written);
  });
  if (result.done()) result = flushFile(disk, file, temporary);
  const StepResult closing = closeFile(disk, file);
  return result.failed() ? result : closing;
}

// Whether a file now holds exactly the given bytes, read as every data file is read.
bool holds(Disk& disk, const std::string& path, const ContentFingerprint& expected) {
  const ContentReading content = readContentFingerprint(disk, path);
  return content.fingerprint && *content.fingerprint == expected;
}

}  // namespace

TextPieces wholeText(std::string_view text) {
  return [text](const std::function<void(std::string_view)>& write) { write(text); };
}

AtomicFile::AtomicFile(Disk& disk, std::string path, std::string replaced, std::string temporary)
    : disk_(&disk), path_(std::move(path)), replaced_(std::move(replaced)), temporary_(std::move(temporary)) {}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : disk_(other.disk_),
      path_(std::move(other.path_)),
      replaced_(std::move(other.replaced_)),
      temporary_(std::exchange(other.temporary_, {})),
      written_(other.written_) {}

AtomicFile::~AtomicFile() {
  if (!temporary_.empty()) bestEffort(removeFile(*disk_, temporary_));
}

ChangeResult AtomicFile::write(Disk& disk, const std::string& path, const std::string& replaced, const TextPieces& text,
                               std::optional<AtomicFile>& made) {
  if (ChangeResult fit = unfitToReplace(disk, path, replaced); fit.failed()) return fit;
  const std::string temporary = temporaryPathFor(replaced);
  if (ChangeResult cleared = removeLeftover(disk, temporary); cleared.failed()) return cleared;
  FileHandle file = noFile;
  if (const StepResult created = createExclusive(disk, temporary, replaced, file); created.failed())
    return FileProblem{temporary, 0, "could not be created: " + created.reason()};
  AtomicFile owner(disk, path, replaced, temporary);
  WrittenBytes written;
  if (const StepResult whole = writeWhole(disk, file, temporary, text, written); whole.failed())
    return saveProblem(path, whole.reason());
  owner.written_ = {written.size, written.checksum.value()};
  made.emplace(std::move(owner));
  return {};
}

StepResult AtomicFile::putInPlace() {
  StepResult rename = renameInPlace(*disk_, temporary_, replaced_, written_);
  if (rename.done()) temporary_.clear();
  return rename;
}

void AtomicFile::leaveWaiting() { temporary_.clear(); }

StepResult renameInPlace(Disk& disk, const std::string& temporary, const std::string& replaced,
                         const std::optional<ContentFingerprint>& expected) {
  StepResult rename = renameOver(disk, temporary, replaced);
  if (rename.failed() && expected && entryAt(disk, temporary).missing() && holds(disk, replaced, *expected)) return {};
  return rename;
}

void removeLeftBehind(Disk& disk, const std::string& path) {
  if (removeFile(disk, path).done()) bestEffort(flushFolderOf(disk, path));
}
