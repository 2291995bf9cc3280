// Replacing files atomically, one at a time or several as one change. The
// operating system's own steps are in file_steps.cpp.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "ledger/date_stamp.h"
#include "ledger/file_replace.h"
#include "ledger/file_steps.h"
#include "ledger/monthly_list.h"
#include "ledger/transaction_ledger.h"

namespace fs = std::filesystem;

namespace {

std::string temporaryPathFor(const std::string& path) { return path + ".new"; }


FileProblem saveProblem(const std::string& path, const std::string& reason) {
  return FileProblem{path, 0, "could not be saved: " + reason};
}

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
  std::string path;       // as the caller names it
  std::string replaced;   // the file that changes: the path, or the file its link leads to
  TemporaryFile temporary;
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

fs::file_type entryType(const std::string& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type();
}

bool entryExists(const std::string& path) {
  const fs::file_type type = entryType(path);
  return type != fs::file_type::not_found && type != fs::file_type::none;
}

// Only a regular file, or nothing yet, can be replaced: anything else in its
// place would make the rename fail or change something that is not a file.
std::optional<FileProblem> unfitToReplace(const std::string& path, const std::string& replaced) {
  const fs::file_type type = entryType(replaced);
  if (type == fs::file_type::not_found || type == fs::file_type::none) return std::nullopt;
  if (type == fs::file_type::directory)
    return saveProblem(path, std::make_error_code(std::errc::is_a_directory).message());
  if (type != fs::file_type::regular) return saveProblem(path, "it is not a regular file");
  if (isReadOnly(replaced)) return saveProblem(path, "it is read-only");
  return std::nullopt;
}

// A temporary file left by an earlier run is removed, never written through:
// it may be a link, a hard link to another file, or a named pipe.
std::optional<FileProblem> removeLeftover(const std::string& temporary) {
  if (!entryExists(temporary)) return std::nullopt;
  if (auto failure = removeFile(temporary))
    return FileProblem{temporary, 0, "is in the way and could not be removed: " + *failure};
  return std::nullopt;
}

std::optional<FileProblem> writeNewFile(const std::string& path, const std::string& replaced,
                                        const TextPieces& text, std::optional<TemporaryFile>& owner) {
  const std::string temporary = temporaryPathFor(replaced);
  if (auto problem = removeLeftover(temporary)) return problem;
  const FileHandle file = createExclusive(temporary, replaced);
  if (file == noFile) return FileProblem{temporary, 0, "could not be created: " + lastFailure()};
  owner.emplace(temporary);
  std::optional<std::string> failure;
  text([&](std::string_view piece) {
    if (!failure) failure = writeAll(file, temporary, piece);
  });
  if (!failure) failure = flushFile(file, temporary);
  const auto closing = closeFile(file);
  if (!failure) failure = closing;
  if (failure) return saveProblem(path, *failure);
  return std::nullopt;
}

// Writes the new version beside the file that changes and flushes it to disk.
std::optional<FileProblem> prepare(const std::string& path, const std::string& replaced, const TextPieces& text,
                                   std::vector<PreparedFile>& prepared) {
  if (auto problem = unfitToReplace(path, replaced)) return problem;
  std::optional<TemporaryFile> owner;
  auto problem = writeNewFile(path, replaced, text, owner);
  if (!problem) prepared.push_back({path, replaced, std::move(*owner)});
  return problem;
}

// Puts the new version in place; a failure leaves it to its owner.
std::optional<std::string> commit(PreparedFile& file) {
  if (auto failure = renameOver(file.temporary.path(), file.replaced)) return failure;
  file.temporary.keep();
  flushFolderOf(file.replaced);
  return std::nullopt;
}

std::string pathIn(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : (fs::path(folder) / name).string();
}

std::string folderOf(const std::string& path) { return fs::path(path).parent_path().string(); }

std::string nameOf(const std::string& path) { return fs::path(path).filename().string(); }

// The list of pending renames holds the bare names of the program's own data
// files, each on a line of its own; a list is used only if it is just that.
struct PendingList {
  bool present = false;
  bool usable = false;
  std::vector<std::string> names;
};

bool isOwnDataFile(const std::string& name) {
  for (const std::string* own :
       {&currentLedgerPath, &savingsLedgerPath, &monthlyListPath, &lastOpenedStampPath, &todayStampPath})
    if (name == *own) return true;
  return false;
}

std::optional<std::vector<std::string>> ownNamesIn(const std::string& text) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) return std::nullopt;
    std::string name = text.substr(start, end - start);
    if (!name.empty() && name.back() == '\r') name.pop_back();
    if (!isOwnDataFile(name)) return std::nullopt;
    names.push_back(std::move(name));
    start = end + 1;
  }
  if (names.empty()) return std::nullopt;
  return names;
}

