// Replacing files atomically, one at a time or several as one change. The
// operating system's own steps are in file_steps.cpp.
#include "files/file_replace.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "files/checksum.h"
#include "files/file_fingerprint.h"
#include "files/file_read.h"
#include "files/file_steps.h"
#include "files/name_entry.h"
#include "files/own_files.h"

namespace fs = std::filesystem;

namespace {

std::string temporaryPathFor(const std::string& path) { return path + ".new"; }

FileProblem saveProblem(const std::string& path, const std::string& reason) {
  return FileProblem{path, 0, "could not be saved: " + reason};
}

// What a new file holds, as written to disk: enough to prove later that a
// file is that new version, whole.
using Fingerprint = ContentFingerprint;

Fingerprint fingerprintOf(const WrittenBytes& written) { return {written.size, written.checksum.value()}; }

// Owns a temporary file from its creation: removes it on every way out,
// unless it was put in place or is left waiting in the list for the next start.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
  TemporaryFile(TemporaryFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  TemporaryFile& operator=(TemporaryFile&&) = delete;
  ~TemporaryFile() {
    if (!path_.empty()) removeFile(path_);
  }
  const std::string& path() const { return path_; }
  void keep() { path_.clear(); }

 private:
  std::string path_;
};

// A new version written whole and flushed, not yet in place.
struct PreparedFile {
  std::string path;      // as the caller names it
  std::string replaced;  // the file that changes: the path, or the file its link leads to
  TemporaryFile temporary;
  Fingerprint written;
};

// The file a replacement changes: the path itself or, for a symbolic link,
// the file at the end of its links, so that the link stays a link.
std::string fileBehind(const std::string& path) {
  constexpr int longestLinkChain = 40;
  fs::path current = path;
  for (int link = 0; link < longestLinkChain; ++link) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(current, error))) break;
    const fs::path target = fs::read_symlink(current, error);
    if (error) break;
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return current.string();
}

// What stands at a name, without following a link. Only "no such file" is
// missing; a status that cannot be read is a problem of its own.
struct Entry {
  fs::file_type type = fs::file_type::none;
  std::error_code error;
  bool missing() const { return type == fs::file_type::not_found; }
  bool unreadable() const { return type == fs::file_type::none || type == fs::file_type::unknown; }
};

Entry entryAt(const std::string& path) {
  Entry entry;
  entry.type = fs::symlink_status(path, entry.error).type();
  if (entry.type == fs::file_type::none && !entry.error) entry.error = std::make_error_code(std::errc::io_error);
  return entry;
}

FileProblem unreadableStatus(const std::string& path, const Entry& entry) {
  return FileProblem{path, 0, "could not be looked at: " + entry.error.message()};
}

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

std::optional<FileProblem> writeNewFile(const std::string& path, const std::string& replaced, const TextPieces& text,
                                        std::optional<TemporaryFile>& owner, Fingerprint& fingerprint) {
  const std::string temporary = temporaryPathFor(replaced);
  if (auto problem = removeLeftover(temporary)) return problem;
  FileHandle file = noFile;
  if (auto failure = createExclusive(temporary, replaced, file))
    return FileProblem{temporary, 0, "could not be created: " + *failure};
  owner.emplace(temporary);
  WrittenBytes written;
  std::optional<std::string> failure;
  text([&](std::string_view piece) {
    if (!failure) failure = writeAll(file, temporary, piece, written);
  });
  if (!failure) failure = flushFile(file, temporary);
  const auto closing = closeFile(file);
  if (!failure) failure = closing;
  if (failure) return saveProblem(path, *failure);
  fingerprint = fingerprintOf(written);
  return std::nullopt;
}

// Writes the new version beside the file that changes and flushes it to disk.
std::optional<FileProblem> prepare(const std::string& path, const std::string& replaced, const TextPieces& text,
                                   std::vector<PreparedFile>& prepared) {
  if (auto problem = unfitToReplace(path, replaced)) return problem;
  std::optional<TemporaryFile> owner;
  Fingerprint written;
  auto problem = writeNewFile(path, replaced, text, owner, written);
  if (!problem) prepared.push_back({path, replaced, std::move(*owner), written});
  return problem;
}

// The size and checksum of a file's bytes as they are on disk, or why they
// could not be read; read as every data file is read.
using FileContent = ContentReading;

FileContent contentOf(const std::string& path) { return readContentFingerprint(path); }

// Whether a file now holds exactly the given bytes. A rename can report a
// failure after it was carried out (a lost reply on a network share).
bool holds(const std::string& path, const Fingerprint& expected) {
  const FileContent content = contentOf(path);
  return content.fingerprint && *content.fingerprint == expected;
}

// Renames a new version into place. A rename that reports a failure counts
// as done when the new version is gone and the file holds exactly it.
std::optional<std::string> renameInPlace(const std::string& temporary, const std::string& replaced,
                                         const std::optional<Fingerprint>& expected) {
  auto failure = renameOver(temporary, replaced);
  if (failure && expected && entryAt(temporary).missing() && holds(replaced, *expected)) failure.reset();
  return failure;
}

// Puts the new version in place; a failure leaves it to its owner.
std::optional<std::string> commit(PreparedFile& file) {
  if (auto failure = renameInPlace(file.temporary.path(), file.replaced, file.written)) return failure;
  file.temporary.keep();
  flushFolderOf(file.replaced);
  return std::nullopt;
}

std::string pathIn(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : (fs::path(folder) / name).string();
}

std::string folderOf(const std::string& path) { return fs::path(path).parent_path().string(); }

std::string nameOf(const std::string& path) { return fs::path(path).filename().string(); }

// The list of a change of several files. Its first line names the format
// and its version; each line after it names one of the program's own data
// files, the size of its new version in bytes and that version's XXH64
// checksum in 16 hexadecimal digits, as xxhsum -H64 prints it:
//   accounts.pending 2
//   savings.txt 1234 0123456789abcdef
// A list of earlier versions of the program holds the bare names only.
constexpr std::string_view listHeader = "accounts.pending 2";

struct PendingEntry {
  std::string name;
  std::optional<Fingerprint> expected;  // unset in a list of bare names
};

struct PendingList {
  bool present = false;
  bool usable = false;
  std::optional<FileProblem> problem;  // it is there but could not be read
  std::vector<PendingEntry> entries;
};

bool isOwnDataFile(const std::string& name) { return ownFileNamed(name) != nullptr; }

std::optional<std::uint64_t> numberIn(std::string_view text, int base) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// "NAME SIZE CHECKSUM", every part as the program writes it.
std::optional<PendingEntry> describedEntry(std::string_view line) {
  constexpr std::size_t checksumDigits = 16;
  const std::size_t first = line.find(' ');
  const std::size_t second = line.find(' ', first == std::string_view::npos ? first : first + 1);
  if (first == std::string_view::npos || second == std::string_view::npos) return std::nullopt;
  const std::string name(line.substr(0, first));
  const auto size = numberIn(line.substr(first + 1, second - first - 1), 10);
  const std::string_view digits = line.substr(second + 1);
  const auto checksum = numberIn(digits, 16);
  if (!isOwnDataFile(name) || !size || !checksum || digits.size() != checksumDigits ||
      checksumText(*checksum) != digits)
    return std::nullopt;
  return PendingEntry{name, Fingerprint{*size, *checksum}};
}

std::optional<std::vector<std::string_view>> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::optional<std::vector<PendingEntry>> entriesIn(std::string_view text) {
  const auto lines = linesOf(text);
  if (!lines || lines->empty()) return std::nullopt;
  std::vector<PendingEntry> entries;
  const bool described = lines->front() == listHeader;
  for (std::size_t i = described ? 1 : 0; i < lines->size(); ++i) {
    const std::string_view line = (*lines)[i];
    std::optional<PendingEntry> entry =
        described
            ? describedEntry(line)
            : (isOwnDataFile(std::string(line)) ? std::optional(PendingEntry{std::string(line), {}}) : std::nullopt);
    if (!entry) return std::nullopt;
    entries.push_back(std::move(*entry));
  }
  if (entries.empty()) return std::nullopt;
  return entries;
}

PendingList readPendingList(const std::string& folder) {
  // Room for every data file's entry many times over; a longer list is not the program's.
  constexpr std::size_t longestList = 4096;
  const std::string path = pathIn(folder, pendingReplacementsPath);
  PendingList list;
  const Entry entry = entryAt(path);
  if (entry.missing()) return list;
  list.present = true;
  if (entry.unreadable()) {
    list.problem = unreadableStatus(path, entry);
    return list;
  }
  if (entry.type == fs::file_type::symlink) {
    // A list behind a link that leads nowhere cannot be read, so no change is
    // made until it is there again or removed.
    std::error_code error;
    if (fs::status(path, error).type() == fs::file_type::not_found) list.problem = problemOfMissingName(path);
    return list;
  }
  if (entry.type != fs::file_type::regular) return list;
  FileText text = readFileStart(path, longestList + 1);
  if (text.problem || text.missing) {
    list.problem = text.problem ? *text.problem : FileProblem{path, 0, "could not be read: it went away"};
    return list;
  }
  if (text.text.size() > longestList) return list;
  auto entries = entriesIn(text.text);
  list.usable = entries.has_value();
  if (entries) list.entries = std::move(*entries);
  return list;
}