PendingList readPendingList(const std::string& folder) {
  // Room for every data file's name many times over; a longer list is not the program's.
  constexpr std::uintmax_t longestList = 4096;
  const std::string path = pathIn(folder, pendingReplacementsPath);
  PendingList list;
  const fs::file_type type = entryType(path);
  list.present = type != fs::file_type::not_found && type != fs::file_type::none;
  std::error_code error;
  if (type != fs::file_type::regular || fs::file_size(path, error) > longestList || error) return list;
  std::ifstream file(path, std::ios::binary);
  std::string text(longestList, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (file.bad()) return list;
  text.resize(static_cast<std::size_t>(file.gcount()));
  auto names = ownNamesIn(text);
  list.usable = names.has_value();
  if (names) list.names = std::move(*names);
  return list;
}

bool newVersionWaits(const std::string& folder, const std::string& name) {
  return entryExists(temporaryPathFor(fileBehind(pathIn(folder, name))));
}

bool anyNewVersionWaits(const std::string& folder, const PendingList& list) {
  return std::any_of(list.names.begin(), list.names.end(),
                     [&](const std::string& name) { return newVersionWaits(folder, name); });
}

bool listNames(const PendingList& list, const std::string& name) {
  return std::find(list.names.begin(), list.names.end(), name) != list.names.end();
}

// A list whose renames are all done: removed, and the removal made durable,
// before a new temporary file could be taken for one of its waiting files.
std::optional<FileProblem> removeFinishedList(const std::string& folder) {
  const std::string path = pathIn(folder, pendingReplacementsPath);
  if (auto failure = removeFile(path))
    return FileProblem{path, 0, "is left from an earlier change and could not be removed: " + *failure};
  flushFolderOf(path);
  return std::nullopt;
}

// An earlier change still waiting to be completed forbids changing its
// files (completing it would undo the change) and any change of several
// files (its list would take the place of the waiting one).
std::optional<FileProblem> earlierChangeInTheWay(std::span<const PiecewiseReplacement> files) {
  const std::string folder = folderOf(files.front().path);
  const PendingList list = readPendingList(folder);
  if (!list.present) return std::nullopt;
  if (list.usable && !anyNewVersionWaits(folder, list)) return removeFinishedList(folder);
  const std::string listPath = pathIn(folder, pendingReplacementsPath);
  if (!list.usable) {
    if (files.size() == 1) return std::nullopt;
    return FileProblem{listPath, 0, "could not be used, so no change of several files is made until it is mended"};
  }
  if (files.size() > 1)
    return FileProblem{listPath, 0, "holds an earlier change that waits to be completed at the next start"};
  const std::string name = nameOf(files.front().path);
  if (listNames(list, name) && newVersionWaits(folder, name))
    return FileProblem{files.front().path, 0,
                       "is not changed: an earlier change to it waits to be completed at the next start"};
  return std::nullopt;
}

// Saves the list of the files about to be renamed; from then on the change
// counts as made. Any failure before it is on disk leaves no list behind.
std::optional<FileProblem> recordPendingList(const std::vector<PreparedFile>& files) {
  const std::string path = pathIn(folderOf(files.front().path), pendingReplacementsPath);
  std::string names;
  for (const PreparedFile& file : files) names += nameOf(file.path) + '\n';
  std::vector<PreparedFile> list;
  if (auto problem = prepare(path, path, wholeText(names), list)) return problem;
  if (auto failure = renameOver(list.front().temporary.path(), path)) return saveProblem(path, *failure);
  list.front().temporary.keep();
  if (auto failure = flushFolderOf(path)) {
    removeFile(path);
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
  if (!list.present) return std::nullopt;
  const std::string listPath = pathIn(folder, pendingReplacementsPath);
  if (!list.usable)
    return FileProblem{listPath, 0, "was not used: it may only name the accounts' own files, one on each line"};
  for (const std::string& name : list.names) {
    const std::string path = pathIn(folder, name);
    const std::string replaced = fileBehind(path);
    const std::string temporary = temporaryPathFor(replaced);
    const fs::file_type type = entryType(temporary);
    if (type == fs::file_type::not_found || type == fs::file_type::none) continue;
    std::optional<std::string> failure;
    if (type != fs::file_type::regular) failure = temporary + " is not a regular file";
    if (!failure) failure = renameOver(temporary, replaced);
    if (failure) {
      FileProblem problem{path, 0, "could not be replaced by its waiting new version: " + *failure};
      problem.recorded = true;
      return problem;
    }
    flushFolderOf(replaced);
  }
  if (!removeFile(listPath).has_value()) flushFolderOf(listPath);
  return std::nullopt;
}

std::optional<FileProblem> replaceFiles(std::span<const FileReplacement> files) {
  std::vector<PiecewiseReplacement> pieces;
  pieces.reserve(files.size());
  for (const FileReplacement& file : files) pieces.push_back({file.path, wholeText(file.text)});
  return replaceFilesPiecewise(pieces);
}

// The text is written as it is, never copied.
std::optional<FileProblem> replaceFile(const std::string& path, std::string_view text) {
  const PiecewiseReplacement file{path, wholeText(text)};
  return replaceFilesPiecewise(std::span(&file, 1));
}