std::string listText(const std::vector<PendingEntry>& entries) {
  std::string text = std::string(listHeader) + '\n';
  for (const PendingEntry& entry : entries)
    text +=
        entry.name + ' ' + std::to_string(entry.expected->size) + ' ' + checksumText(entry.expected->checksum) + '\n';
  return text;
}

// A file that a list of bare names calls waiting reads as a whole file of
// its kind: a ledger or the monthly list ending with its end marker, a stamp.
bool readsWhole(const std::string& name, const std::string& path) {
  const FileText file = readFileText(path);
  if (file.missing || file.problem) return false;
  std::string text = file.text;
  std::erase(text, '\r');
  const OwnFile* own = ownFileNamed(name);
  return own && own->readsWhole && own->readsWhole(text);
}

// Where a waiting change of one file stands.
enum class EntryState {
  waiting,     // its new version is beside it, whole: the start puts it in place
  finished,    // the file is that new version; a new version beside it is stale
  notMatching  // neither: never put in place, the user decides
};

struct EntryLook {
  EntryState state = EntryState::notMatching;
  std::string path;       // the file as named in the folder
  std::string replaced;   // the file behind its links
  std::string temporary;  // its new version
  bool temporaryThere = false;
  std::optional<Fingerprint> expected;  // unset in a list of bare names
  std::optional<FileProblem> problem;   // a status or a file that could not be read
};

EntryLook lookAt(const std::string& folder, const PendingEntry& entry) {
  EntryLook look;
  look.path = pathIn(folder, entry.name);
  look.replaced = fileBehind(look.path);
  look.temporary = temporaryPathFor(look.replaced);
  look.expected = entry.expected;
  const Entry waiting = entryAt(look.temporary);
  if (waiting.unreadable()) {
    look.problem = unreadableStatus(look.temporary, waiting);
    return look;
  }
  look.temporaryThere = !waiting.missing();
  const bool regular = waiting.type == fs::file_type::regular;
  if (!entry.expected) {
    if (!look.temporaryThere)
      look.state = EntryState::finished;
    else if (regular && readsWhole(entry.name, look.temporary))
      look.state = EntryState::waiting;
    return look;
  }
  if (regular) {
    const FileContent content = contentOf(look.temporary);
    if (content.problem) {
      look.problem = content.problem;
      return look;
    }
    if (content.fingerprint == entry.expected) {
      look.state = EntryState::waiting;
      return look;
    }
  }
  const FileContent current = contentOf(look.replaced);
  look.problem = current.problem;
  if (current.fingerprint == entry.expected) look.state = EntryState::finished;
  return look;
}

std::string notMatchingReason(const EntryLook& look, const PendingEntry& entry) {
  const std::string name = nameOf(look.temporary);
  if (!look.temporaryThere)
    return "waits with a change to " + entry.name + " whose new version " + name + " is missing, and " + entry.name +
           " is not that change either";
  return "waits with a change to " + entry.name + " that " + name +
         " does not match (it is cut short, changed, from elsewhere or not a plain file)";
}

// The problem that keeps a list from being finished, if any of its files has one.
std::optional<FileProblem> blockingProblem(const std::string& folder, const PendingList& list,
                                           const std::vector<EntryLook>& looks) {
  for (std::size_t i = 0; i < looks.size(); ++i) {
    if (looks[i].problem) return looks[i].problem;
    if (looks[i].state == EntryState::notMatching)
      return FileProblem{pathIn(folder, pendingReplacementsPath), 0,
                         notMatchingReason(looks[i], list.entries[i]) + ", so nothing of it was put in place"};
  }
  return std::nullopt;
}

std::vector<EntryLook> lookAtAll(const std::string& folder, const PendingList& list) {
  std::vector<EntryLook> looks;
  for (const PendingEntry& entry : list.entries) looks.push_back(lookAt(folder, entry));
  return looks;
}

bool allFinished(const std::vector<EntryLook>& looks) {
  return std::all_of(looks.begin(), looks.end(),
                     [](const EntryLook& look) { return !look.problem && look.state == EntryState::finished; });
}

// Puts a list in place, written whole and flushed, and makes that durable.
std::optional<FileProblem> putListInPlace(const std::string& folder, const std::string& text) {
  const std::string path = pathIn(folder, pendingReplacementsPath);
  std::vector<PreparedFile> list;
  if (auto problem = prepare(path, path, wholeText(text), list)) return problem;
  if (auto failure = renameOver(list.front().temporary.path(), path)) return saveProblem(path, *failure);
  list.front().temporary.keep();
  if (auto failure = flushFolderOf(path)) return saveProblem(path, *failure);
  return std::nullopt;
}

// A list whose renames are all done: removed, and the removal made durable,
// before a new temporary file could be taken for one of its waiting files.
std::optional<FileProblem> removeFinishedList(const std::string& folder) {
  const std::string path = pathIn(folder, pendingReplacementsPath);
  auto failure = removeFile(path);
  if (!failure) failure = flushFolderOf(path);
  if (failure) return FileProblem{path, 0, "is left from an earlier change and could not be removed: " + *failure};
  return std::nullopt;
}

// Takes a file's finished entry off a list that still waits, durably, so
// that a later change of that file is never taken for the waiting one.
std::optional<FileProblem> takeOffList(const std::string& folder, const PendingList& list, const std::string& name) {
  std::vector<PendingEntry> rest;
  for (const PendingEntry& entry : list.entries)
    if (entry.name != name) rest.push_back(entry);
  if (rest.size() == list.entries.size()) return std::nullopt;
  if (std::any_of(rest.begin(), rest.end(), [](const PendingEntry& entry) { return !entry.expected; }))
    return FileProblem{pathIn(folder, pendingReplacementsPath), 0,
                       "holds an earlier change that waits to be completed at the next start"};
  return putListInPlace(folder, listText(rest));
}

std::optional<std::size_t> entryFor(const PendingList& list, const std::string& name) {
  for (std::size_t i = 0; i < list.entries.size(); ++i)
    if (list.entries[i].name == name) return i;
  return std::nullopt;
}

// An earlier change still waiting to be completed forbids changing its
// files (completing it would undo the change) and any change of several
// files (its list would take the place of the waiting one). A waiting new
// version is never replaced, emptied or removed by a later change.
std::optional<FileProblem> earlierChangeInTheWay(std::span<const PiecewiseReplacement> files) {
  const std::string folder = folderOf(files.front().path);
  const std::string listPath = pathIn(folder, pendingReplacementsPath);
  const PendingList list = readPendingList(folder);
  if (list.problem) return list.problem;
  if (!list.present) return std::nullopt;
  const std::string name = nameOf(files.front().path);
  if (!list.usable) {
    if (files.size() > 1)
      return FileProblem{listPath, 0, "could not be used, so no change of several files is made until it is mended"};
    const Entry waiting = entryAt(temporaryPathFor(fileBehind(files.front().path)));
    if (waiting.missing()) return std::nullopt;
    return FileProblem{files.front().path, 0,
                       "is not changed: " + listPath + " could not be used and may name its waiting new version"};
  }
  const std::vector<EntryLook> looks = lookAtAll(folder, list);
  if (allFinished(looks)) return removeFinishedList(folder);
  if (files.size() > 1)
    return FileProblem{listPath, 0, "holds an earlier change that waits to be completed at the next start"};
  const auto index = entryFor(list, name);
  if (!index) return std::nullopt;
  const EntryLook& look = looks[*index];
  if (look.problem) return look.problem;
  if (look.state == EntryState::waiting)
    return FileProblem{files.front().path, 0,
                       "is not changed: an earlier change to it waits to be completed at the next start"};
  if (look.state == EntryState::notMatching)
    return FileProblem{files.front().path, 0,
                       "is not changed: an earlier change to it waits in " + listPath + " and does not match"};
  return takeOffList(folder, list, name);
}

// Saves the list of the files about to be renamed; from then on the change
// counts as made. The new files' creation is made durable first, in each
// folder they are in, so that a list on disk never names a new file that a
// power cut could take away.
std::optional<FileProblem> recordPendingList(const std::vector<PreparedFile>& files) {
  const std::string folder = folderOf(files.front().path);
  const std::string path = pathIn(folder, pendingReplacementsPath);
  std::vector<std::string> flushed;
  for (const PreparedFile& file : files) {
    const std::string fileFolder = folderOf(file.replaced);
    if (std::find(flushed.begin(), flushed.end(), fileFolder) != flushed.end()) continue;
    if (auto failure = flushFolderOf(file.replaced)) return saveProblem(path, *failure);
    flushed.push_back(fileFolder);
  }
  std::vector<PendingEntry> entries;
  for (const PreparedFile& file : files) entries.push_back({nameOf(file.path), file.written});
  std::vector<PreparedFile> list;
  if (auto problem = prepare(path, path, wholeText(listText(entries)), list)) return problem;
  if (auto failure = renameOver(list.front().temporary.path(), path)) return saveProblem(path, *failure);
  list.front().temporary.keep();
  if (auto failure = flushFolderOf(path)) {
    // Not durable: undone, unless the list cannot be removed, when the
    // change stays recorded and the next start completes it.
    if (removeFile(path)) {
      FileProblem problem{path, 0, "could not be made durable: " + *failure};
      problem.recorded = true;
      return problem;
    }
    flushFolderOf(path);
    return saveProblem(path, *failure);
  }
  return std::nullopt;
}

// Renames every new version into place; a failure keeps the list and the
// waiting new versions, for the next start to complete.
std::optional<FileProblem> commitRecorded(std::vector<PreparedFile>& files) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (auto failure = commit(files[i])) {
      for (std::size_t waiting = i; waiting < files.size(); ++waiting) files[waiting].temporary.keep();
      FileProblem problem{files[i].path, 0, "could not be replaced yet: " + *failure};
      problem.recorded = true;
      return problem;
    }
  }
  const std::string list = pathIn(folderOf(files.front().path), pendingReplacementsPath);
  if (!removeFile(list).has_value()) flushFolderOf(list);
  return std::nullopt;
}

// Puts every waiting new version of a list in place and removes the stale
// ones; the list goes once all are done.
std::optional<FileProblem> finishList(const std::string& folder, const std::vector<EntryLook>& looks) {
  for (const EntryLook& look : looks) {
    if (look.state == EntryState::waiting) {
      if (auto failure = renameInPlace(look.temporary, look.replaced, look.expected)) {
        FileProblem problem{look.path, 0, "could not be replaced by its waiting new version: " + *failure};
        problem.recorded = true;
        return problem;
      }
      flushFolderOf(look.replaced);
    } else if (look.temporaryThere && !removeFile(look.temporary)) {
      flushFolderOf(look.temporary);
    }
  }
  const std::string listPath = pathIn(folder, pendingReplacementsPath);
  if (!removeFile(listPath).has_value()) flushFolderOf(listPath);
  return std::nullopt;
}

// A new version that no list names is the remains of a change that never
// finished and was never reported as made: nothing will ever use it.
void removeUnlistedNewVersions(const std::string& folder, const PendingList& list) {
  for (const OwnFile& own : ownFiles()) {
    if (entryFor(list, own.name)) continue;
    const std::string temporary = temporaryPathFor(fileBehind(pathIn(folder, own.name)));
    const Entry entry = entryAt(temporary);
    if (!entry.missing() && !entry.unreadable() && !removeFile(temporary)) flushFolderOf(temporary);
  }
  const std::string listTemporary = temporaryPathFor(pathIn(folder, pendingReplacementsPath));
  if (!entryAt(listTemporary).missing() && !removeFile(listTemporary)) flushFolderOf(listTemporary);
}

}  // namespace

TextPieces wholeText(std::string_view text) {
  return [text](const std::function<void(std::string_view)>& write) { write(text); };
}

std::optional<FileProblem> replaceFilesPiecewise(std::span<const PiecewiseReplacement> files) {
  if (files.empty()) return std::nullopt;
  if (auto problem = earlierChangeInTheWay(files)) return problem;
  std::vector<PreparedFile> prepared;
  prepared.reserve(files.size());
  for (const PiecewiseReplacement& file : files)
    if (auto problem = prepare(file.path, fileBehind(file.path), file.text, prepared)) return problem;
  if (prepared.size() == 1) {
    if (auto failure = commit(prepared.front())) return saveProblem(prepared.front().path, *failure);
    return std::nullopt;
  }
  // Every new file is whole before the list of them is saved; a start after
  // a crash during the renames that follow finishes them from the list.
  if (auto problem = recordPendingList(prepared)) return problem;
  return commitRecorded(prepared);
}

std::optional<FileProblem> finishPendingReplacements(const std::string& folder) {
  const PendingList list = readPendingList(folder);
  if (list.problem) return list.problem;
  if (list.present && !list.usable)
    return FileProblem{pathIn(folder, pendingReplacementsPath), 0,
                       "was not used: it may only name the accounts' own files, one on each line"};
  std::optional<FileProblem> problem;
  if (list.present) {
    const std::vector<EntryLook> looks = lookAtAll(folder, list);
    problem = blockingProblem(folder, list, looks);
    if (!problem) problem = finishList(folder, looks);
  }
  removeUnlistedNewVersions(folder, problem ? list : PendingList{});
  return problem;
}

// The text is written as it is, never copied.
std::optional<FileProblem> replaceFile(const std::string& path, std::string_view text) {
  const PiecewiseReplacement file{path, wholeText(text)};
  return replaceFilesPiecewise(std::span(&file, 1));
}
